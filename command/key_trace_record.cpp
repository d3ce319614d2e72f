#include "command/key_trace_record.h"

#include "command/reply_status.h"
#include "net/base64.h"

#include <arpa/inet.h>

#include <string>

namespace {

// The longest reply text a trace line shows.
constexpr size_t kShownTextSize = 120;
// HttpGet's credentials line takes at most this many characters of "user:password".
constexpr size_t kAccountLimit = 57;

void Mask(std::string& text, const std::string& secret) {
    if (secret.empty())
        return;
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
}

// A peer's text as a line may show it: printable characters only, cut short, and never the
// account that a hostile peer may echo back, neither as typed nor as the request carried it.
std::string Clean(std::string text, const ConnectionSettings& settings) {
    const std::string account = settings.strUserID + ":" + settings.strUserPWD;
    Mask(text, Base64EncodeString(account));
    Mask(text, settings.strUserPWD);
    for (char& c : text) {
        if (c < 0x20 || c > 0x7e)
            c = '?';
    }
    if (text.size() > kShownTextSize)
        text = text.substr(0, kShownTextSize) + "...";
    return text;
}

} // namespace

const char* KeyHeldBackBy(const ConnectionSettings& settings) {
    if (settings.iSvrID < 0)
        return "iSvrID is negative";
    if (settings.iHttpPort < 0)
        return "the DVR port is negative (iHttpPort)";
    if (settings.iHttpPortProxy < 0)
        return "the proxy port is negative (iHttpPortProxy)";
    if (settings.strIpAddr.empty())
        return "no DVR address (strIpAddr is empty)";
    if (settings.strUserID.empty())
        return "no user name (strUserID is empty)";
    if (settings.strUserPWD.empty())
        return "no password (strUserPWD is empty)";
    return nullptr;
}

KeyTraceRecord KeyTraceNotSent(const KeyCode* key, const char* why) {
    KeyTraceRecord record;
    record.pKey = key;
    record.outcome = KEY_TRACE_NOT_SENT;
    record.strWhy = why;
    return record;
}

KeyTraceRecord KeyTraceDropped(const KeyCode* key, uint32_t waiting) {
    KeyTraceRecord record;
    record.pKey = key;
    record.outcome = KEY_TRACE_DROPPED;
    record.uWaiting = waiting;
    return record;
}

KeyTraceRecord KeyTraceExchange(const KeyCode* key, const ConnectionSettings& settings, int result,
                                const char* reply, const HttpFailure& failure, bool cancelled,
                                double milliseconds) {
    KeyTraceRecord record;
    record.pKey = key;
    record.strAddress = settings.strIpAddr;
    record.uPort = static_cast<uint32_t>(settings.iHttpPort) & 0xFFFFu;
    // HttpGet goes through the proxy only when its address converts to a nonzero number.
    if (!settings.strIpAddrProxy.empty() && inet_addr(settings.strIpAddrProxy.c_str()) != 0) {
        record.strProxy = settings.strIpAddrProxy;
        record.uProxyPort = static_cast<uint32_t>(settings.iHttpPortProxy) & 0xFFFFu;
    }
    record.dMilliseconds = milliseconds;
    if (result > 0) {
        record.outcome = KEY_TRACE_ANSWERED;
        const ReplyStatus status = ReadReplyStatus(reply, result);
        record.iStatus = status.iStatus;
        record.strReason = Clean(status.strReason, settings);
        record.strChallenge = Clean(status.strChallenge, settings);
        return record;
    }
    record.outcome = KEY_TRACE_FAILED;
    record.failure = failure;
    record.bCancelled = cancelled;
    record.bAccountTooLong =
        failure.step == HTTP_FAILED_OPENING &&
        settings.strUserID.size() + 1 + settings.strUserPWD.size() > kAccountLimit;
    return record;
}

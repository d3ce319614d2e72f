/*
 * Turns trace records and address lookups into single lines of text. A record's outcome picks the
 * shape: an exchange names the key, the destination and then the answer or the failure, while a
 * key that never went out gets only its reason. Nothing is kept between calls.
 */
#include "command/key_trace_line.h"

#include "command/command_worker_owner.h"
#include "platform/sys/winsock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The record's pKey must not be null. Two hex digits keep a leading zero, so 13 shows as 0x0d.
std::string KeyPart(const KeyTraceRecord& record) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned>(record.pKey->iKeyValue));
    return std::string("key ") + code + " " + record.pKey->pszName;
}

std::string Destination(const KeyTraceRecord& record) {
    std::string text = " -> " + record.strAddress + ":" + std::to_string(record.uPort);
    if (!record.strProxy.empty())
        text += " via " + record.strProxy + ":" + std::to_string(record.uProxyPort);
    return text;
}

std::string Elapsed(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, " in %.1f ms", milliseconds);
    return text;
}

std::string Answer(const KeyTraceRecord& record) {
    if (record.iStatus == 0)
        return "a reply without a status line" + Elapsed(record.dMilliseconds);
    std::string text = std::to_string(record.iStatus);
    if (!record.strReason.empty())
        text += " " + record.strReason;
    // A 401 line ends with the likely cause and leaves out the elapsed time.
    if (record.iStatus == 401) {
        if (!record.strChallenge.empty())
            text += " (the DVR asks for " + record.strChallenge + ")";
        return text + ": wrong user or password?";
    }
    return text + Elapsed(record.dMilliseconds);
}

std::string Failure(const KeyTraceRecord& record) {
    const HttpFailure& failure = record.failure;
    // The order of these checks matters: a cancelled or overlong request also carries a failure
    // step and error, which would otherwise be shown in place of the real cause.
    if (record.bCancelled)
        return "cut short: the control is closing";
    // The limit of 57 characters counts the colon between the two, which leaves 56 for name and
    // password.
    if (record.bAccountTooLong)
        return "the user name and password are too long for the request (56 characters "
               "together at most)";
    if (failure.bTooLarge) {
        return "the reply does not fit the " + std::to_string(kReplyBufferSize) + "-byte buffer";
    }
    switch (failure.iError) {
    case WSAETIMEDOUT:
        return "no answer within 5 s";
    case ECONNREFUSED:
        return "connection refused";
    case ECONNRESET:
    case EPIPE:
        return "reset by the DVR";
    // No error number was recorded, so the step decides the text.
    case 0:
        return failure.step == HTTP_FAILED_REPLY ? "the connection closed before the reply's "
                                                   "header ended"
                                                 : "the request could not be made";
    default: {
        std::string text = std::strerror(failure.iError);
        // The system's text follows a colon here, so a leading ASCII capital is lowered: "No route
        // to host" becomes "no route to host".
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
            text[0] = static_cast<char>(text[0] - 'A' + 'a');
        return text;
    }
    }
}

} // namespace

std::string KeyTraceLine(const KeyTraceRecord& record) {
    switch (record.outcome) {
    case KEY_TRACE_ANSWERED:
        return KeyPart(record) + Destination(record) + ": " + Answer(record);
    case KEY_TRACE_FAILED:
        return KeyPart(record) + Destination(record) + ": " + Failure(record);
    case KEY_TRACE_NOT_SENT:
        return KeyPart(record) + " not sent: " + record.strWhy;
    case KEY_TRACE_DROPPED:
        return KeyPart(record) + " dropped: the queue is full (" + std::to_string(record.uWaiting) +
               " events waiting)";
    }
    return KeyPart(record);
}

// The address may be empty but not null, as its first character is read.
std::string AddressTraceLine(const char* hostName, const char* address) {
    return std::string("address of ") + hostName +
           " looked up again: " + (address[0] != '\0' ? address : "not found");
}

/*
 * Runs the key command: turns words and options into key presses sent to a DVR, and their results
 * into an exit code. run_key looks up the keys first, then moves standard output aside, has
 * make_sender gather address, proxy and account, starts the sender and sends the keys in order.
 * For the address and the user, an option goes before the environment or the DVR address. An
 * account password inside the address is used only when neither a password file nor
 * NALVWEB_PASSWORD is given.
 */
#include "host/key_command.h"

#include "command/key_trace_log.h"
#include "host/key_listing.h"
#include "host/key_names.h"
#include "host/key_sender.h"
#include "host/page_account.h"
#include "host/page_warnings.h"
#include "host/usage_error.h"
#include "net/server_address.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The numbers are also a ranking, because run_key keeps the largest. One refused key (1) and one
// unreachable DVR (3) give 3, so renumbering would change which result wins.
constexpr int kAllAnswered = 0;
constexpr int kRefused = 1;
constexpr int kUnusable = 2;
constexpr int kUnreachable = 3;

struct DvrAddress {
    std::string host; // "host[:port]"
    std::string user;
    // Empty when the account has no colon, which differs from "user:" with an empty password,
    // though make_sender uses neither.
    std::optional<std::string> password;
};

// The address as the control reads a typed one: the scheme and any path dropped, and an account
// before the first '@' split at its first ':'.
DvrAddress split_dvr_address(std::string text) {
    // Only this copy of the first seven characters is lowered for the comparison; the text itself
    // keeps its case, which matters for user names and passwords.
    std::string lower = text.substr(0, 7);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "http://")
        text.erase(0, 7);
    text = text.substr(0, text.find('/'));
    DvrAddress address;
    const size_t at = text.find('@');
    if (at == std::string::npos) {
        address.host = text;
        return address;
    }
    const std::string account = text.substr(0, at);
    address.host = text.substr(at + 1);
    const size_t colon = account.find(':');
    address.user = account.substr(0, colon);
    if (colon != std::string::npos)
        address.password = account.substr(colon + 1);
    return address;
}

// The dotted address and port of host, looked up as the control looks a typed one up.
void settle(const std::string& host, const char* what, std::string& address, int32_t& port,
            std::string* host_name) {
    char addr[SERVER_ADDR_SIZE] = {};
    char name[SERVER_HOST_NAME_SIZE] = {};
    int parsed_port = 0;
    if (host.empty() ||
        ParseServerAddress(host.c_str(), addr, &parsed_port, nullptr, nullptr, name) != 0)
        throw UsageError(std::string("cannot use the ") + what + " address '" + host +
                         "': not a host:port whose host is found");
    address = addr;
    port = parsed_port;
    // When the parser reports no name, the dotted address stands in, so that a later address
    // refresh still has something to look up.
    if (host_name != nullptr)
        *host_name = name[0] != '\0' ? name : addr;
}

KeySender make_sender(const KeyOptions& options, FILE* lines, FILE* trace) {
    const char* dvr_env = std::getenv("NALVWEB_DVR");
    // Remembered for the warning below, which concerns a password typed as an argument and not one
    // that came through NALVWEB_DVR.
    const bool from_arguments = !options.dvr.empty();
    const std::string dvr = from_arguments ? options.dvr : dvr_env != nullptr ? dvr_env : "";
    if (dvr.empty())
        throw UsageError("no DVR address: give --dvr URL or set NALVWEB_DVR");
    const DvrAddress parts = split_dvr_address(dvr);
    if (from_arguments && parts.password && !parts.password->empty())
        warn_about_password_in_arguments(std::cerr);

    ConnectionSettings settings;
    std::string host_name;
    settle(parts.host, "DVR", settings.strIpAddr, settings.iHttpPort, &host_name);
    if (!options.proxy.empty())
        settle(options.proxy, "proxy", settings.strIpAddrProxy, settings.iHttpPortProxy, nullptr);

    const std::string user = options.user.empty() ? parts.user : options.user;
    const char* password_env = std::getenv("NALVWEB_PASSWORD");
    std::optional<PageAccount> account;
    // An empty NALVWEB_PASSWORD counts as unset, so it does not hide a password given in the
    // address. The user handed over may still come from the address.
    if (!options.password_file.empty() || (password_env != nullptr && *password_env != '\0'))
        account = read_account({user, options.password_file, password_env}, std::cin);
    else if (!user.empty() && parts.password && !parts.password->empty())
        account = PageAccount{user, *parts.password};
    if (!account)
        throw UsageError("no account: give --user USER with --password-file FILE (- for "
                         "standard input), or set NALVWEB_PASSWORD");
    settings.strUserID = account->user;
    settings.strUserPWD = account->password;
    if (trace != nullptr) {
        std::string used = "nalvweb: keys go to " + settings.strIpAddr + ":" +
                           std::to_string(settings.iHttpPort) + " (" + host_name + ")";
        if (!settings.strIpAddrProxy.empty())
            used +=
                " via " + settings.strIpAddrProxy + ":" + std::to_string(settings.iHttpPortProxy);
        std::fprintf(trace, "%s as user %s\n", used.c_str(), settings.strUserID.c_str());
    }
    // KeySender can be neither copied nor moved, so it must be returned as a fresh temporary,
    // which C++17 builds directly in the caller's variable. Its address has to stay fixed because
    // start passes it to the worker.
    return KeySender(settings, host_name, lines, trace);
}

int outcome_code(const KeyTraceRecord& record) {
    // iStatus is looked at only for an answered key. A 204 then counts as success, and a 302 or
    // 401 as refused.
    if (record.outcome != KEY_TRACE_ANSWERED)
        return kUnreachable;
    return record.iStatus >= 200 && record.iStatus < 300 ? kAllAnswered : kRefused;
}

} // namespace

int run_key(const KeyOptions& options) {
    try {
        // Comes before any redirection or connection, so that one misspelt word stops the command
        // before the first key is sent.
        const std::vector<const KeyCode*> keys = keys_from_words(options.keys);
        FILE* trace = options.trace || KeyTraceWanted() ? stderr : nullptr;
        // Standard output carries the key lines alone. What the worker and the client print
        // there themselves ("connect error", the worker's farewell) the key lines say better,
        // so it goes nowhere.
        FILE* lines = fdopen(dup(STDOUT_FILENO), "w");
        const int nowhere = open("/dev/null", O_WRONLY);
        if (lines == nullptr || nowhere < 0)
            throw HostError("cannot write to standard output");
        // Anything still buffered must leave now, or it would follow the descriptor to /dev/null.
        std::fflush(stdout);
        // From here on, descriptor 1 leads to /dev/null, and only lines, opened on a duplicate
        // made earlier, still reaches the real output.
        dup2(nowhere, STDOUT_FILENO);
        close(nowhere);
        KeySender sender = make_sender(options, lines, trace);
        if (!sender.start()) {
            std::cerr << "nalvweb: cannot start the command worker\n";
            return kUnreachable;
        }
        int code = kAllAnswered;
        // A failed key does not end the loop: the remaining keys are still sent, and the worst
        // code is kept.
        for (const KeyCode* key : keys)
            code = std::max(code, outcome_code(sender.send(*key)));
        return code;
    } catch (const HostError& error) {
        std::cerr << "nalvweb: " << error.what() << '\n';
        return kUnusable;
    }
}

int run_keys() {
    print_key_listing(std::cout);
    return 0;
}

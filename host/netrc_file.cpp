/*
 * Looks up a host's user name and password in a netrc file. The file is read whole under a size
 * limit and split at white space into entries that keep the file's order, and these are then
 * searched for the host. Failing to read the file, a file over the limit and a host without an
 * account all end in HostError.
 */
#include "host/netrc_file.h"

#include "host/host_error.h"
#include "host/whole_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <strings.h>
#include <vector>

namespace {

// A netrc file holds a few accounts; anything larger is not one.
constexpr std::size_t kMaxBytes = 64 * 1024;

std::string read_small_file(const std::string& path) {
    std::string text;
    int error = 0;
    switch (read_whole_file(path, kMaxBytes, text, &error, O_NONBLOCK)) {
    case WholeFileRead::failed:
        throw HostError("cannot read the netrc file " + path + ": " + std::strerror(error));
    case WholeFileRead::too_large:
        throw HostError("the netrc file " + path + " is larger than 64 KiB");
    case WholeFileRead::ok:
        break;
    }
    return text;
}

struct Entry {
    std::string machine; // empty for "default"
    NetrcAccount account;
};

// Words before the first "machine" or "default" are skipped, and a repeated login or password
// replaces the earlier one of its entry. "machine nvr login a password b default login c" gives
// {nvr, a, b} and {empty, c, empty}.
std::vector<Entry> parse_entries(const std::string& text) {
    std::istringstream words(text);
    std::vector<Entry> entries;
    for (std::string word; words >> word;) {
        if (word == "machine") {
            entries.push_back({});
            words >> entries.back().machine;
        } else if (word == "default") {
            entries.push_back({});
        } else if (!entries.empty() && word == "login") {
            words >> entries.back().account.user;
        } else if (!entries.empty() && word == "password") {
            words >> entries.back().account.password;
        } else if (word == "macdef") {
            // A macro runs to the next empty line; nothing in it is an account.
            std::string line;
            std::getline(words, line);
            while (std::getline(words, line) && !line.empty()) {
            }
        }
    }
    return entries;
}

} // namespace

NetrcAccount netrc_account(const std::string& path, std::string_view host) {
    const std::vector<Entry> entries = parse_entries(read_small_file(path));
    // strcasecmp needs a terminated string, which a string_view does not promise.
    const std::string wanted(host);
    std::optional<NetrcAccount> fallback;
    for (const Entry& entry : entries) {
        // The default is only remembered here, so a matching machine entry further down still wins
        // over it.
        if (entry.machine.empty() && !fallback)
            fallback = entry.account;
        else if (!entry.machine.empty() && strcasecmp(entry.machine.c_str(), wanted.c_str()) == 0)
            return entry.account;
    }
    if (fallback)
        return *fallback;
    throw HostError("the netrc file " + path + " has no account for " + wanted);
}

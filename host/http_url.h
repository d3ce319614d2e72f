// An http:// address taken apart into what one GET needs: the credentials written before the
// host, the host and port to connect to, and the request target.
#pragma once

#include <string>
#include <string_view>

struct HttpUrl {
    // True when the address has "user@" or "user:password@" before the host.
    bool has_credentials = false;
    // Both with their percent escapes decoded, as Basic authentication sends them.
    std::string user;
    std::string password;
    // Without the brackets of an IPv6 literal.
    std::string host;
    int port = 80;
    // Host and port as the address wrote them, without credentials: the request's Host field.
    std::string host_field;
    // Path and query, "/" when the address has neither; no fragment.
    std::string target;
};

// The parts of an address that begins with "http://" (the scheme in any case). Throws HostError
// saying what is wrong: another scheme, no host, an unusable host or port, a bad escape.
HttpUrl parse_http_url(std::string_view url);

// True when the address begins with "http://", the scheme in any case.
bool is_http_address(std::string_view address);

// What an http:// address writes between its scheme and the last '@' before its host's end,
// as written; empty when it writes no account (or is no http:// address).
std::string_view account_in_address(std::string_view address);

// The http:// address with account ("user:password" as it is to be written) and an '@' before
// its host, in place of any account it had.
std::string with_account_written(std::string_view address, std::string_view account);

// The http:// address with "user:password@" (each percent-encoded) put before its host.
std::string with_credentials(std::string_view address, std::string_view user,
                             std::string_view password);

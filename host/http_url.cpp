#include "host/http_url.h"

#include "host/host_error.h"
#include "host/percent_encoding.h"

#include <charconv>

namespace {

constexpr std::string_view kScheme = "http://";

// Just text is lowered, so prefix must be given in lower case, as kScheme is.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Where the authority of an address ends: at the first "/", "?" or "#", or at the end.
std::size_t authority_end(std::string_view rest) {
    const std::size_t end = rest.find_first_of("/?#");
    return end == std::string_view::npos ? rest.size() : end;
}

// Blanks and line breaks are refused here, which matters because the host also goes into the
// request's Host line.
bool host_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool ipv6_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
           c == '.';
}

int parse_port(std::string_view text) {
    // "host:" with nothing after the colon means the scheme's own port.
    if (text.empty())
        return 80;
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be consumed, so "80x" is refused, and a number too large for int comes
    // back as an error.
    if (error != std::errc() || end != text.data() + text.size() || text[0] == '+' ||
        text[0] == '-' || port < 1 || port > 65535) {
        throw HostError("the port in the address is not a number from 1 to 65535");
    }
    return port;
}

// The first colon divides, so "a:b:c" gives user "a" and password "b:c". Without a colon the
// password is empty, and has_credentials is still set.
void split_credentials(std::string_view userinfo, HttpUrl& url) {
    const std::size_t colon = userinfo.find(':');
    const auto user = percent_decode(userinfo.substr(0, colon));
    const auto password = percent_decode(
        colon == std::string_view::npos ? std::string_view() : userinfo.substr(colon + 1));
    if (!user || !password)
        throw HostError("the user name or password in the address has a bad % escape");
    url.has_credentials = true;
    url.user = *user;
    url.password = *password;
}

void split_host_and_port(std::string_view host_port, HttpUrl& url) {
    std::string_view host = host_port;
    std::string_view port;
    // Brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]:8080"
    // gives host "::1" and port "8080".
    if (!host_port.empty() && host_port[0] == '[') {
        const std::size_t close = host_port.find(']');
        if (close == std::string_view::npos)
            throw HostError("the address has a '[' without its ']'");
        host = host_port.substr(1, close - 1);
        const std::string_view after = host_port.substr(close + 1);
        if (!after.empty() && after[0] != ':')
            throw HostError("the address has text between ']' and its port");
        if (!after.empty())
            port = after.substr(1);
        for (const char c : host) {
            if (!ipv6_char(c))
                throw HostError("the IPv6 address in the address is not valid");
        }
    } else {
        const std::size_t colon = host_port.find(':');
        if (colon != std::string_view::npos) {
            host = host_port.substr(0, colon);
            port = host_port.substr(colon + 1);
        }
        for (const char c : host) {
            if (!host_name_char(c))
                throw HostError("the host name in the address is not valid");
        }
    }
    if (host.empty())
        throw HostError("the address has no host");
    url.host = std::string(host);
    url.port = parse_port(port);
    // Keeps the brackets and the port as written, unlike url.host, which goes to the address
    // lookup without them. "host:" loses its bare colon.
    url.host_field = std::string(host_port);
    if (!url.host_field.empty() && url.host_field.back() == ':')
        url.host_field.pop_back();
}

// A request line cannot carry blanks, control characters or raw non-ASCII bytes; a browser
// escapes them before it sends the path, and so does this.
std::string request_target(std::string_view path_and_query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string target;
    if (path_and_query.empty() || path_and_query[0] != '/')
        target = "/";
    for (const char c : path_and_query) {
        // Unsigned, because a negative char would give a wrong index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        // A blank becomes "%20" and the byte 0xC3 becomes "%C3". "%" itself is left alone, so
        // escapes already in the address are not escaped twice.
        if (byte <= 0x20 || byte >= 0x7F) {
            target += '%';
            target += kHex[byte >> 4];
            target += kHex[byte & 0x0F];
        } else {
            target += c;
        }
    }
    return target;
}

} // namespace

bool is_http_address(std::string_view address) {
    return starts_with_ignoring_case(address, kScheme);
}

// The result is a view into address and is valid no longer than the text behind it.
std::string_view account_in_address(std::string_view address) {
    if (!is_http_address(address))
        return {};
    const std::string_view rest = address.substr(kScheme.size());
    const std::string_view authority = rest.substr(0, authority_end(rest));
    const std::size_t at = authority.rfind('@');
    return at == std::string_view::npos ? std::string_view() : authority.substr(0, at);
}

std::string with_account_written(std::string_view address, std::string_view account) {
    const std::string_view old = account_in_address(address);
    const std::string_view host =
        address.substr(kScheme.size() + (old.empty() ? 0 : old.size() + 1));
    return std::string(address.substr(0, kScheme.size())) + std::string(account) + "@" +
           std::string(host);
}

HttpUrl parse_http_url(std::string_view address) {
    if (!is_http_address(address))
        throw HostError("the address does not begin with http://");
    const std::string_view rest = address.substr(kScheme.size());
    const std::size_t end = authority_end(rest);
    const std::string_view authority = rest.substr(0, end);
    std::string_view path_and_query = rest.substr(end);
    path_and_query = path_and_query.substr(0, path_and_query.find('#'));

    HttpUrl url;
    // The last "@" ends the credentials: a password may hold an unescaped "@", a host never.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos)
        split_credentials(authority.substr(0, at), url);
    split_host_and_port(at == std::string_view::npos ? authority : authority.substr(at + 1), url);
    url.target = request_target(path_and_query);
    return url;
}

std::string with_credentials(std::string_view address, std::string_view user,
                             std::string_view password) {
    // The ":" is added after the encoding, so it stays a plain separator for split_credentials to
    // find.
    return with_account_written(address, percent_encode_component(user) + ":" +
                                             percent_encode_component(password));
}

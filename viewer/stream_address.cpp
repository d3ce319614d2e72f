/*
 * Loads, checks, stores and fills in the template of the stream's address, and takes finished
 * addresses apart. Checking and filling in both go through walk_template, which splits the text
 * into literal parts and "{name}" fields and leaves the meaning of a field to its callback. The
 * functions keep no state between calls, and the registry is touched only by the read and write
 * functions.
 */
#include "viewer/stream_address.h"

#include "platform/reg/registry.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 5> kFields = {"host", "port", "server", "user", "password"};
constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "rtsp"};

bool unreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

// Every byte outside the unreserved set becomes "%" and two hex digits, so "p@ss" gives "p%40ss"
// and its "@" cannot be taken for the end of the credentials.
std::string percent_encoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The host goes into the address without encoding, so a character such as "/" or "@" would shift
// where the host ends; such names are refused instead.
bool usable_host_name(std::string_view host) {
    if (host.empty())
        return false;
    const bool ipv6 = host.find(':') != std::string_view::npos;
    return std::all_of(host.begin(), host.end(), [ipv6](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_' || (ipv6 && c == ':');
    });
}

// The brackets keep the colons of an IPv6 literal apart from the one before the port: "::1" with
// port 80 reads "[::1]:80".
std::string host_field(std::string_view host) {
    std::string field;
    const bool literal = host.find(':') != std::string_view::npos;
    if (literal)
        field += '[';
    field.append(host);
    if (literal)
        field += ']';
    return field;
}

// Calls field(name) for each "{name}" of text and literal(part) for what lies between; false
// when a brace is not closed.
template <typename Field, typename Literal>
bool walk_template(std::string_view text, Field field, Literal literal) {
    while (!text.empty()) {
        const size_t open = text.find('{');
        // Without a further brace, open is npos and this passes on the whole rest. The part may
        // also be empty, as between "{user}{host}".
        literal(text.substr(0, open));
        if (open == std::string_view::npos)
            return true;
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos)
            return false;
        // A callback that returns false stops the walk, so a false result means either a refused
        // field or an unclosed brace; a caller that must tell them apart has to note the refusal
        // itself.
        if (!field(text.substr(open + 1, close - open - 1)))
            return false;
        text.remove_prefix(close + 1);
    }
    return true;
}

} // namespace

std::string read_stream_address_template() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kStreamAddressKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return kDefaultStreamAddress;
    std::string text(4096, '\0');
    // The call reads size as the room in the buffer and sets it to the number of bytes stored.
    DWORD size = static_cast<DWORD>(text.size());
    DWORD type = REG_NONE;
    const LSTATUS status = RegQueryValueExA(key, kStreamAddressValue, nullptr, &type,
                                            reinterpret_cast<BYTE*>(text.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return kDefaultStreamAddress;
    text.resize(std::min<size_t>(size, text.size()));
    // The stored bytes normally include the terminating null, which must not become part of the
    // address; the text is cut at the first one.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    if (text.empty())
        return kDefaultStreamAddress;
    return text;
}

std::optional<std::string> stream_address_template_problem(std::string_view text) {
    const std::string scheme = address_scheme(text);
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end())
        return "the address must start with http://, https:// or rtsp://";
    for (const unsigned char c : text) {
        // As c is unsigned, bytes from 0x80 up are not mistaken for control characters here and
        // pass.
        if (c <= ' ' || c == 0x7F)
            return "the address may not hold spaces or control characters";
    }
    std::optional<std::string> unknown;
    const bool closed = walk_template(
        text,
        [&unknown](std::string_view name) {
            if (std::find(kFields.begin(), kFields.end(), name) != kFields.end())
                return true;
            // Keeping the name both marks the refusal, as opposed to an unclosed brace, and lets
            // the message quote it.
            unknown.emplace(name);
            return false;
        },
        [](std::string_view) {});
    if (unknown)
        return "unknown field {" + *unknown +
               "}; the fields are {host} {port} {server} {user} {password}";
    if (!closed)
        return "a { is not closed; the fields are {host} {port} {server} {user} {password}";
    return std::nullopt;
}

long write_stream_address_template(std::string_view text) {
    HKEY key = nullptr;
    LSTATUS status =
        RegCreateKeyExA(HKEY_CURRENT_USER, kStreamAddressKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    // A string_view need not end in a null, so a copy supplies the one that REG_SZ data carries;
    // the size + 1 below counts it.
    const std::string value(text);
    status = RegSetValueExA(key, kStreamAddressValue, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
    return status;
}

std::optional<std::string> expand_stream_address(std::string_view text,
                                                 const StreamSettings& settings) {
    // Checked before anything is built, even for a template that does not use {host}.
    if (!usable_host_name(settings.host_name))
        return std::nullopt;
    std::string out;
    const bool whole = walk_template(
        text,
        [&](std::string_view name) {
            if (name == "host")
                out += host_field(settings.host_name);
            else if (name == "port")
                out.append(std::to_string(settings.http_port > 0 ? settings.http_port : 80));
            else if (name == "server")
                out += std::to_string(settings.server_id);
            else if (name == "user")
                out += percent_encoded(settings.user);
            else if (name == "password")
                out += percent_encoded(settings.password);
            else
                return false;
            return true;
        },
        [&out](std::string_view part) { out += part; });
    if (!whole)
        return std::nullopt;
    return out;
}

std::string hide_credentials(std::string_view text, std::string_view keep) {
    std::string out;
    while (true) {
        const size_t scheme_end = text.find("://");
        if (scheme_end == std::string_view::npos)
            break;
        const size_t start = scheme_end + 3;
        out += text.substr(0, start);
        text.remove_prefix(start);
        // The authority ends at the path, query or fragment, or where the text's word ends.
        const size_t end = std::min(text.find_first_of("/?# \t\r\n\"'<>"), text.size());
        const std::string_view authority = text.substr(0, end);
        // The last "@" ends the credentials, so a password that itself holds an "@" is hidden
        // whole; the user name ends at the first colon.
        const size_t at = authority.rfind('@');
        const size_t colon = at == std::string_view::npos ? at : authority.substr(0, at).find(':');
        if (colon != std::string_view::npos &&
            (keep.empty() || authority.substr(colon + 1, at - colon - 1) != keep)) {
            out += authority.substr(0, colon + 1);
            out += "***";
            // The text now starts at the "@", so the host is copied along with whatever precedes
            // the next address.
            text.remove_prefix(at);
        }
    }
    out += text;
    return out;
}

std::string address_path(std::string_view address) {
    const size_t scheme_end = address.find("://");
    // Starting behind "://" keeps the scheme's own slashes from being taken for the path.
    const size_t start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
    const size_t slash = address.find('/', start);
    if (slash == std::string_view::npos)
        return "/";
    const std::string_view path = address.substr(slash);
    return std::string(path.substr(0, path.find_first_of("?#")));
}

std::string address_scheme(std::string_view address) {
    const size_t end = address.find("://");
    if (end == std::string_view::npos || end == 0)
        return {};
    // Lower case lets callers compare with plain "http" or "rtsp" however the address was typed.
    std::string scheme(address.substr(0, end));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Where the viewer's stream is: a template kept in the user's registry whose fields the viewer's
// settings fill in, and the hiding of credentials in any text that holds an address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The settings the panel gives the viewer, as far as they name the stream.
struct StreamSettings {
    int32_t server_id = 0;
    std::string host_name;
    int32_t http_port = 0;
    std::string user;
    std::string password;
    std::string proxy_address;
    int32_t proxy_port = 0;
};

inline constexpr char kStreamAddressKey[] = "Software\\NALVWEB\\Viewer";
inline constexpr char kStreamAddressValue[] = "StreamAddress";
inline constexpr char kDefaultStreamAddress[] = "http://{host}:{port}/video.mjpg";

// The template in HKEY_CURRENT_USER\Software\NALVWEB\Viewer, value StreamAddress; the default
// when the value is missing, empty or not text.
std::string read_stream_address_template();

// Why the template cannot be used, or nothing when it can: it must start with http://,
// https:// or rtsp://, name only the fields {host} {port} {server} {user} {password} and hold
// no control characters or spaces.
std::optional<std::string> stream_address_template_problem(std::string_view text);

// Stores the template; ERROR_SUCCESS (0) or the registry's error code.
long write_stream_address_template(std::string_view text);

// The address for settings: {host} as given (an IPv6 literal in brackets), {port} the HTTP port
// (80 when none is set), {server} the server id, {user} and {password} percent-encoded so that
// they can stand before the "@". Nothing when the host name is empty or could change what the
// address means (anything but letters, digits, ".", "-", "_" and an IPv6 literal's ":").
std::optional<std::string> expand_stream_address(std::string_view text,
                                                 const StreamSettings& settings);

// The text with the password of every address in it ("scheme://user:password@") replaced by
// "***", so that a message or a log line can name an address without showing the secret. A
// password that is exactly keep (a template's "{password}" field) stays.
std::string hide_credentials(std::string_view text, std::string_view keep = {});

// The path of the address ("/video.mjpg"), as the viewer names it in its status texts.
std::string address_path(std::string_view address);

// The scheme of the address in lower case ("http", "rtsp"), empty when it has none.
std::string address_scheme(std::string_view address);

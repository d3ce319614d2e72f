// The header of a web server's answer: its status line and fields, read from the bytes before
// the blank line, with a clear reason for each way a hostile or broken server can get it wrong.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// More than any page server needs; a server that sends more is refused.
inline constexpr std::size_t kReplyHeaderMaxBytes = 64 * 1024;

// The credentials the request carried: a server may echo them, so every text of its that goes
// into a message is shown without them.
struct ReplySecrets {
    std::string_view user;
    std::string_view password;
};

struct HttpReplyHeader {
    int status = 0;
    // As the server sent it, which is outside text: print it only through a filter.
    std::string reason;
    // Names as sent; compare them without regard to case.
    std::vector<std::pair<std::string, std::string>> fields;

    // The value of the first field named name (in any case), without its surrounding blanks.
    std::optional<std::string> field(std::string_view name) const;
};

// Where the header in bytes ends: the index just past the blank line ("\r\n\r\n" or "\n\n"),
// or nothing when bytes does not hold it yet.
std::optional<std::size_t> reply_header_end(std::string_view bytes);

// Parses the header (bytes up to reply_header_end). Throws HostError when the first line is not
// an HTTP status line or a field line has no ':'.
HttpReplyHeader parse_reply_header(std::string_view header, const ReplySecrets& secrets = {});

// The body length that Content-Length declares, nothing without one. Throws HostError for a value
// that is not a plain decimal number, or for two fields that disagree.
std::optional<std::size_t> declared_content_length(const HttpReplyHeader& header,
                                                   const ReplySecrets& secrets = {});

// True when the body comes in chunks (Transfer-Encoding ends with "chunked").
bool chunked_transfer(const HttpReplyHeader& header);

// Server text made safe for a one-line message: the secrets hidden, then at most 60 characters,
// each byte outside printable ASCII shown as '?'.
std::string printable_server_text(std::string_view text, const ReplySecrets& secrets = {});

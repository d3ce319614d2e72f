/*
 * Turns the raw bytes of an answer's header into a status and a list of fields, and works out from
 * them how the body is delimited. reply_header_end finds where to cut, parse_reply_header takes
 * the bytes up to there, and declared_content_length and chunked_transfer then read the parsed
 * fields. The functions keep no state between calls, and server text quoted in an error goes
 * through printable_server_text first.
 */
#include "host/http_reply_header.h"

#include "host/host_error.h"
#include "host/password_mask.h"
#include "platform/sys/blank_trim.h"

#include <algorithm>
#include <charconv>

namespace {

// Folds ASCII letters by hand, so the locale has no say. The sizes are compared first because
// std::equal would otherwise read past the end of a shorter b.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// "HTTP/1.1 200 OK": the version, a blank, three digits, and an optional reason.
bool parse_status_line(std::string_view line, HttpReplyHeader& header) {
    constexpr std::string_view kVersion = "HTTP/";
    // "HTTP/" and 7 more make 12 characters, the length of "HTTP/1.1 200", so the fixed positions
    // up to index 11 exist once this test has passed.
    if (line.substr(0, kVersion.size()) != kVersion || line.size() < kVersion.size() + 7)
        return false;
    const std::string_view version = line.substr(kVersion.size(), 3);
    if (!digit(version[0]) || version[1] != '.' || !digit(version[2]) || line[8] != ' ')
        return false;
    const std::string_view code = line.substr(9, 3);
    // A fourth digit, as in "HTTP/1.1 2000", fails here because index 12 must be a blank when it
    // is there at all.
    if (!std::all_of(code.begin(), code.end(), digit) || (line.size() > 12 && line[12] != ' '))
        return false;
    header.status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    header.reason = std::string(line.size() > 13 ? line.substr(13) : std::string_view());
    return true;
}

} // namespace

std::optional<std::string> HttpReplyHeader::field(std::string_view name) const {
    for (const auto& [field_name, value] : fields) {
        if (same_ignoring_case(field_name, name))
            return value;
    }
    return std::nullopt;
}

std::optional<std::size_t> reply_header_end(std::string_view bytes) {
    const std::size_t crlf = bytes.find("\r\n\r\n");
    const std::size_t lf = bytes.find("\n\n");
    // npos is the largest value, so std::min picks whichever ending was found, or the earlier of
    // two. Adding 4 to npos would wrap to a small index, hence the test. In "A\r\n\r\nB\n\n" the
    // ends are 5 and 8, and 5 is returned.
    const std::size_t crlf_end = crlf == std::string_view::npos ? crlf : crlf + 4;
    const std::size_t lf_end = lf == std::string_view::npos ? lf : lf + 2;
    const std::size_t end = std::min(crlf_end, lf_end);
    if (end == std::string_view::npos)
        return std::nullopt;
    return end;
}

HttpReplyHeader parse_reply_header(std::string_view header, const ReplySecrets& secrets) {
    HttpReplyHeader parsed;
    bool first = true;
    while (!header.empty()) {
        const std::size_t end = header.find('\n');
        std::string_view line = header.substr(0, end);
        // Without the test for npos, end + 1 would wrap to 0 and the last line would be parsed
        // again without end.
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            if (!parse_status_line(line, parsed))
                throw HostError("the answer is not HTTP: its first line is \"" +
                                printable_server_text(line, secrets) + "\"");
            first = false;
            continue;
        }
        if (line.empty())
            break;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            throw HostError("the answer's header has a line that is not a field: \"" +
                            printable_server_text(line, secrets) + "\"");
        parsed.fields.emplace_back(
            std::string(line.substr(0, colon)),
            std::string(TrimBlanks(line.substr(colon + 1), kBlanks, kBlanksAndCr)));
    }
    if (first)
        throw HostError("the answer is empty");
    return parsed;
}

std::optional<std::size_t> declared_content_length(const HttpReplyHeader& header,
                                                   const ReplySecrets& secrets) {
    std::optional<std::size_t> length;
    // Goes through the whole list instead of calling field(), which stops at the first match: two
    // fields saying 10 are accepted, 10 and 12 are refused.
    for (const auto& [name, value] : header.fields) {
        if (!same_ignoring_case(name, "Content-Length"))
            continue;
        std::size_t parsed = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), parsed);
        // from_chars stops at the first character that is no digit, so "12x" is caught by end, and
        // a number too large for size_t by error.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
            (length && *length != parsed))
            throw HostError("the answer has a bad Content-Length: \"" +
                            printable_server_text(value, secrets) + "\"");
        length = parsed;
    }
    return length;
}

bool chunked_transfer(const HttpReplyHeader& header) {
    const std::optional<std::string> coding = header.field("Transfer-Encoding");
    if (!coding)
        return false;
    const std::string_view text = TrimBlanks(*coding, kBlanks, kBlanksAndCr);
    constexpr std::string_view kChunked = "chunked";
    // The size test comes first because the subtraction would wrap for a shorter text. "gzip,
    // chunked" matches by its last seven characters.
    return text.size() >= kChunked.size() &&
           same_ignoring_case(text.substr(text.size() - kChunked.size()), kChunked);
}

std::string printable_server_text(std::string_view text, const ReplySecrets& secrets) {
    constexpr std::size_t kMaxShown = 60;
    // Hidden before the cut to 60 characters: cutting first could leave part of a password that no
    // longer matches the whole one.
    const std::string hidden = hide_credentials(text, secrets.user, secrets.password);
    std::string shown;
    for (const char c : std::string_view(hidden).substr(0, kMaxShown))
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    return shown;
}

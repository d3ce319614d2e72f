/*
 * Reads the status code, the reason and the credentials challenge out of a reply's header.
 * HeaderLines cuts the bytes into lines as views into the caller's buffer, with no copying; the
 * first line must pass as a status line before any field is looked at. Only the texts kept in the
 * result are copied, so it outlives the buffer.
 */
#include "command/reply_status.h"

#include "platform/sys/blank_trim.h"

#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kChallengeField = "www-authenticate";

// The header's lines one by one, each without its LF and a CR before it; the empty line that
// ends the header ends the walk.
class HeaderLines {
public:
    HeaderLines(const char* reply, int length)
        : m_rest(reply, length > 0 ? static_cast<size_t>(length) : 0) {}

    // False means either the end of the bytes or the empty line; a last line without an LF is
    // still delivered.
    bool Next(std::string_view* line) {
        if (m_rest.empty())
            return false;
        const size_t end = m_rest.find('\n');
        std::string_view taken = m_rest.substr(0, end);
        m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
        if (!taken.empty() && taken.back() == '\r')
            taken.remove_suffix(1);
        *line = taken;
        return !taken.empty();
    }

private:
    std::string_view m_rest;
};

bool IsField(std::string_view line, std::string_view lowerName, std::string_view* value) {
    // The length test makes the index valid, and the colon must follow directly, so a longer field
    // name with the same beginning does not match.
    if (line.size() <= lowerName.size() || line[lowerName.size()] != ':')
        return false;
    for (size_t i = 0; i < lowerName.size(); ++i) {
        // Only the line's side is lowered, so lowerName must be lower case already. The cast keeps
        // bytes above 127 within what tolower accepts.
        if (std::tolower(static_cast<unsigned char>(line[i])) != lowerName[i])
            return false;
    }
    *value = TrimBlanks(line.substr(lowerName.size() + 1));
    return true;
}

// "HTTP/1.1 401 Unauthorized": a version, a space, three digits and the reason after a space.
bool ReadStatusLine(std::string_view line, ReplyStatus* status) {
    if (line.substr(0, 5) != "HTTP/")
        return false;
    const size_t space = line.find(' ');
    // In "HTTP/1.1 401" the space is at 8 and the size is 12, just enough for three digits; the
    // reason is then empty.
    if (space == std::string_view::npos || line.size() < space + 4)
        return false;
    int code = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        code = code * 10 + (line[i] - '0');
    }
    // Refuses a fourth digit, as in "HTTP/1.1 4010".
    if (line.size() > space + 4 && line[space + 4] != ' ')
        return false;
    status->iStatus = code;
    status->strReason = std::string(TrimBlanks(line.substr(space + 4)));
    return true;
}

} // namespace

ReplyStatus ReadReplyStatus(const char* reply, int length) {
    ReplyStatus status;
    HeaderLines lines(reply, length);
    std::string_view line;
    if (!lines.Next(&line) || !ReadStatusLine(line, &status))
        return status;
    while (lines.Next(&line)) {
        std::string_view value;
        // The first challenge with a value wins; an empty one leaves the place to a later field.
        if (status.strChallenge.empty() && IsField(line, kChallengeField, &value))
            status.strChallenge = std::string(value);
    }
    return status;
}

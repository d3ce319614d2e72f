/*
 * Masks passwords in text in two independent ways. hide_passwords finds them by the shape of an
 * address, without knowing them; hide_credentials looks for a known password and its encoded
 * forms.
 */
#include "host/password_mask.h"

#include "net/base64.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view kMask = "***";
// Where an address-like part ends in a message: a blank, a quote or an angle bracket.
constexpr std::string_view kPartEnd = " \t\r\n\"'<>";

} // namespace

// Moves from colon to colon; copied marks how much of text has already gone into shown.
std::string hide_passwords(std::string_view text) {
    std::string shown;
    std::size_t copied = 0;
    std::size_t colon = text.find(':');
    while (colon != std::string_view::npos) {
        std::size_t start = colon + 1;
        while (start < text.size() && text[start] == '/')
            ++start;
        const bool after_scheme = start > colon + 1;
        const std::size_t end = std::min(text.find_first_of(kPartEnd, start), text.size());
        const std::string_view part = text.substr(start, end - start);
        const std::size_t at = part.rfind('@');
        if (at == std::string_view::npos) {
            colon = text.find(':', colon + 1);
            continue;
        }
        const std::string_view userinfo = part.substr(0, at);
        // A slash before the inner colon means the colon belongs to a path. Without a slash the
        // position is npos, which is larger than any index, so the comparison below still holds.
        const std::size_t slash = userinfo.find('/');
        const std::size_t inner = userinfo.find(':');
        std::size_t hidden_from = std::string_view::npos;
        if (inner != std::string_view::npos && inner < slash)
            hidden_from = start + inner + 1; // "scheme://user:pw@" or "scheme:user:pw@"
        else if (!after_scheme && slash == std::string_view::npos)
            hidden_from = start; // "user:pw@host", the user before this colon
        const std::size_t hidden_to = start + at;
        if (hidden_from != std::string_view::npos && hidden_from < hidden_to) {
            shown.append(text.substr(copied, hidden_from - copied));
            shown.append(kMask);
            copied = hidden_to;
        }
        // Going on from the '@' keeps colons inside the password from being examined again.
        colon = text.find(':', hidden_to);
    }
    shown.append(text.substr(copied));
    return shown;
}

std::string hide_credentials(std::string_view text, std::string_view user,
                             std::string_view password) {
    // An empty secret matches at every position, so the loop below would insert masks without end.
    if (password.empty())
        return std::string(text);
    std::string userinfo(user);
    userinfo += ':';
    userinfo += password;
    // The longest first, so that a secret inside another is hidden with it.
    const std::vector<std::string> secrets = {Base64EncodeString(userinfo),
                                              Base64EncodeString(password), std::string(password)};
    std::string shown(text);
    for (const std::string& secret : secrets) {
        // Searching on after the mask keeps a password such as "*" from matching the mask just
        // written.
        for (std::size_t at = shown.find(secret); at != std::string::npos;
             at = shown.find(secret, at + kMask.size()))
            shown.replace(at, secret.size(), kMask);
    }
    return shown;
}

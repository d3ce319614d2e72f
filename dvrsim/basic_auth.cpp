#include "dvrsim/basic_auth.h"

#include "platform/sys/blank_trim.h"

#include <optional>
#include <utility>

namespace {

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Strict decoding: whole groups of four, padding only at the end. Anything looser would let two
// different field values stand for the same credentials.
std::optional<std::string> base64_decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    std::size_t pad = 0;
    while (pad < 2 && text[text.size() - 1 - pad] == '=')
        ++pad;
    std::string out;
    unsigned bits = 0;
    int nbits = 0;
    for (std::size_t i = 0; i < text.size() - pad; ++i) {
        const int v = base64_value(text[i]);
        if (v < 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned>(v);
        nbits += 6;
        if (nbits >= 8) {
            nbits -= 8;
            out.push_back(static_cast<char>((bits >> nbits) & 0xff));
        }
    }
    // The bits left over by a padded group must be zero in canonical Base64.
    if ((bits & ((1u << nbits) - 1)) != 0)
        return std::nullopt;
    return out;
}

// The time taken depends only on the expected text's length, so an attacker cannot learn from it
// how many leading characters of a guess were right.
bool constant_time_equal(std::string_view given, std::string_view expected) {
    unsigned diff = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        diff |= g ^ static_cast<unsigned char>(expected[i]);
    }
    return diff == 0;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

BasicAuth::BasicAuth(std::string user, std::string password)
    : user_(std::move(user)), expected_(user_ + ":" + password) {}

AuthCheck BasicAuth::check(std::string_view authorization) const {
    const std::string_view field = TrimBlanks(authorization);
    if (field.empty())
        return {AuthOutcome::missing, {}};
    const std::size_t space = field.find_first_of(" \t");
    if (space == std::string_view::npos || !iequals(field.substr(0, space), "Basic"))
        return {AuthOutcome::malformed, {}};
    const std::optional<std::string> credentials = base64_decode(TrimBlanks(field.substr(space)));
    const std::size_t colon = credentials ? credentials->find(':') : std::string::npos;
    if (colon == std::string::npos)
        return {AuthOutcome::malformed, {}};
    const bool equal = constant_time_equal(*credentials, expected_);
    return {equal ? AuthOutcome::accepted : AuthOutcome::wrong, credentials->substr(0, colon)};
}

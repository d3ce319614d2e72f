// Keyword comparison and the wording of tokens in messages.
#include "tools/rc/token.h"

#include <cctype>
#include <cstring>

namespace rc {

// Compares lengths first, then raises only the token's letters, so callers pass keywords in
// capitals; a quoted "BEGIN" is a String and never matches. The companion describe() words tokens
// for messages and marks strings and directives as such.
bool Token::is_keyword(const char* keyword) const {
    if (kind != TokenKind::Identifier || text.size() != std::strlen(keyword))
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != keyword[i])
            return false;
    }
    return true;
}

std::string describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::End:
        return "end of file";
    case TokenKind::String:
        return "string \"" + token.text + "\"";
    case TokenKind::Directive:
        return "'#" + token.text + "'";
    default:
        return "'" + token.text + "'";
    }
}

} // namespace rc

/*
 * Words a token for an error message, choosing the form by its kind.
 */
#include "tools/typelib/token.h"

namespace tlb {

std::string describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::Identifier:
        return "'" + token.text + "'";
    case TokenKind::Number:
        return "the number " + std::to_string(token.number);
    case TokenKind::String:
        return "the string \"" + token.text + "\"";
    case TokenKind::Guid:
        return "the uuid " + token.text;
    case TokenKind::Punct:
        return "'" + token.text + "'";
    // The token's text starts after the '#', so it is put back here.
    case TokenKind::Directive:
        return "#" + token.text;
    case TokenKind::End:
        break;
    }
    // End breaks out of the switch to reach this.
    return "the end of the file";
}

} // namespace tlb

// Token checks and expression evaluation for the parsers.
#include "tools/rc/script_reader.h"

#include "tools/rc/builtin_names.h"
#include "tools/rc/rc_error.h"

namespace rc {

// Gives the statement parsers their token checks and evaluates numeric expressions while reading
// them, with no syntax tree. The accept methods consume a token only on a match; the expect
// methods turn a mismatch into an exception through fail(). Expressions descend from
// or_expression() through additive() and unary() to primary(), so '|' binds loosest and prefix
// operators tightest. A parenthesis leads from primary() back to or_expression(), with depth_
// shared across the levels. Arithmetic is unsigned 32-bit and wraps; word() and coordinate()
// narrow the result afterwards.
void ScriptReader::fail(const Token& at, const std::string& message) {
    throw RcError(at.where, message);
}

bool ScriptReader::accept_punct(char c) {
    if (!peek().is_punct(c))
        return false;
    next();
    return true;
}

void ScriptReader::expect_punct(char c, const std::string& context) {
    if (!accept_punct(c))
        fail(peek(),
             std::string("expected '") + c + "' " + context + ", found " + describe(peek()));
}

// The keyword has to be passed in capitals, because is_keyword() raises only the token's letters.
bool ScriptReader::accept_keyword(const char* keyword) {
    if (!peek().is_keyword(keyword))
        return false;
    next();
    return true;
}

std::string ScriptReader::expect_string(const std::string& what) {
    if (peek().kind != TokenKind::String)
        fail(peek(), "expected " + what + " in quotes, found " + describe(peek()));
    return next().text;
}

void ScriptReader::expect_begin(const std::string& context) {
    if (!accept_keyword("BEGIN") && !accept_punct('{'))
        fail(peek(), "expected BEGIN " + context + ", found " + describe(peek()));
}

bool ScriptReader::accept_end() {
    return accept_keyword("END") || accept_punct('}');
}

// Looks without consuming. An identifier counts only if it is a built-in name, so a keyword that
// follows an optional value is not mistaken for one.
bool ScriptReader::at_value() {
    const Token& token = peek();
    if (token.kind == TokenKind::Number)
        return true;
    if (token.kind == TokenKind::Identifier)
        return builtin_value(token.text).has_value();
    return token.is_punct('(') || token.is_punct('-') || token.is_punct('~');
}

uint32_t ScriptReader::value(const std::string& what) {
    return or_expression(what);
}

uint16_t ScriptReader::word(const std::string& what) {
    // Copied before value() consumes the expression, so that the error points at its first token.
    const Token at = peek();
    const uint32_t v = value(what);
    // -1 is how scripts write "no identifier" (IDC_STATIC); it keeps its 16-bit form.
    if (v > 0xFFFF && v != 0xFFFFFFFFu)
        fail(at, what + " " + std::to_string(v) + " does not fit in 16 bits");
    // -1 arrives as 0xFFFFFFFF and becomes 0xFFFF; -2 and 65536 have both been refused above.
    return static_cast<uint16_t>(v);
}

int16_t ScriptReader::coordinate(const std::string& what) {
    const Token at = peek();
    // Read as signed, the wrapped 0xFFFFFFFB is -5 again, while 40000 stays positive and fails the
    // range check.
    const auto v = static_cast<int32_t>(value(what));
    if (v < -32768 || v > 32767)
        fail(at, what + " " + std::to_string(v) + " does not fit in 16 bits");
    return static_cast<int16_t>(v);
}

// Terms apply from left to right, so a later one can restore a bit that NOT cleared. With base
// 0x50000000, "NOT 0x10000000 | 0x2" gives 0x40000002. Each term is read by additive(), not
// value(), which would swallow the '|' and the terms after it.
uint32_t ScriptReader::style(uint32_t base, const std::string& what) {
    uint32_t result = base;
    do {
        if (accept_keyword("NOT"))
            result &= ~additive(what);
        else
            result |= additive(what);
    } while (accept_punct('|'));
    return result;
}

uint32_t ScriptReader::or_expression(const std::string& what) {
    uint32_t result = additive(what);
    while (accept_punct('|'))
        result |= additive(what);
    return result;
}

// Groups from the left: 10 - 3 - 2 is 5. 1 - 2 wraps to 0xFFFFFFFF, the form word() accepts as -1.
uint32_t ScriptReader::additive(const std::string& what) {
    uint32_t result = unary(what);
    for (;;) {
        if (accept_punct('+'))
            result += unary(what);
        else if (accept_punct('-'))
            result -= unary(what);
        else
            return result;
    }
}

uint32_t ScriptReader::unary(const std::string& what) {
    // Prefix operators are gathered in a loop, not by recursion, so that no run of them can
    // exhaust the stack; they apply from the innermost outwards.
    std::vector<char> prefixes;
    for (;;) {
        if (accept_punct('-'))
            prefixes.push_back('-');
        else if (accept_punct('~'))
            prefixes.push_back('~');
        else
            break;
    }
    uint32_t result = primary(what);
    // For "-~5" the '~' goes first and gives 0xFFFFFFFA, then the '-' gives 6.
    for (auto op = prefixes.rbegin(); op != prefixes.rend(); ++op)
        result = *op == '-' ? 0u - result : ~result;
    return result;
}

uint32_t ScriptReader::primary(const std::string& what) {
    // Scripts nest a few parentheses at most; a bound keeps a hostile one from the stack's end.
    constexpr int kMaxDepth = 64;
    if (peek().is_punct('(')) {
        const Token open = next();
        // Counts the parentheses still open, not those seen so far: 64 nested ones pass and the
        // 65th fails, while any number may follow one another.
        if (++depth_ > kMaxDepth)
            fail(open, "expression nested too deeply");
        const uint32_t inner = or_expression(what);
        expect_punct(')', "to close the parenthesis");
        --depth_;
        return inner;
    }
    const Token token = next();
    if (token.kind == TokenKind::Number)
        return token.number;
    if (token.kind == TokenKind::Identifier) {
        if (std::optional<uint32_t> builtin = builtin_value(token.text))
            return *builtin;
        fail(token, "unknown identifier '" + token.text + "'");
    }
    fail(token, "expected " + what + ", found " + describe(token));
}

} // namespace rc

// The parsers' view of the token stream: tokens with the checks and messages that every
// statement needs, and the script's numeric and style expressions.
#pragma once

#include "tools/rc/preprocessor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class ScriptReader {
public:
    explicit ScriptReader(Preprocessor& in) : in_(in) {}

    const Token& peek() { return in_.peek(); }
    Token next() { return in_.next(); }
    Preprocessor& source() { return in_; }

    bool accept_punct(char c);
    void expect_punct(char c, const std::string& context);
    bool accept_keyword(const char* keyword);
    std::string expect_string(const std::string& what);
    // BEGIN or '{'.
    void expect_begin(const std::string& context);
    // END or '}'.
    bool accept_end();
    [[noreturn]] void fail(const Token& at, const std::string& message);

    // An expression of numbers and built-in names with | + - ~ and parentheses.
    uint32_t value(const std::string& what);
    // A value that has to fit in 16 bits, unsigned (an identifier) or signed (a coordinate).
    uint16_t word(const std::string& what);
    int16_t coordinate(const std::string& what);
    // A style: terms joined by '|' and added to base; "NOT term" takes the term's bits away.
    uint32_t style(uint32_t base, const std::string& what);

    // A token that can start a value: a number, a name, '(', '-' or '~'.
    bool at_value();

private:
    uint32_t or_expression(const std::string& what);
    uint32_t additive(const std::string& what);
    uint32_t unary(const std::string& what);
    uint32_t primary(const std::string& what);

    Preprocessor& in_;
    int depth_ = 0; // parentheses open around the expression being read
};

} // namespace rc

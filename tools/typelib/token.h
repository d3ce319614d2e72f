// The tokens of a type-library source.
#pragma once

#include "tools/typelib/source_location.h"

#include <cstdint>
#include <string>

namespace tlb {

enum class TokenKind {
    Identifier,
    Number,
    String,    // text holds the contents, escapes resolved
    Guid,      // text holds the 36 characters of a bare uuid(...) value
    Punct,     // text holds the one character
    Directive, // text holds the line after '#'
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int64_t number = 0;
    SourceLocation where;

    bool is(TokenKind k, const char* t) const { return kind == k && text == t; }
    bool is_punct(char c) const {
        return kind == TokenKind::Punct && text.size() == 1 && text[0] == c;
    }
    bool is_word(const char* word) const { return is(TokenKind::Identifier, word); }
};

// How a token reads in an error message: "'{'", "the number 5", "the end of the file".
std::string describe(const Token& token);

} // namespace tlb

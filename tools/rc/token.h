// One lexical token of a resource script.
#pragma once

#include "tools/rc/source_location.h"

#include <cstdint>
#include <string>

namespace rc {

enum class TokenKind {
    Identifier, // also keywords: the parser decides by context
    Number,
    String,    // text holds the decoded UTF-8 contents
    Punct,     // text holds the one character
    Directive, // text holds the name after '#'
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    uint32_t number = 0;
    SourceLocation where;
    bool spaced = false; // white space came before it on its line (tells "F(" from "F (")

    bool is_punct(char c) const {
        return kind == TokenKind::Punct && text.size() == 1 && text[0] == c;
    }
    // Keywords of the script language are not case-sensitive.
    bool is_keyword(const char* keyword) const;
};

// How a token reads in an error message: 'BEGIN', "text", end of file.
std::string describe(const Token& token);

} // namespace rc

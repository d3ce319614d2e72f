// Splits one type-library source text into tokens: identifiers, numbers, strings, bare uuid
// values and punctuation, with comments skipped and each '#' line handed on whole.
#pragma once

#include "tools/typelib/token.h"

#include <string>

namespace tlb {

class Lexer {
public:
    // first_line numbers the text's first line, for text taken from inside a file.
    Lexer(std::string text, std::string file, int first_line = 1);

    // The next token; TokenKind::End at the end, again on every later call. Throws
    // TypelibError for a character or a literal that no token can hold.
    Token next();

private:
    bool at_end() const { return pos_ >= text_.size(); }
    char peek(size_t ahead = 0) const;
    void skip_blanks_and_comments();
    bool guid_ahead() const;
    Token make(TokenKind kind, std::string text, int line) const;
    Token read_directive(int line);
    Token read_string(int line);
    Token read_number(int line);

    std::string text_;
    std::string file_;
    size_t pos_ = 0;
    int line_;
    bool line_start_ = true;
};

} // namespace tlb

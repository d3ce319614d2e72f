// Splits the text of one script or header into tokens: identifiers, numbers, strings with their
// escapes decoded, punctuation, and the start of preprocessor directives.
#pragma once

#include "tools/rc/token.h"

#include <string>
#include <vector>

namespace rc {

class Lexer {
public:
    Lexer(std::string text, std::string file_name);

    // The next token, comments and white space skipped. A '#' that opens a line gives a
    // Directive token; the caller then takes the rest of that line with rest_of_line().
    Token next();

    // The tokens up to the end of the current line.
    std::vector<Token> rest_of_line();

    const std::string& file_name() const { return file_; }

private:
    // Skips blanks and comments; stops before a newline when stop_at_newline is set.
    void skip_space(bool stop_at_newline);
    Token lex_token();
    Token lex_number();
    Token lex_string();
    void append_escape(std::string& out);
    SourceLocation here() const { return {file_, line_}; }
    char peek(size_t ahead = 0) const;

    std::string text_;
    std::string file_;
    size_t pos_ = 0;
    int line_ = 1;
    bool at_line_start_ = true;
};

} // namespace rc

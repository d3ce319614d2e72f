// The tokeniser of the script language.
#include "tools/rc/lexer.h"

#include "platform/sys/hex_digit.h"

#include "tools/rc/rc_error.h"

#include <cctype>

namespace rc {
namespace {

// Turns the text of one file into tokens by moving a single position forward through it, counting
// newlines on the way so that errors can name a line. next() skips blanks and comments across
// lines, then either reports a directive or lets lex_token() choose the number, string, identifier
// or punctuation path from the first character. After a Directive token the caller must call
// rest_of_line() before next(), or the arguments come out as ordinary tokens. Faults are thrown as
// RcError.
bool is_ident_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool is_ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Escapes name characters, not bytes: the table holds UTF-8, so "\xE9" is U+00E9, written as
// the two bytes that encode it.
void append_utf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 takes this path: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits are 0x29,
        // giving 0xA9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Three bytes are enough because an escape yields at most four hexadecimal digits, so the
        // code never passes 0xFFFF. U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

Lexer::Lexer(std::string text, std::string file_name)
    : text_(std::move(text)), file_(std::move(file_name)) {}

char Lexer::peek(size_t ahead) const {
    // The '\0' past the end matches no digit, quote or identifier character, so the scanning loops
    // stop there without a bounds check of their own.
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
}

void Lexer::skip_space(bool stop_at_newline) {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            // The newline stays unread: rest_of_line() recognises the end of its line by it, and
            // the following next() counts it and sets at_line_start_.
            if (stop_at_newline)
                return;
            ++line_;
            ++pos_;
            at_line_start_ = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
        } else if (c == '/' && peek(1) == '/') {
            while (pos_ < text_.size() && text_[pos_] != '\n')
                ++pos_;
        } else if (c == '/' && peek(1) == '*') {
            // Kept because line_ moves on inside the comment, while the error should point at its
            // opening.
            const int start = line_;
            pos_ += 2;
            while (pos_ < text_.size() && !(text_[pos_] == '*' && peek(1) == '/')) {
                // A newline inside a block comment is counted but neither sets at_line_start_ nor
                // stops the skip, so a directive's arguments may continue after a comment that
                // spans lines.
                if (text_[pos_] == '\n')
                    ++line_;
                ++pos_;
            }
            if (pos_ >= text_.size())
                throw RcError({file_, start}, "unterminated comment");
            pos_ += 2;
        } else {
            return;
        }
    }
}

Token Lexer::next() {
    skip_space(false);
    // Blanks and comments leave at_line_start_ alone, so an indented '#' still opens a directive.
    // A '#' after another token on its line goes to lex_token(), which rejects it.
    if (pos_ < text_.size() && text_[pos_] == '#' && at_line_start_) {
        const SourceLocation where = here();
        ++pos_;
        // Allows "# define", but stops at the newline so that a name on the next line is not taken
        // for the directive's.
        skip_space(true);
        std::string name;
        while (pos_ < text_.size() && is_ident_char(text_[pos_]))
            name += text_[pos_++];
        if (name.empty())
            throw RcError(where, "expected a directive name after '#'");
        at_line_start_ = false;
        return Token{TokenKind::Directive, name, 0, where};
    }
    at_line_start_ = false;
    return lex_token();
}

std::vector<Token> Lexer::rest_of_line() {
    std::vector<Token> tokens;
    for (;;) {
        // Comparing positions around the skip tells whether a blank or comment stood before the
        // token. #define needs this to tell "A (1)" from "A(1)".
        const size_t before = pos_;
        skip_space(true);
        if (pos_ >= text_.size() || text_[pos_] == '\n')
            return tokens;
        const bool spaced = pos_ != before;
        tokens.push_back(lex_token());
        tokens.back().spaced = spaced;
    }
}

Token Lexer::lex_token() {
    const SourceLocation where = here();
    // The position does not move here, so further calls keep returning End.
    if (pos_ >= text_.size())
        return Token{TokenKind::End, "", 0, where};
    const char c = text_[pos_];
    // Has to come before the identifier test, which would otherwise take the prefix as a name of
    // its own.
    if ((c == 'L' || c == 'l') && peek(1) == '"') {
        ++pos_; // a wide literal reads the same: the table holds UTF-8 either way
        return lex_string();
    }
    if (c == '"')
        return lex_string();
    if (std::isdigit(static_cast<unsigned char>(c)))
        return lex_number();
    if (is_ident_start(c)) {
        std::string name;
        while (pos_ < text_.size() && is_ident_char(text_[pos_]))
            name += text_[pos_++];
        return Token{TokenKind::Identifier, name, 0, where};
    }
    // The minus sign is a token by itself, so "-1" arrives as punctuation followed by the number
    // 1.
    static const std::string punctuation = ",|()+-~{}";
    if (punctuation.find(c) != std::string::npos) {
        ++pos_;
        return Token{TokenKind::Punct, std::string(1, c), 0, where};
    }
    throw RcError(where, std::string("unexpected character '") + c + "'");
}

Token Lexer::lex_number() {
    const SourceLocation where = here();
    const size_t start = pos_;
    uint64_t value = 0;
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
        pos_ += 2;
        if (HexDigitValue(peek()) < 0)
            throw RcError(where, "expected hexadecimal digits after '0x'");
        while (HexDigitValue(peek()) >= 0) {
            value = value * 16 + static_cast<uint64_t>(HexDigitValue(text_[pos_++]));
            // Checked after each digit, so value never exceeds 36 bits before the throw and the
            // 64-bit arithmetic cannot wrap.
            if (value > 0xFFFFFFFFu)
                throw RcError(where, "number does not fit in 32 bits");
        }
    } else {
        // A leading zero does not mean octal: "010" is ten.
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + static_cast<uint64_t>(text_[pos_++] - '0');
            if (value > 0xFFFFFFFFu)
                throw RcError(where, "number does not fit in 32 bits");
        }
    }
    // The C suffixes that headers and scripts put on numbers carry no meaning here.
    while (peek() == 'L' || peek() == 'l' || peek() == 'U' || peek() == 'u')
        ++pos_;
    // Catches letters run together with a number: for "12ab" the message quotes "12a", the digits
    // plus the first character that does not belong.
    if (is_ident_char(peek()))
        throw RcError(where, "malformed number '" + text_.substr(start, pos_ - start + 1) + "'");
    // The token's text keeps the spelling from the script, with prefix and suffix, next to the
    // decoded value.
    return Token{TokenKind::Number, text_.substr(start, pos_ - start), static_cast<uint32_t>(value),
                 where};
}

Token Lexer::lex_string() {
    const SourceLocation where = here();
    ++pos_; // the opening quote
    std::string value;
    for (;;) {
        if (pos_ >= text_.size() || text_[pos_] == '\n')
            throw RcError(where, "unterminated string");
        const char c = text_[pos_];
        if (c == '"') {
            // Inside a string, two quotes stand for one.
            if (peek(1) == '"') {
                // The source text "a""b" therefore gives the value a"b, and the string goes on.
                value += '"';
                pos_ += 2;
                continue;
            }
            ++pos_;
            return Token{TokenKind::String, value, 0, where};
        }
        if (c == '\\') {
            // append_escape() moves pos_ past the whole escape, so nothing more is skipped here.
            append_escape(value);
            continue;
        }
        value += c;
        ++pos_;
    }
}

void Lexer::append_escape(std::string& out) {
    const SourceLocation where = here();
    ++pos_; // the backslash
    const char c = peek();
    uint32_t code = 0;
    switch (c) {
    case 'n':
        code = '\n';
        break;
    case 't':
        code = '\t';
        break;
    case 'r':
        code = '\r';
        break;
    case 'a':
        code = '\a';
        break;
    case 'b':
        code = '\b';
        break;
    case 'f':
        code = '\f';
        break;
    case 'v':
        code = '\v';
        break;
    case '\\':
    case '"':
    case '\'':
    case '?':
        code = static_cast<unsigned char>(c);
        break;
    case 'x':
    case 'X': {
        ++pos_;
        int digits = 0;
        // Stops after four digits, so "\x41424" is U+4142 followed by an ordinary '4'. A shorter
        // escape ends at the first character that is not a hexadecimal digit.
        while (digits < 4 && HexDigitValue(peek()) >= 0) {
            code = code * 16 + static_cast<uint32_t>(HexDigitValue(text_[pos_++]));
            ++digits;
        }
        if (digits == 0)
            throw RcError(where, "expected hexadecimal digits after '\\x'");
        if (code == 0)
            throw RcError(where, "a string may not contain a NUL character");
        append_utf8(out, code);
        // The digits are already consumed; falling through to the increment at the end would
        // swallow the character after the escape.
        return;
    }
    default:
        if (c >= '0' && c <= '7') {
            int digits = 0;
            // At most three octal digits, counting the one already seen: "\101" is 65, the letter
            // A. The largest, "\777", is 511 and takes two bytes.
            while (digits < 3 && peek() >= '0' && peek() <= '7') {
                code = code * 8 + static_cast<uint32_t>(text_[pos_++] - '0');
                ++digits;
            }
            if (code == 0)
                throw RcError(where, "a string may not contain a NUL character");
            append_utf8(out, code);
            return;
        }
        // A backslash at the end of a line does not continue the string.
        if (c == '\n' || c == '\0')
            throw RcError(where, "unterminated string");
        throw RcError(where, std::string("unknown escape sequence '\\") + c + "'");
    }
    // Steps over the single letter of the simple escapes; the numeric ones have returned by now.
    ++pos_;
    append_utf8(out, code);
}

} // namespace rc

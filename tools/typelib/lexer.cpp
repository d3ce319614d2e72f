/*
 * Turns a text into tokens one call at a time: next() skips blanks and comments, looks at the
 * first character left and hands over to the reader for that kind of token. The readers share
 * pos_, which only moves forward, and line_, which counts newlines as they are passed. A token
 * takes its line number before its reader runs, so a directive that spans lines is reported at its
 * start. A literal that cannot be finished throws and yields no partial token.
 */
#include "tools/typelib/lexer.h"

#include "tools/typelib/typelib_error.h"

#include <cctype>

namespace tlb {

namespace {

// Tested after each digit, so value is at most 0xFFFFFFFF before the next multiplication, and
// 0xFFFFFFFF * 16 + 15 still fits easily in int64_t.
constexpr int64_t kMaxNumber = 0xFFFFFFFFLL;

bool is_hex(char c) {
    // The cast matters: the cctype functions are undefined for negative values other than EOF, and
    // a plain char above 0x7F can be negative.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool is_identifier_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool is_identifier_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool is_punct(char c) {
    static const std::string kPunct = "[](){};,:.-+=";
    return kPunct.find(c) != std::string::npos;
}

} // namespace

Lexer::Lexer(std::string text, std::string file, int first_line)
    : text_(std::move(text)), file_(std::move(file)), line_(first_line) {}

char Lexer::peek(size_t ahead) const {
    // The '\0' given past the end belongs to none of the character classes above, so the digit and
    // identifier loops stop there without a bounds test.
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
}

Token Lexer::make(TokenKind kind, std::string text, int line) const {
    Token token;
    token.kind = kind;
    token.text = std::move(text);
    token.where = {file_, line};
    return token;
}

void Lexer::skip_blanks_and_comments() {
    while (!at_end()) {
        const char c = peek();
        if (c == '\n') {
            ++line_;
            ++pos_;
            line_start_ = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
        } else if (c == '/' && peek(1) == '/') {
            // Stops on the newline without taking it, so that the '\n' branch counts the line and
            // sets line_start_.
            while (!at_end() && peek() != '\n')
                ++pos_;
        } else if (c == '/' && peek(1) == '*') {
            const int start = line_;
            pos_ += 2;
            while (!at_end() && !(peek() == '*' && peek(1) == '/')) {
                if (peek() == '\n')
                    ++line_;
                ++pos_;
            }
            if (at_end())
                throw TypelibError({file_, start}, "comment without its closing */");
            pos_ += 2;
        } else {
            return;
        }
    }
}

// A bare uuid value, 8-4-4-4-12 hexadecimal digits, not followed by more of an identifier.
bool Lexer::guid_ahead() const {
    static const char kShape[] = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    for (size_t i = 0; i < sizeof kShape - 1; ++i) {
        const char c = peek(i);
        if (kShape[i] == '-' ? c != '-' : !is_hex(c))
            return false;
    }
    // Without this test a uuid with one more letter stuck to it would be split into a Guid and a
    // stray identifier.
    return !is_identifier_char(peek(sizeof kShape - 1));
}

Token Lexer::read_directive(int line) {
    ++pos_;
    std::string text;
    while (!at_end() && peek() != '\n') {
        // A backslash at the end of a line carries the directive on to the next one.
        if (peek() == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
            // Skips backslash, CR and LF (3) or backslash and LF (2); the space put in their place
            // keeps the words on either side apart.
            pos_ += peek(1) == '\r' ? 3 : 2;
            ++line_;
            text += ' ';
            continue;
        }
        text += peek();
        ++pos_;
    }
    return make(TokenKind::Directive, text, line);
}

Token Lexer::read_string(int line) {
    ++pos_;
    std::string text;
    while (true) {
        if (at_end() || peek() == '\n')
            throw TypelibError({file_, line}, "string without its closing quote");
        const char c = peek();
        ++pos_;
        if (c == '"')
            break;
        if (c != '\\') {
            text += c;
            continue;
        }
        // After a backslash that ends the text this is '\0', which falls to the default case and
        // throws.
        const char escaped = peek();
        ++pos_;
        switch (escaped) {
        case '"':
        case '\\':
            text += escaped;
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        default:
            throw TypelibError({file_, line},
                               std::string("unknown escape \\") + escaped + " in a string");
        }
    }
    return make(TokenKind::String, text, line);
}

Token Lexer::read_number(int line) {
    const size_t start = pos_;
    int64_t value = 0;
    const bool hex = peek() == '0' && (peek(1) == 'x' || peek(1) == 'X');
    if (hex) {
        pos_ += 2;
        if (!is_hex(peek()))
            throw TypelibError({file_, line}, "hexadecimal number without digits");
    }
    while (hex ? is_hex(peek()) : std::isdigit(static_cast<unsigned char>(peek())) != 0) {
        const char c = peek();
        const int digit = std::isdigit(static_cast<unsigned char>(c)) != 0
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        // 0x1F goes 0, 1, then 1 * 16 + 15 = 31. A leading zero does not mean octal: 010 gives 10.
        value = value * (hex ? 16 : 10) + digit;
        if (value > kMaxNumber)
            throw TypelibError({file_, line}, "number too large for 32 bits");
        ++pos_;
    }
    // C's suffixes are allowed, so that a header's constants can be shared.
    while (peek() == 'L' || peek() == 'l' || peek() == 'U' || peek() == 'u')
        ++pos_;
    // For 12ab the scan stops at 'a' and the message quotes 12a; the extra 1 in the length takes
    // in the offending character.
    if (is_identifier_char(peek()))
        throw TypelibError({file_, line},
                           "malformed number " + text_.substr(start, pos_ + 1 - start));
    Token token = make(TokenKind::Number, text_.substr(start, pos_ - start), line);
    token.number = value;
    return token;
}

Token Lexer::next() {
    skip_blanks_and_comments();
    const int line = line_;
    if (at_end())
        return make(TokenKind::End, "", line);
    const bool first_on_line = line_start_;
    line_start_ = false;
    const char c = peek();
    if (c == '#') {
        if (!first_on_line)
            throw TypelibError({file_, line}, "'#' is only allowed at the start of a line");
        line_start_ = true;
        return read_directive(line);
    }
    if (c == '"')
        return read_string(line);
    // Tried before numbers and identifiers, since a uuid may start with a digit or a letter from a
    // to f. Read as a number, 12345678-... would come out as 12345678 and a '-'.
    if (guid_ahead()) {
        Token token = make(TokenKind::Guid, text_.substr(pos_, 36), line);
        pos_ += 36;
        return token;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) != 0)
        return read_number(line);
    if (is_identifier_start(c)) {
        const size_t start = pos_;
        while (is_identifier_char(peek()))
            ++pos_;
        return make(TokenKind::Identifier, text_.substr(start, pos_ - start), line);
    }
    if (is_punct(c)) {
        ++pos_;
        return make(TokenKind::Punct, std::string(1, c), line);
    }
    throw TypelibError({file_, line}, std::string("unexpected character '") + c + "'");
}

} // namespace tlb

/*
 * Hands out the main source's tokens with directives carried out and macros replaced. next()
 * serves queued expansion tokens first and otherwise reads the main lexer, sending directives to
 * directive() and macro names to expand(). An #include goes through include() and read_header(),
 * which feeds the header's own directives back into directive() with in_header set. All of them
 * share macros_, so a definition affects the tokens read after it, and a macro's body is expanded
 * with the definitions in force where it is used.
 */
#include "tools/typelib/preprocessor.h"

#include "tools/typelib/typelib_error.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace tlb {

namespace {

// Identifiers every library source may use without a header: the standard dispatch ids.
const std::pair<const char*, const char*> kBuiltinMacros[] = {
    {"DISPID_UNKNOWN", "(-1)"},
    {"DISPID_VALUE", "0"},
    {"DISPID_PROPERTYPUT", "(-3)"},
    {"DISPID_ABOUTBOX", "(-552)"},
};

std::string trim(const std::string& s) {
    // The casts matter because std::isspace is undefined for a negative char. Text that is all
    // blanks ends with begin equal to end and gives an empty string.
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1])))
        --end;
    return s.substr(begin, end - begin);
}

// Splits "word rest" into the leading identifier and what follows it, untrimmed.
std::string leading_word(const std::string& text, std::string* rest) {
    // A digit is accepted in front too, so directive() has to check the first character of a
    // macro's name itself.
    size_t end = 0;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
    *rest = text.substr(end);
    return text.substr(0, end);
}

// A comment that ends a directive line is not part of it.
std::string without_comment(const std::string& text) {
    bool quoted = false;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '"' && (i == 0 || text[i - 1] != '\\'))
            quoted = !quoted;
        if (!quoted && text[i] == '/' && (text[i + 1] == '/' || text[i + 1] == '*'))
            return text.substr(0, i);
    }
    return text;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

Preprocessor::Preprocessor(std::string text, std::string file_name, std::filesystem::path base_dir,
                           std::vector<std::filesystem::path> include_dirs)
    : main_(std::move(text), std::move(file_name)), base_dir_(std::move(base_dir)),
      include_dirs_(std::move(include_dirs)) {
    // The built-ins go into the same map as the source's macros, so a #define or #undef can
    // replace or remove them.
    for (const auto& [name, body] : kBuiltinMacros)
        macros_[name] = Macro{body, {"<built-in>", 0}};
}

Token Preprocessor::next() {
    while (true) {
        // These tokens have been through expand() already and are handed out without another macro
        // lookup.
        if (!queued_.empty()) {
            Token token = std::move(queued_.back());
            queued_.pop_back();
            return token;
        }
        Token token = main_.next();
        if (token.kind == TokenKind::Directive) {
            directive(token, false);
            continue;
        }
        if (token.kind == TokenKind::Identifier) {
            const auto found = macros_.find(token.text);
            if (found != macros_.end()) {
                std::set<std::string> active;
                std::vector<Token> expanded;
                expand(token, found->second, active, expanded);
                // The queue is popped from its back, so a body a b c is stored as c b a. An empty
                // body leaves the queue empty and the loop simply reads on.
                queued_.assign(expanded.rbegin(), expanded.rend());
                continue;
            }
        }
        return token;
    }
}

// Replaces one use of a macro by its body, expanding the macros inside it in turn. The tokens
// keep the place of the use, which is where a reader looks for the mistake.
void Preprocessor::expand(const Token& use, const Macro& macro, std::set<std::string>& active,
                          std::vector<Token>& out) {
    // active holds the macros being expanded from the outermost use down to this one. With A
    // defined as B and B as A, the second visit to A throws here instead of recursing without end.
    if (active.count(use.text) != 0)
        throw TypelibError(use.where, "macro " + use.text + " expands into itself");
    active.insert(use.text);
    Lexer body(macro.body, macro.where.file, macro.where.line);
    for (Token token = body.next(); token.kind != TokenKind::End; token = body.next()) {
        if (token.kind == TokenKind::Directive)
            throw TypelibError(macro.where, "'#' inside the macro " + use.text);
        token.where = use.where;
        const auto found =
            token.kind == TokenKind::Identifier ? macros_.find(token.text) : macros_.end();
        if (found != macros_.end())
            expand(token, found->second, active, out);
        else
            out.push_back(std::move(token));
    }
    // Leaving the set again lets the same macro appear twice side by side, as in a body X X.
    active.erase(use.text);
}

void Preprocessor::directive(const Token& token, bool in_header) {
    std::string rest;
    const std::string name = leading_word(trim(token.text), &rest);
    if (name == "include") {
        if (!in_header)
            include(trim(without_comment(rest)), token.where);
    } else if (name == "define") {
        std::string body;
        const std::string macro = leading_word(trim(rest), &body);
        if (macro.empty() || std::isdigit(static_cast<unsigned char>(macro[0])))
            throw TypelibError(token.where, "#define without a macro name");
        // The body is still untrimmed, so the blank after a name tells the two forms apart: "F(x)
        // 1" leaves "(x) 1" and has parameters, while "ID (-3)" leaves " (-3)" and is a plain
        // macro.
        if (!body.empty() && body[0] == '(') {
            // A header may hold macros with parameters for its C++ readers; a library source
            // cannot use them.
            if (in_header)
                return;
            throw TypelibError(token.where, "macros with parameters are not supported");
        }
        macros_[macro] = Macro{trim(without_comment(body)), token.where};
    } else if (name == "undef") {
        std::string ignored;
        macros_.erase(leading_word(trim(rest), &ignored));
    } else if (!in_header) {
        throw TypelibError(token.where, "unsupported directive #" + name);
    }
}

void Preprocessor::include(const std::string& spec, const SourceLocation& where) {
    // The length check comes first, since a lone quote would pass as both the opening and the
    // closing one.
    if (spec.size() < 2 || !((spec.front() == '"' && spec.back() == '"') ||
                             (spec.front() == '<' && spec.back() == '>')))
        throw TypelibError(where, "#include needs \"file\" or <file>");
    const std::string name = spec.substr(1, spec.size() - 2);
    std::vector<std::filesystem::path> places;
    if (spec.front() == '"')
        places.push_back(base_dir_);
    places.insert(places.end(), include_dirs_.begin(), include_dirs_.end());
    for (const auto& place : places) {
        // The first folder that has the file wins. An absolute name replaces the folder when
        // joined to it.
        const std::filesystem::path candidate = place / name;
        if (std::filesystem::is_regular_file(candidate)) {
            read_header(candidate);
            return;
        }
    }
    throw TypelibError(where, "cannot find the header " + spec);
}

void Preprocessor::read_header(const std::filesystem::path& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    // A header included twice is listed once but read again, so its definitions are applied anew.
    if (std::find(headers_.begin(), headers_.end(), absolute) == headers_.end())
        headers_.push_back(absolute);
    std::istringstream lines(read_file(path));
    std::string line;
    std::string pending;
    int number = 0;
    int first = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A '\r' left in place would hide a continuation backslash from the test below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (pending.empty()) {
            const std::string trimmed = trim(line);
            if (trimmed.empty() || trimmed[0] != '#')
                continue;
            first = number;
            pending = trimmed.substr(1);
        } else {
            pending += " " + line;
        }
        if (!pending.empty() && pending.back() == '\\') {
            pending.pop_back();
            continue;
        }
        Token token;
        token.kind = TokenKind::Directive;
        token.text = pending;
        token.where = {path.string(), first};
        pending.clear();
        directive(token, true);
    }
}

} // namespace tlb

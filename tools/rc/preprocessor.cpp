// The preprocessor: a stack of lexers, one per open file, and the macro table.
#include "tools/rc/preprocessor.h"

#include "tools/rc/rc_error.h"

#include <algorithm>

namespace {

// The name #pragma once remembers a file by. A name the system cannot resolve (too long, say)
// stays as written rather than ending the compilation with an exception of the library's.
std::filesystem::path file_identity(const std::filesystem::path& path) {
    // The error_code overload reports failure without throwing. Resolving the path makes spellings
    // such as "a/../b.h" and "b.h" compare equal.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved;
}

} // namespace

namespace rc {
namespace {

// Deeper than any sane header nesting or macro chain; beyond it the input loops.
constexpr size_t kMaxIncludeDepth = 32;
constexpr int kMaxExpansionDepth = 32;

} // namespace

Preprocessor::Preprocessor(std::filesystem::path script,
                           std::vector<std::filesystem::path> include_dirs, FileLoader loader)
    : include_dirs_(std::move(include_dirs)), loader_(std::move(loader)) {
    // The script goes straight to the loader, with no search through the include directories.
    std::optional<std::string> text = loader_(script);
    if (!text)
        throw RcError({script.string(), 0}, "cannot read the script");
    files_read_.push_back(script);
    open(script, std::move(*text));
}

void Preprocessor::open(const std::filesystem::path& path, std::string text) {
    // These three vectors grow and shrink together. The saved depth is the number of conditionals
    // open on entry, which lets a file neither close its includer's conditionals nor leave its own
    // open.
    lexers_.push_back(std::make_unique<Lexer>(std::move(text), path.string()));
    lexer_paths_.push_back(path);
    lexer_conditional_depth_.push_back(conditionals_.size());
}

std::string Preprocessor::read_named_file(const std::string& name, const SourceLocation& where,
                                          std::filesystem::path* found) {
    const std::filesystem::path named(name);
    std::vector<std::filesystem::path> candidates;
    if (named.is_absolute()) {
        candidates.push_back(named);
    } else {
        // The directory of the file containing the reference is tried first, then the include
        // directories in the order given. This relies on where.file being the path the file was
        // opened by.
        candidates.push_back(std::filesystem::path(where.file).parent_path() / named);
        for (const auto& dir : include_dirs_)
            candidates.push_back(dir / named);
    }
    for (const auto& candidate : candidates) {
        std::optional<std::string> bytes = loader_(candidate);
        // Tests whether the file was read, not whether it has content, so an empty file ends the
        // search too.
        if (bytes) {
            // A file read several times is listed once, in the order of first reading.
            if (std::find(files_read_.begin(), files_read_.end(), candidate) == files_read_.end())
                files_read_.push_back(candidate);
            if (found != nullptr)
                *found = candidate;
            return std::move(*bytes);
        }
    }
    throw RcError(where, "cannot open file \"" + name + "\"");
}

const Token& Preprocessor::peek() {
    // The queue holds tokens that are already expanded, so next() can hand them out as they are.
    // The reference returned stays good only until next() removes the token.
    if (lookahead_.empty())
        lookahead_.push_back(next_expanded());
    return lookahead_.front();
}

Token Preprocessor::next() {
    if (!lookahead_.empty()) {
        Token token = std::move(lookahead_.front());
        lookahead_.pop_front();
        return token;
    }
    return next_expanded();
}

Token Preprocessor::next_expanded() {
    for (;;) {
        Token token;
        int depth = 0;
        if (!expansion_.empty()) {
            // Tokens left from a macro come before anything new from the file.
            token = std::move(expansion_.front().first);
            depth = expansion_.front().second;
            expansion_.pop_front();
        } else {
            token = next_raw();
        }
        if (token.kind != TokenKind::Identifier)
            return token;
        auto macro = macros_.find(token.text);
        if (macro == macros_.end())
            return token;
        // depth counts the replacements that led to this token. With "#define A A", each round
        // puts A back one level deeper, until level 32 is reported here.
        if (depth >= kMaxExpansionDepth)
            throw RcError(token.where, "macro '" + token.text + "' expands into itself");
        // The replacement reads as if written where the macro was used, so that errors point
        // at the script's line rather than the header's.
        for (auto it = macro->second.rbegin(); it != macro->second.rend(); ++it) {
            Token copy = *it;
            copy.where = token.where;
            // Pushing to the front in reverse order restores the written order: for "B C", C goes
            // in first and B then lands before it. A macro with no tokens pushes nothing, and the
            // loop reads on.
            expansion_.emplace_front(std::move(copy), depth + 1);
        }
    }
}

Token Preprocessor::next_raw() {
    while (!lexers_.empty()) {
        Token token = lexers_.back()->next();
        if (token.kind == TokenKind::End) {
            // Checked before the pop, while the saved depth still belongs to the file that is
            // ending.
            if (conditionals_.size() > lexer_conditional_depth_.back())
                throw RcError(conditionals_.back().where, "#ifdef or #ifndef without #endif");
            lexers_.pop_back();
            lexer_paths_.pop_back();
            lexer_conditional_depth_.pop_back();
            // Only the end of the script itself reaches the parser; the end of an included file
            // resumes its includer.
            if (lexers_.empty())
                return token;
            continue;
        }
        if (token.kind == TokenKind::Directive) {
            handle_directive(token);
            continue;
        }
        // Skipped text is still split into tokens before being dropped, so an unterminated string
        // is an error even in a branch not taken.
        if (reading())
            return token;
    }
    return Token{};
}

void Preprocessor::handle_directive(const Token& directive) {
    // Read before the directive acts, since #include puts another lexer on top of the stack. The
    // tokens come straight from the lexer, so macro names among them are not expanded.
    const std::vector<Token> args = lexers_.back()->rest_of_line();
    const std::string& name = directive.text;
    if (name == "ifdef" || name == "ifndef") {
        if (args.size() != 1 || args[0].kind != TokenKind::Identifier)
            throw RcError(directive.where, "#" + name + " takes one macro name");
        const bool defined = macros_.count(args[0].text) != 0;
        const bool taken = name == "ifdef" ? defined : !defined;
        // Pushed even inside skipped text, so that the matching #else and #endif find their
        // partner. There both flags are false, which keeps both branches off.
        conditionals_.push_back({reading() && taken, reading(), false, directive.where});
        return;
    }
    if (name == "else" || name == "endif") {
        if (conditionals_.size() <= lexer_conditional_depth_.back())
            throw RcError(directive.where, "#" + name + " without #ifdef or #ifndef");
        if (name == "endif") {
            conditionals_.pop_back();
            return;
        }
        Conditional& open = conditionals_.back();
        if (open.seen_else)
            throw RcError(directive.where, "second #else for one #ifdef");
        open.seen_else = true;
        // If the first branch was active, this turns reading off; if it was not, reading resumes
        // only when the surrounding text is itself being read.
        open.active = open.parent_active && !open.active;
        return;
    }
    // Conditionals are handled above this point because nesting has to be followed through skipped
    // text. Any other directive there is ignored, unknown names included.
    if (!reading())
        return;
    if (name == "include") {
        do_include(directive, args);
    } else if (name == "define") {
        do_define(directive, args);
    } else if (name == "undef") {
        if (args.size() != 1 || args[0].kind != TokenKind::Identifier)
            throw RcError(directive.where, "#undef takes one macro name");
        // Erasing a name that was never defined does nothing, so #undef needs no earlier #define.
        macros_.erase(args[0].text);
    } else if (name == "pragma") {
        if (args.size() != 1 || !args[0].is_keyword("ONCE"))
            throw RcError(directive.where, "unknown #pragma");
        once_files_.insert(file_identity(lexer_paths_.back()));
    } else {
        throw RcError(directive.where, "unknown directive '#" + name + "'");
    }
}

void Preprocessor::do_include(const Token& directive, const std::vector<Token>& args) {
    if (args.size() != 1 || args[0].kind != TokenKind::String)
        throw RcError(directive.where, "#include takes one quoted file name");
    // The script itself counts as one level, leaving room for 31 nested includes.
    if (lexers_.size() >= kMaxIncludeDepth)
        throw RcError(directive.where, "#include nested too deeply");
    std::filesystem::path found;
    std::string text = read_named_file(args[0].text, directive.where, &found);
    // The check needs the path that the search settled on, so the file is read first and dropped
    // if it asked to be included once.
    if (once_files_.count(file_identity(found)) != 0)
        return;
    open(found, std::move(text));
}

void Preprocessor::do_define(const Token& directive, const std::vector<Token>& args) {
    if (args.empty() || args[0].kind != TokenKind::Identifier)
        throw RcError(directive.where, "#define takes a macro name");
    // "#define A (1)" is a plain macro whose value starts with a parenthesis; without the blank it
    // would declare parameters.
    if (args.size() > 1 && args[1].is_punct('(') && !args[1].spaced)
        throw RcError(directive.where, "macros with parameters are not supported");
    // A later definition silently replaces an earlier one. The tokens are stored unexpanded, so
    // they may name macros defined further on, and a bare "#define GUARD" stores an empty list
    // that #ifdef still counts as defined.
    macros_[args[0].text] = std::vector<Token>(args.begin() + 1, args.end());
}

} // namespace rc

// The preprocessing that resource scripts rely on: #include of headers, object-like #define
// and #undef, #ifdef/#ifndef/#else/#endif and #pragma once. It hands the parser one stream of
// tokens with the macros replaced.
#pragma once

#include "tools/rc/file_loader.h"
#include "tools/rc/lexer.h"

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rc {

class Preprocessor {
public:
    Preprocessor(std::filesystem::path script, std::vector<std::filesystem::path> include_dirs,
                 FileLoader loader);

    Token next();
    const Token& peek();

    // Reads a file that the script names (an include, a bitmap), looked for beside the file that
    // names it, then in the include directories, and remembers it as a dependency of the output.
    // Throws with where when it is not found; found, when given, receives its path.
    std::string read_named_file(const std::string& name, const SourceLocation& where,
                                std::filesystem::path* found = nullptr);

    // Every file read so far, the script first.
    const std::vector<std::filesystem::path>& files_read() const { return files_read_; }

private:
    struct Conditional {
        bool active;        // the branch being read is taken
        bool parent_active; // the enclosing region is being read at all
        bool seen_else;
        SourceLocation where;
    };

    void open(const std::filesystem::path& path, std::string text);
    Token next_raw();
    Token next_expanded();
    void handle_directive(const Token& directive);
    void do_include(const Token& directive, const std::vector<Token>& args);
    void do_define(const Token& directive, const std::vector<Token>& args);
    bool reading() const { return conditionals_.empty() || conditionals_.back().active; }

    std::vector<std::filesystem::path> include_dirs_;
    FileLoader loader_;
    std::vector<std::unique_ptr<Lexer>> lexers_;
    std::vector<std::filesystem::path> lexer_paths_;
    std::vector<size_t> lexer_conditional_depth_;
    std::vector<Conditional> conditionals_;
    std::map<std::string, std::vector<Token>> macros_;
    std::set<std::filesystem::path> once_files_;
    std::vector<std::filesystem::path> files_read_;
    std::deque<std::pair<Token, int>> expansion_; // with its expansion depth
    std::deque<Token> lookahead_;
};

} // namespace rc

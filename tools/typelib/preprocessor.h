// The directives of a type-library source: #include of headers shared with the C++ code, and
// #define of object-like macros, which are expanded in the tokens the parser reads.
//
// An included header contributes only its #define and #undef lines; everything else in it (C++
// declarations, its own #include lines, include guards, #pragma once, conditionals) is passed
// over, so one header can give both languages the same identifiers. The main source allows
// only #include, #define and #undef.
#pragma once

#include "tools/typelib/lexer.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tlb {

class Preprocessor {
public:
    // "file" is looked for in base_dir (the source's folder), then in include_dirs; <file> only
    // in include_dirs.
    Preprocessor(std::string text, std::string file_name, std::filesystem::path base_dir,
                 std::vector<std::filesystem::path> include_dirs);

    // The next token of the main source with macros expanded; TokenKind::End at its end.
    // Throws TypelibError.
    Token next();

    // Every header read, for the build's dependency file.
    const std::vector<std::filesystem::path>& headers() const { return headers_; }

private:
    struct Macro {
        std::string body;
        SourceLocation where;
    };

    void directive(const Token& token, bool in_header);
    void include(const std::string& spec, const SourceLocation& where);
    void read_header(const std::filesystem::path& path);
    void expand(const Token& use, const Macro& macro, std::set<std::string>& active,
                std::vector<Token>& out);

    Lexer main_;
    std::filesystem::path base_dir_;
    std::vector<std::filesystem::path> include_dirs_;
    std::map<std::string, Macro> macros_;
    std::vector<Token> queued_; // expanded tokens, the next one last
    std::vector<std::filesystem::path> headers_;
};

} // namespace tlb

// Reads a whole resource script: its string tables and its resource statements.
#pragma once

#include "tools/rc/resource_script.h"
#include "tools/rc/script_reader.h"

#include <map>
#include <utility>

namespace rc {

class Parser {
public:
    explicit Parser(Preprocessor& in) : in_(in) {}

    // Throws RcError at the first fault.
    ResourceScript parse();

private:
    void parse_string_table();
    void parse_resource();
    void parse_file_resource(uint16_t type, uint16_t id, const Token& start, const Token& keyword);
    void skip_memory_options();
    // Records that the script defines this resource; a second definition is an error.
    void claim(uint16_t type, uint16_t id, const Token& at, const std::string& kind);

    ScriptReader in_;
    ResourceScript script_;
    std::map<std::pair<uint16_t, uint16_t>, SourceLocation> defined_;
};

} // namespace rc

// Reads a VERSIONINFO statement: the fixed numbers, then the StringFileInfo and VarFileInfo
// blocks.
#pragma once

#include "tools/rc/script_reader.h"
#include "tools/rc/version_resource.h"

namespace rc {

class VersionParser {
public:
    explicit VersionParser(ScriptReader& in) : in_(in) {}

    // Called with the identifier and the VERSIONINFO keyword already read.
    VersionResource parse(uint16_t id);

private:
    void parse_fixed(VersionResource& version);
    std::array<uint16_t, 4> parse_version_numbers(const std::string& what);
    void parse_string_file_info(VersionResource& version);
    void parse_var_file_info(VersionResource& version);
    void check_translation(VersionResource& version);

    ScriptReader& in_;
    // What the blocks of the statement being read have given so far.
    bool have_string_block_ = false;
    uint32_t block_translation_ = 0;
    Token block_token_;
    bool have_translation_ = false;
};

} // namespace rc

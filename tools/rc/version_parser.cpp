// The version block. One string table and one translation is all a module carries.
#include "tools/rc/version_parser.h"

#include <cstdio>

namespace rc {
namespace {

// A string block is named by eight hex digits: the language, then the code page.
bool parse_block_name(const std::string& name, uint32_t* out) {
    // Eight digits of four bits fill 32 bits exactly, so the length check also rules out overflow
    // below.
    if (name.size() != 8)
        return false;
    uint32_t value = 0;
    for (char c : name) {
        // Stays -1 for a character that is no hex digit, which ends the parse with *out untouched.
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        // Shifts the earlier digits up by one place: after "0409" the value is 0x409, and after
        // "040904B0" it is 0x040904B0.
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    *out = value;
    return true;
}

} // namespace

// Reads the fixed statements, then the blocks, which may come in either order. The translation can
// therefore follow the string block that has to agree with it, and the two are compared only after
// the closing END. The two flags are reset for each version resource, so that one parser can read
// several.
VersionResource VersionParser::parse(uint16_t id) {
    VersionResource version;
    version.id = id;
    parse_fixed(version);
    in_.expect_begin("to open the version block");
    have_string_block_ = false;
    have_translation_ = false;
    while (!in_.accept_end()) {
        const Token block = in_.next();
        if (!block.is_keyword("BLOCK"))
            in_.fail(block, "expected BLOCK in the version block, found " + describe(block));
        // Kept because expect_string() consumes the token, and the error for an unknown block has
        // to point at it.
        const Token name = in_.peek();
        const std::string block_name = in_.expect_string("the block's name");
        // Block names are quoted strings and must match exactly, capitals included, unlike the
        // keywords around them.
        if (block_name == "StringFileInfo") {
            parse_string_file_info(version);
        } else if (block_name == "VarFileInfo") {
            parse_var_file_info(version);
        } else {
            in_.fail(name, "unknown version block \"" + block_name + "\"");
        }
    }
    check_translation(version);
    return version;
}

// The string block's name repeats the translation; a script that says two different things
// would leave readers of the block guessing which applies.
void VersionParser::check_translation(VersionResource& version) {
    if (!have_string_block_)
        return;
    // 0x040904B0 splits into language 0x0409 and code page 0x04B0, which is 1200.
    const auto language = static_cast<uint16_t>(block_translation_ >> 16);
    const auto code_page = static_cast<uint16_t>(block_translation_ & 0xFFFF);
    // Without a translation the string block's name supplies both values; with one, it can only
    // confirm them.
    if (!have_translation_) {
        version.language = language;
        version.code_page = code_page;
    } else if (language != version.language || code_page != version.code_page) {
        char message[128];
        std::snprintf(message, sizeof message,
                      "string block \"%08X\" does not match the translation 0x%04X, %u",
                      block_translation_, version.language, version.code_page);
        in_.fail(block_token_, message);
    }
}

// Takes the statements in any order, and a repeated one replaces the earlier value. The first
// token that is none of them stays unread for parse(), which expects BEGIN there. The mask and the
// flags are read as styles starting from 0, so they accept NOT terms; the other numbers are plain
// values.
void VersionParser::parse_fixed(VersionResource& version) {
    for (;;) {
        if (in_.accept_keyword("FILEVERSION"))
            version.file_version = parse_version_numbers("the file version");
        else if (in_.accept_keyword("PRODUCTVERSION"))
            version.product_version = parse_version_numbers("the product version");
        else if (in_.accept_keyword("FILEFLAGSMASK"))
            version.file_flags_mask = in_.style(0, "the file flags mask");
        else if (in_.accept_keyword("FILEFLAGS"))
            version.file_flags = in_.style(0, "the file flags");
        else if (in_.accept_keyword("FILEOS"))
            version.file_os = in_.value("the file's operating system");
        else if (in_.accept_keyword("FILETYPE"))
            version.file_type = in_.value("the file type");
        else if (in_.accept_keyword("FILESUBTYPE"))
            version.file_subtype = in_.value("the file subtype");
        else
            return;
    }
}

std::array<uint16_t, 4> VersionParser::parse_version_numbers(const std::string& what) {
    // Up to four parts; the missing ones are 0.
    std::array<uint16_t, 4> parts{};
    // "1, 2" gives 1, 2, 0, 0. The loop tests the index before it accepts a comma, so after four
    // parts a further comma is left in the stream and fails as a missing BEGIN.
    parts[0] = in_.word(what);
    for (size_t i = 1; i < parts.size() && in_.accept_punct(','); ++i)
        parts[i] = in_.word(what);
    return parts;
}

void VersionParser::parse_string_file_info(VersionResource& version) {
    in_.expect_begin("to open StringFileInfo");
    while (!in_.accept_end()) {
        const Token block = in_.next();
        if (!block.is_keyword("BLOCK"))
            in_.fail(block, "expected BLOCK in StringFileInfo, found " + describe(block));
        // A member, not a local, because check_translation() reports a mismatch at this token long
        // after it has been read.
        block_token_ = in_.peek();
        const std::string name = in_.expect_string("the string block's language and code page");
        if (!parse_block_name(name, &block_translation_))
            in_.fail(block_token_,
                     "a string block is named by eight hex digits, not \"" + name + "\"");
        // The flag belongs to the whole version resource, so a second string block is refused even
        // inside a StringFileInfo of its own.
        if (have_string_block_)
            in_.fail(block_token_, "only one string block is supported");
        have_string_block_ = true;
        in_.expect_begin("to open the string block");
        while (!in_.accept_end()) {
            const Token value = in_.next();
            if (!value.is_keyword("VALUE"))
                in_.fail(value, "expected VALUE in the string block, found " + describe(value));
            const Token key_token = in_.peek();
            std::string key = in_.expect_string("the value's name");
            in_.expect_punct(',', "after the value's name");
            std::string text = in_.expect_string("the value");
            // Names are compared exactly, so two that differ only in capitals both stay. A linear
            // search suffices for the few values of a block, and the vector keeps them in script
            // order for the writer.
            for (const auto& existing : version.strings) {
                if (existing.first == key)
                    in_.fail(key_token, "value \"" + key + "\" given twice");
            }
            version.strings.emplace_back(std::move(key), std::move(text));
        }
    }
}

void VersionParser::parse_var_file_info(VersionResource& version) {
    in_.expect_begin("to open VarFileInfo");
    while (!in_.accept_end()) {
        const Token value = in_.next();
        if (!value.is_keyword("VALUE"))
            in_.fail(value, "expected VALUE in VarFileInfo, found " + describe(value));
        const Token key_token = in_.peek();
        const std::string key = in_.expect_string("the value's name");
        if (key != "Translation")
            in_.fail(key_token, "unknown VarFileInfo value \"" + key + "\"");
        // Covers a second Translation in the same block as well as one in a further VarFileInfo.
        if (have_translation_)
            in_.fail(key_token, "only one translation is supported");
        in_.expect_punct(',', "after \"Translation\"");
        version.language = in_.word("the translation's language");
        in_.expect_punct(',', "after the translation's language");
        version.code_page = in_.word("the translation's code page");
        // A translation could list more pairs after the first; they are refused here with a
        // message of their own, not as a missing VALUE.
        if (in_.peek().is_punct(','))
            in_.fail(in_.peek(), "only one translation is supported");
        // Set only once both numbers are stored, since check_translation() takes it to mean that
        // language and code_page are filled in.
        have_translation_ = true;
    }
}

} // namespace rc

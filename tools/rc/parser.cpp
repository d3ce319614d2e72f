// The top level of the script language.
#include "tools/rc/parser.h"

#include "platform/gdi/resource.h"
#include "tools/rc/dialog_parser.h"
#include "tools/rc/version_parser.h"

namespace rc {
namespace {

// What each embedded file has to begin with, so that a misnamed file fails here, with the
// script's line, rather than as a broken picture at run time.
bool looks_like(uint16_t type, const std::string& bytes) {
    if (type == RT_BITMAP)
        return bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M';
    // The explicit length 4 matters: the signature begins with NUL bytes, and without it the
    // std::string would be empty and no icon would match.
    if (type == RT_ICON)
        return bytes.size() >= 6 && bytes.compare(0, 4, std::string("\0\0\1\0", 4)) == 0;
    // Other types, such as a type library, are only required to have some content.
    return !bytes.empty();
}

const char* file_kind(uint16_t type) {
    if (type == RT_BITMAP)
        return "a BMP file";
    if (type == RT_ICON)
        return "an ICO file";
    return "a non-empty file";
}

} // namespace

ResourceScript Parser::parse() {
    while (in_.peek().kind != TokenKind::End) {
        if (in_.peek().is_keyword("STRINGTABLE")) {
            in_.next();
            parse_string_table();
        } else {
            parse_resource();
        }
    }
    // Taken after the last statement, because both #include and embedded files add to the list
    // while parsing runs.
    script_.dependencies = in_.source().files_read();
    // Moves the result out of the member, so a Parser is good for one parse() call.
    return std::move(script_);
}

void Parser::skip_memory_options() {
    static const char* const options[] = {"PRELOAD", "LOADONCALL",  "FIXED",  "MOVEABLE", "PURE",
                                          "IMPURE",  "DISCARDABLE", "SHARED", "NONSHARED"};
    // Accepts the options in any order and number. For "PURE FIXED" the first pass takes PURE and
    // tries no more, the second takes FIXED, and the third finds nothing and ends the loop.
    for (bool skipped = true; skipped;) {
        skipped = false;
        for (const char* option : options)
            skipped = skipped || in_.accept_keyword(option);
    }
}

void Parser::claim(uint16_t type, uint16_t id, const Token& at, const std::string& kind) {
    // The key joins type and identifier, so a dialog and an icon may share a number. When the key
    // exists, emplace leaves the first entry in place, and the error cites its location.
    auto [it, inserted] = defined_.emplace(std::make_pair(type, id), at.where);
    if (!inserted)
        in_.fail(at, kind + " " + std::to_string(id) + " is already defined at " + it->second.file +
                         ":" + std::to_string(it->second.line));
}

void Parser::parse_string_table() {
    skip_memory_options();
    in_.expect_begin("to open the string table");
    while (!in_.accept_end()) {
        // Copied before word() consumes the identifier, so that a duplicate is reported at the
        // identifier itself.
        const Token at = in_.peek();
        if (at.kind == TokenKind::End)
            in_.fail(at, "string table without END");
        const uint16_t id = in_.word("a string identifier");
        // The comma between identifier and text is optional.
        in_.accept_punct(',');
        std::string text = in_.expect_string("the string's text");
        claim(RT_STRING, id, at, "string");
        script_.strings.push_back({id, std::move(text)});
    }
}

void Parser::parse_resource() {
    const Token start = in_.peek();
    if (!in_.at_value())
        in_.fail(start, "unknown statement " + describe(start));
    const uint16_t id = in_.word("a resource identifier");
    if (id == 0)
        in_.fail(start, "a resource identifier must be between 1 and 65535");
    const Token keyword = in_.next();
    if (keyword.is_keyword("BITMAP")) {
        parse_file_resource(RT_BITMAP, id, start, keyword);
    } else if (keyword.is_keyword("ICON")) {
        parse_file_resource(RT_ICON, id, start, keyword);
    } else if (keyword.is_keyword("TYPELIB")) {
        parse_file_resource(RT_TYPELIB, id, start, keyword);
    } else if (keyword.is_keyword("DIALOG") || keyword.is_keyword("DIALOGEX")) {
        // Claimed before the body is read, so a duplicate dialog is reported at its own identifier
        // rather than after some later fault in its body.
        claim(RT_DIALOG, id, start, "dialog");
        skip_memory_options();
        DialogParser dialogs(in_);
        script_.dialogs.push_back(dialogs.parse(id, keyword.is_keyword("DIALOGEX")));
    } else if (keyword.is_keyword("VERSIONINFO")) {
        claim(RT_VERSION, id, start, "version block");
        VersionParser versions(in_);
        script_.versions.push_back(versions.parse(id));
    } else {
        in_.fail(keyword, "unknown resource type " + describe(keyword));
    }
}

void Parser::parse_file_resource(uint16_t type, uint16_t id, const Token& start,
                                 const Token& keyword) {
    claim(type, id, start, keyword.text);
    skip_memory_options();
    // Copied before expect_string() consumes it. Its location serves twice: the file it names is
    // the starting point for a relative path, and a failed content check is reported there.
    const Token name_token = in_.peek();
    const std::string name = in_.expect_string("the file name");
    std::string bytes = in_.source().read_named_file(name, name_token.where);
    if (!looks_like(type, bytes))
        in_.fail(name_token, "\"" + name + "\" is not " + file_kind(type));
    script_.files.push_back({type, id, std::move(bytes)});
}

} // namespace rc

// The resource compiler on scripts held in memory: what each statement compiles to, and the
// file and line of every fault it rejects.
#include "platform/gdi/resource.h"
#include "tools/rc/rc_error.h"
#include "tools/rc/script_compiler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using rc::ResourceScript;

// The signature followed by filler: enough to be accepted as a bitmap file, though not a picture
// that could be drawn.
const std::string kBmp = std::string("BM") + std::string(40, '\x01');
// The length 6 is given because the header holds zero bytes, at which a plain C string would end.
const std::string kIco = std::string("\0\0\1\0\1\0", 6) + std::string(30, '\x02');

// Files by path; the script is /src/main.rc and headers may also sit in /inc.
struct MemoryFiles {
    // Keys are absolute paths in normal form, because the reader below normalises a path before it
    // looks it up.
    std::map<std::string, std::string> files;

    // Stores the script as a file like the others, so the compiler reads it through the same
    // callback as headers and embedded files. A second call on the same object replaces the script
    // and keeps the other files.
    ResourceScript compile(const std::string& script) {
        files["/src/main.rc"] = script;
        // The compiler reaches files only through this callback. An empty optional means there is
        // no such file, which lets it try the next folder or report the fault.
        return rc::compile_script("/src/main.rc", {"/inc"}, [this](const auto& path) {
            auto it = files.find(path.lexically_normal().string());
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    }
};

// For scripts that need no other file; each call starts with an empty set.
ResourceScript compile(const std::string& script) {
    return MemoryFiles{}.compile(script);
}

TEST(ScriptCompiler, StringTablesDecodeEscapesAndKeepScriptOrder) {
    // The script is escaped twice, once for C++ and once for the resource language. The second
    // entry also has an L prefix and a comma after its identifier, both of which are optional.
    const ResourceScript s = compile("#define IDS_A 3\n"
                                     "STRINGTABLE DISCARDABLE\n"
                                     "BEGIN\n"
                                     "  IDS_A \"a\\tb\\nc\"\n"
                                     "  4, L\"say \"\"hi\"\" \\\\ \\x41\\101\\x263A\"\n"
                                     "  0x10 \"\"\n"
                                     "END\n"
                                     "STRINGTABLE { 5 \"five\" }\n");
    // Both tables feed one list, in the order in which the script gives them.
    ASSERT_EQ(s.strings.size(), 4u);
    EXPECT_EQ(s.strings[0].id, 3);
    EXPECT_EQ(s.strings[0].text, "a\tb\nc");
    EXPECT_EQ(s.strings[1].id, 4);
    // A doubled quote stands for one quote, \x41 and \101 are both the letter A, and \x263A
    // becomes the three UTF-8 bytes E2 98 BA.
    EXPECT_EQ(s.strings[1].text, "say \"hi\" \\ AA\xE2\x98\xBA");
    EXPECT_EQ(s.strings[2].id, 16);
    EXPECT_EQ(s.strings[2].text, "");
    EXPECT_EQ(s.strings[3].text, "five");
}

TEST(ScriptCompiler, FileResourcesEmbedTheBytesOfFilesBesideTheScriptOrInIncludeDirs) {
    MemoryFiles mem;
    mem.files["/src/pic.bmp"] = kBmp;
    mem.files["/inc/mark.ico"] = kIco;
    mem.files["/src/lib.tlb"] = "library bytes";
    // pic.bmp lies beside the script, while mark.ico exists only in the include folder, so both
    // places are searched. The words MOVEABLE and PURE are read and have no effect on the checks
    // here.
    const ResourceScript s = mem.compile("2 BITMAP MOVEABLE PURE \"pic.bmp\"\n"
                                         "3 ICON \"mark.ico\"\n"
                                         "1 TYPELIB \"lib.tlb\"\n");
    ASSERT_EQ(s.files.size(), 3u);
    EXPECT_EQ(s.files[0].type, RT_BITMAP);
    EXPECT_EQ(s.files[0].id, 2);
    EXPECT_EQ(s.files[0].bytes, kBmp);
    EXPECT_EQ(s.files[1].type, RT_ICON);
    EXPECT_EQ(s.files[1].bytes, kIco);
    EXPECT_EQ(s.files[2].type, RT_TYPELIB);
    EXPECT_EQ(s.files[2].bytes, "library bytes");
    // The script counts as a dependency as well: one script and three embedded files make four,
    // listed in the order they were read.
    ASSERT_EQ(s.dependencies.size(), 4u);
    EXPECT_EQ(s.dependencies[0], "/src/main.rc");
    // The path recorded is the one where the file was found, not the name written in the script,
    // so a build can watch the right file.
    EXPECT_EQ(s.dependencies[2], "/inc/mark.ico");
}

TEST(ScriptCompiler, DialogGetsDefaultStylesAndEveryControlKind) {
    // The controls cover the short statements, which bring their own class and default style, and
    // the general CONTROL form, which names both. NOT takes a bit away from the defaults, and
    // IDC_STATIC expands to a negative number in brackets.
    const ResourceScript s = compile("#define IDC_STATIC (-1)\n"
                                     "9 DIALOG DISCARDABLE 34, 22, 260, 55\n"
                                     "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                                     "CAPTION \"About\"\n"
                                     "FONT 8, \"MS Sans Serif\"\n"
                                     "BEGIN\n"
                                     "  ICON 1, IDC_STATIC, 10, 10\n"
                                     "  LTEXT \"L\", IDC_STATIC, 40, 10, 170, 8\n"
                                     "  CTEXT \"C\", 5, 1, 2, 3, 4, SS_NOPREFIX | NOT WS_GROUP\n"
                                     "  RTEXT \"R\", 6, 1, 2, 3, 4\n"
                                     "  DEFPUSHBUTTON \"OK\", IDOK, 221, 7, 32, 14, WS_GROUP\n"
                                     "  PUSHBUTTON \"No\", IDCANCEL, 1, 2, 3, 4, WS_DISABLED, "
                                     "WS_EX_STATICEDGE\n"
                                     "  CONTROL \"\", 7, \"Button\", BS_OWNERDRAW | NOT WS_VISIBLE,"
                                     " -1, -2, 30, 40, WS_EX_CLIENTEDGE\n"
                                     "  CONTROL 3, 8, \"msctls_trackbar32\", 0, 0, 0, 1, 1\n"
                                     "END\n");
    ASSERT_EQ(s.dialogs.size(), 1u);
    const rc::DialogResource& d = s.dialogs[0];
    EXPECT_EQ(d.id, 9);
    // The four names in the STYLE line add up to 0x80C80080, and DS_SETFONT contributes the 0x40.
    EXPECT_EQ(d.style, 0x80C800C0u); // the given style with DS_SETFONT added for FONT
    EXPECT_EQ(d.x, 34);
    EXPECT_EQ(d.cy, 55);
    EXPECT_EQ(d.caption, "About");
    EXPECT_EQ(d.font_name, "MS Sans Serif");
    EXPECT_EQ(d.font_size, 8);

    // One row for each control, in script order, holding the values after defaults and NOT have
    // been applied.
    struct Expected {
        const char* class_name;
        const char* text;
        // Identifiers are kept in 16 bits, so the script's -1 is expected as 0xFFFF.
        uint16_t id;
        uint32_t style;
        uint32_t ex_style;
        int16_t x, y, cx, cy;
        // Set when a control shows an icon by number in place of a text, and 0 otherwise. ICON 1
        // gives 1, and the CONTROL whose first argument is 3 gives 3.
        uint16_t icon_id;
    };
    // Each style starts from WS_CHILD | WS_VISIBLE, 0x50000000. LTEXT adds WS_GROUP, 0x00020000.
    // CTEXT adds SS_CENTER and WS_GROUP, then the script adds SS_NOPREFIX and removes the group,
    // leaving 0x50000081. PUSHBUTTON adds WS_TABSTOP and the script WS_DISABLED, giving
    // 0x58010000. NOT WS_VISIBLE brings the owner-drawn button down to 0x4000000B. The class
    // written "Button" comes out as "BUTTON", and an ICON without a size keeps 0 by 0.
    const Expected expected[] = {
        {"STATIC", "", 0xFFFF, 0x50000003, 0, 10, 10, 0, 0, 1},
        {"STATIC", "L", 0xFFFF, 0x50020000, 0, 40, 10, 170, 8, 0},
        {"STATIC", "C", 5, 0x50000081, 0, 1, 2, 3, 4, 0},
        {"STATIC", "R", 6, 0x50020002, 0, 1, 2, 3, 4, 0},
        {"BUTTON", "OK", 1, 0x50030001, 0, 221, 7, 32, 14, 0},
        {"BUTTON", "No", 2, 0x58010000, 0x00020000, 1, 2, 3, 4, 0},
        {"BUTTON", "", 7, 0x4000000B, 0x00000200, -1, -2, 30, 40, 0},
        {"msctls_trackbar32", "", 8, 0x50000000, 0, 0, 0, 1, 1, 3},
    };
    // Stops here on a wrong count, since the loop indexes both lists by the same number.
    ASSERT_EQ(d.controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const rc::DialogControl& c = d.controls[i];
        const Expected& e = expected[i];
        EXPECT_EQ(c.class_name, e.class_name);
        EXPECT_EQ(c.text, e.text);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.style, e.style);
        EXPECT_EQ(c.ex_style, e.ex_style);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
        EXPECT_EQ(c.icon_id, e.icon_id);
    }
}

TEST(ScriptCompiler, DialogWithoutStyleIsABorderedPopupAndDialogExKeepsItsFont) {
    // The extended form takes a help identifier after the rectangle, here 99, and another at the
    // end of a control, here 55. The test requires that both are read without a fault but does not
    // look for their values.
    const ResourceScript s = compile("1 DIALOG 0, 0, 10, 10\nBEGIN\nEND\n"
                                     "2 DIALOGEX 0, 0, 10, 10, 99\n"
                                     "STYLE WS_CHILD\nEXSTYLE WS_EX_CONTROLPARENT\n"
                                     "FONT 9, \"Tahoma\", 700, 1, 2\n"
                                     "{ LTEXT \"x\", 1, 0, 0, 1, 1, 0, 0, 55 }\n");
    ASSERT_EQ(s.dialogs.size(), 2u);
    EXPECT_EQ(s.dialogs[0].style, 0x80880000u); // WS_POPUP | WS_BORDER | WS_SYSMENU
    EXPECT_TRUE(s.dialogs[0].controls.empty());
    const rc::DialogResource& ex = s.dialogs[1];
    EXPECT_TRUE(ex.extended);
    // WS_CHILD is 0x40000000, and the FONT line adds DS_SETFONT, 0x40, as it does for a plain
    // dialog.
    EXPECT_EQ(ex.style, 0x40000040u);
    EXPECT_EQ(ex.ex_style, 0x00010000u);
    EXPECT_EQ(ex.font_weight, 700);
    EXPECT_EQ(ex.font_italic, 1);
    EXPECT_EQ(ex.font_charset, 2);
    ASSERT_EQ(ex.controls.size(), 1u);
}

TEST(ScriptCompiler, VersionInfoTakesTheFixedNumbersStringsAndTranslation) {
    // PRODUCTVERSION gives only two of its four numbers, and the flags mask carries an L suffix,
    // which the number reader has to accept.
    const ResourceScript s = compile("1 VERSIONINFO\n"
                                     " FILEVERSION 2,0,0,1\n"
                                     " PRODUCTVERSION 3,1\n"
                                     " FILEFLAGSMASK 0x3fL\n"
                                     " FILEFLAGS VS_FF_DEBUG | VS_FF_PATCHED\n"
                                     " FILEOS VOS__WINDOWS32\n"
                                     " FILETYPE VFT_DLL\n"
                                     " FILESUBTYPE VFT2_UNKNOWN\n"
                                     "BEGIN\n"
                                     " BLOCK \"StringFileInfo\"\n"
                                     " BEGIN\n"
                                     "  BLOCK \"040904b0\"\n"
                                     "  BEGIN\n"
                                     "   VALUE \"FileVersion\", \"2, 0, 0, 1\"\n"
                                     "   VALUE \"OLESelfRegister\", \"\"\n"
                                     "  END\n"
                                     " END\n"
                                     " BLOCK \"VarFileInfo\"\n"
                                     " BEGIN\n"
                                     "  VALUE \"Translation\", 0x409, 1200\n"
                                     " END\n"
                                     "END\n");
    ASSERT_EQ(s.versions.size(), 1u);
    const rc::VersionResource& v = s.versions[0];
    EXPECT_EQ(v.file_version, (std::array<uint16_t, 4>{2, 0, 0, 1}));
    // Numbers left out at the end are 0, so 3,1 becomes 3.1.0.0.
    EXPECT_EQ(v.product_version, (std::array<uint16_t, 4>{3, 1, 0, 0}));
    EXPECT_EQ(v.file_flags_mask, 0x3Fu);
    // VS_FF_DEBUG is 1 and VS_FF_PATCHED is 4, joined to 5.
    EXPECT_EQ(v.file_flags, 0x5u);
    EXPECT_EQ(v.file_os, 0x4u);
    EXPECT_EQ(v.file_type, 0x2u);
    EXPECT_EQ(v.file_subtype, 0u);
    // The string block's name carries the same pair in hexadecimal: 0409 is the language and 04b0
    // is 1200, the code page. The two places must agree, and the fault table below has a case
    // where they do not.
    EXPECT_EQ(v.language, 0x0409);
    EXPECT_EQ(v.code_page, 1200);
    // Only the values of the string block are listed; Translation goes to the language and code
    // page fields.
    ASSERT_EQ(v.strings.size(), 2u);
    EXPECT_EQ(v.strings[0], std::make_pair(std::string("FileVersion"), std::string("2, 0, 0, 1")));
    EXPECT_EQ(v.strings[1].first, "OLESelfRegister");
    EXPECT_EQ(v.strings[1].second, "");
}

TEST(ScriptCompiler, PreprocessorIncludesOnceAndFollowsConditionals) {
    MemoryFiles mem;
    // The trailing comment after FIRST must not become part of the macro, or it would be pasted
    // into every use of the name.
    mem.files["/inc/ids.h"] = "#pragma once\n"
                              "#ifndef BASE\n"
                              "#define BASE 100\n"
                              "#endif\n"
                              "#define FIRST BASE + 1 // comments end here\n"
                              "#define SECOND (FIRST | 0x10)\n";
    // The text in the skipped branches is not valid script, so reading any of it would fail the
    // compilation. The inner #endif must close only the nested #ifdef; were it taken for the outer
    // one, the last #endif of that group would have no partner.
    const ResourceScript s = mem.compile("#include \"ids.h\"\n"
                                         "#include \"ids.h\"\n"
                                         "#ifdef FIRST\n"
                                         "STRINGTABLE BEGIN FIRST \"first\" SECOND \"second\" END\n"
                                         "#else\n"
                                         "this is never read\n"
                                         "#endif\n"
                                         "#ifdef UNDEFINED\n"
                                         "#ifdef BASE\n"
                                         "nested and skipped\n"
                                         "#endif\n"
                                         "#endif\n"
                                         "#undef BASE\n"
                                         "#ifndef BASE\n"
                                         "STRINGTABLE BEGIN 1 \"undefined\" END\n"
                                         "#endif\n");
    ASSERT_EQ(s.strings.size(), 3u);
    // FIRST expands through BASE to 100 + 1.
    EXPECT_EQ(s.strings[0].id, 101);
    // SECOND expands through FIRST: 101 is 0x65, and 0x65 | 0x10 is 0x75, which is 117.
    EXPECT_EQ(s.strings[1].id, 117);
    // This string is reached only if #undef really removed the BASE that came from the header.
    EXPECT_EQ(s.strings[2].text, "undefined");
}

// One rejected script and what the error must say about it.
struct Fault {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* script;
    const char* file; // where the fault is reported
    int line;
    const char* message; // a part of the message
};

class ScriptFaults : public testing::TestWithParam<Fault> {};

// Each script is compiled with the same few helper files beside it, and the error's separate
// fields are checked as well as its full text.
TEST_P(ScriptFaults, AreReportedWithTheirFileAndLine) {
    const Fault& fault = GetParam();
    MemoryFiles mem;
    // The header is valid up to its second line, so the fault must be reported in the header and
    // not at the #include that brought it in.
    mem.files["/src/bad.h"] = "#define GOOD 1\n#if GOOD\n";
    // Has the name of a bitmap but not its signature, so the check has to look at the contents.
    mem.files["/src/text.bmp"] = "not a bitmap";
    // A good bitmap for the scripts whose fault lies elsewhere, and also the wrong kind of file
    // for the ICON case.
    mem.files["/src/pic.bmp"] = kBmp;
    try {
        mem.compile(fault.script);
        // FAIL returns from the test without throwing, so an accepted script does not end up in
        // the handler below.
        FAIL() << "the script was accepted";
    } catch (const rc::RcError& error) {
        EXPECT_EQ(error.where().file, fault.file);
        EXPECT_EQ(error.where().line, fault.line);
        EXPECT_NE(error.message().find(fault.message), std::string::npos) << error.message();
        const std::string expected_prefix =
            std::string(fault.file) + ":" + std::to_string(fault.line) + ": ";
        // The full text must begin with file, line and a colon, as in "/src/main.rc:2: ", the form
        // in which the command prints it.
        EXPECT_EQ(std::string(error.what()).rfind(expected_prefix, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptFaults,
    testing::Values(
        Fault{"UnknownStatement", "\nACCELERATORS BEGIN END\n", "/src/main.rc", 2,
              "unknown statement 'ACCELERATORS'"},
        Fault{"UnknownResourceType", "1 MENU BEGIN END\n", "/src/main.rc", 1,
              "unknown resource type 'MENU'"},
        Fault{"BadEscape", "STRINGTABLE BEGIN\n1 \"a\\qb\"\nEND\n", "/src/main.rc", 2,
              "unknown escape sequence '\\q'"},
        Fault{"NulEscape", "STRINGTABLE BEGIN 1 \"a\\0\" END\n", "/src/main.rc", 1, "NUL"},
        Fault{"UnterminatedString", "STRINGTABLE BEGIN\n1 \"open\nEND\n", "/src/main.rc", 2,
              "unterminated string"},
        Fault{"StringAtEndOfFile", "STRINGTABLE BEGIN 1 \"open", "/src/main.rc", 1,
              "unterminated string"},
        Fault{"UnknownIdentifier", "STRINGTABLE BEGIN\n\nIDS_MISSING \"x\"\nEND\n", "/src/main.rc",
              3, "unknown identifier 'IDS_MISSING'"},
        Fault{"UnknownStyleName", "1 DIALOG 0, 0, 1, 1\nSTYLE WS_CHILD | WS_BOGUS\nBEGIN END\n",
              "/src/main.rc", 2, "unknown identifier 'WS_BOGUS'"},
        Fault{"UnknownControl", "1 DIALOG 0, 0, 1, 1\nBEGIN\n EDITTEXT 1, 0, 0, 1, 1\nEND\n",
              "/src/main.rc", 3, "unknown dialog control 'EDITTEXT'"},
        Fault{"MissingComma", "1 DIALOG 0, 0 1, 1\nBEGIN END\n", "/src/main.rc", 1, "expected ','"},
        Fault{"StringTableWithoutEnd", "STRINGTABLE BEGIN\n1 \"a\"\n", "/src/main.rc", 3,
              "string table without END"},
        Fault{"DuplicateString", "STRINGTABLE BEGIN\n1 \"a\"\n1 \"b\"\nEND\n", "/src/main.rc", 3,
              "already defined at /src/main.rc:2"},
        Fault{"DuplicateBitmap", "1 BITMAP \"pic.bmp\"\n1 BITMAP \"pic.bmp\"\n", "/src/main.rc", 2,
              "already defined"},
        Fault{"IdentifierTooLarge", "STRINGTABLE BEGIN 70000 \"x\" END\n", "/src/main.rc", 1,
              "does not fit in 16 bits"},
        Fault{"ResourceIdZero", "0 BITMAP \"pic.bmp\"\n", "/src/main.rc", 1, "between 1 and 65535"},
        Fault{"MissingFile", "\n1 BITMAP \"absent.bmp\"\n", "/src/main.rc", 2,
              "cannot open file \"absent.bmp\""},
        Fault{"NotABitmap", "1 BITMAP \"text.bmp\"\n", "/src/main.rc", 1, "is not a BMP file"},
        Fault{"NotAnIcon", "1 ICON \"pic.bmp\"\n", "/src/main.rc", 1, "is not an ICO file"},
        Fault{"UnknownDirectiveInHeader", "#include \"bad.h\"\n", "/src/bad.h", 2,
              "unknown directive '#if'"},
        Fault{"MissingInclude", "#include \"none.h\"\n", "/src/main.rc", 1, "cannot open file"},
        Fault{"FunctionLikeMacro", "#define F(x) x\n", "/src/main.rc", 1, "parameters"},
        Fault{"IfdefWithoutEndif", "#ifdef X\n1 BITMAP \"pic.bmp\"\n", "/src/main.rc", 1,
              "without #endif"},
        Fault{"EndifWithoutIfdef", "\n#endif\n", "/src/main.rc", 2, "without #ifdef"},
        Fault{"UnterminatedComment", "/* open\n\n", "/src/main.rc", 1, "unterminated comment"},
        Fault{"UnexpectedCharacter", "1 BITMAP \"pic.bmp\";\n", "/src/main.rc", 1,
              "unexpected character ';'"},
        Fault{"SelfReferentialMacro", "#define LOOP LOOP\nSTRINGTABLE BEGIN LOOP \"x\" END\n",
              "/src/main.rc", 2, "expands into itself"},
        Fault{"UnknownVersionBlock", "1 VERSIONINFO\nBEGIN\n BLOCK \"Other\"\n BEGIN END\nEND\n",
              "/src/main.rc", 3, "unknown version block \"Other\""},
        Fault{"TranslationMismatch",
              "1 VERSIONINFO\nBEGIN\n BLOCK \"StringFileInfo\"\n BEGIN\n  BLOCK \"040904B0\"\n"
              "  BEGIN END\n END\n BLOCK \"VarFileInfo\"\n BEGIN\n  VALUE \"Translation\", "
              "0x407, 1200\n END\nEND\n",
              "/src/main.rc", 5, "does not match the translation"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

} // namespace

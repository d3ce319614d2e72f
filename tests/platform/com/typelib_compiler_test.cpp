/*
 * Tests the type-library compiler from three sides: as a library call on a sample file, as a
 * library call on source text held here, and as a command run in its own process. The sample is
 * encoded and decoded again before its contents are compared, so the compiler and the file reader
 * have to agree. A table of broken sources supplies the expected line and message for each
 * mistake. The command test compares the tool's file with the bytes of the library call, which
 * ties the two together.
 */
#include "platform/com/typelib_file.h"
#include "tools/typelib/typelib_compiler.h"
#include "tools/typelib/typelib_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::filesystem::path kData = COM_TEST_DATA;

// Gives the braced text form, so that a failed comparison prints readable identifiers. The buffer
// holds 38 characters and the null.
std::string GuidText(const GUID& guid) {
    char text[39];
    GuidToString(guid, text);
    return text;
}

// Compiles the sample and reads the file back, so that everything below is what a module
// carries, not what the compiler holds.
TypeLibData CompileAndRead(const std::filesystem::path& source) {
    const tlb::CompiledTypeLib compiled = tlb::compile_typelib(source, {});
    TypeLibData read{};
    // A function that returns a value cannot use ASSERT, so a failed decode is recorded and the
    // test runs on; the caller's check on the number of types guards its indexing.
    EXPECT_EQ(TypeLibFileDecode(compiled.bytes.data(), compiled.bytes.size(), &read), S_OK);
    return read;
}

TEST(TypelibCompilerTest, TheControlLibraryRoundTripsWithEveryAttribute) {
    const TypeLibData lib = CompileAndRead(kData / "control_shape.odl");
    EXPECT_EQ(GuidText(lib.guid), "{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    EXPECT_EQ(lib.name, "NALVWEBLib");
    EXPECT_EQ(lib.majorVersion, 1);
    EXPECT_EQ(lib.minorVersion, 0);
    EXPECT_EQ(lib.lcid, 0x0409u);
    EXPECT_EQ(lib.flags, LIBFLAG_FCONTROL);
    EXPECT_EQ(lib.helpString, "NALVWEB ActiveX Control module");
    EXPECT_EQ(lib.helpFile, "NALVWEB.hlp");
    // Fatal, because the lines below index types 0 to 2. Their order matters too, since the
    // control refers to the others by position.
    ASSERT_EQ(lib.types.size(), 3u);

    const TypeLibType& dispatch = lib.types[0];
    EXPECT_EQ(dispatch.kind, TKIND_DISPATCH);
    EXPECT_EQ(dispatch.name, "_DNALVWEB");
    EXPECT_EQ(GuidText(dispatch.guid), "{6B29FC40-CA47-1067-B31D-00DD010662DB}");
    EXPECT_EQ(dispatch.flags, TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FHIDDEN);
    EXPECT_EQ(dispatch.helpString, "Dispatch interface for NALVWEB Control");
    struct Expected {
        const char* name;
        MEMBERID id;
        VARTYPE vt;
    };
    // Compared index by index, so the order of the properties must survive the round trip along
    // with their names, ids and types.
    const Expected properties[] = {
        {"strIpAddr", 1, VT_BSTR},      {"iHttpPort", 2, VT_I4},   {"iHttpPortProxy", 3, VT_I4},
        {"strIpAddrProxy", 4, VT_BSTR}, {"strUserID", 5, VT_BSTR}, {"strUserPWD", 6, VT_BSTR},
        {"iSvrID", 7, VT_I4},
    };
    // The loop runs over the table's length and indexes the decoded list with it, so a difference
    // in size has to end the test here.
    ASSERT_EQ(dispatch.properties.size(), std::size(properties));
    for (size_t i = 0; i < std::size(properties); ++i) {
        EXPECT_EQ(dispatch.properties[i].name, properties[i].name);
        EXPECT_EQ(dispatch.properties[i].memid, properties[i].id) << properties[i].name;
        EXPECT_EQ(dispatch.properties[i].vt, properties[i].vt) << properties[i].name;
    }
    ASSERT_EQ(dispatch.methods.size(), 1u);
    EXPECT_EQ(dispatch.methods[0].name, "AboutBox");
    // A negative id, so its sign must come through the encoding.
    EXPECT_EQ(dispatch.methods[0].memid, -552);
    EXPECT_EQ(dispatch.methods[0].vt, VT_VOID);
    EXPECT_TRUE(dispatch.methods[0].params.empty());

    const TypeLibType& events = lib.types[1];
    EXPECT_EQ(events.name, "_DNALVWEBEvents");
    EXPECT_EQ(events.flags, TYPEFLAG_FDISPATCHABLE);
    EXPECT_EQ(events.helpString, "Event interface for NALVWEB Control");
    // An interface without members still has its entry in the list, which keeps index 1 valid for
    // the control below.
    EXPECT_TRUE(events.properties.empty());
    EXPECT_TRUE(events.methods.empty());

    const TypeLibType& control = lib.types[2];
    EXPECT_EQ(control.kind, TKIND_COCLASS);
    EXPECT_EQ(control.name, "NALVWEB");
    EXPECT_EQ(GuidText(control.guid), "{6B29FC40-CA47-1067-B31D-00DD010662DD}");
    EXPECT_EQ(control.flags, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL);
    EXPECT_EQ(control.helpString, "NALVWEB Control");
    ASSERT_EQ(control.implTypes.size(), 2u);
    // typeIndex is a position in lib.types: 0 is _DNALVWEB and 1 is _DNALVWEBEvents. Both can be
    // the default because the second is marked as a source; the defaults of the two directions do
    // not compete.
    EXPECT_EQ(control.implTypes[0].typeIndex, 0u);
    EXPECT_EQ(control.implTypes[0].flags, IMPLTYPEFLAG_FDEFAULT);
    EXPECT_EQ(control.implTypes[1].typeIndex, 1u);
    EXPECT_EQ(control.implTypes[1].flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
}

TEST(TypelibCompilerTest, TheIncludedHeaderIsADependency) {
    const tlb::CompiledTypeLib compiled = tlb::compile_typelib(kData / "control_shape.odl", {});
    // The source itself is listed first and the header it includes second.
    ASSERT_EQ(compiled.dependencies.size(), 2u);
    EXPECT_EQ(compiled.dependencies[0].filename(), "control_shape.odl");
    EXPECT_EQ(compiled.dependencies[1].filename(), "control_shape_ids.h");
}

// Gathers several spellings in one source: a uuid in quotes and braces beside bare ones, a version
// without a minor part, an id taken from a #define, ids with a sign and parentheses, and void for
// an empty parameter list.
TEST(TypelibCompilerTest, ParametersMemberAttributesAndOtherForms) {
    const std::string source = R"(
#define BASE 0x10
[uuid("{0A1B2C3D-0000-0000-0000-000000000001}"), version(2), restricted]
library Other {
    [uuid(0A1B2C3D-0000-0000-0000-000000000002)]
    dispinterface _DOther {
    properties:
        [id(BASE), helpstring("the name"), hidden] BSTR Name;
    methods:
        [id(+(0x11)), helpstring("adds")] long Add([in] long a, [in, out] BSTR b);
        [id(-(2))] BSTR Echo(void);
    };
    [uuid(0A1B2C3D-0000-0000-0000-000000000003), noncreatable, hidden]
    coclass Later { dispinterface _DOther; };
})";
    const tlb::CompiledTypeLib compiled = tlb::compile_typelib_text(source, "other.odl", ".", {});
    // Looks at the compiler's own result and not at decoded bytes, so a failure here points to
    // parsing rather than to the file format.
    const TypeLibData& lib = compiled.library;
    EXPECT_EQ(lib.majorVersion, 2);
    // version(2) leaves the minor part at 0, and a library without an lcid gets 0.
    EXPECT_EQ(lib.minorVersion, 0);
    EXPECT_EQ(lib.lcid, 0u);
    EXPECT_EQ(lib.flags, LIBFLAG_FRESTRICTED);
    const TypeLibType& type = lib.types[0];
    // BASE is 0x10, so the id is 16. In the same way +(0x11) gives 17 and -(2) gives -2 for the
    // two methods below.
    EXPECT_EQ(type.properties[0].memid, 16);
    EXPECT_EQ(type.properties[0].flags, VARFLAG_FHIDDEN);
    EXPECT_EQ(type.properties[0].helpString, "the name");
    const TypeLibMember& add = type.methods[0];
    EXPECT_EQ(add.memid, 17);
    ASSERT_EQ(add.params.size(), 2u);
    EXPECT_EQ(add.params[0].name, "a");
    EXPECT_EQ(add.params[0].flags, PARAMFLAG_FIN);
    EXPECT_EQ(add.params[1].vt, VT_BSTR);
    // [in, out] sets both flags on one parameter, while a carries the input flag alone.
    EXPECT_EQ(add.params[1].flags, PARAMFLAG_FIN | PARAMFLAG_FOUT);
    EXPECT_EQ(type.methods[1].memid, -2);
    EXPECT_EQ(type.methods[1].vt, VT_BSTR);
    // noncreatable leaves out TYPEFLAG_FCANCREATE, which the sample's control carries, so only the
    // hidden flag remains.
    EXPECT_EQ(lib.types[1].flags, TYPEFLAG_FHIDDEN);
    // A class with a single interface does not make it the default unless the source says so.
    EXPECT_EQ(lib.types[1].implTypes[0].flags, 0);
}

// One broken source with the error it must produce. The line counts from 1 within text, and
// message is only a part of what is reported, so the rest of the wording may change freely.
struct BadSource {
    const char* label;
    const char* text;
    int line;
    const char* message;
};

// A library around the lines that matter: they start on line 4.
#define HEAD                                                                                       \
    "[uuid(11111111-2222-3333-4444-000000000001)] library L {\n"                                   \
    "[uuid(11111111-2222-3333-4444-000000000002)] dispinterface D {\n"                             \
    "properties:\n"
// Adds the empty methods section and closes the interface and the library, so the row's own lines
// are the only mistake.
#define TAIL "methods:\n};\n};\n"

const BadSource kBadSources[] = {
    {"library without uuid", "[version(1.0)]\nlibrary L {};", 1, "needs a uuid"},
    {"unknown type", HEAD "[id(1)] short x;\n" TAIL, 4, "unknown type 'short'"},
    {"void property", HEAD "[id(1)] void x;\n" TAIL, 4, "void is only allowed"},
    {"repeated id", HEAD "[id(1)] long a;\n[id(1)] long b;\n" TAIL, 5, "id 1 is already used by a"},
    {"repeated name", HEAD "[id(1)] long a;\n[id(2)] BSTR A;\n" TAIL, 5,
     "A is already a member of D"},
    {"member without id", HEAD "[helpstring(\"x\")] long a;\n" TAIL, 4, "needs an id"},
    {"attribute not allowed", HEAD "[id(1), bindable] long a;\n" TAIL, 4,
     "attribute bindable is not allowed on a property"},
    {"attribute twice", HEAD "[id(1), id(2)] long a;\n" TAIL, 4, "attribute id given twice"},
    {"unknown identifier", HEAD "[id(DISPID_NOPE)] long a;\n" TAIL, 4,
     "unknown identifier DISPID_NOPE"},
    {"number over 32 bits", HEAD "[id(4294967296)] long a;\n" TAIL, 4, "too large"},
    {"id out of range", HEAD "[id(3000000000)] long a;\n" TAIL, 4, "out of range"},
    {"the nil id", HEAD "[id(DISPID_UNKNOWN)] long a;\n" TAIL, 4, "id -1 stands for no member"},
    {"missing semicolon", HEAD "[id(1)] long a\n" TAIL, 5, "expected ';' after the property"},
    {"missing methods section", HEAD "};\n};\n", 4, "expected 'methods'"},
    {"unterminated string", "[uuid(11111111-2222-3333-4444-000000000001),\n helpstring(\"open\n)]",
     2, "without its closing quote"},
    {"unterminated comment", "\n/* never closed\n\n", 2, "comment without its closing"},
    {"malformed uuid", "[uuid(1234)] library L {};", 1, "malformed uuid"},
    {"uuid used twice",
     "[uuid(11111111-2222-3333-4444-000000000001)] library L {\n"
     "[uuid(11111111-2222-3333-4444-000000000001)] dispinterface D {properties: methods:};\n};",
     2, "is already used by the library L"},
    {"unknown interface in a class",
     "[uuid(11111111-2222-3333-4444-000000000001)] library L {\n"
     "[uuid(11111111-2222-3333-4444-000000000003)] coclass C {\n"
     "[default] dispinterface Missing;\n};\n};",
     3, "unknown dispinterface Missing"},
    {"two default interfaces",
     "[uuid(11111111-2222-3333-4444-000000000001)] library L {\n"
     "[uuid(11111111-2222-3333-4444-000000000002)] dispinterface D {properties: methods:};\n"
     "[uuid(11111111-2222-3333-4444-000000000003)] coclass C {\n"
     "[default] dispinterface D;\n[default] dispinterface D;\n};\n};",
     5, "a second default interface"},
    {"interface listed twice",
     "[uuid(11111111-2222-3333-4444-000000000001)] library L {\n"
     "[uuid(11111111-2222-3333-4444-000000000002)] dispinterface D {properties: methods:};\n"
     "[uuid(11111111-2222-3333-4444-000000000003)] coclass C {\n"
     "[default] dispinterface D;\ndispinterface D;\n};\n};",
     5, "D is listed twice"},
    {"vtable interface in a class",
     "[uuid(11111111-2222-3333-4444-000000000001)] library L {\n"
     "[uuid(11111111-2222-3333-4444-000000000003)] coclass C {\n"
     "interface IFoo;\n};\n};",
     3, "only dispinterfaces"},
    {"unsupported directive", "\n#ifdef X\n", 2, "unsupported directive #ifdef"},
    {"missing header", "#include \"nowhere.h\"\n", 1, "cannot find the header"},
    {"macro with parameters", "#define F(x) x\n", 1, "parameters are not supported"},
    {"macro loop", "#define A B\n#define B A\n" HEAD "[id(A)] long a;\n" TAIL, 6,
     "expands into itself"},
    {"text after the library", "[uuid(11111111-2222-3333-4444-000000000001)] library L {};\nextra",
     2, "only one library"},
    {"stray character", HEAD "[id(1)] long a; @\n" TAIL, 4, "unexpected character '@'"},
};

// Some rows sit close to a limit. 4294967296 is one more than 32 bits can hold, while 3000000000
// fits 32 unsigned bits but not a signed id, so the two give different messages. The members a and
// A collide because names are compared without regard to case.
TEST(TypelibCompilerTest, MistakesNameTheirFileAndLine) {
    for (const BadSource& bad : kBadSources) {
        SCOPED_TRACE(bad.label);
        try {
            tlb::compile_typelib_text(bad.text, "bad.odl", ".", {});
            // Reached only when no exception was thrown, so a source that wrongly compiles fails
            // its row instead of passing unnoticed.
            ADD_FAILURE() << "compiled without an error";
        } catch (const tlb::TypelibError& error) {
            const std::string what = error.what();
            EXPECT_EQ(what.rfind("bad.odl:" + std::to_string(bad.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(bad.message), std::string::npos) << what;
        }
    }
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a comparison with real content then fails.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The command runs through the shell, which is what makes the 2> redirection below work. system
// returns a wait status, so the exit code has to be taken out of it; -1 stands for a run that did
// not exit normally, such as one ended by a signal.
int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TypelibCommandTest, WritesTheFileAndItsDependenciesOrFailsWithTheLine) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("tlbcmd-" + std::to_string(getpid()));
    std::filesystem::create_directories(out);
    const std::string tool = NALV_TYPELIB_PATH;
    const std::string sample = (kData / "control_shape.odl").string();
    ASSERT_EQ(RunCommand(tool + " " + sample + " -o " + (out / "a.tlb").string() + " --depfile " +
                         (out / "a.d").string()),
              0);
    // The same sample is compiled in this process for comparison. The check asks for equal bytes,
    // so the output must depend on the source alone and not on the time or the output path.
    const tlb::CompiledTypeLib compiled = tlb::compile_typelib(sample, {});
    EXPECT_EQ(Slurp(out / "a.tlb"), std::string(compiled.bytes.begin(), compiled.bytes.end()));
    const std::string depfile = Slurp(out / "a.d");
    // The dependency file has to begin with the output path and a colon, the form of a Make rule,
    // and the included header has to follow somewhere after it.
    EXPECT_EQ(depfile.rfind((out / "a.tlb").string() + ":", 0), 0u) << depfile;
    EXPECT_NE(depfile.find("control_shape_ids.h"), std::string::npos) << depfile;

    std::ofstream(out / "bad.odl") << "[uuid(11111111-2222-3333-4444-000000000001)]\nlibrary {";
    // Standard error goes to a file so that the message can be read back after the tool has ended
    // with code 1.
    EXPECT_EQ(RunCommand(tool + " " + (out / "bad.odl").string() + " -o " +
                         (out / "b.tlb").string() + " 2> " + (out / "err.txt").string()),
              1);
    EXPECT_NE(Slurp(out / "err.txt").find("bad.odl:2: expected the library's name"),
              std::string::npos)
        << Slurp(out / "err.txt");
    EXPECT_FALSE(std::filesystem::exists(out / "b.tlb")) << "a failed run writes no file";
    std::filesystem::remove_all(out);
}

} // namespace

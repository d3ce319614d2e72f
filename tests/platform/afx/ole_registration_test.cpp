/*
 * Compares the registry file's text with the keys expected after the OLE test module is
 * registered, and checks that unregistering takes them away. SectionsWith reads the file afresh on
 * each call and returns the matching sections as a map, so the order of sections does not matter
 * while the order of value lines within one does. The first test registers nothing in its own body
 * and relies on the keys being there when it starts. The second drives ServerModuleUnregister and
 * ServerModuleRegister itself.
 */
#include "tests/platform/afx/ole_fixture.h"

#include "platform/com/server_module.h"

#include <fstream>
#include <sstream>

namespace {

using Sections = std::map<std::string, std::vector<std::string>>;

// A GUID in braces takes 38 characters, and the terminator makes 39.
std::string GuidText(const GUID& guid) {
    char text[39];
    GuidToString(guid, text);
    return text;
}

// The registry file's sections whose key path contains part, each with its value lines.
Sections SectionsWith(const std::string& file, const std::string& part) {
    // A file that cannot be opened yields no lines, so the result is an empty map, just as when
    // nothing matches.
    std::ifstream in(file);
    Sections all;
    std::string line;
    std::string current;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            // Drops the brackets: "[A\B]" has 5 characters, so substr(1, 3) leaves "A\B". The
            // closing bracket has to be the line's last character.
            current = line.substr(1, line.size() - 2);
            // A matching section gets its entry here, before a value is read, so a key without
            // values such as Control still appears and compares equal to {}.
            if (current.find(part) != std::string::npos)
                all[current];
        } else if (!line.empty() && all.count(current) != 0) {
            all[current].push_back(line);
        }
    }
    return all;
}

class OleRegistrationTest : public OleTest {
protected:
    std::string File() const { return m_folder.File("registry.reg"); }
};

TEST_F(OleRegistrationTest, RegisteringWritesExactlyTheClassesProgIdAndTypeLibraryKeys) {
    const std::string path = OleTestModulePath();
    const std::string ctrl = "HKEY_CLASSES_ROOT\\CLSID\\" + GuidText(kTestCtrlClsid);
    const std::string page = "HKEY_CLASSES_ROOT\\CLSID\\" + GuidText(kTestPageClsid);
    const std::string server = "@=\"" + path + "\"";

    const Sections expectedCtrl = {
        {ctrl, {"@=\"OleTest Control\""}},
        {ctrl + "\\Control", {}},
        {ctrl + "\\InprocServer32", {server, "\"ThreadingModel\"=\"Apartment\""}},
        {ctrl + "\\MiscStatus", {"@=\"0\""}},
        {ctrl + "\\MiscStatus\\1", {"@=\"131473\""}},
        {ctrl + "\\ProgID", {"@=\"OleTest.TestCtrl.1\""}},
        {ctrl + "\\ToolboxBitmap32", {"@=\"" + path + ", 1\""}},
        {ctrl + "\\TypeLib", {"@=\"" + GuidText(kTestLibid) + "\""}},
        {ctrl + "\\Version", {"@=\"1.0\""}},
    };
    // Whole maps are compared, so an extra key or value fails as surely as a missing one.
    EXPECT_EQ(SectionsWith(File(), GuidText(kTestCtrlClsid)), expectedCtrl);

    const Sections expectedPage = {
        {page, {"@=\"OleTest Property Page\""}},
        {page + "\\InprocServer32", {server}},
    };
    EXPECT_EQ(SectionsWith(File(), GuidText(kTestPageClsid)), expectedPage);

    const std::string prog = "HKEY_CLASSES_ROOT\\OleTest.TestCtrl.1";
    const Sections expectedProg = {
        {prog, {"@=\"OleTest Control\""}},
        {prog + "\\CLSID", {"@=\"" + GuidText(kTestCtrlClsid) + "\""}},
    };
    EXPECT_EQ(SectionsWith(File(), prog), expectedProg);

    const std::string lib = "HKEY_CLASSES_ROOT\\TypeLib\\" + GuidText(kTestLibid) + "\\1.0";
    const Sections typelib = SectionsWith(File(), lib);
    // Asserted first because at() below throws when the key is absent.
    ASSERT_EQ(typelib.count(lib + "\\409\\linux"), 1u);
    EXPECT_EQ(typelib.at(lib + "\\409\\linux"), std::vector<std::string>{server});
}

TEST_F(OleRegistrationTest, UnregisteringRemovesEveryKeyAndCanBeRepeated) {
    const std::string path = OleTestModulePath();
    ASSERT_EQ(ServerModuleUnregister(path.c_str()), S_OK);
    for (const std::string& part : {GuidText(kTestCtrlClsid), GuidText(kTestPageClsid),
                                    std::string("OleTest.TestCtrl.1"), GuidText(kTestLibid)})
        EXPECT_TRUE(SectionsWith(File(), part).empty()) << part;

    // Nothing is left to remove by now, and that still counts as success.
    EXPECT_EQ(ServerModuleUnregister(path.c_str()), S_OK);
    // And it registers again after that, as often as asked.
    EXPECT_EQ(ServerModuleRegister(path.c_str()), S_OK);
    EXPECT_EQ(ServerModuleRegister(path.c_str()), S_OK);
    // Nine is the number of sections in expectedCtrl above. The map folds repeated headers into
    // one entry, so this counts distinct keys.
    EXPECT_EQ(SectionsWith(File(), GuidText(kTestCtrlClsid)).size(), 9u);
}

} // namespace

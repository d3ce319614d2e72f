// NALVWEB.OCX registered, used and unregistered again by nalvweb in a registry of the test's
// own, and its type library as nalvweb lists it for a person.
#include "control/nalvweb_ids.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/read_file.h"
#include "viewer/viewer_ids.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace {

using e2e::contains;
using e2e::Outcome;
using ::testing::HasSubstr;

class Registration : public e2e::EndToEnd {
protected:
    std::string registry_text() const { return nalvtest::ReadFile(dir() / "registry.reg"); }
};

TEST_F(Registration, ARoundTripLeavesNothingBehindAndCanBeRepeated) {
    const std::string module = std::filesystem::canonical(NALVWEB_OCX_PATH).string();
    const std::string page =
        write_file("page.html", "<object classid=\"clsid:" NALVWEB_CLSID_TEXT "\"></object>");
    const std::string quit = write_file("quit.script", "quit\n");
    const Outcome viewer = nalvweb({"register", VIEWER_OCX_PATH});
    ASSERT_EQ(viewer.exit_code, 0) << viewer.err;

    for (int round = 0; round < 2; ++round) {
        const Outcome registered = nalvweb({"register", NALVWEB_OCX_PATH});
        ASSERT_EQ(registered.exit_code, 0) << registered.err;
        EXPECT_EQ(registered.out, "DllRegisterServer of " + module + ": 0x00000000\n");
        const std::string entries = registry_text();
        for (const char* key : {NALVWEB_CLSID_TEXT, NALVWEB_PROPPAGE_CLSID_TEXT,
                                NALVWEB_TYPELIB_TEXT, "NALVWEB.NALVWEBCtrl.1"})
            EXPECT_TRUE(contains(entries, key)) << key;
        EXPECT_TRUE(contains(entries, "\"ThreadingModel\"=\"Apartment\""));
        const Outcome shown = nalvweb({"open", page, "--headless", "--script", quit});
        EXPECT_EQ(shown.exit_code, 0) << shown.err;

        const Outcome unregistered = nalvweb({"unregister", NALVWEB_OCX_PATH});
        ASSERT_EQ(unregistered.exit_code, 0) << unregistered.err;
        EXPECT_EQ(unregistered.out, "DllUnregisterServer of " + module + ": 0x00000000\n");
        const std::string left = registry_text();
        for (const char* key : {NALVWEB_CLSID_TEXT, NALVWEB_PROPPAGE_CLSID_TEXT,
                                NALVWEB_TYPELIB_TEXT, "NALVWEB.NALVWEBCtrl.1", "NALVWEB.OCX"})
            EXPECT_FALSE(contains(left, key)) << key << " is left in\n" << left;
        const Outcome refused = nalvweb({"open", page, "--headless", "--script", quit});
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_THAT(refused.err, HasSubstr("{" NALVWEB_CLSID_TEXT "} is not registered"));
    }
}

TEST_F(Registration, AMissingViewerIsNamedWithTheCommandThatMendsIt) {
    const std::string page =
        write_file("page.html", "<object classid=\"clsid:" NALVWEB_CLSID_TEXT "\"></object>");
    ASSERT_EQ(nalvweb({"register", NALVWEB_OCX_PATH}).exit_code, 0);
    const std::string viewer =
        "the panel's video viewer (K7TZVIEW.OCX, class {" K7TZ_VIEWER_CLSID_TEXT "}) ";
    const std::string mend =
        ": run nalvweb register " + std::filesystem::canonical(VIEWER_OCX_PATH).string() + "\n";

    const Outcome unregistered = nalvweb({"open", page, "--headless"});
    EXPECT_EQ(unregistered.exit_code, 1);
    EXPECT_EQ(unregistered.err, "nalvweb: " + viewer + "is not registered" + mend);

    // Registered from a copy that is then deleted: the registration names a file that is gone.
    const std::filesystem::path copy = dir() / "VIEWER.OCX";
    std::filesystem::copy_file(VIEWER_OCX_PATH, copy);
    ASSERT_EQ(nalvweb({"register", copy.string()}).exit_code, 0);
    std::filesystem::remove(copy);
    const Outcome gone = nalvweb({"open", page, "--headless"});
    EXPECT_EQ(gone.exit_code, 1);
    EXPECT_EQ(gone.err, "nalvweb: " + viewer + "is registered as " + copy.string() +
                            ", which is gone" + mend);

    // Its own unregistration cannot run; nalvweb removes what names the file.
    const Outcome removed = nalvweb({"unregister", copy.string()});
    EXPECT_EQ(removed.exit_code, 0) << removed.err;
    EXPECT_EQ(removed.out, "removed the registration of " + copy.string() +
                               ", whose file is gone: class {" K7TZ_VIEWER_CLSID_TEXT
                               "}, type library {" K7TZ_VIEWER_LIBID_TEXT "} 1.0\n");
    EXPECT_FALSE(contains(registry_text(), copy.string())) << registry_text();
    const Outcome again = nalvweb({"unregister", copy.string()});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_EQ(again.err,
              "nalvweb: no module file " + copy.string() + ", and no registration names it\n");
}

TEST_F(Registration, TheTypeLibraryListsThePropertiesTheMethodAndTheEmptyEvents) {
    const Outcome listed = nalvweb({"typelib", NALVWEB_OCX_PATH});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "library NALVWEBLib {" NALVWEB_TYPELIB_TEXT "} version 1.0 lcid 0x0409 [control]\n"
              "  helpstring \"NALVWEB ActiveX Control module\"\n"
              "  helpfile \"NALVWEB.hlp\"\n"
              "  dispinterface _DNALVWEB {" NALVWEB_DISPATCH_IID_TEXT "} [hidden, dispatchable]\n"
              "    helpstring \"Dispatch interface for NALVWEB Control\"\n"
              "    property 1 strIpAddr: BSTR\n"
              "    property 2 iHttpPort: long\n"
              "    property 3 iHttpPortProxy: long\n"
              "    property 4 strIpAddrProxy: BSTR\n"
              "    property 5 strUserID: BSTR\n"
              "    property 6 strUserPWD: BSTR\n"
              "    property 7 iSvrID: long\n"
              "    method -552 AboutBox(): void\n"
              "  dispinterface _DNALVWEBEvents {" NALVWEB_EVENTS_IID_TEXT "} [dispatchable]\n"
              "    helpstring \"Event interface for NALVWEB Control\"\n"
              "    (no properties, no methods)\n"
              "  coclass NALVWEB {" NALVWEB_CLSID_TEXT "} [cancreate, control]\n"
              "    helpstring \"NALVWEB Control\"\n"
              "    interface _DNALVWEB [default]\n"
              "    interface _DNALVWEBEvents [default, source]\n");
}

} // namespace

// NALVWEB.OCX registered, used and unregistered again by nalvweb in a registry of the test's
// own, and its type library as nalvweb lists it for a person.
#include "control/nalvweb_ids.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/read_file.h"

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

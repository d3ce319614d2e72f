// NALVWEB.OCX as a module: what its registration writes and removes, what its type library
// describes, and which symbols it lets out.
#include "tests/control/control_fixture.h"

#include "platform/com/server_exports.h"
#include "platform/com/server_module.h"
#include "platform/com/typelib_registration.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace ctltest {
namespace {

// Examines the control module from outside: what it leaves in the registry file, what its type
// library says once loaded through the registry, and which symbols the tool nm lists.
// ModuleEntries reads the registry file back and keeps the sections that mention the module, while
// CallExport loads the module and runs a registration export by name. The tests compare those
// results with literal lists. They count on the module being registered before a test body starts,
// as the first comparison is made before any export is called.
std::string Braced(const GUID& guid) {
    // A GUID in braces takes 38 characters (32 digits, 4 hyphens and 2 braces), so 39 leaves room
    // for the terminator.
    char text[39];
    GuidToString(guid, text);
    return text;
}

class ControlModuleTest : public ControlTest {
protected:
    // The registry file's sections that belong to the control module, each as its header line
    // followed by its value lines, in the file's order.
    std::vector<std::string> ModuleEntries() const {
        // The texts that tie a section to the module. The class and library ids carry their braces
        // as in the key names, while the ProgID is a key name of its own.
        const std::string marks[] = {Braced(CLSID_NALVWEBCtrl), Braced(CLSID_NALVWEBPropPage),
                                     Braced(LIBID_NALVWEBLib), NALVWEB_PROGID};
        std::vector<std::string> entries;
        // Carries the verdict on a header line over to the value lines below it. It starts as
        // false, so whatever stands before the first section is left out.
        bool inModule = false;
        for (const std::string& line : ReadLines(m_folder.File("registry.reg"))) {
            if (!line.empty() && line[0] == '[') {
                inModule = false;
                // A mark may stand anywhere in the header, so subkeys count along with their
                // parent: the library's \1.0\409\linux key is found through the library id in its
                // path.
                for (const std::string& mark : marks)
                    inModule = inModule || line.find(mark) != std::string::npos;
            }
            // Blank lines between sections are dropped, which is why the expected list has none.
            if (inModule && !line.empty())
                entries.push_back(line);
        }
        return entries;
    }

    // Calls one of the module's registration exports.
    static HRESULT CallExport(const char* name) {
        ServerModule* module = nullptr;
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // an HRESULT; hence the non-fatal check here.
        EXPECT_EQ(ServerModuleAcquire(ControlModulePath().c_str(), &module), S_OK);
        // One function type serves both exports, since DllRegisterServer and DllUnregisterServer
        // both take nothing and return an HRESULT.
        auto entry = reinterpret_cast<LPFNREGISTERSERVER>(ServerModuleSymbol(module, name));
        // A missing export becomes E_FAIL instead of a call through null, so the caller's
        // comparison with S_OK reports it.
        const HRESULT hr = entry != nullptr ? entry() : E_FAIL;
        // The entry point lies inside the module, so the module is held until the call has
        // returned.
        ServerModuleRelease(module);
        return hr;
    }
};

TEST_F(ControlModuleTest, RegistrationWritesTheTwoClassesAndTheTypeLibraryAndNothingElse) {
    const std::string path = ControlModulePath();
    // HELPDIR is expected to name the folder that holds the module, not the module file itself.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The three prefixes leave the bracket open, so the list can close it at once for the key
    // itself or append a subkey first.
    const std::string ctrl = "[HKEY_CLASSES_ROOT\\CLSID\\" + Braced(CLSID_NALVWEBCtrl);
    const std::string page = "[HKEY_CLASSES_ROOT\\CLSID\\" + Braced(CLSID_NALVWEBPropPage);
    const std::string lib = "[HKEY_CLASSES_ROOT\\TypeLib\\" + Braced(LIBID_NALVWEBLib);
    // Order matters here, as the vectors are compared element by element. A header followed
    // directly by another header, such as Control or 409, is a key without values. Two numbers
    // have counterparts elsewhere: 131473 is 0x20191, the status the control itself reports
    // through GetMiscStatus, and 409 is the language id 0x0409 written in hexadecimal.
    std::vector<std::string> expected = {
        ctrl + "]",
        "@=\"NALVWEB Control\"",
        ctrl + "\\Control]",
        ctrl + "\\InprocServer32]",
        "@=\"" + path + "\"",
        "\"ThreadingModel\"=\"Apartment\"",
        ctrl + "\\MiscStatus]",
        "@=\"0\"",
        ctrl + "\\MiscStatus\\1]",
        "@=\"131473\"",
        ctrl + "\\ProgID]",
        "@=\"NALVWEB.NALVWEBCtrl.1\"",
        ctrl + "\\ToolboxBitmap32]",
        "@=\"" + path + ", 1\"",
        ctrl + "\\TypeLib]",
        "@=\"" + Braced(LIBID_NALVWEBLib) + "\"",
        ctrl + "\\Version]",
        "@=\"1.0\"",
        page + "]",
        "@=\"NALVWEB Property Page\"",
        page + "\\InprocServer32]",
        "@=\"" + path + "\"",
        "[HKEY_CLASSES_ROOT\\NALVWEB.NALVWEBCtrl.1]",
        "@=\"NALVWEB Control\"",
        "[HKEY_CLASSES_ROOT\\NALVWEB.NALVWEBCtrl.1\\CLSID]",
        "@=\"" + Braced(CLSID_NALVWEBCtrl) + "\"",
        lib + "]",
        lib + "\\1.0]",
        "@=\"NALVWEB ActiveX Control module\"",
        lib + "\\1.0\\409]",
        lib + "\\1.0\\409\\linux]",
        "@=\"" + path + "\"",
        lib + "\\1.0\\FLAGS]",
        "@=\"2\"",
        lib + "\\1.0\\HELPDIR]",
        "@=\"" + folder + "\"",
    };
    EXPECT_EQ(ModuleEntries(), expected);

    // Registration can be repeated and changes nothing.
    EXPECT_EQ(CallExport("DllRegisterServer"), S_OK);
    EXPECT_EQ(ModuleEntries(), expected);
}

TEST_F(ControlModuleTest, UnregistrationRemovesEveryEntryAndCanBeRepeated) {
    // The whole file is kept, not just the module's sections, so the last comparison also shows
    // whether unregistering and registering disturbed anybody else's entries.
    const std::vector<std::string> registered = ReadLines(m_folder.File("registry.reg"));
    EXPECT_EQ(CallExport("DllUnregisterServer"), S_OK);
    EXPECT_EQ(ModuleEntries(), std::vector<std::string>{});
    ITypeLib* lib = nullptr;
    // The load is expected to fail, so there is no library reference to release afterwards.
    EXPECT_EQ(LoadRegTypeLib(LIBID_NALVWEBLib, 1, 0, 0x0409, &lib), TYPE_E_LIBNOTREGISTERED);
    // The entries are already gone at this point; removing nothing must still count as success.
    EXPECT_EQ(CallExport("DllUnregisterServer"), S_OK);
    EXPECT_EQ(CallExport("DllRegisterServer"), S_OK);
    EXPECT_EQ(ReadLines(m_folder.File("registry.reg")), registered)
        << "registering again restores exactly what was there";
}

// Walks from the library to the dispatch interface, the event interface and the class. Each
// attribute block or descriptor goes back to the object that handed it out before that object is
// released.
TEST_F(ControlModuleTest, TheRegisteredTypeLibraryDescribesTheControl) {
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadRegTypeLib(LIBID_NALVWEBLib, 1, 0, 0x0409, &lib), S_OK);
    TLIBATTR* libAttr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&libAttr), S_OK);
    EXPECT_EQ(libAttr->wMajorVerNum, 1);
    EXPECT_EQ(libAttr->wMinorVerNum, 0);
    EXPECT_EQ(libAttr->lcid, 0x0409u);
    EXPECT_NE(libAttr->wLibFlags & LIBFLAG_FCONTROL, 0);
    lib->ReleaseTLibAttr(libAttr);
    BSTR name = nullptr;
    BSTR doc = nullptr;
    BSTR helpFile = nullptr;
    // Index -1 asks for the documentation of the library itself, not of one of its types. The help
    // context is not wanted, so its pointer is null.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, nullptr, &helpFile), S_OK);
    EXPECT_EQ(BstrToUtf8(name), "NALVWEBLib");
    EXPECT_EQ(BstrToUtf8(doc), "NALVWEB ActiveX Control module");
    EXPECT_EQ(BstrToUtf8(helpFile), "NALVWEB.hlp");
    SysFreeString(name);
    SysFreeString(doc);
    SysFreeString(helpFile);

    ITypeInfo* dispatch = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(DIID__DNALVWEB, &dispatch), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(dispatch->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    EXPECT_NE(attr->wTypeFlags & TYPEFLAG_FHIDDEN, 0);
    // Rows stand in the order of the variables in the type information, so row i is compared with
    // variable i, and its member id is i + 1.
    const struct {
        const char* name;
        MEMBERID memid;
        VARTYPE vt;
    } properties[] = {
        {"strIpAddr", 1, VT_BSTR},      {"iHttpPort", 2, VT_I4},   {"iHttpPortProxy", 3, VT_I4},
        {"strIpAddrProxy", 4, VT_BSTR}, {"strUserID", 5, VT_BSTR}, {"strUserPWD", 6, VT_BSTR},
        {"iSvrID", 7, VT_I4},
    };
    // Fatal on purpose: the loop runs to cVars and uses the same index into the table, so a larger
    // count would read past its end.
    ASSERT_EQ(attr->cVars, std::size(properties));
    for (UINT i = 0; i < attr->cVars; ++i) {
        VARDESC* var = nullptr;
        ASSERT_EQ(dispatch->GetVarDesc(i, &var), S_OK);
        EXPECT_EQ(var->memid, properties[i].memid);
        EXPECT_EQ(var->elemdescVar.tdesc.vt, properties[i].vt);
        BSTR varName = nullptr;
        // Names are looked up by member id, not by the position i used for GetVarDesc.
        dispatch->GetDocumentation(var->memid, &varName, nullptr, nullptr, nullptr);
        EXPECT_EQ(BstrToUtf8(varName), properties[i].name);
        SysFreeString(varName);
        dispatch->ReleaseVarDesc(var);
    }
    ASSERT_EQ(attr->cFuncs, 1);
    FUNCDESC* func = nullptr;
    ASSERT_EQ(dispatch->GetFuncDesc(0, &func), S_OK);
    // The standard id DISPID_ABOUTBOX, the one method next to the seven properties.
    EXPECT_EQ(func->memid, -552);
    EXPECT_EQ(func->cParams, 0);
    EXPECT_EQ(func->elemdescFunc.tdesc.vt, VT_VOID);
    dispatch->ReleaseFuncDesc(func);
    dispatch->ReleaseTypeAttr(attr);
    dispatch->Release();

    ITypeInfo* events = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(DIID__DNALVWEBEvents, &events), S_OK);
    ASSERT_EQ(events->GetTypeAttr(&attr), S_OK);
    // The event interface exists but is empty: the sum is zero only if it has neither variables
    // nor functions.
    EXPECT_EQ(attr->cVars + attr->cFuncs, 0);
    events->ReleaseTypeAttr(attr);
    events->Release();

    ITypeInfo* coclass = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(CLSID_NALVWEBCtrl, &coclass), S_OK);
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    // Masked, so other type flags may be set without failing the check; these two must both be
    // there.
    EXPECT_EQ(attr->wTypeFlags & (TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL),
              TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL);
    ASSERT_EQ(attr->cImplTypes, 2);
    // The dispatch interface is what a client gets by default. The event interface is marked as a
    // source, meaning the control calls it and the container implements it.
    const struct {
        const GUID* guid;
        INT flags;
    } implemented[] = {{&DIID__DNALVWEB, IMPLTYPEFLAG_FDEFAULT},
                       {&DIID__DNALVWEBEvents, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    for (UINT i = 0; i < 2; ++i) {
        INT flags = 0;
        EXPECT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
        EXPECT_EQ(flags, implemented[i].flags);
        HREFTYPE ref = 0;
        ITypeInfo* other = nullptr;
        // A class names its interfaces only by a reference handle, which has to be resolved
        // through the same type information before the GUID can be read.
        ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(coclass->GetRefTypeInfo(ref, &other), S_OK);
        TYPEATTR* otherAttr = nullptr;
        ASSERT_EQ(other->GetTypeAttr(&otherAttr), S_OK);
        EXPECT_EQ(otherAttr->guid, *implemented[i].guid);
        other->ReleaseTypeAttr(otherAttr);
        other->Release();
    }
    coclass->ReleaseTypeAttr(attr);
    coclass->Release();
    lib->Release();
}

TEST_F(ControlModuleTest, TheModuleLetsOutExactlyItsFourEntryPoints) {
    // Lists the dynamic symbols and leaves out those the module merely imports. The quotes keep a
    // path with spaces together when the shell reads the command.
    const std::string command = "nm -D --defined-only '" + ControlModulePath() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // The name is whatever follows the last space of a line such as "0000000000001139 T
        // DllCanUnloadNow". Without a space, rfind gives npos, and npos + 1 wraps to 0, which
        // keeps the whole text.
        names.push_back(text.substr(text.rfind(' ') + 1));
    }
    // A non-zero status means nm did not succeed, so its output would say nothing about the
    // module.
    ASSERT_EQ(pclose(pipe), 0);
    // nm sorts by name unless told otherwise, so the expected names stand in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject",
                                               "DllRegisterServer", "DllUnregisterServer"}));
}

} // namespace
} // namespace ctltest

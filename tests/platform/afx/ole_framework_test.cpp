// The framework's automation and persistence pieces on small objects of the test itself,
// without a module: dispatch ids across chained maps, the result conversions, reference
// counting and the version exchange.
#include "tests/platform/afx/ole_fixture.h"

#include "platform/afx/cpropbag_prop_exchange.h"
#include "platform/com/dispatch_call.h"

#include <climits>

namespace {

// Number of live CBaseTarget objects, which shows whether the last release deleted one.
int g_liveTargets = 0;

// Automation target with one property and one method. CDerivedTarget chains its map to this one,
// which puts these entries one level deeper.
class CBaseTarget : public CCmdTarget {
public:
    CBaseTarget() {
        EnableAutomation();
        ++g_liveTargets;
    }
    ~CBaseTarget() override { --g_liveTargets; }

protected:
    LONG GetAlpha() { return m_alpha; }
    void SetAlpha(LONG value) { m_alpha = value; }
    long Beta(long a, long b) { return a * b; }

    LONG m_alpha = 1;

    DECLARE_DISPATCH_MAP()
};

BEGIN_DISPATCH_MAP(CBaseTarget, CCmdTarget)
DISP_PROPERTY_EX(CBaseTarget, "Alpha", GetAlpha, SetAlpha, VT_I4)
DISP_FUNCTION(CBaseTarget, "Beta", Beta, VT_I4, VTS_I4 VTS_I4)
END_DISPATCH_MAP()

class CDerivedTarget : public CBaseTarget {
protected:
    CString GetGamma() const { return m_gamma; }
    void SetGamma(const CString& value) { m_gamma = value; }
    // LONG_MAX needs more than 32 bits where long is 64 bits wide, so the VT_I4 result that the
    // map declares cannot hold it.
    long Delta() { return LONG_MAX; }

    CString m_gamma = "g";

    DECLARE_DISPATCH_MAP()
};

BEGIN_DISPATCH_MAP(CDerivedTarget, CBaseTarget)
DISP_PROPERTY_EX(CDerivedTarget, "Gamma", GetGamma, SetGamma, VT_BSTR)
DISP_FUNCTION_ID(CDerivedTarget, "Delta", 42, Delta, VT_I4, VTS_NONE)
END_DISPATCH_MAP()

TEST(OleFrameworkTest, DispatchIdsFollowEachMapsEntriesAndItsDepth) {
    auto* target = new CDerivedTarget;
    // FALSE asks for no extra reference, so the single InternalRelease at the end destroys the
    // target.
    IDispatch* dispatch = target->GetIDispatch(FALSE);
    struct Case {
        const char* name;
        DISPID id;
    };
    // An id without a number of its own has the map's depth in the high word and the entry's
    // position, from 1, in the low word: Beta is entry 2 one level down, so 0x10002. Delta brings
    // its own 42. The spellings alpha and BETA show that the lookup ignores case.
    for (const Case& c :
         {Case{"Gamma", 1}, Case{"Delta", 42}, Case{"alpha", 0x10001}, Case{"BETA", 0x10002}}) {
        DISPID id = 0;
        EXPECT_EQ(DispatchGetID(dispatch, c.name, &id), S_OK) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }

    EXPECT_EQ(DispatchPropertyPut(dispatch, 0x10001, Variant(9)), S_OK);
    Variant alpha;
    EXPECT_EQ(DispatchPropertyGet(dispatch, 0x10001, &alpha), S_OK);
    EXPECT_EQ(alpha.lVal, 9);
    Variant a(6);
    // Text on purpose: it must be converted to a long before 6 * 7 can give 42.
    Variant b("7");
    const VARIANT args[] = {a, b};
    Variant product;
    EXPECT_EQ(DispatchMethod(dispatch, 0x10002, args, 2, &product), S_OK);
    EXPECT_EQ(product.lVal, 42);
    EXPECT_EQ(DispatchPropertyPut(dispatch, 1, Variant("changed")), S_OK);
    Variant gamma;
    EXPECT_EQ(DispatchPropertyGet(dispatch, 1, &gamma), S_OK);
    EXPECT_EQ(gamma.Text(), "changed");
    Variant delta;
    EXPECT_EQ(DispatchMethod(dispatch, 42, nullptr, 0, &delta), DISP_E_OVERFLOW)
        << "a long result outside 32 bits is not cut short";
    // The derived map has two entries, so no member answers to 3.
    EXPECT_EQ(DispatchMethod(dispatch, 3, nullptr, 0, &delta), DISP_E_MEMBERNOTFOUND);
    target->InternalRelease();
    EXPECT_EQ(g_liveTargets, 0);
}

TEST(OleFrameworkTest, ReferencesKeepTheObjectUntilTheLastReleaseAndIdentityIsStable) {
    auto* target = new CDerivedTarget;
    IUnknown* unknown = nullptr;
    ASSERT_EQ(target->InternalQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)),
              S_OK);
    EXPECT_EQ(unknown, target->GetControllingUnknown());
    EXPECT_EQ(unknown, static_cast<IUnknown*>(target->GetIDispatch(FALSE)));
    // Starts non-null so that the check below proves that a failed query clears it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(unknown->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    target->InternalRelease();
    EXPECT_EQ(g_liveTargets, 1) << "the query's reference is still out";
    EXPECT_EQ(unknown->Release(), 0u);
    EXPECT_EQ(g_liveTargets, 0);

    CCmdTarget plain;
    EXPECT_EQ(plain.GetControllingUnknown(), nullptr) << "no automation, no interfaces";
    EXPECT_EQ(plain.GetIDispatch(FALSE), nullptr);
}

TEST(OleFrameworkTest, VersionIsReadAsStoredAndWrittenAsLoadedOrConverted) {
    RecordingBag stored;
    stored.Set("_Version", 0x00000002);
    DWORD loaded = 0;
    {
        CPropbagPropExchange load(&stored, nullptr, TRUE);
        // Loading takes the 2 from the bag and not the current version 0x00010000 passed in.
        EXPECT_TRUE(load.ExchangeVersion(loaded, 0x00010000, TRUE));
        EXPECT_EQ(loaded, 2u);
        EXPECT_EQ(load.GetVersion(), 2u);
    }
    struct Case {
        BOOL convert;
        DWORD loadedBefore;
        const char* written;
    };
    // A save writes the loaded version back unless conversion is asked for or nothing was loaded:
    // 2 stays 2, while TRUE or a version of 0 gives the current 0x00010000, which is 65536.
    for (const Case& c : {Case{FALSE, 2, "Write _Version=2"}, Case{TRUE, 2, "Write _Version=65536"},
                          Case{FALSE, 0, "Write _Version=65536"}}) {
        RecordingBag out;
        CPropbagPropExchange save(&out, nullptr, FALSE);
        DWORD version = c.loadedBefore;
        EXPECT_TRUE(save.ExchangeVersion(version, 0x00010000, c.convert));
        EXPECT_EQ(out.calls, std::vector<std::string>{c.written});
    }
}

// Application whose InitInstance result the test picks. It keeps the module state that was current
// during that call.
class CCountingApp : public CWinApp {
public:
    explicit CCountingApp(BOOL result) : m_result(result) {}
    BOOL InitInstance() override {
        ++inits;
        state = AfxGetModuleState();
        return m_result;
    }
    int ExitInstance() override {
        ++exits;
        return 0;
    }
    int inits = 0;
    int exits = 0;
    AFX_MODULE_STATE* state = nullptr;

private:
    BOOL m_result;
};

TEST(OleFrameworkTest, TheApplicationStartsOnceInItsStateAndAFailedStartRefusesClassObjects) {
    for (BOOL result : {TRUE, FALSE}) {
        AFX_MODULE_STATE module{"APP.DLL", nullptr, nullptr};
        CCountingApp* app = nullptr;
        {
            // The application is built while this state is current, which is how it becomes the
            // state's m_pCurrentWinApp.
            AFX_MANAGE_STATE(&module);
            app = new CCountingApp(result);
        }
        EXPECT_EQ(module.m_pCurrentWinApp, app);
        // The first call returns TRUE even when InitInstance fails; the failure shows in the class
        // object request below.
        EXPECT_TRUE(AfxWinModuleStart(&module));
        EXPECT_FALSE(AfxWinModuleStart(&module)) << "once only";
        EXPECT_EQ(app->inits, 1);
        EXPECT_EQ(app->state, &module);
        {
            AFX_MANAGE_STATE(&module);
            void* object = nullptr;
            // A module that started looks the class up and does not find it, while one whose
            // InitInstance returned FALSE answers E_UNEXPECTED.
            EXPECT_EQ(AfxDllGetClassObject(kTestCtrlClsid, IID_IClassFactory, &object),
                      result ? CLASS_E_CLASSNOTAVAILABLE : E_UNEXPECTED);
        }
        AfxWinModuleEnd(&module);
        // The second end must do nothing: ExitInstance runs once, after a failed start as well.
        AfxWinModuleEnd(&module);
        EXPECT_EQ(app->exits, 1);
        delete app;
        EXPECT_EQ(module.m_pCurrentWinApp, nullptr);
    }
}

} // namespace

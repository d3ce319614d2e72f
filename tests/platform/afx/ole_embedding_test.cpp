/*
 * Plays the container towards a test control through its raw OLE interfaces: safety options,
 * in-place activation, windowless drawing, verbs and final release. The fixture holds one
 * reference to the control, and tests query further interfaces from it, releasing each themselves.
 * Activation gives the control a child window in the frame, after which pumping lets it paint, and
 * closing takes that window away. What the control saw is read from the shared probe, and what it
 * drew is read from the screen or from a bitmap.
 */
#include "tests/platform/afx/ole_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/win/display.h"

namespace {

// As a COLORREF this is 0x804020, with red lowest. The screen pixel read in the activation test
// has red highest and so is 0x204080.
constexpr COLORREF kControlColour = RGB(0x20, 0x40, 0x80);
// The two flags are 1 and 2, which makes 3, the mask used in the cases below.
constexpr DWORD kSafe = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

class OleEmbeddingTest : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        m_object = NewControl<IOleObject>(IID_IOleObject);
        ASSERT_NE(m_object, nullptr);
    }
    void TearDown() override {
        if (m_object != nullptr)
            m_object->Release();
        OleTest::TearDown();
    }

    // Gets the control's current window, or null if it has none, as hWnd is left or set to null
    // then.
    HWND ControlWindow() {
        IOleInPlaceObject* inPlace = As<IOleInPlaceObject>(m_object, IID_IOleInPlaceObject);
        HWND hWnd = nullptr;
        inPlace->GetWindow(&hWnd);
        inPlace->Release();
        return hWnd;
    }

    IOleObject* m_object = nullptr;
};

TEST_F(OleEmbeddingTest, SafetyInterfaceFromTheInterfaceMapReachesTheControlInItsModuleState) {
    IObjectSafety* safety = As<IObjectSafety>(m_object, IID_IObjectSafety);
    IUnknown* identity = As<IUnknown>(m_object, IID_IUnknown);
    // COM requires every interface of one object to give the same IUnknown pointer, which makes
    // the two pointers comparable as identities.
    IUnknown* viaSafety = As<IUnknown>(safety, IID_IUnknown);
    EXPECT_EQ(viaSafety, identity) << "a part answers for its object";

    DWORD supported = 0;
    DWORD enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, kSafe);
    EXPECT_EQ(enabled, kSafe);
    EXPECT_EQ(m_probe->safetyControl, identity);
    EXPECT_STREQ(m_probe->safetyModuleName, "OLETEST.OCX");
    EXPECT_STREQ(AfxGetModuleState()->moduleName, "") << "the caller's state is back after";

    // Cleared so that the values checked next must come from the failing call, which still reports
    // them.
    supported = enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IClassFactory, &supported, &enabled),
              E_NOINTERFACE);
    EXPECT_EQ(supported, kSafe);
    EXPECT_EQ(enabled, kSafe);

    // The mask picks the options to change and enabled gives their new values. 3/3 turns on both
    // supported options and 0/0 changes nothing. 1/0 would turn one off, and 4/4 names an option
    // outside the supported set, so both fail.
    struct Case {
        DWORD mask;
        DWORD enabled;
        HRESULT hr;
    };
    for (const Case& c :
         {Case{3, 3, S_OK}, Case{0, 0, S_OK}, Case{1, 0, E_FAIL}, Case{4, 4, E_FAIL}})
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, c.mask, c.enabled), c.hr)
            << c.mask << "/" << c.enabled;
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IClassFactory, 3, 3), E_NOINTERFACE);
    viaSafety->Release();
    identity->Release();
    safety->Release();
}

TEST_F(OleEmbeddingTest, InPlaceActivationMakesAChildThatPaintsMovesRelaysAndCloses) {
    TestSite site("http://dvr.invalid/page.html");
    ASSERT_EQ(m_object->SetClientSite(&site), S_OK);
    IOleClientSite* kept = nullptr;
    // Returns a counted reference, released below so that the site's count can reach zero at the
    // end.
    ASSERT_EQ(m_object->GetClientSite(&kept), S_OK);
    EXPECT_EQ(kept, static_cast<IOleClientSite*>(&site));
    kept->Release();

    const RECT position{10, 20, 110, 80};
    ASSERT_EQ(
        m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, m_frame.m_hWnd, &position),
        S_OK);
    const HWND hWnd = ControlWindow();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(GetParent(hWnd), m_frame.m_hWnd);
    RECT inFrame{};
    GetWindowRect(hWnd, &inFrame);
    m_frame.ScreenToClient(&inFrame);
    EXPECT_EQ(CRect(inFrame), CRect(position));
    EXPECT_EQ(m_probe->creates, 1);
    EXPECT_STREQ(m_probe->locationUrl, "http://dvr.invalid/page.html");

    Pump();
    EXPECT_GE(m_probe->drawCalls, 1);
    // The control draws in its own client coordinates, so position 10,20 to 110,80 becomes a 100 x
    // 60 area at the origin.
    EXPECT_EQ(CRect(m_probe->lastDrawBounds), CRect(0, 0, 100, 60));
    DWORD pixel = 0;
    // Frame point (50, 50) lies well inside the activated rectangle, so it shows the control's
    // paint and not the frame's.
    ASSERT_TRUE(DisplayReadPixel(m_frame.m_hWnd, POINT{50, 50}, &pixel));
    EXPECT_EQ(pixel, 0x204080u);

    IOleInPlaceObject* inPlace = As<IOleInPlaceObject>(m_object, IID_IOleInPlaceObject);
    // Shifted by 20 both ways with the size unchanged, so only the move has to be reported.
    const RECT moved{30, 40, 130, 100};
    EXPECT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
    EXPECT_GE(m_probe->moves, 1);
    EXPECT_EQ(m_probe->lastMove.x, 30);
    EXPECT_EQ(m_probe->lastMove.y, 40);

    SendMessageA(hWnd, WM_OLETEST_RELAY, 0, 0);
    EXPECT_EQ(m_probe->relayedMessages, 1);

    EXPECT_EQ(m_object->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(m_probe->destroys, 1);
    EXPECT_FALSE(IsWindow(hWnd));
    // Starts non-null so that the failing GetWindow must clear it.
    HWND none = reinterpret_cast<HWND>(1);
    EXPECT_EQ(inPlace->GetWindow(&none), E_FAIL);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(inPlace->SetObjectRects(&moved, &moved), OLE_E_NOTRUNNING);
    inPlace->Release();

    // The control keeps a reference to its site until told otherwise. The site is a local object,
    // so that reference must go before the test ends.
    EXPECT_EQ(m_object->SetClientSite(nullptr), S_OK);
    EXPECT_EQ(site.refs, 0);
}

TEST_F(OleEmbeddingTest, ViewObjectDrawsIntoTheContainersContextWithoutAWindow) {
    IViewObject* view = As<IViewObject>(m_object, IID_IViewObject);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(40, 30, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // Covers 5 to 25 by 5 to 15 in a 40 x 30 bitmap, which leaves (10, 10) inside and (2, 2)
    // outside.
    const RECTL bounds{5, 5, 25, 15};
    ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, dc, &bounds), S_OK);
    EXPECT_EQ(m_probe->drawCalls, 1);
    EXPECT_EQ(CRect(m_probe->lastDrawBounds), CRect(bounds));
    EXPECT_EQ(GetPixel(dc, 10, 10), kControlColour);
    EXPECT_NE(GetPixel(dc, 2, 2), kControlColour);

    EXPECT_EQ(view->Draw(2, -1, dc, &bounds), DV_E_DVASPECT);
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, 0, dc, &bounds), DV_E_LINDEX);
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, &bounds), E_INVALIDARG);
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, dc, nullptr), E_INVALIDARG);
    // Still the one call from the successful Draw: each refusal came before the control was asked
    // to paint.
    EXPECT_EQ(m_probe->drawCalls, 1);
    // The bitmap must leave the context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    view->Release();
}

TEST_F(OleEmbeddingTest, VerbsComeFromTheVerbMapAndThePropertiesVerbShowsThePages) {
    const RECT position{0, 0, 50, 50};
    // The pages are reported on stderr here, so the captured text shows that they were opened,
    // once for each of the two verbs.
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_object->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, m_frame.m_hWnd, &position),
              S_OK);
    EXPECT_EQ(m_object->DoVerb(1, nullptr, nullptr, 0, m_frame.m_hWnd, &position), S_OK)
        << "the first verb entry is verb 1";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "property page: General\nproperty page: General\n");
    EXPECT_EQ(m_object->DoVerb(2, nullptr, nullptr, 0, m_frame.m_hWnd, &position),
              OLEOBJ_E_INVALIDVERB);
    EXPECT_EQ(m_object->DoVerb(OLEIVERB_OPEN, nullptr, nullptr, 0, m_frame.m_hWnd, &position),
              OLEOBJ_E_INVALIDVERB);
    // Activation needs a parent window to put its child in, so a null one is refused.
    EXPECT_EQ(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, &position),
              E_INVALIDARG);
    DWORD status = 0;
    EXPECT_EQ(m_object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status, static_cast<DWORD>(OLETEST_MISC_STATUS));
}

TEST_F(OleEmbeddingTest, TheLastReleaseDestroysTheWindowAndTheControl) {
    const RECT position{0, 0, 50, 50};
    ASSERT_EQ(m_object->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, m_frame.m_hWnd, &position),
              S_OK);
    const HWND hWnd = ControlWindow();
    ASSERT_TRUE(IsWindow(hWnd));
    EXPECT_EQ(CanUnload(), S_FALSE);
    m_object->Release();
    // Cleared so that TearDown does not release a second time the reference just given up.
    m_object = nullptr;
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(m_probe->destroys, 1);
    EXPECT_EQ(CanUnload(), S_OK);
}

} // namespace

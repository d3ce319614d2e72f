// The video viewer wrapper against the real viewer module: creation by the viewer's class id,
// the seven property puts and the seven method calls by dispatch id, as the viewer logs them.
#include "tests/panel/panel_fixture.h"

#include "panel/k7tz_ctn.h"

namespace {

class ViewerWrapperTest : public PanelTest {
protected:
    BOOL CreateViewer(CK7tz_ctn& viewer) {
        const BOOL created =
            viewer.Create("", WS_CHILD | WS_VISIBLE, CRect(12, 12, 718, 494), &m_control, 6000);
        Pump();
        return created;
    }
};

} // namespace

// Created from its run-time class and through CWnd's Create, as generic code would make it.
TEST_F(ViewerWrapperTest, IsMadeDynamicallyAndCreatesTheViewerByItsClassId) {
    CObject* object = RUNTIME_CLASS(CK7tz_ctn)->CreateObject();
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(CK7tz_ctn)));
    auto* viewer = static_cast<CWnd*>(object);
    ASSERT_TRUE(viewer->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(12, 12, 718, 494),
                               &m_control, 6000));
    EXPECT_NE(viewer->GetControlUnknown(), nullptr);
    EXPECT_EQ(::GetDlgItem(m_control.m_hWnd, 6000), viewer->m_hWnd);
    EXPECT_EQ(RectInView(m_control.m_hWnd, viewer->m_hWnd), CRect(12, 12, 718, 494));
    EXPECT_TRUE(IsWindowVisible(viewer->m_hWnd));
    delete viewer;
    Pump();
    EXPECT_EQ(::GetDlgItem(m_control.m_hWnd, 6000), nullptr);
}

// In the control's order; the viewer masks the password in its log.
TEST_F(ViewerWrapperTest, PutsTheSevenPropertiesByTheirIds) {
    CK7tz_ctn viewer;
    ASSERT_TRUE(CreateViewer(viewer));
    viewer.SetUserID("admin");
    viewer.SetUserPWD("secret");
    viewer.SetHttpPort(81);
    viewer.SetHttpPortProxy(3128);
    viewer.SetSvrID(7);
    viewer.SetIpAddrProxy("127.0.0.1");
    viewer.SetHostName("dvr.example");
    const std::vector<std::string> expected = {
        "put 4 admin", "put 5 ***",       "put 3 81",          "put 7 3128",
        "put 1 7",     "put 6 127.0.0.1", "put 2 dvr.example",
    };
    EXPECT_EQ(ViewerLog(), expected);
}

TEST_F(ViewerWrapperTest, CallsTheSevenMethodsByTheirIds) {
    CK7tz_ctn viewer;
    ASSERT_TRUE(CreateViewer(viewer));
    viewer.PcPlay();
    viewer.Capture();
    viewer.Save();
    viewer.PcRecording();
    viewer.PcStop();
    viewer.Original();
    viewer.SplitSelect();
    const std::vector<std::string> expected = {"call 10", "call 12", "call 13", "call 14",
                                               "call 15", "call 16", "call 17"};
    EXPECT_EQ(ViewerLog(), expected);
}

// Without a registered viewer nothing is made, and calls on the empty wrapper go nowhere.
TEST_F(ViewerWrapperTest, WithoutTheViewerRegisteredNothingIsMade) {
    m_folder.Export("NALVWEB_REGISTRY", "empty.reg");
    CK7tz_ctn viewer;
    EXPECT_FALSE(CreateViewer(viewer));
    EXPECT_EQ(viewer.m_hWnd, nullptr);
    EXPECT_EQ(viewer.PcPlay(), 0);
    viewer.SetHostName("dvr.example");
    EXPECT_TRUE(ViewerLog().empty());
}

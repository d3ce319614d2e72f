// The panel's repainting after a move, its failures at creation (no viewer, a button that
// cannot be made, no background) and what its destruction leaves behind.
#include "tests/panel/panel_fixture.h"

#include "panel/panel_button_table.h"
#include "platform/afx/afx_occ.h"
#include "res/nalvweb_resources.h"
#include "res/resource.h"
#include "tests/support/gdi_live_objects.h"

#include <cstdlib>

namespace {

std::vector<HWND> ChildrenOf(CProbeView* view) {
    std::vector<HWND> children;
    for (const PanelButtonSpec& row : g_panelButtonTable)
        children.push_back(view->Button(row.nIndex).m_hWnd);
    children.push_back(view->ClockWindow());
    children.push_back(view->NavPanelWindow());
    children.push_back(view->m_viewer.m_hWnd);
    return children;
}

// A view in which one button's CreateButton fails: its object is given a placeholder window
// before the layout runs, and an object that already has a window cannot make another.
class CViewWithBrokenButton : public CProbeView {
public:
    static constexpr int kBrokenIndex = 16; // "Next"
    HWND placeholder = nullptr;

    // Takes the placeholder back and deletes the faces that the broken button was still given,
    // since its window, which would delete them, never existed.
    void ReleasePlaceholder() {
        CSkinButton& button = Button(kBrokenIndex);
        if (button.m_hWnd == placeholder)
            button.Detach();
        for (HBITMAP face : {button.m_hFaceNormal, button.m_hFacePressed, button.m_hFaceHover,
                             button.m_hFaceDisabled})
            if (face != nullptr)
                DeleteObject(face);
        button.m_toolTip.DestroyWindow();
        ::DestroyWindow(placeholder);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE) {
            placeholder = CreateWindowExA(0, AFX_WND_CLASS, "", WS_POPUP, 0, 0, 1, 1, nullptr,
                                          nullptr, nullptr, nullptr);
            Button(kBrokenIndex).Attach(placeholder);
        }
        return CProbeView::WindowProc(message, wParam, lParam);
    }
};

// The control module's resources without the panel's background.
HINSTANCE ModuleWithoutPanelBackground() {
    static const std::vector<ResourceEntry> entries = [] {
        std::vector<ResourceEntry> made;
        const auto copy = [&made](WORD type, WORD first, WORD last) {
            for (WORD id = first; id <= last; ++id) {
                DWORD size = 0;
                const void* data = FindResourceData(NalvwebResourceInstance(), type, id, &size);
                if (data != nullptr)
                    made.push_back(ResourceEntry{type, id, data, size});
            }
        };
        copy(RT_DIALOG, IDD_NALVVIEW_FORM, IDD_NALVVIEW_FORM);
        copy(RT_BITMAP, IDB_STRIP_DISABLED, IDB_NAV_BACKGROUND);
        copy(RT_STRING, IDS_WEEKDAY_FIRST, IDS_TIP_ENTER);
        return made;
    }();
    static const ResourceTable table{"PANELTEST.DLL", entries.data(), entries.size()};
    static const HINSTANCE instance = RegisterModuleResources(&table);
    return instance;
}

} // namespace

// Hidden windows keep what is invalidated but are not marked through their parent, so with
// every child hidden the update regions show exactly what InvalidateAll marked itself. (A
// visible viewer would be marked anyway: the view paints under its children.)
TEST_F(PanelTest, InvalidateAllMarksEveryButtonTheClockThePadAndTheViewButNotTheViewer) {
    auto* view = new CProbeView;
    ASSERT_TRUE(CreateView(view));
    const std::vector<HWND> children = ChildrenOf(view);
    for (HWND hWnd : children)
        ::ShowWindow(hWnd, SW_HIDE);
    // "DVR Back" has no area that could be marked; for the check it gets one.
    ::MoveWindow(view->Button(PANEL_INDEX_DVR_BACK).m_hWnd, 0, 0, 8, 8, FALSE);
    Pump();
    for (HWND hWnd : children)
        ValidateRect(hWnd, nullptr);
    ValidateRect(view->m_hWnd, nullptr);

    view->InvalidateAll();
    const HWND hViewer = view->m_viewer.m_hWnd;
    for (HWND hWnd : children) {
        SCOPED_TRACE(GetDlgCtrlID(hWnd));
        CRect update;
        CRect client;
        GetClientRect(hWnd, &client);
        const BOOL marked = GetUpdateRect(hWnd, &update, FALSE);
        if (hWnd == hViewer) {
            EXPECT_FALSE(marked);
            continue;
        }
        EXPECT_TRUE(marked);
        EXPECT_EQ(update, client) << "the whole window";
    }
    CRect update;
    EXPECT_TRUE(GetUpdateRect(view->m_hWnd, &update, FALSE));
    EXPECT_EQ(update, CRect(0, 0, PANEL_WIDTH, PANEL_HEIGHT));
}

TEST_F(PanelTest, WithoutTheViewerThereIsNoPanel) {
    // A registry in which the viewer's class id is not registered.
    m_folder.Export("NALVWEB_REGISTRY", "empty.reg");
    const size_t objectsBefore = GdiLiveObjectCount();
    auto* view = new CProbeView;
    EXPECT_FALSE(CreateView(view));
    EXPECT_EQ(view->m_hWnd, nullptr);
    EXPECT_EQ(::GetDlgItem(m_control.m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)), nullptr);
    EXPECT_EQ(view->Button(0).m_hWnd, nullptr) << "no button was made";
    delete view;
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
}

TEST_F(PanelTest, APanelWithOneButtonThatCannotBeMadeHasAllItsOtherChildren) {
    auto* view = new CViewWithBrokenButton;
    ASSERT_TRUE(CreateView(view));
    const UINT brokenId = g_panelButtonTable[CViewWithBrokenButton::kBrokenIndex].nID;
    EXPECT_EQ(::GetDlgItem(view->m_hWnd, static_cast<int>(brokenId)), nullptr);
    for (const PanelButtonSpec& row : g_panelButtonTable) {
        if (row.nID == brokenId)
            continue;
        SCOPED_TRACE(row.nID);
        const HWND hButton = ::GetDlgItem(view->m_hWnd, static_cast<int>(row.nID));
        ASSERT_NE(hButton, nullptr);
        EXPECT_EQ(IsWindowVisible(hButton) != FALSE, row.nInitialState != PANEL_BUTTON_HIDDEN);
    }
    EXPECT_NE(::GetDlgItem(view->m_hWnd, 6000), nullptr);
    EXPECT_NE(::GetDlgItem(view->m_hWnd, 5053), nullptr);
    EXPECT_NE(::GetDlgItem(view->m_hWnd, 5060), nullptr);
    EXPECT_FALSE(IsWindowVisible(view->NavPanelWindow()));
    view->ReleasePlaceholder();
}

// The viewer, the 36 buttons, the clock and the pad were all made before the background was
// found missing; the failed creation takes every one of them and their pictures with it.
TEST_F(PanelTest, WithoutItsBackgroundThePanelIsNotMadeAndLeavesNothingBehind) {
    const HINSTANCE module = ModuleWithoutPanelBackground();
    ASSERT_NE(module, nullptr);
    AFX_MODULE_STATE withoutBackground{"PANELTEST.DLL", nullptr, module};
    const size_t objectsBefore = GdiLiveObjectCount();
    {
        AFX_MANAGE_STATE(&withoutBackground);
        AfxEnableControlContainer();
        auto* view = new CProbeView;
        EXPECT_FALSE(CreateView(view));
        EXPECT_EQ(view->m_hWnd, nullptr);
        EXPECT_NE(view->Button(0).m_hFaceNormal, nullptr) << "the layout ran";
        EXPECT_EQ(view->Button(0).m_hWnd, nullptr);
        EXPECT_EQ(view->ClockWindow(), nullptr);
        EXPECT_EQ(view->NavPanelWindow(), nullptr);
        EXPECT_FALSE(IsWindow(view->m_viewer.m_hWnd)) << "the viewer went with its parent";
        delete view;
    }
    Pump();
    EXPECT_EQ(::GetDlgItem(m_control.m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)), nullptr);
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
}

// The view goes with its window: every child, face and background is released.
TEST_F(PanelTest, DestroyingThePanelReleasesItsWindowsAndPictures) {
    const size_t objectsBefore = GdiLiveObjectCount();
    auto* view = new CProbeView;
    ASSERT_TRUE(CreateView(view));
    const std::vector<HWND> children = ChildrenOf(view);
    const HWND hView = view->m_hWnd;
    EXPECT_GT(GdiLiveObjectCount(), objectsBefore + 36 * 4 + 2);
    view->DestroyWindow();
    Pump();
    EXPECT_FALSE(IsWindow(hView));
    for (HWND hWnd : children)
        EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
}

// The panel as it appears: the 36 buttons at their places with the faces of their states, the
// viewer, clock and navigation pad at theirs, the background around them, and the tooltips.
#include "tests/panel/panel_fixture.h"

#include "panel/panel_button_table.h"
#include "platform/win/display.h"
#include "res/resource.h"

#include <fstream>

namespace {

class PanelLayoutTest : public PanelViewTest {
protected:
    // Rests the pointer on the button's centre and answers whether its tip then shows, and
    // how much wider than the text it is.
    bool TipShowsOn(UINT id, int* margin, const char* text) {
        const CRect place(RowOf(id).rcDest);
        MoveTo(m_view->m_hWnd, place.CenterPoint().x, place.CenterPoint().y);
        PumpFor(kTipRestMs);
        const HWND tip = m_view->Button(RowOf(id).nIndex).m_toolTip.m_hWnd;
        const bool shows = tip != nullptr && IsWindowVisible(tip);
        if (shows && margin != nullptr)
            *margin = WidthOf(tip) - TextWidth(text);
        MoveTo(m_control.m_hWnd, kRestPoint.x, kRestPoint.y);
        return shows;
    }
};

} // namespace

TEST_F(PanelLayoutTest, EveryButtonSitsAtItsPlaceShowingTheFaceOfItsState) {
    const BitmapPixels normal = BitmapPixels::OfResource(IDB_STRIP_NORMAL);
    const BitmapPixels disabled = BitmapPixels::OfResource(IDB_STRIP_DISABLED);
    for (const PanelButtonSpec& row : g_panelButtonTable) {
        SCOPED_TRACE(row.nID);
        const HWND hButton = ::GetDlgItem(m_view->m_hWnd, static_cast<int>(row.nID));
        ASSERT_NE(hButton, nullptr);
        CSkinButton& button = m_view->Button(row.nIndex);
        EXPECT_EQ(button.m_hWnd, hButton) << "the view holds its buttons in table order";
        EXPECT_EQ(RectInView(m_view->m_hWnd, hButton), CRect(row.rcDest));
        EXPECT_TRUE(IsWindowEnabled(hButton)) << "disabling is the skin's, not the window's";
        const bool isDisabled = row.nInitialState == PANEL_BUTTON_DISABLED;
        EXPECT_EQ(button.m_bEnabled, isDisabled ? FALSE : TRUE);
        EXPECT_EQ(button.m_nState,
                  isDisabled ? CSkinButton::STATE_DISABLED : CSkinButton::STATE_NORMAL);
        // Every face is cut at its full size, also those of the hidden rows.
        const RECT& units = row.rcSource;
        for (HBITMAP face : {button.m_hFaceNormal, button.m_hFacePressed, button.m_hFaceHover,
                             button.m_hFaceDisabled}) {
            const BitmapPixels pixels = BitmapPixels::Of(face);
            EXPECT_EQ(pixels.width, PANEL_FACE_UNIT * (units.right - units.left));
            EXPECT_EQ(pixels.height, PANEL_FACE_UNIT * (units.bottom - units.top));
        }
        if (row.nInitialState == PANEL_BUTTON_HIDDEN) {
            EXPECT_FALSE(IsWindowVisible(hButton));
            continue;
        }
        EXPECT_TRUE(IsWindowVisible(hButton));
        EXPECT_TRUE(ShowsBitmapRect(m_view->m_hWnd, row.rcDest.left, row.rcDest.top,
                                    isDisabled ? disabled : normal, StripPixelsOf(units)));
    }
}

TEST_F(PanelLayoutTest, TheViewerClockAndPadSitAtTheirPlacesAndThePadStartsHidden) {
    EXPECT_EQ(::GetDlgItem(m_control.m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)), m_view->m_hWnd);
    EXPECT_EQ(RectInView(m_control.m_hWnd, m_view->m_hWnd), CRect(0, 0, 929, 576));
    struct Child {
        int id;
        HWND expected;
        CRect place;
        bool visible;
    };
    const Child children[] = {
        {6000, m_view->m_viewer.m_hWnd, CRect(12, 12, 718, 494), true},
        {5053, m_view->ClockWindow(), CRect(748, 28, 908, 83), true},
        {5060, m_view->NavPanelWindow(), CRect(729, 306, 917, 418), false},
    };
    for (const Child& child : children) {
        SCOPED_TRACE(child.id);
        const HWND hWnd = ::GetDlgItem(m_view->m_hWnd, child.id);
        ASSERT_NE(hWnd, nullptr);
        EXPECT_EQ(hWnd, child.expected);
        EXPECT_EQ(RectInView(m_view->m_hWnd, hWnd), child.place);
        EXPECT_EQ(IsWindowVisible(hWnd) != FALSE, child.visible);
    }
}

// Wherever no child sits, the panel shows its background picture unscaled, pixel for pixel.
TEST_F(PanelLayoutTest, TheBackgroundShowsAroundTheChildren) {
    const BitmapPixels background = BitmapPixels::OfResource(IDB_PANEL_BACKGROUND);
    ASSERT_EQ(background.width, 929);
    ASSERT_EQ(background.height, 576);
    std::vector<CRect> covered = {CRect(PANEL_RECT_VIEWER), CRect(PANEL_RECT_CLOCK)};
    for (const PanelButtonSpec& row : g_panelButtonTable)
        covered.emplace_back(row.rcDest);
    int compared = 0;
    int mismatches = 0;
    for (int y = 0; y < 576; ++y) {
        for (int x = 0; x < 929; ++x) {
            bool onChild = false;
            for (const CRect& rect : covered)
                onChild = onChild || rect.PtInRect(CPoint(x, y));
            if (onChild)
                continue;
            ++compared;
            mismatches += Pixel(m_view->m_hWnd, x, y) != background.At(x, y);
        }
    }
    EXPECT_GT(compared, 100000);
    EXPECT_EQ(mismatches, 0);
}

// The tips follow the table index: 5050 shows "Capture" and 5052 "Save". A tip's width is its
// text's plus a fixed margin, which the first tip measures.
TEST_F(PanelLayoutTest, TooltipsShowTheTextOfTheirIndexAndNoneOnDisabledCameras) {
    int margin = 0;
    ASSERT_TRUE(TipShowsOn(5000, &margin, "Camera 1"));
    EXPECT_GT(margin, 0);
    int captureMargin = 0;
    ASSERT_TRUE(TipShowsOn(5050, &captureMargin, "Capture"));
    EXPECT_EQ(captureMargin, margin);
    int saveMargin = 0;
    ASSERT_TRUE(TipShowsOn(5052, &saveMargin, "Save"));
    EXPECT_EQ(saveMargin, margin);

    // Camera 9 keeps its tooltip's text but never shows it, and never lights up.
    const PanelButtonSpec& camera9 = RowOf(5008);
    EXPECT_EQ(m_view->Button(camera9.nIndex).m_toolTip.GetToolCount(), 1);
    EXPECT_FALSE(TipShowsOn(5008, nullptr, "Camera 9"));
    MoveTo(m_view->m_hWnd, camera9.rcDest.left + 5, camera9.rcDest.top + 5);
    EXPECT_TRUE(ShowsBitmapRect(m_view->m_hWnd, camera9.rcDest.left, camera9.rcDest.top,
                                BitmapPixels::OfResource(IDB_STRIP_DISABLED),
                                StripPixelsOf(camera9.rcSource)));
}

// The whole panel with the real viewer, as the README shows it.
TEST_F(PanelTest, AScreenshotOfTheWholePanel) {
    auto* view = static_cast<CNALVView*>(RUNTIME_CLASS(CNALVView)->CreateObject());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(CreateView(view));
    // What the control hands the viewer after start-up.
    view->m_viewer.SetUserID("admin");
    view->m_viewer.SetUserPWD("secret");
    view->m_viewer.SetHttpPort(80);
    view->m_viewer.SetHttpPortProxy(8080);
    view->m_viewer.SetSvrID(1);
    view->m_viewer.SetIpAddrProxy("");
    view->m_viewer.SetHostName("dvr.example");
    Pump();
    const std::string path = std::string(PANEL_SCREENSHOT_DIR) + "/panel.png";
    ASSERT_TRUE(DisplayWriteScreenshot(view->m_hWnd, path.c_str()));
    // The PNG header holds the width and height, big-endian, at bytes 16 to 23.
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const auto be32 = [&header](int at) {
        return (unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) |
               (unsigned(header[at + 2]) << 8) | unsigned(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 929u);
    EXPECT_EQ(be32(20), 576u);
}

/*
 * Checks who gets to paint an owner-drawn button. Windows asks the parent to draw; when the button
 * has a framework object, the request must be handed back to its DrawItem, and otherwise it must
 * end in the parent's OnDrawItem. Both classes only count and record what reaches them, and the
 * tests read those records after pumping messages.
 */
#include "tests/platform/afx/afx_fixture.h"

namespace {

constexpr COLORREF kFace = RGB(200, 10, 30);
// A COLORREF keeps red in its low byte, so RGB(200, 10, 30) is 0x1E0AC8, while Pixel's value is
// compared as red, green, blue: C8, 0A, 1E.
constexpr DWORD kFacePixel = 0xC80A1E;

class COwnerDrawButton : public CButton {
public:
    int draws = 0;
    RECT drawnRect{};
    HDC drawnDC = nullptr;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        ++draws;
        drawnRect = lpDrawItemStruct->rcItem;
        drawnDC = lpDrawItemStruct->hDC;
        CDC::FromHandle(lpDrawItemStruct->hDC)->FillSolidRect(&lpDrawItemStruct->rcItem, kFace);
    }
};

// The owner, which must see only the requests of controls that do not draw themselves.
class COwnerWnd : public CWnd {
public:
    int ownerDraws = 0;
    int lastId = 0;

protected:
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT) {
        ++ownerDraws;
        lastId = nIDCtl;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class OwnerDrawTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(
            m_owner.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 100), &m_frame, 1));
    }
    void TearDown() override {
        m_owner.DestroyWindow();
        AfxTest::TearDown();
    }
    COwnerWnd m_owner;
};

} // namespace

TEST_F(OwnerDrawTest, RequestGoesBackToTheFrameworkButtonWithItsContextAndRectangle) {
    COwnerDrawButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(20, 30, 60, 50), &m_owner, 5));
    Pump();
    // A lower bound, since the number of repaints is not part of the contract.
    EXPECT_GE(button.draws, 1);
    // The rectangle is relative to the button itself: 60 - 20 = 40 wide and 50 - 30 = 20 high,
    // starting at 0, 0.
    EXPECT_EQ(CRect(button.drawnRect), CRect(0, 0, 40, 20));
    EXPECT_NE(button.drawnDC, nullptr);
    EXPECT_EQ(m_owner.ownerDraws, 0);
    EXPECT_EQ(Pixel(button.m_hWnd, 0, 0), kFacePixel);
    // Right and bottom edges are exclusive, so (39, 19) is the last pixel of the 40 x 20 area.
    EXPECT_EQ(Pixel(button.m_hWnd, 39, 19), kFacePixel);
}

TEST_F(OwnerDrawTest, ControlWithoutFrameworkObjectIsDrawnByItsOwner) {
    // Made directly through the API, so no CWnd is attached. For a child window the menu argument
    // carries the control identifier, which comes back as nIDCtl.
    const HWND raw =
        CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 30, 20,
                        m_owner.m_hWnd, reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    Pump();
    EXPECT_GE(m_owner.ownerDraws, 1);
    EXPECT_EQ(m_owner.lastId, 9);
    DestroyWindow(raw);
}

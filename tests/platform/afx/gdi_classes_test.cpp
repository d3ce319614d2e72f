/*
 * Drives the framework's drawing wrappers against real windows and memory contexts, and judges
 * them by the pixels that appear and by counts of live handles. A small child window fills itself
 * from its paint handler, so the test can compare pixels on both sides of its edge. Text is drawn
 * on a white canvas whose pixels are counted by colour. The handle tests take a count before they
 * start and compare it after wrappers have gone, so each must balance what it creates.
 */
#include "tests/platform/afx/afx_fixture.h"
#include "tests/support/gdi_live_objects.h"

#include <cstring>

namespace {

constexpr COLORREF kFill = RGB(52, 71, 148);
// The same colour as kFill as Pixel() reports it. RGB puts red in the lowest byte (0x944734),
// whereas here red is highest: 52 is 0x34, 71 is 0x47 and 148 is 0x94.
constexpr DWORD kFillPixel = 0x344794;

class CPaintingWnd : public CWnd {
public:
    RECT paintRect{};

protected:
    void OnPaint() {
        CPaintDC dc(this);
        // Copied out because dc goes away with the handler, while the test reads the rectangle
        // after pumping.
        paintRect = dc.m_ps.rcPaint;
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, kFill);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// A 100 x 30 white memory context.
class CCanvas {
public:
    CCanvas() {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(m_dc, 100, 30);
        m_previous = m_dc.SelectObject(m_bitmap);
        m_dc.FillSolidRect(0, 0, 100, 30, RGB(255, 255, 255));
    }
    ~CCanvas() {
        // A bitmap cannot be deleted while it is selected, so the old one goes back first. m_dc is
        // a member and outlives this body.
        m_dc.SelectObject(m_previous);
        DeleteObject(m_bitmap);
    }
    int CountPixels(COLORREF color) {
        int count = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 100; ++x)
                count += GetPixel(m_dc, x, y) == color ? 1 : 0;
        }
        return count;
    }
    CDC m_dc;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
};

LOGFONTA Tahoma(int height, int weight) {
    LOGFONTA description{};
    // A positive height asks for a cell height rather than a character height. The fields left at
    // zero request defaults.
    description.lfHeight = height;
    description.lfWeight = weight;
    std::strcpy(description.lfFaceName, "Tahoma");
    return description;
}

class GdiClassesTest : public AfxTest {};

} // namespace

TEST_F(GdiClassesTest, PaintContextDrawsIntoTheFrameBuffer) {
    CPaintingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, nullptr, WS_VISIBLE, CRect(40, 50, 80, 70), &m_frame, 1));
    Pump();
    // The window spans 40 to 80 by 50 to 70, so its whole client area is 40 x 20 and its last
    // pixel is (39, 19).
    EXPECT_EQ(CRect(wnd.paintRect), CRect(0, 0, 40, 20));
    EXPECT_EQ(Pixel(wnd.m_hWnd, 0, 0), kFillPixel);
    EXPECT_EQ(Pixel(wnd.m_hWnd, 39, 19), kFillPixel);
    // These two frame pixels touch the child diagonally from outside. Right and bottom edges are
    // exclusive, so (80, 70) is already beyond it.
    EXPECT_NE(Pixel(m_frame.m_hWnd, 39, 49), kFillPixel);
    EXPECT_NE(Pixel(m_frame.m_hWnd, 80, 70), kFillPixel);
}

TEST_F(GdiClassesTest, FontAndDrawTextDrawTheTextInItsColours) {
    const size_t objectsBefore = GdiLiveObjectCount();
    {
        CCanvas canvas;
        CFont font;
        const LOGFONTA description = Tahoma(20, FW_SEMIBOLD);
        ASSERT_TRUE(font.CreateFontIndirect(&description));
        EXPECT_FALSE(font.CreateFontIndirect(&description)); // already holds one

        const HGDIOBJ previousFont = canvas.m_dc.SelectObject(&font);
        ASSERT_NE(previousFont, nullptr);
        canvas.m_dc.SetTextColor(RGB(255, 0, 0));
        // The setter returns the colour it replaces, here the red set one line earlier.
        EXPECT_EQ(canvas.m_dc.SetTextColor(RGB(200, 0, 0)), RGB(255, 0, 0));
        canvas.m_dc.SetBkColor(RGB(0, 0, 255));
        CRect rect(0, 0, 100, 30);
        EXPECT_GT(canvas.m_dc.DrawText(CString("88:88"), &rect, DT_CENTER), 0);

        // Opaque text: its cell is filled with the background colour, the glyphs in the text
        // colour, and nothing is left white in between.
        EXPECT_GT(canvas.CountPixels(RGB(200, 0, 0)), 10);
        EXPECT_GT(canvas.CountPixels(RGB(0, 0, 255)), 10);
        // Putting the old font back also frees the test font from this context, which it needs
        // before its destructor can delete it.
        EXPECT_EQ(canvas.m_dc.SelectObject(previousFont), font.m_hObject);

        // A part of the text by length draws less than the whole.
        CCanvas partCanvas;
        partCanvas.m_dc.SelectObject(&font);
        partCanvas.m_dc.SetTextColor(RGB(200, 0, 0));
        CRect partRect(0, 0, 100, 30);
        // Length 2 limits the drawing to "88", so fewer pixels take the text colour.
        partCanvas.m_dc.DrawText("88:88", 2, &partRect, DT_CENTER);
        EXPECT_LT(partCanvas.CountPixels(RGB(200, 0, 0)), canvas.CountPixels(RGB(200, 0, 0)));
        partCanvas.m_dc.SelectObject(previousFont);
    }
    // The font object deleted its font when it went.
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore);
}

TEST_F(GdiClassesTest, TemporaryWrappersNeverDeleteWhatTheyWrap) {
    const size_t dcsBefore = GdiLiveDcCount();
    const HDC memory = CreateCompatibleDC(nullptr);
    CDC* wrapper = CDC::FromHandle(memory);
    EXPECT_EQ(wrapper->m_hDC, memory);
    EXPECT_EQ(CDC::FromHandle(memory), wrapper);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);

    const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    CBrush* brush = CBrush::FromHandle(white);
    EXPECT_EQ(static_cast<HBRUSH>(*brush), white);

    CDC::DeleteTempMap();
    CBrush::DeleteTempMap();
    // One more than before: emptying the temporary maps dropped the wrappers but left the memory
    // context for the test to delete.
    EXPECT_EQ(GdiLiveDcCount(), dcsBefore + 1);
    EXPECT_TRUE(DeleteDC(memory));
}

TEST_F(GdiClassesTest, DetachedObjectsOutliveTheirWrapper) {
    const size_t objectsBefore = GdiLiveObjectCount();
    HGDIOBJ kept = nullptr;
    {
        CBrush brush(RGB(1, 2, 3));
        ASSERT_NE(brush.m_hObject, nullptr);
        kept = brush.Detach();
    }
    // The brush wrapper is gone, yet its handle still counts, since Detach passed ownership to
    // kept.
    EXPECT_EQ(GdiLiveObjectCount(), objectsBefore + 1);
    EXPECT_TRUE(DeleteObject(kept));

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(dc.DeleteDC());
    // The first call gave up the handle, so there is nothing left to delete.
    EXPECT_FALSE(dc.DeleteDC());
}

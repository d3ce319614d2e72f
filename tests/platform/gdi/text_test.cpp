/*
 * Renders text into memory contexts filled with one panel colour and measures what changed. TextDc
 * owns context and font for a test, and FindInk turns the pixels into a bounding box and a total
 * colour difference. Where exact positions matter, text and background get the same colour, so the
 * whole cell becomes a solid block whatever the glyph shapes. The checks stay with cell heights,
 * extents and proportions, because the font that stands in for the requested face can differ
 * between machines.
 */
#include "gdi_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kPanel = 0x344794; // RGB(52, 71, 148)
constexpr COLORREF kCellColour = RGB(50, 69, 148);
// This is kCellColour as a bitmap pixel: COLORREF has red in the low byte, the pixel has it in
// bits 16 to 23.
constexpr uint32_t kCellPixel = 0x324594;

HFONT MakeFont(const char* face, LONG height, LONG width, LONG weight) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    // At most LF_FACESIZE - 1 characters are copied into the zeroed struct, so the name stays
    // terminated even when cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// A memory context with a font selected, deleted again at the end.
struct TextDc {
    TextDc(int width, int height, HFONT f) : memory(width, height, kPanel), font(f) {
        previous = SelectObject(memory.dc, font);
    }
    ~TextDc() {
        // A selected font cannot be deleted, so the old one goes back first; memory is destroyed
        // only after this body, so its context is still valid.
        SelectObject(memory.dc, previous);
        DeleteObject(font);
    }
    MemoryDc memory;
    HFONT font;
    HGDIOBJ previous;
};

struct Ink {
    // The starting values make the first differing pixel set all four edges; right stays -1 when
    // there is none, which Empty() tests.
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1; // right, bottom exclusive
    long darkness = 0;
    bool Empty() const { return right < 0; }
};

// Where the pixels differ from the background, and by how much in all.
Ink FindInk(const MemoryDc& dc, uint32_t background) {
    Ink ink;
    const std::vector<uint32_t> p = dc.Pixels();
    for (int y = 0; y < dc.height; ++y)
        for (int x = 0; x < dc.width; ++x) {
            const uint32_t v = p[size_t(y) * dc.width + x];
            if (v == background)
                continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
            // Adds the differences of the blue, green and red bytes: 0x324594 on 0x344794 gives 0
            // + 2 + 2 = 4.
            for (int shift = 0; shift <= 16; shift += 8)
                ink.darkness +=
                    std::abs(int((v >> shift) & 0xFF) - int((background >> shift) & 0xFF));
        }
    return ink;
}

TEST(Font, AFaceThatIsNotInstalledFallsBackToAnInstalledOne) {
    TextDc t(160, 30, MakeFont("Tahoma", 20, 0, 600));
    ASSERT_NE(t.font, nullptr);
    char face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFaceA(t.memory.dc, sizeof face, face), 0);
    EXPECT_STRNE(face, "") << "fontconfig's match is named";
    SetTextColor(t.memory.dc, RGB(255, 255, 255));
    RECT r{0, 0, 160, 30};
    EXPECT_GT(DrawTextA(t.memory.dc, "MON", -1, &r, DT_CENTER), 0);
    EXPECT_FALSE(FindInk(t.memory, kPanel).Empty());
}

TEST(Font, APositiveHeightIsTheCellAndANegativeOneTheCharacter) {
    for (LONG height : {20, 29, 12}) {
        TextDc t(10, 10, MakeFont("Tahoma", height, 0, 400));
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(t.memory.dc, &tm));
        // A positive lfHeight has to match ascent plus descent exactly, whatever font was
        // substituted.
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
    }
    TextDc t(10, 10, MakeFont("Tahoma", -20, 0, 400));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(t.memory.dc, &tm));
    // A negative height leaves out the internal leading: 20 is tmHeight less that leading, so the
    // cell itself is taller.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_GT(tm.tmHeight, 20);
}

TEST(Font, WeightAndWidthChangeTheRendering) {
    const char* text = "13:15:00";
    // Each call draws into a fresh context, so the ink measured belongs to one font only. The cell
    // height stays 29 throughout; just width and weight vary.
    const auto render = [&](LONG width, LONG weight) {
        TextDc t(200, 40, MakeFont("Tahoma", 29, width, weight));
        SetBkMode(t.memory.dc, TRANSPARENT);
        SetTextColor(t.memory.dc, RGB(255, 255, 255));
        RECT r{0, 0, 200, 40};
        DrawTextA(t.memory.dc, text, -1, &r, DT_LEFT);
        SIZE extent{};
        GetTextExtentPoint32A(t.memory.dc, text, -1, &extent);
        TEXTMETRICA tm{};
        GetTextMetricsA(t.memory.dc, &tm);
        return std::tuple{FindInk(t.memory, kPanel), extent, tm};
    };
    const auto [regular, regularExtent, regularMetrics] = render(0, 400);
    const auto [bold, boldExtent, boldMetrics] = render(0, 700);
    const auto [narrow, narrowExtent, narrowMetrics] = render(11, 500);
    const auto [narrower, narrowerExtent, narrowerMetrics] = render(7, 500);

    EXPECT_GT(bold.darkness, regular.darkness * 6 / 5) << "bold strokes carry more ink";
    EXPECT_EQ(narrowMetrics.tmAveCharWidth, 11);
    EXPECT_EQ(narrowerMetrics.tmAveCharWidth, 7);
    // 7 / 11 is about 0.64, so three quarters leaves room for rounding of the single advances.
    EXPECT_LT(narrowerExtent.cx, narrowExtent.cx * 3 / 4);
    EXPECT_LT(narrower.right - narrower.left, narrow.right - narrow.left);
    EXPECT_EQ(narrowerExtent.cy, 29) << "the width leaves the height alone";
    EXPECT_EQ(narrower.bottom - narrower.top, narrow.bottom - narrow.top);
}

// The clock's date line: centred across (0, 0, 154, 18) at its top edge.
TEST(DrawText, CentresAcrossTheRectangleAtItsTopEdge) {
    TextDc t(160, 30, MakeFont("Tahoma", 20, 0, 600));
    SetBkMode(t.memory.dc, TRANSPARENT);
    SetTextColor(t.memory.dc, RGB(251, 255, 191));
    RECT r{0, 0, 154, 18};
    // The return value is the full line height of 20 even though the rectangle clips the drawing
    // at 18.
    EXPECT_EQ(DrawTextA(t.memory.dc, "2007. 07. 11. WED", -1, &r, DT_CENTER), 20);
    const Ink ink = FindInk(t.memory, kPanel);
    ASSERT_FALSE(ink.Empty());
    // Half of 154 is 77; the ink may sit up to 2 pixels off because glyphs have unequal margins
    // within their cells.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 77.0, 2.0);
    EXPECT_LE(ink.bottom, 18) << "clipped to the rectangle";
    EXPECT_LE(ink.top, 6) << "drawn from the top edge";
}

// With the text in the background colour, the opaque cell shows as one solid block that can be
// measured exactly.
TEST(DrawText, PlacesTheOpaqueCellByTheFormat) {
    const char* text = "PM";
    struct Case {
        UINT format;
        const char* what;
    };
    for (const Case c : {Case{DT_LEFT, "left"}, Case{DT_CENTER, "centre"}, Case{DT_RIGHT, "right"},
                         Case{DT_CENTER | DT_VCENTER | DT_SINGLELINE, "middle"},
                         Case{DT_BOTTOM | DT_SINGLELINE, "bottom"}}) {
        SCOPED_TRACE(c.what);
        // A new context for each format, so the block of the case before cannot widen the ink box.
        TextDc t(120, 60, MakeFont("Tahoma", 20, 0, 600));
        SetBkColor(t.memory.dc, kCellColour);
        SetTextColor(t.memory.dc, kCellColour);
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32A(t.memory.dc, text, 2, &extent));
        RECT r{10, 5, 110, 55};
        const int height = DrawTextA(t.memory.dc, text, 2, &r, c.format);
        const Ink cell = FindInk(t.memory, kPanel);
        ASSERT_FALSE(cell.Empty());
        EXPECT_EQ(cell.right - cell.left, extent.cx);
        EXPECT_EQ(cell.bottom - cell.top, 20);
        // Each cell pixel differs by 2 in red, 2 in green and 0 in blue. Blending glyph edges of
        // the same colour changes nothing, so another total means holes or stray pixels.
        EXPECT_EQ(FindInk(t.memory, kPanel).darkness, long(extent.cx) * 20 * (2 + 2 + 0))
            << "a solid block of the cell colour";
        const int expectLeft = (c.format & DT_CENTER)  ? 10 + (100 - extent.cx) / 2
                               : (c.format & DT_RIGHT) ? 110 - extent.cx
                                                       : 10;
        const int expectTop = (c.format & DT_VCENTER)  ? 5 + (50 - 20) / 2
                              : (c.format & DT_BOTTOM) ? 55 - 20
                                                       : 5;
        EXPECT_EQ(cell.left, expectLeft);
        EXPECT_EQ(cell.top, expectTop);
        // The cases at the top give 20, the middle one 15 + 20 = 35 and the bottom one 30 + 20 =
        // 50.
        EXPECT_EQ(height, expectTop - 5 + 20) << "the height, counted from the top";
    }
}

TEST(DrawText, ClipsToTheRectangleUnlessToldNotTo) {
    const char* text = "Bad Web Proxy URL format";
    for (const bool noClip : {false, true}) {
        TextDc t(200, 40, MakeFont("Tahoma", 20, 0, 400));
        SetBkColor(t.memory.dc, RGB(255, 0, 0));
        SetTextColor(t.memory.dc, RGB(255, 255, 255));
        // The rectangle is 40 x 12, too narrow for the text and lower than the 20 pixel line, so
        // both axes have to be clipped.
        RECT r{30, 10, 70, 22};
        DrawTextA(t.memory.dc, text, -1, &r, DT_CENTER | (noClip ? DT_NOCLIP : 0));
        const Ink ink = FindInk(t.memory, kPanel);
        if (!noClip) {
            EXPECT_EQ(ink.left, 30);
            EXPECT_EQ(ink.top, 10);
            EXPECT_EQ(ink.right, 70);
            EXPECT_EQ(ink.bottom, 22);
        } else {
            EXPECT_LT(ink.left, 30);
            EXPECT_GT(ink.right, 70);
            // Unclipped, the red cell covers a full line from 10 to 10 + 20.
            EXPECT_EQ(ink.bottom, 30);
        }
    }
}

TEST(DrawText, TransparentModeLeavesTheBackgroundAlone) {
    TextDc t(100, 30, MakeFont("Tahoma", 20, 0, 400));
    SetBkMode(t.memory.dc, TRANSPARENT);
    SetBkColor(t.memory.dc, RGB(255, 0, 0));
    SetTextColor(t.memory.dc, RGB(52, 71, 148)); // ink of the panel's own colour
    RECT r{0, 0, 100, 30};
    DrawTextA(t.memory.dc, "AM", -1, &r, DT_CENTER);
    // Only the red background could show here, so no ink means it was not painted.
    EXPECT_TRUE(FindInk(t.memory, kPanel).Empty());
}

TEST(DrawText, CalcRectMeasuresWithoutDrawingAndLinesStack) {
    TextDc t(100, 60, MakeFont("Tahoma", 20, 0, 400));
    SIZE extent{};
    GetTextExtentPoint32A(t.memory.dc, "SUN", 3, &extent);
    // Far smaller than the text: measuring moves right to 5 + extent.cx and bottom to 5 + 20.
    RECT r{5, 5, 6, 6};
    EXPECT_EQ(DrawTextA(t.memory.dc, "SUN", -1, &r, DT_CALCRECT), 20);
    EXPECT_EQ(r.right, 5 + extent.cx);
    EXPECT_EQ(r.bottom, 25);
    EXPECT_TRUE(FindInk(t.memory, kPanel).Empty());

    RECT two{0, 0, 100, 60};
    // CR LF counts as one break: two lines of 20 give 40. With DT_SINGLELINE the break no longer
    // starts a line, leaving 20.
    EXPECT_EQ(DrawTextA(t.memory.dc, "SUN\r\nSAT", -1, &two, DT_CALCRECT), 40);
    EXPECT_EQ(DrawTextA(t.memory.dc, "SUN\nSAT", -1, &two, DT_LEFT), 40);
    EXPECT_EQ(DrawTextA(t.memory.dc, "SUN\nSAT", -1, &two, DT_SINGLELINE), 20);
}

TEST(DrawText, TakesUtf8AndFailsWithoutAContext) {
    TextDc t(60, 30, MakeFont("Tahoma", 20, 0, 400));
    SIZE one{}, replacement{}, broken{};
    GetTextExtentPoint32A(t.memory.dc, "\xC3\xA9", -1, &one); // é
    GetTextExtentPoint32A(t.memory.dc, "\xEF\xBF\xBD", -1, &replacement);
    GetTextExtentPoint32A(t.memory.dc, "\xC3", -1, &broken);
    EXPECT_GT(one.cx, 0);
    EXPECT_LT(one.cx, 20) << "two bytes, one character";
    EXPECT_EQ(broken.cx, replacement.cx) << "a cut sequence stands for U+FFFD";
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, DT_LEFT), 0);
    EXPECT_EQ(DrawTextA(t.memory.dc, nullptr, -1, &r, DT_LEFT), 0);
}

TEST(TextOut, DrawsTheCellFromItsTopLeftCorner) {
    TextDc t(80, 40, MakeFont("Tahoma", 20, 0, 400));
    SetBkColor(t.memory.dc, kCellColour);
    SetTextColor(t.memory.dc, kCellColour);
    SIZE extent{};
    GetTextExtentPoint32A(t.memory.dc, "12", 2, &extent);
    EXPECT_TRUE(TextOutA(t.memory.dc, 7, 9, "12", 2));
    const Ink cell = FindInk(t.memory, kPanel);
    EXPECT_EQ(cell.left, 7);
    EXPECT_EQ(cell.top, 9);
    EXPECT_EQ(cell.right, 7 + extent.cx);
    EXPECT_EQ(cell.bottom, 29);
    EXPECT_EQ(t.memory.At(8, 10), kCellPixel);
}

} // namespace

/*
 * Checks the two steps that turn dialog units into pixels: finding the base units of a template's
 * font, and scaling a rectangle by them. A horizontal unit is a quarter of the base width and a
 * vertical one an eighth of the base height.
 */
#include "platform/afx/afx_dialog_template.h"

#include <gtest/gtest.h>

namespace {

DialogTemplate WithFont(const char* name, WORD size) {
    DialogTemplate t{};
    t.fontName = name;
    t.fontSize = size;
    return t;
}

} // namespace

TEST(DialogUnitsTest, BaseUnitsComeFromTheTemplatesFont) {
    // The font's name is matched without regard to case. A missing or empty name gives 8 x 16,
    // even when a size is set.
    struct Case {
        const char* name;
        WORD size;
        LONG cx;
        LONG cy;
    } fixed[] = {
        {"MS Sans Serif", 8, 6, 13},
        {"ms sans serif", 8, 6, 13},
        {nullptr, 0, 8, 16},
        {"", 8, 8, 16},
    };
    for (const Case& c : fixed) {
        const DialogTemplate t = WithFont(c.name, c.size);
        const SIZE units = AfxGetDialogBaseUnits(&t);
        EXPECT_EQ(units.cx, c.cx) << (c.name ? c.name : "no font");
        EXPECT_EQ(units.cy, c.cy) << (c.name ? c.name : "no font");
    }

    // Other fonts are measured: 8 points is an 11-pixel character height at 96 dpi, and twice
    // the size gives about twice the units.
    const DialogTemplate small = WithFont("DejaVu Sans", 8);
    const DialogTemplate large = WithFont("DejaVu Sans", 16);
    const SIZE smallUnits = AfxGetDialogBaseUnits(&small);
    const SIZE largeUnits = AfxGetDialogBaseUnits(&large);
    EXPECT_GE(smallUnits.cx, 5);
    EXPECT_LE(smallUnits.cx, 8);
    EXPECT_GE(smallUnits.cy, 11);
    EXPECT_LE(smallUnits.cy, 16);
    // The units are whole pixels, so doubling the font size need not double them exactly.
    EXPECT_NEAR(largeUnits.cx, 2 * smallUnits.cx, 2);
    EXPECT_NEAR(largeUnits.cy, 2 * smallUnits.cy, 3);
}

TEST(DialogUnitsTest, RectanglesScaleByQuartersAndEighthsRoundedToTheNearest) {
    // Halves round away from zero on the negative side too: a top of -4 is -4 x 13 / 8 = -6.5,
    // which becomes -7.
    struct Case {
        int x, y, cx, cy;
        RECT expected;
    } cases[] = {
        {0, 0, 4, 8, {0, 0, 6, 13}},
        {221, 7, 32, 14, {332, 11, 380, 34}}, // 331.5 rounds up, 11.375 down
        {-2, -4, 2, 4, {-3, -7, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = AfxMapDialogRect(SIZE{6, 13}, c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

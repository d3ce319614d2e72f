// The button table against the panel's rows and columns and the strips' bands, derived here
// from how the panel is divided rather than copied from the table, and the tooltip texts that
// its string ids name.
#include "panel/panel_button_table.h"
#include "res/nalvweb_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ExpectedRow {
    UINT id;
    const char* tip;
    RECT dest;
    RECT source;
};

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The panel as it is divided: the camera row, the transport row, the PC keys and the grid of
// the right column; the faces by their bands in the strips.
std::vector<ExpectedRow> RowsFromTheLayout() {
    std::vector<ExpectedRow> rows;
    static const std::vector<std::string> cameraTips = [] {
        std::vector<std::string> tips;
        for (int i = 1; i <= 16; ++i)
            tips.push_back("Camera " + std::to_string(i));
        return tips;
    }();
    for (int i = 0; i < 16; ++i) {
        const LONG x = 12 + 41 * i;
        rows.push_back({UINT(5000 + i),
                        cameraTips[size_t(i)].c_str(),
                        {x, 497, x + 40, 521},
                        {10 * i, 0, 10 * i + 10, 6}});
    }
    rows.push_back({5020, "Next", {671, 497, 715, 521}, {125, 20, 136, 26}});

    // The transport keys side by side from x = 340; "DVR Back" has faces but no place.
    struct Transport {
        UINT id;
        const char* tip;
        int width;
        RECT source;
    };
    const Transport transport[] = {
        {5021, "DVR Search", 64, {0, 16, 16, 26}},  {5022, "DVR Rewind", 40, {0, 6, 10, 16}},
        {5023, "DVR Back", 0, {16, 16, 32, 26}},    {5024, "DVR Play", 64, {32, 16, 48, 26}},
        {5025, "DVR Forward", 40, {10, 6, 20, 16}}, {5026, "DVR Pause", 40, {20, 6, 30, 16}},
        {5027, "DVR REC", 64, {48, 16, 64, 26}},    {5028, "DVR Stop", 64, {64, 16, 80, 26}},
    };
    LONG x = 340;
    for (const Transport& key : transport) {
        if (key.width == 0) {
            rows.push_back({key.id, key.tip, {0, 0, 0, 0}, key.source});
            continue;
        }
        rows.push_back({key.id, key.tip, {x, 524, x + key.width, 564}, key.source});
        x += key.width;
    }
    EXPECT_EQ(x, 716);

    const char* pcTips[] = {"PC Recording", "PC Stop", "PC Play"};
    for (int i = 0; i < 3; ++i) {
        const LONG left = 733 + 61 * i;
        rows.push_back({UINT(5030 + i),
                        pcTips[i],
                        {left, 429, left + 60, 469},
                        {80 + 15 * i, 16, 95 + 15 * i, 26}});
    }

    // The 44 x 40 grid; the eleven-unit faces lie in this order from unit x = 30.
    struct Cell {
        UINT id;
        const char* tip;
        int column;
        int row;
        int face;
    };
    const Cell cells[] = {
        {5040, "1 Select", 0, 0, 0}, {5041, "4 Select", 1, 0, 1}, {5042, "9 Select", 2, 0, 2},
        {5043, "Sequence", 0, 1, 4}, {5044, "Original", 1, 1, 5}, {5050, "Capture", 3, 0, 3},
        {5051, "Control", 2, 1, 6},  {5052, "Save", 3, 1, 7},
    };
    for (const Cell& cell : cells) {
        const LONG left = 733 + 46 * cell.column;
        const LONG top = cell.row == 0 ? 483 : 525;
        rows.push_back({cell.id,
                        cell.tip,
                        {left, top, left + 44, top + 40},
                        {30 + 11 * cell.face, 6, 41 + 11 * cell.face, 16}});
    }
    return rows;
}

std::string StringOf(UINT id) {
    char text[128] = {};
    LoadStringA(NalvwebResourceInstance(), id, text, sizeof text);
    return text;
}

} // namespace

TEST(PanelButtonTable, FollowsThePanelsRowsAndTheStripsBands) {
    const std::vector<ExpectedRow> expected = RowsFromTheLayout();
    ASSERT_EQ(expected.size(), size_t(PANEL_BUTTON_COUNT));
    for (int i = 0; i < PANEL_BUTTON_COUNT; ++i) {
        const PanelButtonSpec& row = g_panelButtonTable[i];
        SCOPED_TRACE(expected[size_t(i)].tip);
        EXPECT_EQ(row.nIndex, i);
        EXPECT_EQ(row.nID, expected[size_t(i)].id);
        EXPECT_TRUE(row.rcDest == expected[size_t(i)].dest);
        EXPECT_TRUE(row.rcSource == expected[size_t(i)].source);
    }
}

// The texts follow the table index, not the identifier: 5050 is "Capture", 5052 "Save".
TEST(PanelButtonTable, EachTooltipIsTheStringOfItsIndex) {
    const std::vector<ExpectedRow> expected = RowsFromTheLayout();
    for (int i = 0; i < PANEL_BUTTON_COUNT; ++i) {
        const PanelButtonSpec& row = g_panelButtonTable[i];
        EXPECT_EQ(row.nToolTipID, 1010u + UINT(i));
        EXPECT_EQ(StringOf(row.nToolTipID), expected[size_t(i)].tip);
    }
}

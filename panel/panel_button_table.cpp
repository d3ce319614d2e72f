// The panel button table's invariants, checked when the panel is built, so that a mistyped
// row cannot reach a screen.
#include "panel/panel_button_table.h"

namespace {

// Rectangles are right and bottom exclusive; an empty one overlaps nothing.
constexpr bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

constexpr bool RowsAreNumberedInOrder() {
    for (int i = 0; i < PANEL_BUTTON_COUNT; ++i) {
        const PanelButtonSpec& row = g_panelButtonTable[i];
        if (row.nIndex != i || row.nToolTipID != PANEL_TOOLTIP_FIRST + static_cast<UINT>(i))
            return false;
    }
    return true;
}

// Faces are drawn unscaled, so every placed button must be exactly the size of its faces. The
// one row without a place ("DVR Back") still has full-size faces.
constexpr bool FacesFitTheirButtons() {
    for (const PanelButtonSpec& row : g_panelButtonTable) {
        const RECT& d = row.rcDest;
        const RECT& s = row.rcSource;
        if (s.right <= s.left || s.bottom <= s.top)
            return false;
        if (row.nIndex == PANEL_INDEX_DVR_BACK)
            continue;
        if (d.right - d.left != PANEL_FACE_UNIT * (s.right - s.left) ||
            d.bottom - d.top != PANEL_FACE_UNIT * (s.bottom - s.top))
            return false;
    }
    return true;
}

constexpr bool ButtonsStayInsideThePanel() {
    for (const PanelButtonSpec& row : g_panelButtonTable) {
        const RECT& d = row.rcDest;
        if (d.left < 0 || d.top < 0 || d.right > PANEL_WIDTH || d.bottom > PANEL_HEIGHT)
            return false;
    }
    return true;
}

constexpr bool NoPlacesOverlap() {
    for (int i = 0; i < PANEL_BUTTON_COUNT; ++i) {
        const RECT& d = g_panelButtonTable[i].rcDest;
        if (Overlap(d, PANEL_RECT_VIEWER) || Overlap(d, PANEL_RECT_CLOCK) ||
            Overlap(d, PANEL_RECT_NAV_PANEL))
            return false;
        for (int j = i + 1; j < PANEL_BUTTON_COUNT; ++j) {
            if (Overlap(d, g_panelButtonTable[j].rcDest))
                return false;
        }
    }
    return true;
}

// A strip is 692 x 104 pixels: 173 x 26 units.
constexpr bool NoFacesOverlap() {
    for (int i = 0; i < PANEL_BUTTON_COUNT; ++i) {
        const RECT& s = g_panelButtonTable[i].rcSource;
        if (s.left < 0 || s.top < 0 || s.right > 173 || s.bottom > 26)
            return false;
        for (int j = i + 1; j < PANEL_BUTTON_COUNT; ++j) {
            if (Overlap(s, g_panelButtonTable[j].rcSource))
                return false;
        }
    }
    return true;
}

constexpr bool StatesAreAsDesigned() {
    for (const PanelButtonSpec& row : g_panelButtonTable) {
        const bool camera9To16 = row.nIndex >= 8 && row.nIndex <= 15;
        const bool hidden = row.nIndex == PANEL_INDEX_DVR_BACK || row.nIndex == PANEL_INDEX_CONTROL;
        const PanelButtonState expected = camera9To16 ? PANEL_BUTTON_DISABLED
                                          : hidden    ? PANEL_BUTTON_HIDDEN
                                                      : PANEL_BUTTON_ENABLED;
        if (row.nInitialState != expected)
            return false;
    }
    return true;
}

static_assert(RowsAreNumberedInOrder());
static_assert(FacesFitTheirButtons());
static_assert(ButtonsStayInsideThePanel());
static_assert(NoPlacesOverlap());
static_assert(NoFacesOverlap());
static_assert(StatesAreAsDesigned());

} // namespace

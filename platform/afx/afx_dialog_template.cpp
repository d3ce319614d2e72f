/*
 * Turns a dialog template resource into child windows. The template found by number supplies the
 * font for the base units, and both then go to the control creation, which maps each item to
 * pixels with the same rounding as the font height.
 */
#include "platform/afx/afx_dialog_template.h"

#include "platform/afx/module_state.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

#include <cstdio>
#include <string>
#include <strings.h>

namespace {

constexpr SIZE kMsSansSerif8{6, 13};
constexpr SIZE kSystemFont{8, 16};

int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    // Rounded to the nearest, halves away from zero, as the platform's MulDiv does.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

// The platform's rule: the average width of the 52 Latin letters, rounded, and the cell height.
bool MeasureFont(const DialogTemplate* t, SIZE* units) {
    LOGFONTA description{};
    // A negative height asks for the character height without internal leading: 8 points at 96 dpi
    // is 10.67, so -11.
    description.lfHeight = -MulDiv(t->fontSize, 96, 72);
    description.lfWeight = t->fontWeight != 0 ? t->fontWeight : FW_NORMAL;
    description.lfItalic = t->fontItalic;
    description.lfCharSet = t->fontCharset;
    snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", t->fontName);
    const HFONT font = CreateFontIndirectA(&description);
    if (font == nullptr)
        return false;
    bool measured = false;
    if (const HDC dc = CreateCompatibleDC(nullptr)) {
        const HGDIOBJ previous = SelectObject(dc, font);
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE extent{};
        TEXTMETRICA metrics{};
        // The width is rounded in integers: an extent of 338 gives 338 / 26 = 13, then (13 + 1) /
        // 2 = 7 for an average of 6.5.
        if (GetTextExtentPoint32A(dc, kLetters, 52, &extent) && GetTextMetricsA(dc, &metrics)) {
            *units = SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
            measured = units->cx > 0 && units->cy > 0;
        }
        // The font must leave the context before DeleteObject, since a selected font cannot be
        // deleted.
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    DeleteObject(font);
    return measured;
}

} // namespace

const DialogTemplate* AfxLoadDialogTemplate(UINT nIDTemplate) {
    // The cast to WORD below would otherwise cut 0x10001 down to 1 and find the wrong template.
    if (nIDTemplate > 0xFFFF)
        return nullptr;
    DWORD size = 0;
    const void* data =
        FindResourceData(AfxGetResourceHandle(), RT_DIALOG, static_cast<WORD>(nIDTemplate), &size);
    if (data == nullptr || size < sizeof(DialogTemplate))
        return nullptr;
    // This points into the resource data itself, so the caller must not free it.
    return static_cast<const DialogTemplate*>(data);
}

SIZE AfxGetDialogBaseUnits(const DialogTemplate* pTemplate) {
    if (pTemplate->fontName == nullptr || pTemplate->fontName[0] == '\0')
        return kSystemFont;
    if (strcasecmp(pTemplate->fontName, "MS Sans Serif") == 0 && pTemplate->fontSize == 8)
        return kMsSansSerif8;
    SIZE units;
    return MeasureFont(pTemplate, &units) ? units : kMsSansSerif8;
}

// Width and height are rounded apart from the position, so equal controls stay equal wherever they
// sit. With a base width of 6, x = 7 gives 10.5, so 11, and cx = 50 gives 75, so right is 86.
RECT AfxMapDialogRect(SIZE baseUnits, int x, int y, int cx, int cy) {
    const int left = MulDiv(x, baseUnits.cx, 4);
    const int top = MulDiv(y, baseUnits.cy, 8);
    return RECT{left, top, left + MulDiv(cx, baseUnits.cx, 4), top + MulDiv(cy, baseUnits.cy, 8)};
}

int AfxCreateDialogControls(HWND hWndParent, const DialogTemplate* pTemplate, SIZE baseUnits,
                            HINSTANCE hInstance) {
    int created = 0;
    for (size_t i = 0; i < pTemplate->itemCount; ++i) {
        const DialogItemTemplate& item = pTemplate->items[i];
        const RECT r = AfxMapDialogRect(baseUnits, item.x, item.y, item.cx, item.cy);
        // An icon control names its icon resource by number in its text.
        std::string text = item.text != nullptr ? item.text : "";
        if (item.iconId != 0) {
            // Not `= "#"`, which GCC 12 takes for an overlapping copy in optimised builds.
            text.assign(1, '#');
            text += std::to_string(item.iconId);
        }
        // For a child window the menu parameter carries the control identifier. WS_CHILD is added
        // whether or not the template sets it.
        const HWND control = CreateWindowExA(
            item.exStyle, item.className, text.c_str(), item.style | WS_CHILD, r.left, r.top,
            r.right - r.left, r.bottom - r.top, hWndParent,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), hInstance, nullptr);
        if (control == nullptr)
            return -1;
        ++created;
    }
    return created;
}

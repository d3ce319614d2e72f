/*
 * Builds the stock bitmap, brushes and pens and the system colour brushes as one set on first use,
 * and makes, describes and deletes objects by handle. New brushes and pens are filled in here and
 * then handed to the object store, which owns them from then on. The stock ones stay in their set
 * and are only listed with the store, so one lookup finds both kinds. DeleteObject and GetObjectA
 * ask that lookup before they read anything through a handle.
 */
#include "platform/gdi/gdi_object.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/object_store.h"

#include <array>
#include <cstring>

namespace {

// The last index plus one, 24 + 1 = 25. The colour table, the brush array and both range checks
// depend on it, so a colour added after COLOR_INFOBK must move it.
constexpr int kSysColorCount = COLOR_INFOBK + 1;

// A calm grey scheme in the manner of the platform's classic one.
constexpr std::array<COLORREF, kSysColorCount> kSysColors = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
};

// The constructor lists each member with the store by its address, so the set must stay where it
// was built: a copy or a move would leave the store with the old addresses.
struct StockSet {
    BitmapObject bitmap;
    std::array<BrushObject, 6> brushes; // WHITE_BRUSH .. NULL_BRUSH
    std::array<PenObject, 3> pens;      // WHITE_PEN .. NULL_PEN
    std::array<BrushObject, kSysColorCount> sysBrushes;

    StockSet() {
        bitmap.width = 1;
        bitmap.height = 1;
        bitmap.pixels.assign(1, 0);
        ObjectStoreAddStock(&bitmap);
        const COLORREF greys[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                  RGB(64, 64, 64), RGB(0, 0, 0)};
        // Indexes 0 to 4 take a grey each. NULL_BRUSH, index 5, has no entry in greys, so the test
        // for i < 5 also keeps the read inside the array.
        for (size_t i = 0; i < brushes.size(); ++i) {
            brushes[i].style = i < 5 ? BS_SOLID : BS_NULL;
            brushes[i].color = i < 5 ? greys[i] : 0;
            ObjectStoreAddStock(&brushes[i]);
        }
        const COLORREF penColors[] = {RGB(255, 255, 255), RGB(0, 0, 0), 0};
        for (size_t i = 0; i < pens.size(); ++i) {
            pens[i].style = i < 2 ? PS_SOLID : PS_NULL;
            pens[i].color = penColors[i];
            ObjectStoreAddStock(&pens[i]);
        }
        for (size_t i = 0; i < sysBrushes.size(); ++i) {
            sysBrushes[i].style = BS_SOLID;
            sysBrushes[i].color = kSysColors[i];
            ObjectStoreAddStock(&sysBrushes[i]);
        }
    }
};

// Made on first use and never destroyed: stock handles stay valid until the process is gone.
StockSet& Stock() {
    // The language runs this initialiser once even when several threads arrive together, so each
    // stock object has a single address.
    static StockSet* stock = new StockSet;
    return *stock;
}

// The null test comes first, so a size query works with any bufferSize, 0 included. A buffer that
// is too small is left untouched rather than partly filled.
template <class T>
int CopyOut(const T& description, int bufferSize, LPVOID buffer) {
    if (buffer == nullptr)
        return static_cast<int>(sizeof(T));
    if (bufferSize < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(buffer, &description, sizeof(T));
    return static_cast<int>(sizeof(T));
}

} // namespace

BitmapObject* StockBitmap() {
    return &Stock().bitmap;
}

BrushObject* StockBrush(int index) {
    if (index < WHITE_BRUSH || index > NULL_BRUSH)
        return nullptr;
    return &Stock().brushes[static_cast<size_t>(index - WHITE_BRUSH)];
}

// Pen indexes start at 6, so BLACK_PEN reads pens[7 - 6], the second one.
PenObject* StockPen(int index) {
    if (index < WHITE_PEN || index > NULL_PEN)
        return nullptr;
    return &Stock().pens[static_cast<size_t>(index - WHITE_PEN)];
}

// Brushes hold 0 to 5 and pens 6 to 8, so at most one of the first two lookups answers; any other
// index is left to StockFont.
HGDIOBJ GetStockObject(int index) {
    if (GdiObject* brush = StockBrush(index))
        return brush;
    if (GdiObject* pen = StockPen(index))
        return pen;
    return StockFont(index);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_SOLID;
    // Keeps the three colour bytes and drops the top one: CLR_INVALID, 0xFFFFFFFF, would be stored
    // as 0xFFFFFF, white.
    brush->color = color & 0xFFFFFF;
    return ObjectStoreAdd(std::move(brush));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if ((style != PS_SOLID && style != PS_NULL && style != PS_INSIDEFRAME) || width < 0)
        return nullptr;
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    // Width 0 is stored as 1, so GetObjectA reports 1 for such a pen.
    pen->width = width == 0 ? 1 : width;
    pen->color = color & 0xFFFFFF;
    return ObjectStoreAdd(std::move(pen));
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* found = ObjectStoreFind(object);
    if (found == nullptr)
        return FALSE;
    // Stock objects must be answered here: ObjectStoreDelete looks only among the objects it owns
    // and would return false for them.
    if (found->stock)
        return TRUE;
    return ObjectStoreDelete(object) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ object, int bufferSize, LPVOID buffer) {
    GdiObject* found = ObjectStoreFind(object);
    if (found == nullptr)
        return 0;
    // The kind is set by each record's constructor, which is what makes the casts below valid.
    switch (found->kind) {
    case GdiKind::Bitmap: {
        auto* bitmap = static_cast<BitmapObject*>(found);
        BITMAP description{};
        description.bmWidth = bitmap->width;
        description.bmHeight = bitmap->height;
        // A pixel takes four bytes and rows have no padding, so a bitmap 10 pixels wide reports
        // 40.
        description.bmWidthBytes = bitmap->width * 4;
        description.bmPlanes = 1;
        description.bmBitsPixel = 32;
        // Only a section bitmap reveals its pixels. The pointer leads into the bitmap's own vector
        // and lasts no longer than the bitmap.
        description.bmBits = bitmap->section ? bitmap->pixels.data() : nullptr;
        return CopyOut(description, bufferSize, buffer);
    }
    case GdiKind::Brush: {
        auto* brush = static_cast<BrushObject*>(found);
        return CopyOut(LOGBRUSH{brush->style, brush->color, 0}, bufferSize, buffer);
    }
    case GdiKind::Pen: {
        auto* pen = static_cast<PenObject*>(found);
        return CopyOut(LOGPEN{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color},
                       bufferSize, buffer);
    }
    case GdiKind::Font:
        return CopyOut(static_cast<FontObject*>(found)->description, bufferSize, buffer);
    }
    return 0;
}

// The 0 for a bad index is also black, a valid colour, so the result alone does not tell the two
// apart.
COLORREF GetSysColor(int index) {
    if (index < 0 || index >= kSysColorCount)
        return 0;
    return kSysColors[static_cast<size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    return &Stock().sysBrushes[static_cast<size_t>(index)];
}

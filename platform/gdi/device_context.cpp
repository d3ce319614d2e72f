/*
 * Creates and deletes memory and surface device contexts and keeps their selected objects and
 * drawing attributes. The object store owns the contexts, and calls look the handle up there
 * before touching anything. Selecting an object raises its selection count and lowers that of the
 * one it replaces; deleting a context gives back the counts it still holds. Surface contexts also
 * get a clip list here, cut into rectangles that do not overlap.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/object_store.h"
#include "platform/gdi/surface.h"

namespace {

// Stock objects are shared and go uncounted, here and in Release alike; the two must stay in step
// or the counts drift.
void Hold(GdiObject* object) {
    if (object != nullptr && !object->stock)
        object->selections.fetch_add(1);
}

void Release(GdiObject* object) {
    if (object != nullptr && !object->stock)
        object->selections.fetch_sub(1);
}

void SelectDefaults(DeviceContext* dc) {
    dc->pen = StockPen(BLACK_PEN);
    dc->brush = StockBrush(WHITE_BRUSH);
    dc->font = StockFont(SYSTEM_FONT);
}

// Without this a deleted context's bitmap would still count as selected, and SelectObject would
// refuse it everywhere else.
void ReleaseSelections(DeviceContext* dc) {
    Release(dc->bitmap);
    Release(dc->pen);
    Release(dc->brush);
    Release(dc->font);
}

// Adds the parts of piece that no rectangle of out covers yet, so that out never overlaps.
void AddUncovered(const RECT& piece, size_t from, std::vector<RECT>* out) {
    for (size_t i = from; i < out->size(); ++i) {
        RECT cover;
        if (!Canvas::Intersect(piece, (*out)[i], &cover))
            continue;
        // The first overlap splits piece into full-width strips above and below the cover and side
        // strips level with it. A 10 x 10 piece around a cover from (4,4) to (6,6) leaves rows 0-4
        // and 6-10 whole, plus columns 0-4 and 6-10 of rows 4-6. Strips continue at i + 1 because
        // piece met no earlier rectangle. A fully covered piece yields empty strips and adds
        // nothing.
        const RECT parts[] = {
            {piece.left, piece.top, piece.right, cover.top},
            {piece.left, cover.bottom, piece.right, piece.bottom},
            {piece.left, cover.top, cover.left, cover.bottom},
            {cover.right, cover.top, piece.right, cover.bottom},
        };
        for (const RECT& part : parts) {
            if (part.left < part.right && part.top < part.bottom)
                AddUncovered(part, i + 1, out);
        }
        return;
    }
    out->push_back(piece);
}

// Makes DeleteDC refuse a surface context; DeleteSurfaceDC in turn ignores a memory context.
DeviceContext* FindMemoryDc(HDC handle) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    return dc != nullptr && dc->memory ? dc : nullptr;
}

} // namespace

HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = true;
    // Canvas gives the stock bitmap no clip, so drawing has no effect until another bitmap is
    // selected.
    dc->bitmap = StockBitmap();
    SelectDefaults(dc.get());
    return ObjectStoreAddDc(std::move(dc));
}

BOOL DeleteDC(HDC handle) {
    if (FindMemoryDc(handle) == nullptr)
        return FALSE;
    std::unique_ptr<DeviceContext> dc = ObjectStoreTakeDc(handle);
    if (dc == nullptr)
        return FALSE;
    ReleaseSelections(dc.get());
    return TRUE;
}

HDC CreateSurfaceDC(const Surface* surface, POINT origin, const RECT* clipRects, size_t clipCount) {
    if (surface == nullptr || surface->pixels == nullptr || surface->width < 0 ||
        surface->height < 0 || surface->stride < surface->width)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = false;
    // Copies the description, not the pixels, which must outlive the context. The stride counts
    // pixels, not bytes.
    dc->surface = *surface;
    dc->origin = origin;
    const RECT whole{0, 0, surface->width, surface->height};
    // A null or empty list leaves the clip empty, which means nothing can be drawn, not that the
    // whole surface can.
    for (size_t i = 0; clipRects != nullptr && i < clipCount; ++i) {
        RECT inside;
        if (Canvas::Intersect(clipRects[i], whole, &inside))
            AddUncovered(inside, 0, &dc->clip);
    }
    SelectDefaults(dc.get());
    return ObjectStoreAddDc(std::move(dc));
}

void DeleteSurfaceDC(HDC handle) {
    DeviceContext* found = ObjectStoreFindDc(handle);
    if (found == nullptr || found->memory)
        return;
    std::unique_ptr<DeviceContext> dc = ObjectStoreTakeDc(handle);
    if (dc != nullptr)
        ReleaseSelections(dc.get());
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    GdiObject* found = ObjectStoreFind(object);
    if (dc == nullptr || found == nullptr)
        return nullptr;
    GdiObject* previous = nullptr;
    switch (found->kind) {
    case GdiKind::Bitmap: {
        if (!dc->memory)
            return nullptr;
        // Has to precede the exchange below, which would fail because this context already holds
        // the bitmap's one selection.
        if (found == dc->bitmap)
            return found;
        // A bitmap is drawn through one context at a time.
        int free = 0;
        // Testing for zero and claiming the bitmap is one atomic step, so two threads cannot both
        // select it. It takes the place of Hold, hence this case returns before the shared ending.
        // On failure the old bitmap stays selected.
        if (!found->stock && !found->selections.compare_exchange_strong(free, 1))
            return nullptr;
        previous = dc->bitmap;
        dc->bitmap = static_cast<BitmapObject*>(found);
        Release(previous);
        return previous;
    }
    case GdiKind::Brush:
        previous = dc->brush;
        dc->brush = static_cast<BrushObject*>(found);
        break;
    case GdiKind::Pen:
        previous = dc->pen;
        dc->pen = static_cast<PenObject*>(found);
        break;
    case GdiKind::Font:
        previous = dc->font;
        dc->font = static_cast<FontObject*>(found);
        break;
    }
    // Holding before releasing keeps the count above zero when the same object is selected again.
    Hold(found);
    Release(previous);
    return previous;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT kind) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr)
        return nullptr;
    switch (kind) {
    case OBJ_PEN:
        return dc->pen;
    case OBJ_BRUSH:
        return dc->brush;
    case OBJ_FONT:
        return dc->font;
    case OBJ_BITMAP:
        return dc->bitmap;
    }
    return nullptr;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr)
        return CLR_INVALID;
    const COLORREF previous = dc->bkColor;
    // Keeping the low 24 bits means a stored colour cannot equal CLR_INVALID, which the calls
    // return for an unknown handle.
    dc->bkColor = color & 0xFFFFFF;
    return previous;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr)
        return CLR_INVALID;
    const COLORREF previous = dc->textColor;
    dc->textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC handle) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    return dc != nullptr ? dc->bkColor : CLR_INVALID;
}

COLORREF GetTextColor(HDC handle) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    return dc != nullptr ? dc->textColor : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    // Zero reports failure, and a mode that is neither of the two leaves the current one
    // unchanged.
    if (dc == nullptr || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int GetBkMode(HDC handle) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    return dc != nullptr ? dc->bkMode : 0;
}

int GetDeviceCaps(HDC handle, int index) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr)
        return 0;
    switch (index) {
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    // A fixed resolution, whatever the context draws into.
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    // The size is that of the drawing target, so for a memory context it changes with the selected
    // bitmap.
    case HORZRES:
        return dc->memory ? dc->bitmap->width : dc->surface.width;
    case VERTRES:
        return dc->memory ? dc->bitmap->height : dc->surface.height;
    }
    return 0;
}

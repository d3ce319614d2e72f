// The records behind the graphics handles and the table of live ones. Every call that takes a
// handle looks it up here first, so a deleted or foreign handle fails instead of being used.
#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class FontFace;

enum class GdiKind : uint8_t { Bitmap, Brush, Pen, Font };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;

    const GdiKind kind;
    bool stock = false;
    // How many device contexts hold the object; a held object is not deleted.
    std::atomic<int> selections{0};
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(GdiKind::Bitmap) {}
    int width = 0;
    int height = 0;
    bool section = false;
    std::vector<uint32_t> pixels; // width x height, top row first, 0x00RRGGBB
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    UINT style = 0; // BS_SOLID or BS_NULL
    COLORREF color = 0;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    int style = 0; // PS_SOLID, PS_NULL or PS_INSIDEFRAME
    int width = 1;
    COLORREF color = 0;
};

// Made and destroyed where the face is known (font.cpp).
struct FontObject : GdiObject {
    FontObject();
    ~FontObject() override;
    LOGFONTA description{};
    std::unique_ptr<FontFace> face; // null when no installed face could be opened
};

struct DeviceContext {
    bool memory = true; // false: a context over a surface
    Surface surface{};  // surface contexts only
    POINT origin{};
    std::vector<RECT> clip;         // surface pixels, not overlapping; surface contexts only
    BitmapObject* bitmap = nullptr; // memory contexts only
    PenObject* pen = nullptr;
    BrushObject* brush = nullptr;
    FontObject* font = nullptr;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF textColor = 0;
    int bkMode = OPAQUE;
};

// Takes ownership of a new object and lists it as live; returns its handle.
HGDIOBJ ObjectStoreAdd(std::unique_ptr<GdiObject> object);

// The live object behind a handle, stock objects included; null for anything else.
GdiObject* ObjectStoreFind(HGDIOBJ handle);

// The live object of that kind behind a handle, or null.
template <class T>
T* ObjectStoreFindAs(HGDIOBJ handle, GdiKind kind) {
    GdiObject* object = ObjectStoreFind(handle);
    return object != nullptr && object->kind == kind ? static_cast<T*>(object) : nullptr;
}

// Unlists and destroys a live object that is not stock and not selected; false otherwise.
bool ObjectStoreDelete(HGDIOBJ handle);

// Lists a stock object, which is found but never deleted or counted.
void ObjectStoreAddStock(GdiObject* object);

// The objects listed and not yet deleted, stock objects not counted; read by tests only, to see
// that every object made was deleted again.
size_t ObjectStoreLiveCount();

// The stock objects, made once on first use. Null for an index without one.
BitmapObject* StockBitmap(); // the 1 x 1 bitmap a memory context starts with
BrushObject* StockBrush(int index);
PenObject* StockPen(int index);
FontObject* StockFont(int index);

// Takes ownership of a new device context and lists it; returns its handle.
HDC ObjectStoreAddDc(std::unique_ptr<DeviceContext> dc);

// The live device context behind a handle, or null.
DeviceContext* ObjectStoreFindDc(HDC handle);

// Unlists a device context and hands it back for its owner to release its selections.
std::unique_ptr<DeviceContext> ObjectStoreTakeDc(HDC handle);

// The device contexts listed and not yet deleted; read by tests only.
size_t ObjectStoreLiveDcCount();

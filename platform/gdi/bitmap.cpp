/*
 * Creates bitmaps from bits, from nothing or from a module's resource, and hands them to the
 * object store in return for a handle. Sizes pass UsableSize before a bitmap is built, and its
 * pixels are width x height 32-bit values without row padding. LoadImageA takes the decoded image
 * from DecodeResource and either copies it or resamples it with Scale. The decoded image is shared
 * and const, so a loaded bitmap owns its own pixels and drawing into it does not change later
 * loads.
 */
#include "platform/gdi/bitmap.h"

#include "platform/gdi/bitmap_file.h"
#include "platform/gdi/object_store.h"
#include "platform/gdi/resource.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// 32768 x 2048 is exactly 2^26 pixels and passes, 32768 x 2049 does not. The limit keeps a bitmap
// within 256 MiB, so its byte count fits the LONG that GetBitmapBits returns.
bool UsableSize(int width, int height) {
    return width > 0 && height > 0 && width <= kBitmapFileMaxSide && height <= kBitmapFileMaxSide &&
           uint64_t(width) * uint64_t(height) <= kBitmapFileMaxPixels;
}

std::unique_ptr<BitmapObject> NewBitmap(int width, int height) {
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.assign(size_t(width) * size_t(height), 0);
    return bitmap;
}

// The decoded image of a bitmap resource. Every button of a panel loads the same few strips,
// so each is decoded once and kept with its module; a load then only copies the pixels.
std::shared_ptr<const BitmapFileImage> DecodeResource(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr || name == nullptr || !IS_INTRESOURCE(name))
        return nullptr;
    // The test above has shown that the identifier fills just the low 16 bits, so the cast loses
    // nothing. String names are refused there.
    const WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    if (ResourceMemo kept = FindResourceMemo(instance, RT_BITMAP, id))
        return std::static_pointer_cast<const BitmapFileImage>(kept);
    DWORD size = 0;
    const void* data = FindResourceData(instance, RT_BITMAP, id, &size);
    auto image = std::make_shared<BitmapFileImage>();
    if (data == nullptr || BitmapFileDecode(data, size, image.get()) != 0)
        return nullptr;
    // A failed decode is not kept, so the next load tries it again.
    KeepResourceMemo(instance, RT_BITMAP, id, data, image);
    return image;
}

// Nearest-pixel scaling, sampled at each target pixel's centre, as the platform resizes
// bitmaps when it loads them.
void Scale(const BitmapFileImage& image, BitmapObject* bitmap) {
    // The source column for each target column is worked out once and reused for all rows. Going
    // from 4 columns to 2, x = 0 gives 1*4/4 = 1 and x = 1 gives 3*4/4 = 3. As 2x + 1 is less than
    // twice the target width, the index stays below the image's width.
    std::vector<size_t> columns(size_t(bitmap->width));
    for (int x = 0; x < bitmap->width; ++x)
        columns[size_t(x)] =
            size_t((uint64_t(2 * x + 1) * uint64_t(image.width)) / (2 * uint64_t(bitmap->width)));
    for (int y = 0; y < bitmap->height; ++y) {
        const size_t sy =
            size_t((uint64_t(2 * y + 1) * uint64_t(image.height)) / (2 * uint64_t(bitmap->height)));
        const uint32_t* from = image.pixels.data() + sy * size_t(image.width);
        uint32_t* to = bitmap->pixels.data() + size_t(y) * size_t(bitmap->width);
        for (int x = 0; x < bitmap->width; ++x)
            to[x] = from[columns[size_t(x)]];
    }
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || bitsPerPixel != 32 || !UsableSize(width, height))
        return nullptr;
    std::unique_ptr<BitmapObject> bitmap = NewBitmap(width, height);
    // Reads the full bitmap size, so the caller's buffer must hold width x height x 4 bytes: 16
    // for a 2 x 2 bitmap.
    if (bits != nullptr)
        std::memcpy(bitmap->pixels.data(), bits, bitmap->pixels.size() * 4);
    return ObjectStoreAdd(std::move(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    if (!UsableSize(width, height))
        return nullptr;
    return ObjectStoreAdd(NewBitmap(width, height));
}

LONG GetBitmapBits(HBITMAP handle, LONG bufferSize, LPVOID bits) {
    BitmapObject* bitmap = ObjectStoreFindAs<BitmapObject>(handle, GdiKind::Bitmap);
    if (bitmap == nullptr)
        return 0;
    const size_t total = bitmap->pixels.size() * 4;
    if (bits == nullptr)
        return static_cast<LONG>(total);
    // A negative size counts as zero. The copy may end in the middle of a row or a pixel.
    const size_t copied = std::min(total, size_t(std::max<LONG>(bufferSize, 0)));
    std::memcpy(bits, bitmap->pixels.data(), copied);
    return static_cast<LONG>(copied);
}

void* LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (type != IMAGE_BITMAP || width < 0 || height < 0)
        return nullptr;
    const std::shared_ptr<const BitmapFileImage> image = DecodeResource(instance, name);
    if (image == nullptr)
        return nullptr;
    // The two sides default separately and the proportions are not kept: a 20 x 10 image asked for
    // as 40 x 0 becomes 40 x 10.
    const int w = width == 0 ? image->width : width;
    const int h = height == 0 ? image->height : height;
    if (!UsableSize(w, h))
        return nullptr;
    std::unique_ptr<BitmapObject> bitmap;
    if (w == image->width && h == image->height) {
        bitmap = std::make_unique<BitmapObject>();
        bitmap->width = w;
        bitmap->height = h;
        bitmap->pixels = image->pixels;
    } else {
        bitmap = NewBitmap(w, h);
        Scale(*image, bitmap.get());
    }
    // The flag marks the object as a section; the pixels are the same either way.
    bitmap->section = (flags & LR_CREATEDIBSECTION) != 0;
    return ObjectStoreAdd(std::move(bitmap));
}

// A loaded bitmap is the resource at its own size; the decoder's limits are the bitmap's, so
// every image it gives is one the loader takes.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

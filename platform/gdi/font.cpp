/*
 * Creates font objects and reports on the font selected into a device context. A font object pairs
 * the description asked for with the face that FontFace::Open found for it; text metrics take
 * their sizes from the face and their style fields from the description. The stock fonts are built
 * together on first demand and kept for the life of the process.
 */
#include "platform/gdi/font.h"

#include "platform/gdi/font_face.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/object_store.h"

#include <algorithm>
#include <cstring>

// Five 4-byte LONGs, eight BYTEs and 32 name characters: 20 + 8 + 32 = 60, with no padding.
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA keeps the platform's layout");

namespace {

struct StockFonts {
    FontObject system;
    FontObject gui;

    static void Make(FontObject* font, LONG height, LONG weight) {
        font->description.lfHeight = height;
        font->description.lfWeight = weight;
        std::strcpy(font->description.lfFaceName, "Sans");
        // The result is not checked: a stock font is registered even without a face, which is why
        // SelectedFace can return null for a valid context.
        font->face = FontFace::Open(font->description);
        ObjectStoreAddStock(font);
    }

    StockFonts() {
        Make(&system, 16, FW_BOLD);
        Make(&gui, -11, FW_NORMAL);
    }
};

FontFace* SelectedFace(HDC handle) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    return dc != nullptr && dc->font != nullptr ? dc->font->face.get() : nullptr;
}

} // namespace

FontObject::FontObject() : GdiObject(GdiKind::Font) {}

FontObject::~FontObject() = default;

FontObject* StockFont(int index) {
    if (index != SYSTEM_FONT && index != DEFAULT_GUI_FONT)
        return nullptr;
    // Never freed, so pointers to the stock fonts stay good even during shutdown. The index test
    // comes first so that a wrong index does not build them.
    static StockFonts* fonts = new StockFonts;
    return index == SYSTEM_FONT ? &fonts->system : &fonts->gui;
}

HFONT CreateFontIndirectA(const LOGFONTA* description) {
    if (description == nullptr)
        return nullptr;
    auto font = std::make_unique<FontObject>();
    font->description = *description;
    // The caller's name may fill all 32 bytes; the stored copy is cut to 31 and a NUL.
    font->description.lfFaceName[LF_FACESIZE - 1] = '\0';
    font->face = FontFace::Open(font->description);
    if (font->face == nullptr)
        return nullptr;
    return ObjectStoreAdd(std::move(font));
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* metrics) {
    FontFace* face = SelectedFace(handle);
    if (face == nullptr || metrics == nullptr)
        return FALSE;
    // A non-null face already proves that the context and its font exist, so this second lookup
    // needs no test.
    const LOGFONTA& description = ObjectStoreFindDc(handle)->font->description;
    TEXTMETRICA m{};
    m.tmHeight = face->Height();
    m.tmAscent = face->Ascent();
    m.tmDescent = face->Descent();
    m.tmInternalLeading = face->InternalLeading();
    m.tmAveCharWidth = face->AverageWidth();
    m.tmMaxCharWidth = face->MaxWidth();
    // The same rule as in FontFace::Open: a weight of 0 is reported as 400.
    m.tmWeight = description.lfWeight <= 0 ? FW_NORMAL : description.lfWeight;
    m.tmDigitizedAspectX = 96;
    m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = '?';
    m.tmBreakChar = ' ';
    m.tmItalic = description.lfItalic;
    m.tmUnderlined = description.lfUnderline;
    m.tmStruckOut = description.lfStrikeOut;
    // Variable pitch (the platform's bit 0 says so, despite its name), outline, TrueType.
    m.tmPitchAndFamily = 0x07;
    m.tmCharSet = description.lfCharSet;
    *metrics = m;
    return TRUE;
}

int GetTextFaceA(HDC handle, int count, LPSTR buffer) {
    FontFace* face = SelectedFace(handle);
    if (face == nullptr)
        return 0;
    const std::string& family = face->Family();
    // Asked before count is looked at, so a size query may pass any count; "Sans" gives 5.
    if (buffer == nullptr)
        return static_cast<int>(family.size()) + 1;
    if (count <= 0)
        return 0;
    // One byte is kept for the NUL: "Sans" with count 4 stores "San" and returns 3.
    const size_t copied = std::min(family.size(), size_t(count - 1));
    std::memcpy(buffer, family.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

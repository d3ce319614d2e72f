/*
 * Finds a font file through fontconfig, opens and sizes it with FreeType, and renders its glyphs
 * to 8-bit coverage when they are first asked for. Open does the matching and measuring once and
 * fixes the size, the metrics and whether bold or slant must be imitated; GlyphFor relies on that
 * state and fills a cache. One FreeType library serves all faces, and its lock covers matching and
 * the opening and closing of faces. GlyphFor takes no lock, so a face must not be used by two
 * threads at once.
 */
#include "platform/gdi/font_face.h"

#include "platform/gdi/font_substitutes.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A cell height for a description that names none (lfHeight 0).
constexpr int kDefaultCellHeight = 16;
// Screen text never needs more; larger requests are refused rather than rendered.
constexpr double kMaxPixelsPerEm = 2048;
// A face keeps this many glyphs; text of more distinct characters starts the cache afresh.
constexpr size_t kMaxCachedGlyphs = 4096;

// FreeType wants face creation and destruction on one library serialised, and fontconfig's
// matching is kept under the same lock.
struct Library {
    std::mutex lock;
    FT_Library freetype = nullptr;
};

// Made on first use and never freed, so a face destroyed late in shutdown still finds the lock. If
// FreeType fails to start, the null library stays and each Open returns null without another try.
Library& TheLibrary() {
    static Library* library = [] {
        auto* made = new Library;
        if (FT_Init_FreeType(&made->freetype) != 0)
            made->freetype = nullptr;
        return made;
    }();
    return *library;
}

// Weight and slant are on fontconfig's scales, not the LOGFONTA one, and must be compared with FC_
// constants.
struct Match {
    std::string file;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// Fontconfig's choice for the description. A face that is not installed gives fontconfig's
// substitute, so a match is found whenever any scalable font is installed.
bool FindFace(const LOGFONTA& description, int weight, Match* match) {
    FcConfig* config = PlatformFontConfig();
    if (config == nullptr)
        return false;
    // One byte longer than the field, so a name that fills all 32 bytes is still terminated.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, description.lfFaceName, LF_FACESIZE);
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    const char* family = name[0] != '\0' ? name : "sans-serif";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Converts the 1..1000 scale to fontconfig's own, where 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT,
                        description.lfItalic != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must run on the finished pattern before FcFontMatch, which otherwise
    // gives wrong matches.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (found == nullptr)
        return false;
    FcChar8* file = nullptr;
    FcChar8* foundFamily = nullptr;
    // Only the file is indispensable; a missing index, weight or slant gets a default. The strings
    // belong to found, so they are copied before it is destroyed.
    const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        match->file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(found, FC_INDEX, 0, &match->index) != FcResultMatch)
            match->index = 0;
        if (FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) == FcResultMatch)
            match->family = reinterpret_cast<const char*>(foundFamily);
        if (FcPatternGetInteger(found, FC_WEIGHT, 0, &match->weight) != FcResultMatch)
            match->weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(found, FC_SLANT, 0, &match->slant) != FcResultMatch)
            match->slant = FC_SLANT_ROMAN;
    }
    FcPatternDestroy(found);
    return ok;
}

} // namespace

std::unique_ptr<FontFace> FontFace::Open(const LOGFONTA& description) {
    const int weight =
        description.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(description.lfWeight, 1, 1000);
    Match match;
    FT_Face face = nullptr;
    {
        Library& library = TheLibrary();
        std::lock_guard guard(library.lock);
        // The library is tested first, so nothing is matched when no face could be opened. The
        // lock is released before the face is measured.
        if (library.freetype == nullptr || !FindFace(description, weight, &match) ||
            FT_New_Face(library.freetype, match.file.c_str(), match.index, &face) != 0)
            return nullptr;
    }
    // From here on the face is this font's alone; a failure closes it through the destructor.
    std::unique_ptr<FontFace> font(new FontFace);
    font->m_face = face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return nullptr;

    // The cell is measured with the platform's own ascent and descent (the OS/2 table's
    // "Windows" values) so that a height means what it means there.
    const double unitsPerEm = face->units_per_EM;
    // Fallbacks for a face without usable OS/2 values. FreeType's descender is negative below the
    // baseline, hence the sign change.
    double ascentUnits = face->ascender;
    double descentUnits = -face->descender;
    double averageUnits = unitsPerEm / 2;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF.
    if (os2 != nullptr && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascentUnits = os2->usWinAscent;
            descentUnits = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0)
            averageUnits = os2->xAvgCharWidth;
    }
    const double cellUnits = ascentUnits + descentUnits;
    if (cellUnits <= 0)
        return nullptr;

    double pixelsPerEm = 0;
    int cell = 0;
    // With 2048 units per em and a cell of 1900 + 500 units, lfHeight -16 sets the em to 16 pixels
    // and the cell to 18.75, rounded to 19; lfHeight 16 sets the cell to 16 and the em to about
    // 13.65.
    if (description.lfHeight < 0) {
        pixelsPerEm = -double(description.lfHeight);
        cell = static_cast<int>(std::lround(cellUnits * pixelsPerEm / unitsPerEm));
    } else {
        cell = description.lfHeight > 0 ? description.lfHeight : kDefaultCellHeight;
        pixelsPerEm = cell * unitsPerEm / cellUnits;
    }
    if (pixelsPerEm > kMaxPixelsPerEm || cell < 1)
        return nullptr;
    // A width stretches the face horizontally only: if the average is naturally 7 pixels, lfWidth
    // 14 doubles the em across and leaves the height alone. The sign of lfWidth is ignored.
    const double naturalAverage = averageUnits * pixelsPerEm / unitsPerEm;
    const double widthAsked = std::abs(double(description.lfWidth));
    const double pixelsPerEmAcross =
        widthAsked > 0 ? pixelsPerEm * widthAsked / naturalAverage : pixelsPerEm;
    if (pixelsPerEmAcross > 4 * kMaxPixelsPerEm || pixelsPerEmAcross < 1.0 / 64)
        return nullptr;
    // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: 13.65 pixels become
    // 874. A zero would mean "same as the other dimension", hence the minimum of 1.
    if (FT_Set_Char_Size(face, std::max<FT_F26Dot6>(1, std::lround(pixelsPerEmAcross * 64)),
                         std::max<FT_F26Dot6>(1, std::lround(pixelsPerEm * 64)), 72, 72) != 0)
        return nullptr;

    // Only the ascent is rounded and the descent takes the rest, so the two always add up to the
    // cell: for a cell of 19 above, 15 and 4.
    font->m_ascent = static_cast<int>(std::lround(ascentUnits * cell / cellUnits));
    font->m_descent = cell - font->m_ascent;
    font->m_internalLeading = std::max(0, cell - static_cast<int>(std::lround(pixelsPerEm)));
    font->m_averageWidth = widthAsked > 0
                               ? static_cast<int>(widthAsked)
                               : std::max(1, static_cast<int>(std::lround(naturalAverage)));
    font->m_maxWidth = std::max(1, static_cast<int>(std::ceil((face->bbox.xMax - face->bbox.xMin) *
                                                              pixelsPerEmAcross / unitsPerEm)));
    font->m_family =
        match.family.empty() && face->family_name != nullptr ? face->family_name : match.family;
    // A bold or italic look that the installed faces lack is made from the regular outline.
    font->m_embolden = weight >= FW_SEMIBOLD && match.weight < FC_WEIGHT_DEMIBOLD;
    // Slant is added only to an upright match, so a face that is already italic or oblique is not
    // slanted twice.
    font->m_oblique = description.lfItalic != 0 && match.slant == FC_SLANT_ROMAN;
    return font;
}

FontFace::~FontFace() {
    if (m_face == nullptr)
        return;
    Library& library = TheLibrary();
    // Closing a face changes the shared library, so it needs the same lock as opening one.
    std::lock_guard guard(library.lock);
    FT_Done_Face(m_face);
}

const Glyph& FontFace::GlyphFor(char32_t codepoint) {
    auto cached = m_glyphs.find(codepoint);
    if (cached != m_glyphs.end())
        return cached->second;
    // Clearing destroys all cached glyphs, so a reference returned earlier must not be kept across
    // calls.
    if (m_glyphs.size() >= kMaxCachedGlyphs)
        m_glyphs.clear();
    // The entry is made before loading, so a glyph that fails is cached as it stands and not tried
    // again.
    Glyph& glyph = m_glyphs[codepoint];
    const FT_UInt index = FT_Get_Char_Index(m_face, codepoint);
    // A character the face lacks has index 0, the face's own missing-glyph shape. Embedded bitmaps
    // are refused because the bold and slant steps work on outlines.
    if (FT_Load_Glyph(m_face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return glyph;
    FT_GlyphSlot slot = m_face->glyph;
    if (m_embolden)
        FT_GlyphSlot_Embolden(slot);
    if (m_oblique)
        FT_GlyphSlot_Oblique(slot);
    // Read after emboldening, which can widen the advance, and before rendering, so that a glyph
    // that fails to render still moves the pen position. Adding 32 rounds 1/64 pixels: 480, or 7.5
    // pixels, becomes 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    // The slot is reused by the next load, so the pixels are copied out. Rows are stored without
    // the padding that FreeType's pitch may include, which is why they are copied one by one.
    glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.rows));
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* from =
            bitmap.pitch >= 0 ? bitmap.buffer + ptrdiff_t(row) * bitmap.pitch
                              : bitmap.buffer + ptrdiff_t(glyph.rows - 1 - row) * -bitmap.pitch;
        std::memcpy(glyph.coverage.data() + size_t(row) * size_t(glyph.width), from,
                    size_t(glyph.width));
    }
    return glyph;
}

// Glyphs are rendered with light (vertical-only) hinting: stems stay crisp on the pixel grid
// while the letter shapes keep their proportions, which matters at face sizes of 10-14 pixels.
#include "tools/artgen/text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace artgen {

// Owns the FreeType handles. The null checks matter when the constructor throws halfway: this
// member is still destroyed then, with face or library unset. The face goes first because it
// belongs to the library.
struct TextRenderer::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Library() {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

namespace {

// One letter's ink, with top counted downwards from the baseline and cover packed row by row
// without padding.
struct PlacedGlyph {
    int left;
    int top;
    int width;
    int height;
    std::vector<unsigned char> cover;
};

} // namespace

TextRenderer::TextRenderer(const std::string& font_file) : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->library) != 0)
        throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(library_->library, font_file.c_str(), 0, &library_->face) != 0)
        throw std::runtime_error("cannot open the font " + font_file);
}

// Defined here because unique_ptr needs the complete Library to delete it.
TextRenderer::~TextRenderer() = default;

Mask TextRenderer::render(const std::string& text, int pixel_size, float tracking) const {
    FT_Face face = library_->face;
    // A width of 0 means the same as the height. The size is set on the shared face, so calls on
    // one renderer must not run at the same time.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
    std::vector<PlacedGlyph> glyphs;
    float pen = 0;
    FT_UInt previous = 0;
    for (unsigned char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            // Kerning and advances come in 64ths of a pixel: a kern of -32 moves the pen back by
            // half a pixel.
            pen += static_cast<float>(kern.x) / 64.0f;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            throw std::runtime_error("cannot render a glyph");
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // The pen stays fractional and is rounded only for placing, so rounding errors don't add
        // up along the text. FreeType counts bitmap_top upwards, hence the minus sign.
        PlacedGlyph glyph{static_cast<int>(std::lround(pen)) + slot->bitmap_left,
                          -slot->bitmap_top,
                          static_cast<int>(bitmap.width),
                          static_cast<int>(bitmap.rows),
                          {}};
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // Rows can be padded, so they are stepped by pitch. They are copied because the next
            // load reuses the slot.
            const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
            glyph.cover.insert(glyph.cover.end(), line, line + bitmap.width);
        }
        // A space has no ink and is not kept, but it still advances the pen.
        if (glyph.width > 0 && glyph.height > 0)
            glyphs.push_back(std::move(glyph));
        pen += static_cast<float>(slot->advance.x) / 64.0f + tracking;
        previous = index;
    }
    // Empty or blank text ends here, before the bounds below would be left at their starting
    // extremes.
    if (glyphs.empty())
        return Mask(0, 0);

    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const PlacedGlyph& g : glyphs) {
        x0 = std::min(x0, g.left);
        y0 = std::min(y0, g.top);
        x1 = std::max(x1, g.left + g.width);
        y1 = std::max(y1, g.top + g.height);
    }
    Mask mask(x1 - x0, y1 - y0);
    for (const PlacedGlyph& g : glyphs) {
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                // Subtracting the ink's top left corner makes every index start at 0, even when a
                // glyph starts left of the pen.
                const int mx = g.left - x0 + x;
                const int my = g.top - y0 + y;
                const float cover = g.cover[y * g.width + x] / 255.0f;
                // Where neighbouring letters overlap the stronger coverage wins, which keeps the
                // value within 1.
                mask.set(mx, my, std::max(mask.at(mx, my), cover));
            }
        }
    }
    return mask;
}

} // namespace artgen

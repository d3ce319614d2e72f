/*
 * Turns UTF-8 bytes into blended glyph pixels on a device context, or only measures them. Each
 * entry point finds the context, decodes the bytes to code points and holds the font face's lock
 * while it uses the face. DrawTextA also splits the text into lines and places each in its
 * rectangle, while TextOutA puts one line at a point. Both draw through DrawLine, which takes a
 * width already measured and a position already in device coordinates.
 */
#include "platform/gdi/text.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/font_face.h"
#include "platform/gdi/object_store.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Decodes UTF-8; a byte that does not start a well-formed sequence stands for U+FFFD.
std::u32string DecodeUtf8(const char* text, size_t length) {
    std::u32string out;
    out.reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        const unsigned lead = p[i];
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes; longer spellings are refused. C0 80
        // gives cp 0, below 0x80, so it becomes two U+FFFD: one for C0, one for the stray 80.
        char32_t least = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, least = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Tested before the following bytes are read, so decoding never runs past length: with two
        // bytes left, a three-byte lead fails as 2 < 2.
        bool ok = size_t(extra) < length - i;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((p[i + size_t(k)] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i + size_t(k)] & 0x3F);
        }
        if (!ok || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Only the lead byte is skipped, so a good character after a broken sequence survives:
            // E2 41 gives U+FFFD, then A.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Control characters take no room and draw nothing.
bool Draws(char32_t cp) {
    return cp >= 0x20 && cp != 0x7F;
}

// Sums the advances of the same characters that DrawLine draws, so the two must skip alike. The
// caller holds the face's lock. The cap leaves room to add a position from Coordinate without
// overflowing int.
int LineWidth(FontFace& face, std::u32string_view line) {
    int64_t width = 0;
    for (char32_t cp : line) {
        if (Draws(cp))
            width += face.GlyphFor(cp).advance;
    }
    return static_cast<int>(std::min<int64_t>(width, INT_MAX / 2));
}

// Mixes each colour channel by coverage, with 127 added to round to nearest. White ink over black
// at coverage 128 gives (255 * 128 + 127) / 255 = 128 per channel, so 0x808080.
uint32_t Blend(uint32_t under, uint32_t ink, unsigned coverage) {
    if (coverage == 255)
        return ink;
    const unsigned rest = 255 - coverage;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned a = (ink >> shift) & 0xFF;
        const unsigned b = (under >> shift) & 0xFF;
        out |= ((a * coverage + b * rest + 127) / 255) << shift;
    }
    return out;
}

// Draws one line with the top-left corner of its cell at device (x, y), only inside clip.
void DrawLine(const Canvas& canvas, const DeviceContext& dc, FontFace& face,
              std::u32string_view line, int width, int x, int y, const RECT& clip) {
    if (dc.bkMode == OPAQUE) {
        RECT cell{x, y, x + width, y + face.Height()};
        if (Canvas::Intersect(cell, clip, &cell))
            canvas.Fill(cell, PixelFromColor(dc.bkColor));
    }
    const uint32_t ink = PixelFromColor(dc.textColor);
    const int baseline = y + face.Ascent();
    int64_t pen = x;
    for (char32_t cp : line) {
        if (!Draws(cp))
            continue;
        const Glyph& glyph = face.GlyphFor(cp);
        // Stops while pen still fits an int with room for the glyph's offset and size; pen itself
        // is 64-bit.
        if (pen > INT_MAX / 2)
            break;
        const int left = static_cast<int>(pen) + glyph.left;
        const int top = baseline - glyph.top;
        RECT box{left, top, left + glyph.width, top + glyph.rows};
        if (Canvas::Intersect(box, clip, &box)) {
            canvas.ForEachVisible(box, [&](const RECT& part) {
                for (int row = part.top; row < part.bottom; ++row) {
                    // Rows and columns are counted from the unclipped top and left, so a glyph cut
                    // by the clip still reads the matching part of its coverage.
                    const uint8_t* coverage =
                        glyph.coverage.data() + size_t(row - top) * size_t(glyph.width);
                    uint32_t* pixels = canvas.Row(row);
                    for (int col = part.left; col < part.right; ++col) {
                        const unsigned c = coverage[col - left];
                        if (c != 0)
                            pixels[col] = Blend(pixels[col], ink, c);
                    }
                }
            });
        }
        pen += glyph.advance;
    }
}

// The views point into text, which must outlive them. CR, LF and CR LF each end one line, and a
// final break leaves an empty last line that counts in the height: "a\r\nb\n" gives "a", "b" and
// "". Empty text gives one empty line.
std::vector<std::u32string_view> SplitLines(const std::u32string& text, bool singleLine) {
    std::vector<std::u32string_view> lines;
    const std::u32string_view all(text);
    if (singleLine) {
        lines.push_back(all);
        return lines;
    }
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != U'\r' && all[i] != U'\n')
            continue;
        lines.push_back(all.substr(start, i - start));
        if (all[i] == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(all.substr(start));
    return lines;
}

// Half of v rounded down for negative values too, where plain division rounds toward zero: -3
// gives -2, not -1.
int FloorHalf(int64_t v) {
    return static_cast<int>(v >= 0 ? v / 2 : -((-v + 1) / 2));
}

// Text positions stay well inside int, so a cell's far edge can be added without overflow.
int Coordinate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 4, INT_MAX / 4));
}

// Only a negative length needs a terminating NUL; otherwise a NUL within the count is decoded like
// other control characters.
size_t TextLength(LPCSTR text, int length) {
    return length < 0 ? std::strlen(text) : size_t(length);
}

// Half the int range each way, so that even its width, 2147483647, fits an int.
constexpr RECT kEverywhere{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

} // namespace

int DrawTextA(HDC handle, LPCSTR text, int length, LPRECT rect, UINT format) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr || text == nullptr || rect == nullptr || dc->font == nullptr ||
        dc->font->face == nullptr)
        return 0;
    FontFace& face = *dc->font->face;
    const std::u32string decoded = DecodeUtf8(text, TextLength(text, length));
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const std::vector<std::u32string_view> lines = SplitLines(decoded, singleLine);

    // Held from measuring to the last line drawn, since LineWidth and DrawLine use the face
    // without locking it themselves.
    std::lock_guard guard(face.Lock());
    const int lineHeight = face.Height();
    const int total = static_cast<int>(lines.size()) * lineHeight;
    std::vector<int> widths;
    int widest = 0;
    for (std::u32string_view line : lines) {
        widths.push_back(LineWidth(face, line));
        widest = std::max(widest, widths.back());
    }
    if ((format & DT_CALCRECT) != 0) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = rect->top;
    // Vertical placement needs DT_SINGLELINE, and DT_VCENTER wins over DT_BOTTOM. A 16-high line
    // in a 30-high rectangle starts 7 down, and the call returns 7 + 16 = 23.
    if (singleLine && (format & DT_VCENTER) != 0)
        y = rect->top + FloorHalf(int64_t{rect->bottom} - rect->top - lineHeight);
    else if (singleLine && (format & DT_BOTTOM) != 0)
        y = rect->bottom - lineHeight;
    const int firstY = y;

    const Canvas canvas(*dc);
    const RECT clip = (format & DT_NOCLIP) != 0 ? kEverywhere : canvas.ToDevice(*rect);
    const POINT origin = canvas.Origin();
    for (size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        // Still logical; the origin is added only in the DrawLine call. A centred line wider than
        // the rectangle starts left of it.
        int64_t x = rect->left;
        if ((format & DT_CENTER) != 0)
            x = rect->left + FloorHalf(int64_t{rect->right} - rect->left - widths[i]);
        else if ((format & DT_RIGHT) != 0)
            x = int64_t{rect->right} - widths[i];
        DrawLine(canvas, *dc, face, lines[i], widths[i], Coordinate(x + origin.x),
                 Coordinate(int64_t{y} + origin.y), clip);
    }
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM)) != 0)
        return firstY - rect->top + lineHeight;
    return total;
}

// Line breaks are not split here: they take no room, and the text runs on. No rectangle limits the
// drawing.
BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int length) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr || text == nullptr || dc->font == nullptr || dc->font->face == nullptr)
        return FALSE;
    FontFace& face = *dc->font->face;
    const std::u32string decoded = DecodeUtf8(text, TextLength(text, length));
    std::lock_guard guard(face.Lock());
    const Canvas canvas(*dc);
    const int width = LineWidth(face, decoded);
    DrawLine(canvas, *dc, face, decoded, width, Coordinate(int64_t{x} + canvas.Origin().x),
             Coordinate(int64_t{y} + canvas.Origin().y), kEverywhere);
    return TRUE;
}

// Empty text still reports the face's full height, with width 0.
BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, SIZE* size) {
    DeviceContext* dc = ObjectStoreFindDc(handle);
    if (dc == nullptr || text == nullptr || size == nullptr || dc->font == nullptr ||
        dc->font->face == nullptr)
        return FALSE;
    FontFace& face = *dc->font->face;
    const std::u32string decoded = DecodeUtf8(text, TextLength(text, length));
    std::lock_guard guard(face.Lock());
    size->cx = LineWidth(face, decoded);
    size->cy = face.Height();
    return TRUE;
}

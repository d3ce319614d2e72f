// A font's face: the installed font file that fontconfig matches to a LOGFONTA, opened with
// FreeType at the size the description asks for, and a cache of its rendered glyphs.
#pragma once

#include "platform/gdi/font.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

// One rendered glyph: 8-bit coverage, placed relative to the pen on the baseline.
struct Glyph {
    int left = 0; // from the pen to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int rows = 0;
    int advance = 0;               // whole pixels to the next pen position
    std::vector<uint8_t> coverage; // width x rows, top row first
};

class FontFace {
public:
    // Finds the face for the description and opens it at its size; null when no installed face
    // can be opened or the size is beyond what a screen font needs.
    static std::unique_ptr<FontFace> Open(const LOGFONTA& description);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    int Height() const { return m_ascent + m_descent; }
    int InternalLeading() const { return m_internalLeading; }
    int AverageWidth() const { return m_averageWidth; }
    int MaxWidth() const { return m_maxWidth; }
    const std::string& Family() const { return m_family; }

    // Held while glyphs are asked for: one face may draw on several threads.
    std::mutex& Lock() { return m_lock; }

    // The glyph of a code point, rendered on first use; the caller holds Lock(). The reference
    // lasts until the next call.
    const Glyph& GlyphFor(char32_t codepoint);

private:
    FontFace() = default;

    FT_FaceRec_* m_face = nullptr;
    bool m_embolden = false;
    bool m_oblique = false;
    int m_ascent = 0;
    int m_descent = 0;
    int m_internalLeading = 0;
    int m_averageWidth = 0;
    int m_maxWidth = 0;
    std::string m_family;
    std::mutex m_lock;
    std::unordered_map<char32_t, Glyph> m_glyphs;
};

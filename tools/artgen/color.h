// Colours of the artwork: 8-bit sRGB channels held as floats, so that blending keeps its
// fractions until the picture is written.
#pragma once

#include <algorithm>
#include <cstdint>

namespace artgen {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;

    static Color rgb(int r, int g, int b) {
        return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

// t = 0 gives a, t = 1 gives b.
inline Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline uint8_t to_byte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel + 0.5f, 0.0f, 255.0f));
}

} // namespace artgen

// The colour that fills each camera's scene on the simulator's screen, so that a picture can be
// told apart by its camera: sixteen colours far enough apart to survive JPEG.
#pragma once

#include <array>
#include <cstdint>

struct CameraColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr std::array<CameraColour, 16> kCameraColours{{
    {200, 40, 40},   // 1 red
    {40, 160, 60},   // 2 green
    {40, 70, 200},   // 3 blue
    {210, 180, 30},  // 4 yellow
    {150, 50, 180},  // 5 purple
    {30, 170, 180},  // 6 teal
    {230, 110, 30},  // 7 orange
    {120, 120, 120}, // 8 grey
    {120, 30, 60},   // 9 maroon
    {110, 150, 30},  // 10 olive
    {20, 30, 100},   // 11 navy
    {240, 130, 180}, // 12 pink
    {100, 65, 35},   // 13 brown
    {90, 220, 160},  // 14 mint
    {170, 170, 240}, // 15 lavender
    {220, 220, 150}, // 16 cream
}};

// The colour of a channel from 1 to 16; channels outside wrap round.
constexpr CameraColour camera_colour(int channel) {
    return kCameraColours[static_cast<std::size_t>(((channel - 1) % 16 + 16) % 16)];
}

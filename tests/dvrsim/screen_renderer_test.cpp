/*
 * Renders simulator states and samples single pixels to see which camera's colour is there.
 * state_after presses keys on a fresh model, draw turns the resulting state into pixels, and
 * pixel_at and is_camera compare one spot with the palette.
 */
#include "dvrsim/screen_renderer.h"

#include "dvrsim/camera_palette.h"
#include "dvrsim/dvr_model.h"

#include <gtest/gtest.h>

namespace {

struct Pixel {
    int red, green, blue;
};

Pixel pixel_at(const ScreenRenderer& screen, const unsigned char* pixels, int x, int y) {
    // cairo keeps each pixel as a native-endian 32-bit xRGB word.
    const unsigned char* p = pixels + y * screen.stride() + x * 4;
    // On a little-endian machine the word lies in memory as blue, green, red, unused, so red is at
    // index 2.
    return {p[2], p[1], p[0]};
}

bool is_camera(Pixel p, int channel) {
    const CameraColour c = camera_colour(channel);
    return std::abs(p.red - c.red) < 8 && std::abs(p.green - c.green) < 8 &&
           std::abs(p.blue - c.blue) < 8;
}

// Every key is pressed, and the state taken, at one fixed instant, so the picture does not depend
// on the clock.
DvrState state_after(std::initializer_list<std::uint8_t> keys) {
    const DvrTime start = std::chrono::sys_days(std::chrono::year(2026) / 12 / 25);
    DvrModel model(start);
    for (const std::uint8_t code : keys)
        model.press(code, start);
    return model.state(start);
}

} // namespace

TEST(ScreenRenderer, DrawsTheViewsCamerasTheMenuAndThePlaybackMark) {
    ScreenRenderer screen(704, 480);
    // A spot in each quadrant clear of the labels and the moving square.
    const int spots[4][2] = {{264, 60}, {616, 60}, {264, 300}, {616, 300}};

    const unsigned char* pixels = screen.draw(state_after({0x0d}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(is_camera(pixel_at(screen, pixels, spots[i][0], spots[i][1]), i + 1)) << i;

    // The menu covers the middle; the playback mark the bottom's middle.
    EXPECT_TRUE(is_camera(pixel_at(screen, pixels, 300, 200), 1));
    pixels = screen.draw(state_after({0x0d, 0xa9}));
    EXPECT_FALSE(is_camera(pixel_at(screen, pixels, 300, 200), 1));
    // Without playback this spot, left of 352 and below 240, shows plain camera 3.
    const Pixel bottom = pixel_at(screen, screen.draw(state_after({0x0d})), 200, 450);
    EXPECT_TRUE(is_camera(bottom, 3));
    pixels = screen.draw(state_after({0x0d, 0xaa}));
    // One pixel off the camera colours along row 440 is enough. The expected camera changes from 3
    // to 4 at x 352, half the width.
    bool marked = false;
    for (int x = 150; x < 550 && !marked; x += 2)
        marked = !is_camera(pixel_at(screen, pixels, x, 440), x < 352 ? 3 : 4);
    EXPECT_TRUE(marked);
}

TEST(ScreenRenderer, DrawsAnySizeItIsGiven) {
    ScreenRenderer screen(320, 240);
    // Camera 5 fills the screen, so two spots far apart must both have its colour.
    const unsigned char* pixels = screen.draw(state_after({0xa5}));
    EXPECT_TRUE(is_camera(pixel_at(screen, pixels, 160, 60), 5));
    EXPECT_TRUE(is_camera(pixel_at(screen, pixels, 300, 200), 5));
}

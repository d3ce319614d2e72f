/*
 * Checks what the display reports to the outside: screenshots written as PNG and read back pixel
 * by pixel, refusals for bad targets, and the choice of display kind.
 */
#include "win_test_support.h"

#include "tests/support/png_reader.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace wintest;

namespace {

class Display : public WinTest {};

TEST_F(Display, ScreenshotHoldsWhatTheWindowShows) {
    HWND top = Top(100, 50, 60, 40);
    HWND child = MakeChild(top, 10, 10, 20, 20);
    PaintSolid(top, RGB(0, 0, 255));
    PaintSolid(child, RGB(255, 0, 0));
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    const std::string path =
        ::testing::TempDir() + "win_screenshot_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(DisplayWriteScreenshot(top, path.c_str()));
    PngImage image;
    ASSERT_TRUE(ReadPng(path.c_str(), &image));
    EXPECT_EQ(image.width, 60);
    EXPECT_EQ(image.height, 40);
    // Pixels are stored row by row: (5, 5) lies outside the child and is blue, while (15, 15) lies
    // inside its 10 to 30 square and is red.
    EXPECT_EQ(image.pixels[5 * 60 + 5], 0x0000FFu);
    EXPECT_EQ(image.pixels[15 * 60 + 15], 0xFF0000u);

    // A child's screenshot is its own area of the frame.
    ASSERT_TRUE(DisplayWriteScreenshot(child, path.c_str()));
    ASSERT_TRUE(ReadPng(path.c_str(), &image));
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.pixels[0], 0xFF0000u);
    unlink(path.c_str());

    EXPECT_FALSE(DisplayWriteScreenshot(top, "/nonexistent-dir/shot.png"));
    DestroyWindow(child);
    EXPECT_FALSE(DisplayWriteScreenshot(child, path.c_str()));
    // Columns run from 0 to 59, so 60 is the first one outside.
    EXPECT_FALSE(DisplayReadPixel(top, POINT{60, 0}, nullptr));
}

TEST_F(Display, AutomaticChoiceIsHeadlessWithoutADisplayServer) {
    const char* saved = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may not outlive the unsetenv below.
    const std::string keep = saved != nullptr ? saved : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    DisplayOptions automatic{DISPLAY_AUTO, 1};
    EXPECT_EQ(DisplayOpen(&automatic), DISPLAY_HEADLESS);
    DisplayOptions headless{DISPLAY_HEADLESS, 1};
    EXPECT_EQ(DisplayOpen(&headless), DISPLAY_HEADLESS);
    EXPECT_EQ(DisplayGetKind(), DISPLAY_HEADLESS);
    if (saved != nullptr)
        setenv("DISPLAY", keep.c_str(), 1);
}

} // namespace

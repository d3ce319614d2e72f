/*
 * Writes small surfaces to PNG files and reads them back, comparing size and pixels, then checks
 * that bad paths, an empty surface and a damaged file are reported as failures.
 */
#include "gdi_fixture.h"

#include "platform/gdi/png_writer.h"
#include "tests/support/png_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The process id keeps test runs going on at the same time from sharing a file.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("gdi_png_") + std::to_string(::getpid()) + "_" + name))
        .string();
}

TEST(Png, AScreenshotReadsBackPixelForPixel) {
    FrameBuffer frame(5, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            frame.storage[size_t(y) * frame.surface.stride + x] = Colour24(x, y);
    const std::string path = TempPath("shot.png");
    ASSERT_TRUE(WriteSurfacePng(&frame.surface, path.c_str()));
    PngImage image;
    ASSERT_TRUE(ReadPng(path.c_str(), &image));
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    // The image read back is packed at 5 pixels a row, while the frame is indexed by its wider
    // stride.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixels[size_t(y) * 5 + x], Colour24(x, y)) << x << "," << y;
    std::remove(path.c_str());
}

TEST(Png, FailuresAreReported) {
    FrameBuffer frame(2, 2, 0);
    EXPECT_FALSE(WriteSurfacePng(&frame.surface, "/nonexistent-dir/shot.png"));
    Surface empty{frame.storage.data(), 0, 0, 0};
    EXPECT_FALSE(WriteSurfacePng(&empty, TempPath("empty.png").c_str()));

    PngImage image;
    EXPECT_FALSE(ReadPng("/nonexistent-dir/shot.png", &image));
    const std::string garbage = TempPath("garbage.png");
    // The signature is valid, so the refusal has to come from what follows it. The temporary
    // stream closes at the end of the statement, before ReadPng opens the file.
    std::ofstream(garbage) << "\x89PNG\r\n\x1a\n but nothing after it";
    EXPECT_FALSE(ReadPng(garbage.c_str(), &image));
    EXPECT_TRUE(image.pixels.empty());
    std::remove(garbage.c_str());
}

} // namespace

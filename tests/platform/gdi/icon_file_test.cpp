/*
 * Decodes an icon loaded once into kIcon, first whole and then cut short or with one header byte
 * changed, and checks size, colour, mask and refusal.
 */
#include "platform/gdi/icon_file.h"

#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kIcon = nalvtest::ReadFile(ICON_FILE);

TEST(IconFile, TheNearestImageWithItsMask) {
    ASSERT_FALSE(kIcon.empty());
    IconImage image;
    ASSERT_EQ(IconFileDecode(kIcon.data(), kIcon.size(), 32, &image), 0);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(image.pixels[0], 0xFF0000u);
    EXPECT_EQ(image.opaque[0], 1);
    EXPECT_EQ(image.opaque[16], 0);
    EXPECT_EQ(image.opaque[31 * 32 + 15], 1);
}

TEST(IconFile, EveryCutOrDamagedFileIsRefused) {
    IconImage image;
    // Each shorter prefix has to fail, so a file missing only its last byte is refused too.
    for (size_t size = 0; size < kIcon.size(); ++size)
        EXPECT_EQ(IconFileDecode(kIcon.data(), size, 32, &image), -1) << size;
    std::string wrongType = kIcon;
    wrongType[2] = 2; // a cursor file
    std::string oddHeight = kIcon;
    // The bitmap height follows the 22 bytes of directory and entry; it counts picture and mask
    // together, so an odd 63 cannot be halved.
    oddHeight[22 + 8] = 63;
    std::string farOffset = kIcon;
    farOffset[18] = char(0xFF);
    for (const std::string* damaged : {&wrongType, &oddHeight, &farOffset}) {
        EXPECT_EQ(IconFileDecode(damaged->data(), damaged->size(), 32, &image), -1);
        EXPECT_TRUE(image.pixels.empty());
    }
}

} // namespace

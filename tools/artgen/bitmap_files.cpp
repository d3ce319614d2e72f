// BMP and ICO encoding. Rows are stored bottom-up and padded to four bytes, as the formats
// require; an icon image also carries the 1-bit mask of its transparent pixels.
#include "tools/artgen/bitmap_files.h"

#include <cstdint>

namespace artgen {
namespace {

// Low byte first whatever the host's byte order: 0x1234 is written as 34 12. Bits above the lowest
// 16 are dropped.
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

int row_bytes(int width, int bits) {
    // Rounds the row's bits up to whole 32-bit words, then counts bytes. Five pixels of 24 bits
    // are 120 bits, (120 + 31) / 32 = 4 words, so 16 bytes. The division must come before the
    // multiplication, or the rounding is lost.
    return (width * bits + 31) / 32 * 4;
}

// 72 dots per inch, the figure paint programs write.
constexpr uint32_t kPixelsPerMetre = 2835;

// Writes exactly 40 bytes, a length the encoders add into their file sizes and offsets. A positive
// height tells readers that the bottom row comes first, which is the order the pixel loops write.
void put_info_header(std::string& out, int width, int height, int bits, uint32_t image_size,
                     uint32_t colours) {
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bits));
    put32(out, 0); // no compression
    put32(out, image_size);
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    put32(out, colours);
    put32(out, 0);
}

void put_palette(std::string& out, const std::vector<Color>& palette) {
    // Writes 16 entries, 64 bytes, whatever the palette holds: a shorter one is filled up with
    // black and entries past the sixteenth are left out. The headers and offsets count on this
    // fixed size.
    for (size_t i = 0; i < 16; ++i) {
        const Color c = i < palette.size() ? palette[i] : Color{};
        out += static_cast<char>(to_byte(c.b));
        out += static_cast<char>(to_byte(c.g));
        out += static_cast<char>(to_byte(c.r));
        out += '\0';
    }
}

std::string pixels4(const IndexedImage& image) {
    std::string out;
    const int stride = row_bytes(image.width(), 4);
    for (int y = image.height() - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
            // The index is not masked, so one above 15 would spill out of its half.
            const int shift = x % 2 == 0 ? 4 : 0;
            row[x / 2] = static_cast<char>(row[x / 2] | (image.index(x, y) << shift));
        }
        out += row;
    }
    return out;
}

std::string transparency_mask(const IndexedImage& image) {
    std::string out;
    const int stride = row_bytes(image.width(), 1);
    for (int y = image.height() - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            // A set bit marks a transparent pixel, the leftmost pixel in the highest bit: x = 10
            // sets 0x80 >> 2 = 0x20 in byte 1.
            if (image.transparent(x, y))
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
    return out;
}

} // namespace

std::string encode_bmp24(const Image& image) {
    const int stride = row_bytes(image.width(), 24);
    const uint32_t pixel_bytes = static_cast<uint32_t>(stride * image.height());
    std::string out = "BM";
    put32(out, 14 + 40 + pixel_bytes);
    put32(out, 0);
    // The pixels start at byte 54, right after the two headers, as a 24-bit file has no palette.
    put32(out, 14 + 40);
    put_info_header(out, image.width(), image.height(), 24, pixel_bytes, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const Color c = image.at(x, y);
            row[x * 3] = static_cast<char>(to_byte(c.b));
            row[x * 3 + 1] = static_cast<char>(to_byte(c.g));
            row[x * 3 + 2] = static_cast<char>(to_byte(c.r));
        }
        out += row;
    }
    return out;
}

std::string encode_bmp4(const IndexedImage& image) {
    const std::string pixels = pixels4(image);
    std::string out = "BM";
    put32(out, static_cast<uint32_t>(14 + 40 + 64 + pixels.size()));
    put32(out, 0);
    // The 64 palette bytes push the pixels to byte 118.
    put32(out, 14 + 40 + 64);
    put_info_header(out, image.width(), image.height(), 4, static_cast<uint32_t>(pixels.size()),
                    16);
    put_palette(out, image.palette());
    return out + pixels;
}

std::string encode_ico(const std::vector<IndexedImage>& images) {
    std::vector<std::string> bodies;
    for (const IndexedImage& image : images) {
        const std::string pixels = pixels4(image);
        const std::string mask = transparency_mask(image);
        std::string body;
        // An icon image's header counts the colour rows and the mask rows together.
        put_info_header(body, image.width(), image.height() * 2, 4,
                        static_cast<uint32_t>(pixels.size() + mask.size()), 16);
        put_palette(body, image.palette());
        bodies.push_back(body + pixels + mask);
    }
    std::string out;
    put16(out, 0);
    put16(out, 1); // an icon, not a cursor
    put16(out, static_cast<uint32_t>(images.size()));
    // The bodies follow the 6-byte file header and one 16-byte entry per image, so with two images
    // the first body starts at byte 38.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // Width and height get one byte each. An edge of 256 is stored as 0, which the format
        // reads as 256.
        out += static_cast<char>(images[i].width());
        out += static_cast<char>(images[i].height());
        out += static_cast<char>(16);
        out += '\0';
        put16(out, 1);
        put16(out, 4);
        put32(out, static_cast<uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    // Must keep the order of the entries above, since each offset was summed from the sizes of the
    // bodies before it.
    for (const std::string& body : bodies)
        out += body;
    return out;
}

} // namespace artgen

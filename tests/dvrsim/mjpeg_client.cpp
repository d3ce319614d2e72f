/*
 * Reads a multipart video stream from a blocking socket and picks apart the JPEGs it carries. The
 * constructor connects and sends the request; header() and next_part() then take their text from
 * the front of one buffer, which fill() extends from the socket. next_part() reads the reply
 * header first by itself, so callers need not call header(). After a failed connect or send the
 * descriptor is -1 and both methods return nothing. The image functions at the end work on whole
 * JPEGs and keep no state.
 */
#include "mjpeg_client.h"

#include "raw_http.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The value of a field in a part's or reply's header, or empty.
std::string field(const std::string& header, const std::string& name) {
    // The line end before and the colon after make sure a whole field name matches, not the tail
    // of a longer one. Spelling and case must be exact.
    const std::string key = "\r\n" + name + ": ";
    const std::size_t at = header.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t begin = at + key.size();
    return header.substr(begin, header.find("\r\n", begin) - begin);
}

} // namespace

MjpegClient::MjpegClient(int port, const std::string& target, const std::string& token,
                         int receive_buffer)
    : fd_(connect_loopback(port, receive_buffer)) {
    if (fd_ < 0)
        return;
    // The limit applies to a single recv call, not to a whole part. When it runs out, recv fails
    // and fill() returns false.
    timeval timeout{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const std::string request = get_request(target, token);
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) < 0) {
        ::close(fd_);
        // Marks the client as unusable and keeps the destructor from closing the descriptor a
        // second time.
        fd_ = -1;
    }
}

MjpegClient::~MjpegClient() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Receives until the buffer holds at least the wanted number of bytes. It may take in more, even
// the start of the next part, and the surplus stays for later calls. False means end of stream,
// error or timeout; what had arrived by then is kept.
bool MjpegClient::fill(std::size_t wanted) {
    char chunk[65536];
    while (bytes_.size() < wanted) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        bytes_.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

const std::string& MjpegClient::header() {
    // A header once found is kept, so later calls return it without reading. Asking fill() for one
    // byte more than there is means waiting for whatever comes next.
    while (header_.empty() && fd_ >= 0) {
        const std::size_t end = bytes_.find("\r\n\r\n");
        if (end != std::string::npos) {
            header_ = bytes_.substr(0, end + 4);
            bytes_.erase(0, end + 4);
        } else if (!fill(bytes_.size() + 1)) {
            break;
        }
    }
    return header_;
}

std::optional<StreamPart> MjpegClient::next_part() {
    if (header().empty())
        return std::nullopt;
    std::size_t end;
    // Searches from the start after each read, because the four bytes of the blank line may be
    // split between two reads.
    while ((end = bytes_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill(bytes_.size() + 1))
            return std::nullopt;
    }
    StreamPart part;
    // Kept with a line end before it, so every field is found the same way.
    part.header = "\r\n" + bytes_.substr(0, end + 4);
    // The boundary must stand at the very front of the buffer, which works because the line end
    // closing the previous part has already been removed with it.
    if (part.header.rfind("\r\n--nalvwebframe\r\n", 0) != 0)
        return std::nullopt;
    const std::string length = field(part.header, "Content-Length");
    if (length.empty())
        return std::nullopt;
    // The JPEG starts 4 bytes after end. With end at 60 and a size of 1000, the buffer must reach
    // 1066 bytes, and the closing line end sits at 1064.
    const std::size_t size = std::strtoul(length.c_str(), nullptr, 10);
    // The JPEG and the line end that closes the part.
    if (!fill(end + 4 + size + 2) || bytes_.compare(end + 4 + size, 2, "\r\n") != 0)
        return std::nullopt;
    part.jpeg = bytes_.substr(end + 4, size);
    part.frame = std::strtoull(field(part.header, "X-Frame").c_str(), nullptr, 10);
    part.timestamp_us = std::strtoll(field(part.header, "X-Timestamp").c_str(), nullptr, 10);
    // Removed only once the part is complete, so a call that timed out halfway loses nothing and
    // can be repeated.
    bytes_.erase(0, end + 4 + size + 2);
    return part;
}

std::optional<DecodedImage> decode_jpeg(const std::string& jpeg) {
    tjhandle handle = tjInitDecompress();
    DecodedImage image;
    int subsampling = 0;
    int colourspace = 0;
    auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
    bool ok = tjDecompressHeader3(handle, data, jpeg.size(), &image.width, &image.height,
                                  &subsampling, &colourspace) == 0;
    if (ok) {
        // Three bytes per pixel: 704x480 needs 1,013,760. The pitch of 0 passed below means rows
        // without padding, which colour_share() relies on.
        image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
        ok = tjDecompress2(handle, data, jpeg.size(), image.rgb.data(), image.width, 0,
                           image.height, TJPF_RGB, 0) == 0;
    }
    // Released before the result is looked at, so both ways out free it.
    tjDestroy(handle);
    if (!ok)
        return std::nullopt;
    return image;
}

std::optional<std::string> leading_comment(const std::string& jpeg) {
    if (jpeg.size() < 6 || jpeg.compare(0, 4, "\xff\xd8\xff\xfe") != 0)
        return std::nullopt;
    // The length is stored high byte first and counts its own two bytes: 00 07 means five bytes of
    // text. The casts matter where char is signed, since 0x80 and above would turn negative.
    const std::size_t length =
        static_cast<unsigned char>(jpeg[4]) * 256u + static_cast<unsigned char>(jpeg[5]);
    if (length < 2 || 4 + length > jpeg.size())
        return std::nullopt;
    return jpeg.substr(6, length - 2);
}

double colour_share(const DecodedImage& image, unsigned char red, unsigned char green,
                    unsigned char blue, int tolerance) {
    std::size_t near = 0;
    const std::size_t pixels = image.rgb.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = &image.rgb[i * 3];
        // The bytes are promoted to int, so a difference can go below zero without wrapping. The
        // limit is inclusive: for a red of 200 and a tolerance of 32, values from 168 to 232
        // count.
        if (std::abs(p[0] - red) <= tolerance && std::abs(p[1] - green) <= tolerance &&
            std::abs(p[2] - blue) <= tolerance)
            ++near;
    }
    // An image without pixels gives 0 instead of a division by zero.
    return pixels == 0 ? 0.0 : static_cast<double>(near) / static_cast<double>(pixels);
}

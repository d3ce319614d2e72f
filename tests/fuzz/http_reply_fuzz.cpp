// The key-command reply reader over a real socket: the input is everything the DVR sends before
// it closes the connection, read into buffers of no size, of the worker's size and of the
// input's own size.
#include "net/http_client.h"
#include "tests/fuzz/fuzz_require.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned kWorkerBuffer = 2048;
constexpr unsigned kLargestBuffer = 4096;
// More than the largest buffer, so a reader that went past its size would find bytes to take,
// and little enough to sit in the socket's own buffer before the reader starts.
constexpr size_t kMostSent = 16384;

void ReadReply(const uint8_t* data, size_t size, unsigned bufferSize) {
    int ends[2];
    FUZZ_REQUIRE(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
    const size_t sent = std::min(size, kMostSent);
    FUZZ_REQUIRE(send(ends[1], data, sent, MSG_NOSIGNAL) == static_cast<ssize_t>(sent));
    // The peer closes once it has said everything, so a short reply ends at once instead of
    // after the reader's 5-second wait.
    close(ends[1]);

    // Exactly bufferSize bytes, so that the sanitizers see any write past the buffer.
    std::unique_ptr<char[]> buffer(new char[bufferSize]);
    const int result = HttpReadReply(ends[0], buffer.get(), bufferSize);
    close(ends[0]);

    FUZZ_REQUIRE(result == -2 || result == -5 ||
                 (result >= 0 && static_cast<unsigned>(result) <= bufferSize));
    FUZZ_REQUIRE((result == 0) == (bufferSize == 0));
    // A body cut short by the close still counts in full, so only what arrived is compared.
    if (result > 0) {
        const size_t arrived = std::min(static_cast<size_t>(result), sent);
        FUZZ_REQUIRE(std::memcmp(buffer.get(), data, arrived) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadReply(data, size, 0);
    ReadReply(data, size, kWorkerBuffer);
    // The input's own size is where a body that just fits and one a byte too long part.
    ReadReply(data, size, static_cast<unsigned>(std::clamp<size_t>(size, 1, kLargestBuffer)));
    return 0;
}

// The address parser over any text a page can give as a DVR or proxy address. Host names go to
// a stand-in resolver, so nothing is looked up for real, and every output is a heap block of
// exactly its documented capacity.
#include "net/server_address.h"
#include "platform/sys/host_lookup.h"
#include "tests/fuzz/fuzz_require.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Names under .invalid are not found; any other name gets an address made from its bytes, so
// that names map to dotted texts of every length up to the longest, 255.255.255.255.
bool Resolve(const char* name, in_addr* address) {
    const size_t length = std::strlen(name);
    constexpr char kMissing[] = ".invalid";
    if (length >= sizeof kMissing - 1 &&
        std::strcmp(name + length - (sizeof kMissing - 1), kMissing) == 0)
        return false;
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(name[i])) * 16777619u;
    address->s_addr = hash;
    return true;
}

std::unique_ptr<char[]> Block(size_t size) {
    std::unique_ptr<char[]> block(new char[size]);
    std::memset(block.get(), '#', size);
    return block;
}

bool Terminated(const char* text, size_t capacity) {
    return strnlen(text, capacity) < capacity;
}

void Refresh(const char* text, size_t addrSize) {
    std::unique_ptr<char[]> addr = Block(addrSize);
    const int result = RefreshServerAddressText(text, addr.get(), addrSize);
    FUZZ_REQUIRE(result == 0 || result == -1);
    // The kept host is always a name, but any text must leave a terminated address or none.
    if (result == 0)
        FUZZ_REQUIRE(Terminated(addr.get(), addrSize));
    else
        FUZZ_REQUIRE(addr[0] == '\0');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    winsock::SetHostResolver(Resolve);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text ends at the input's end or at its first zero byte, whichever comes first.
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';

    std::unique_ptr<char[]> addr = Block(SERVER_ADDR_SIZE);
    std::unique_ptr<char[]> user = Block(SERVER_USER_SIZE);
    std::unique_ptr<char[]> pwd = Block(SERVER_PWD_SIZE);
    std::unique_ptr<char[]> name = Block(SERVER_HOST_NAME_SIZE);
    int port = 0;
    const int full =
        ParseServerAddress(text.get(), addr.get(), &port, user.get(), pwd.get(), name.get());
    FUZZ_REQUIRE(full == 0 || full == -1);
    if (full == 0) {
        FUZZ_REQUIRE(Terminated(addr.get(), SERVER_ADDR_SIZE));
        FUZZ_REQUIRE(Terminated(user.get(), SERVER_USER_SIZE));
        FUZZ_REQUIRE(Terminated(pwd.get(), SERVER_PWD_SIZE));
    }

    // Leaving the optional outputs out only drops their capacity checks: whatever parses with
    // them parses without them, to the same address and port.
    std::unique_ptr<char[]> bare = Block(SERVER_ADDR_SIZE);
    int barePort = 0;
    const int plain =
        ParseServerAddress(text.get(), bare.get(), &barePort, nullptr, nullptr, nullptr);
    FUZZ_REQUIRE(plain == 0 || plain == -1);
    if (full == 0)
        FUZZ_REQUIRE(plain == 0 && barePort == port && std::strcmp(bare.get(), addr.get()) == 0);
    if (plain == 0)
        FUZZ_REQUIRE(Terminated(bare.get(), SERVER_ADDR_SIZE));

    Refresh(text.get(), SERVER_ADDR_SIZE);
    Refresh(text.get(), 8);
    return 0;
}

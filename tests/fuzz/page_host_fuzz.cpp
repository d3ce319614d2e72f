// The page host taken from the browser's address of the page: the input, read as UTF-16 code
// units, is the address the browser reports, zero units and units above 255 included.
#include "net/page_address.h"
#include "tests/fuzz/fuzz_require.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A browser that reports one fixed address; it lives on the stack, so counting is not needed.
class FixedBrowser final : public IWebBrowser2 {
public:
    explicit FixedBrowser(const std::vector<OLECHAR>& location) : location_(location) {}

    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT get_LocationURL(BSTR* pbstrLocationURL) override {
        *pbstrLocationURL =
            SysAllocStringLen(location_.data(), static_cast<UINT>(location_.size()));
        return *pbstrLocationURL != nullptr ? S_OK : E_OUTOFMEMORY;
    }

private:
    const std::vector<OLECHAR>& location_;
};

void ReadHost(FixedBrowser& browser, size_t hostSize) {
    // Exactly hostSize bytes, so that the sanitizers see any write past them.
    std::unique_ptr<char[]> host(new char[hostSize]);
    std::memset(host.get(), '#', hostSize);
    const int result = GetPageHost(&browser, host.get(), hostSize);
    FUZZ_REQUIRE(result == 0 || result == 1);
    FUZZ_REQUIRE(strnlen(host.get(), hostSize) < hostSize);
    if (result == 0)
        FUZZ_REQUIRE(host[0] == '\0');
    FUZZ_REQUIRE(std::strchr(host.get(), '/') == nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<OLECHAR> location(size / 2);
    for (size_t i = 0; i < location.size(); ++i)
        location[i] = static_cast<OLECHAR>(data[2 * i] | data[2 * i + 1] << 8);
    FixedBrowser browser(location);
    ReadHost(browser, PAGE_HOST_SIZE);
    ReadHost(browser, 8);
    ReadHost(browser, 1);
    return 0;
}

// libFuzzer entry for the page parser: any bytes either give no object, with a reason, or an
// object whose size is within bounds and whose params all have names.
#include "host/host_error.h"
#include "host/page_parser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    try {
        const PageObject object = parse_page(html);
        const auto within = [](int side) { return side >= 1 && side <= kMaxObjectSide; };
        if (!within(object.width) || !within(object.height))
            std::abort();
        for (const ObjectParam& param : object.params) {
            if (param.name.empty())
                std::abort();
        }
    } catch (const HostError& error) {
        if (*error.what() == '\0')
            std::abort();
    }
    return 0;
}

// libFuzzer entry for the registry file reader: any text is either refused with a line or
// read whole, and what is read whole writes back to a text that reads the same again.
#include "platform/reg/registry_text.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryTree tree;
    std::string what;
    if (RegistryTextParse(text, tree, &what) != 0)
        return 0;
    const std::string written = RegistryTextFormat(tree);
    RegistryTree again;
    if (RegistryTextParse(written, again, &what) != 0 || RegistryTextFormat(again) != written)
        std::abort();
    return 0;
}

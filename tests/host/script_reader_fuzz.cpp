// libFuzzer entry for the script reader: any text is either refused with "SOURCE:LINE: ..." or
// read into commands whose lines rise and whose numbers are within their ranges.
#include "host/host_error.h"
#include "host/script_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        int previous = 0;
        for (const ScriptCommand& command : parse_script(text, "fuzz")) {
            if (command.line <= previous || command.x < 0 || command.x >= kScriptPanelWidth ||
                command.y < 0 || command.y >= kScriptPanelHeight || command.number < 0 ||
                command.number > kScriptMaxWindowId)
                std::abort();
            previous = command.line;
        }
    } catch (const HostError& error) {
        if (std::string(error.what()).rfind("fuzz:", 0) != 0)
            std::abort();
    }
    return 0;
}

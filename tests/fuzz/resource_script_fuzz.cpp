// The resource compiler over any script, then the table writer over what it compiled. The
// input is the script; the files it names come from a small fixed set held in memory, so that
// includes and embedded pictures are read without touching the disk. A script is either
// refused with an RcError or compiled; any other exception escapes and counts as a crash.
#include "tools/rc/rc_error.h"
#include "tools/rc/script_compiler.h"
#include "tools/rc/table_writer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kScript = "module.rc";

// A 1 x 1 picture at 24 bits per pixel: file header, info header, one padded row.
constexpr unsigned char kBitmap[] = {
    'B',  'M',  58,   0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                          // file header
    40,   0,    0,    0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, // info header
    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0,             //
    0x10, 0x20, 0x30, 0};                                                        // the pixel

// An icon directory of one 1 x 1 image followed by that image's bytes.
constexpr unsigned char kIcon[] = {0, 0, 1, 0, 1, 0,  1, 1, 0, 0, 1, 0, 32,
                                   0, 4, 0, 0, 0, 22, 0, 0, 0, 1, 2, 3, 4};

constexpr char kHeader[] = "#pragma once\n"
                           "#define IDS_FUZZ 7\n"
                           "#define IDD_FUZZ 100\n"
                           "#define IDC_FUZZ 1001\n";

bool HasExtension(const std::filesystem::path& path, const char* extension) {
    std::string found = path.extension().string();
    for (char& c : found)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return found == extension;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    // The script may name itself, as one on disk could.
    const rc::FileLoader loader =
        [&script](const std::filesystem::path& path) -> std::optional<std::string> {
        if (path == kScript)
            return script;
        if (HasExtension(path, ".bmp"))
            return std::string(reinterpret_cast<const char*>(kBitmap), sizeof kBitmap);
        if (HasExtension(path, ".ico"))
            return std::string(reinterpret_cast<const char*>(kIcon), sizeof kIcon);
        if (HasExtension(path, ".h"))
            return std::string(kHeader);
        if (HasExtension(path, ".tlb"))
            return std::string("NTLB");
        return std::nullopt;
    };
    try {
        const rc::ResourceScript compiled = rc::compile_script(kScript, {"include"}, loader);
        std::ostringstream table;
        rc::TableWriter(compiled, {"FUZZ.OCX", "fuzz_module", kScript.string()}).write(table);
    } catch (const rc::RcError&) {
    }
    return 0;
}

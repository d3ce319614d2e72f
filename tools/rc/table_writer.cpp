// The generated table. Every record uses designated initialisers, so the source still means the
// same when the resource structures gain fields.
#include "tools/rc/table_writer.h"

#include "platform/gdi/resource.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

namespace rc {
namespace {

// Long files are split into literals of this many bytes, one per line, to keep the
// generated source readable by editors and diff tools.
constexpr size_t kBytesPerLine = 64;

// Always eight digits, so 0x1F is written as 0x0000001F; with the prefix and the terminator that
// takes 11 of the 16 bytes.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Yields the constant's name, not its number, so that the generated source takes the value from
// the platform header. write_entries() streams the result as it is, so a resource type added to
// the compiler needs its own case here.
const char* type_name(uint16_t type) {
    switch (type) {
    case RT_BITMAP:
        return "RT_BITMAP";
    case RT_ICON:
        return "RT_ICON";
    case RT_DIALOG:
        return "RT_DIALOG";
    case RT_STRING:
        return "RT_STRING";
    case RT_VERSION:
        return "RT_VERSION";
    case RT_TYPELIB:
        return "RT_TYPELIB";
    default:
        return nullptr;
    }
}

// write_files() defines the array under this name and write_entries() refers to it, so both must
// get it from here. The prefix keeps a bitmap and an icon with the same id apart, as kBitmap5 and
// kIcon5. Every type other than those two takes the type library prefix.
std::string file_symbol(const FileResource& file) {
    const char* prefix = file.type == RT_BITMAP ? "kBitmap"
                         : file.type == RT_ICON ? "kIcon"
                                                : "kTypeLib";
    return prefix + std::to_string(file.id);
}

// Takes an unsigned char so that bytes above 0x7F stay positive: 0xE9 becomes \351, whereas a
// negative value would print as a far longer octal number. The question mark is escaped because
// two of them in a row can begin a trigraph.
void append_escaped(std::string& out, unsigned char c) {
    if (c == '"' || c == '\\' || c == '?') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
    } else {
        // Always three digits, so that a digit after the escape cannot join it.
        char escape[5];
        // A backslash, three digits and the terminator fill the buffer exactly; the largest byte,
        // 255, is \377.
        std::snprintf(escape, sizeof escape, "\\%03o", c);
        out += escape;
    }
}

// A C++ string literal that spells bytes exactly (octal escapes for anything unusual).
std::string cpp_literal(const std::string& bytes) {
    std::string out = "\"";
    for (char c : bytes)
        append_escaped(out, static_cast<unsigned char>(c));
    out += '"';
    return out;
}

// One row of the generated kEntries, held back until all the rows can be sorted together.
struct Entry {
    uint16_t type;
    uint16_t id;
    // C++ source text, not the resource's bytes: an array's name, or '&' and a structure's name.
    std::string data;
    // Also source text, a sizeof expression that the compiler of the generated file works out.
    std::string size;
};

} // namespace

// The order of the calls is the order of definition in the generated source. The data arrays come
// first because kEntries names them, kEntries comes before the kTable that points to it, and the
// registration takes the address of kTable. The unnamed namespace opened here is closed by
// write_registration(), so whatever has to stay private to the file must be written between the
// two.
void TableWriter::write(std::ostream& out) const {
    out << "// Resources of the module \"" << options_.module_name
        << "\", compiled by nalv_rc from " << options_.script_name
        << ". Edit the script, not this file.\n"
        << "#include \"platform/gdi/resource.h\"\n\n"
        << "namespace {\n\n";
    write_strings(out);
    write_files(out);
    write_dialogs(out);
    write_versions(out);
    write_entries(out);
    write_registration(out);
}

// Declares arrays, not pointers, because write_entries() applies sizeof to these names to get the
// text's length.
void TableWriter::write_strings(std::ostream& out) const {
    for (const StringResource& string : script_.strings)
        out << "const char kString" << string.id << "[] = " << cpp_literal(string.text) << ";\n";
    if (!script_.strings.empty())
        out << "\n";
}

void TableWriter::write_files(std::ostream& out) const {
    for (const FileResource& file : script_.files) {
        out << "const char " << file_symbol(file) << "[] =";
        // The compiler joins adjacent literals into one array. A file of 150 bytes becomes pieces
        // of 64, 64 and 22, with a single terminator after the last, which write_entries()
        // subtracts from the size.
        for (size_t at = 0; at < file.bytes.size(); at += kBytesPerLine)
            out << "\n    " << cpp_literal(file.bytes.substr(at, kBytesPerLine));
        out << ";\n\n";
    }
}

// Each dialog becomes a DialogTemplate, preceded by an array of its controls when it has any. The
// array has to come first because the template's .items points to it.
void TableWriter::write_dialogs(std::ostream& out) const {
    for (const DialogResource& dialog : script_.dialogs) {
        const std::string name = "kDialog" + std::to_string(dialog.id);
        // C++ has no arrays of zero length, so a dialog without controls gets no array, and .items
        // below becomes nullptr with a count of 0.
        if (!dialog.controls.empty()) {
            out << "const DialogItemTemplate " << name << "Items[] = {\n";
            for (const DialogControl& c : dialog.controls) {
                // C++ requires designated initialisers in the order in which the fields are
                // declared, so this order has to follow DialogItemTemplate; the same holds for the
                // templates and version records below.
                out << "    {.className = " << cpp_literal(c.class_name)
                    << ", .text = " << cpp_literal(c.text) << ", .id = " << c.id
                    << ", .style = " << hex(c.style) << ", .x = " << c.x << ", .y = " << c.y
                    << ", .cx = " << c.cx << ", .cy = " << c.cy << ", .iconId = " << c.icon_id
                    << ", .exStyle = " << hex(c.ex_style) << "},\n";
            }
            out << "};\n";
        }
        // The unsigned{} around the italic and charset fields makes the stream print a number even
        // where the field is of a character-sized type. The braces also reject a type that could
        // lose its value in the conversion.
        out << "const DialogTemplate " << name << " = {\n"
            << "    .style = " << hex(dialog.style) << ",\n"
            << "    .exStyle = " << hex(dialog.ex_style) << ",\n"
            << "    .x = " << dialog.x << ",\n"
            << "    .y = " << dialog.y << ",\n"
            << "    .cx = " << dialog.cx << ",\n"
            << "    .cy = " << dialog.cy << ",\n"
            << "    .caption = " << cpp_literal(dialog.caption) << ",\n"
            << "    .fontName = " << cpp_literal(dialog.font_name) << ",\n"
            << "    .fontSize = " << dialog.font_size << ",\n"
            << "    .items = " << (dialog.controls.empty() ? "nullptr" : name + "Items") << ",\n"
            << "    .itemCount = " << dialog.controls.size() << ",\n"
            << "    .fontWeight = " << dialog.font_weight << ",\n"
            << "    .fontItalic = " << unsigned{dialog.font_italic} << ",\n"
            << "    .fontCharset = " << unsigned{dialog.font_charset} << ",\n"
            << "};\n\n";
    }
}

void TableWriter::write_versions(std::ostream& out) const {
    // Appended piece by piece: GCC 12 takes `"{" + std::to_string(...)` for an overlapping copy
    // (a -Wrestrict false positive) in optimised builds.
    auto four = [](const std::array<uint16_t, 4>& parts) {
        // The parts 1, 2, 0, 0 become "{1, 2, 0, 0}", the initialiser of a four-element array.
        std::string text = "{";
        for (size_t i = 0; i < parts.size(); ++i) {
            text += i == 0 ? "" : ", ";
            text += std::to_string(parts[i]);
        }
        text += "}";
        return text;
    };
    for (const VersionResource& version : script_.versions) {
        const std::string name = "kVersion" + std::to_string(version.id);
        // As with dialogs, the string array is written ahead of the record that points to it and
        // left out when it would be empty.
        if (!version.strings.empty()) {
            out << "const VersionString " << name << "Strings[] = {\n";
            // Keys and values go through cpp_literal() too, so quotes and UTF-8 text from the
            // script survive; the pairs keep the order of the script.
            for (const auto& [key, value] : version.strings)
                out << "    {" << cpp_literal(key) << ", " << cpp_literal(value) << "},\n";
            out << "};\n";
        }
        out << "const VersionInfo " << name << " = {\n"
            << "    .fileVersion = " << four(version.file_version) << ",\n"
            << "    .productVersion = " << four(version.product_version) << ",\n"
            << "    .language = " << version.language << ",\n"
            << "    .codePage = " << version.code_page << ",\n"
            << "    .strings = " << (version.strings.empty() ? "nullptr" : name + "Strings")
            << ",\n"
            << "    .stringCount = " << version.strings.size() << ",\n"
            << "    .fileFlagsMask = " << hex(version.file_flags_mask) << ",\n"
            << "    .fileFlags = " << hex(version.file_flags) << ",\n"
            << "    .fileOS = " << hex(version.file_os) << ",\n"
            << "    .fileType = " << hex(version.file_type) << ",\n"
            << "    .fileSubtype = " << hex(version.file_subtype) << ",\n"
            << "};\n\n";
    }
}

// Builds the index over everything written so far. The names are put together again here, so the
// kString, kDialog and kVersion prefixes must match those in the methods that define the data.
void TableWriter::write_entries(std::ostream& out) const {
    std::vector<Entry> entries;
    for (const StringResource& s : script_.strings) {
        const std::string name = "kString" + std::to_string(s.id);
        // The minus 1 leaves out the terminator that the literal adds: "OK" makes an array of 3
        // bytes and a resource of 2.
        entries.push_back({RT_STRING, s.id, name, "sizeof " + name + " - 1"});
    }
    for (const FileResource& f : script_.files) {
        const std::string name = file_symbol(f);
        entries.push_back({f.type, f.id, name, "sizeof " + name + " - 1"});
    }
    for (const DialogResource& d : script_.dialogs) {
        const std::string name = "kDialog" + std::to_string(d.id);
        // Dialogs and versions are structures, not bytes, so the entry takes the address and the
        // full sizeof. That size covers the template alone, not the array of controls it points
        // to.
        entries.push_back({RT_DIALOG, d.id, "&" + name, "sizeof " + name});
    }
    for (const VersionResource& v : script_.versions) {
        const std::string name = "kVersion" + std::to_string(v.id);
        entries.push_back({RT_VERSION, v.id, "&" + name, "sizeof " + name});
    }
    // The type decides first and the id only within a type. Ids compare as numbers, so 2 comes
    // before 10.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.type, a.id) < std::tie(b.type, b.id);
    });

    // A script without resources still gets a table, with no entries, because the registration
    // written next refers to kTable in either case.
    if (entries.empty()) {
        out << "const ResourceTable kTable = {" << cpp_literal(options_.module_name)
            << ", nullptr, 0};\n\n";
        return;
    }
    // The generated code counts its own rows through sizeof, so no separate number has to be kept
    // in step with them.
    out << "const ResourceEntry kEntries[] = {\n";
    for (const Entry& e : entries)
        out << "    {" << type_name(e.type) << ", " << e.id << ", " << e.data << ", " << e.size
            << "},\n";
    out << "};\n\n"
        << "const ResourceTable kTable = {" << cpp_literal(options_.module_name)
        << ", kEntries, sizeof kEntries / sizeof kEntries[0]};\n\n";
}

// The generated local static is constructed once, by whichever comes first: the kRegisteredAtLoad
// initialiser or a call to the accessor. Both therefore return the same handle, and the destructor
// unregisters the table when the module's statics are destroyed. The accessor is written after the
// namespace closes so that the module's other sources can link to it, while its hidden visibility
// keeps it from being exported to other modules.
void TableWriter::write_registration(std::ostream& out) const {
    // The table is constant data, ready before any constructor runs; the registration is made
    // on first use, so that a static constructor elsewhere in the module that asks for the
    // instance before this file's initialisers ran still gets it.
    out << "struct Registration {\n"
        << "    HINSTANCE instance = RegisterModuleResources(&kTable);\n"
        << "    ~Registration() { UnregisterModuleResources(&kTable); }\n"
        << "};\n\n"
        << "Registration& TheRegistration() {\n"
        << "    static Registration registration;\n"
        << "    return registration;\n"
        << "}\n\n"
        << "// Registers the table when the module is loaded, before anyone asks for it.\n"
        << "[[maybe_unused]] const HINSTANCE kRegisteredAtLoad = TheRegistration().instance;\n\n"
        << "} // namespace\n\n"
        << "__attribute__((visibility(\"hidden\"))) HINSTANCE " << options_.function_name
        << "() {\n"
        << "    return TheRegistration().instance;\n"
        << "}\n";
}

} // namespace rc

/*
 * Exercises the binary type library format from both ends: bytes compiled from the sample .odl are
 * damaged and given to the reader, and in-memory descriptions are damaged and given to the writer.
 * The reader's tests share one path: copy the sample bytes, edit them, reseal the header if the
 * body is the target, then call Decode. Many edits find their place by searching for a known
 * string and stepping a fixed distance from it, so they depend on both the field layout and the
 * strings in control_shape.odl.
 */
#include "platform/com/typelib_file.h"
#include "tools/typelib/typelib_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using Bytes = std::vector<BYTE>;

Bytes SampleBytes() {
    return tlb::compile_typelib(std::filesystem::path(COM_TEST_DATA) / "control_shape.odl", {})
        .bytes;
}

// Overwrites four bytes in little-endian order without changing the size: 1000 (0x3E8) is stored
// as E8 03 00 00.
void PutU32(Bytes& bytes, size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// Makes the header describe the body as it now is, so that the reader goes on to the body.
void Reseal(Bytes& bytes) {
    // The body size sits at offset 8 and the checksum of the body at offset 12. The buffer must
    // hold at least a whole header, or the unsigned subtraction wraps.
    PutU32(bytes, 8, static_cast<DWORD>(bytes.size() - TYPELIB_HEADER_SIZE));
    PutU32(bytes, 12,
           TypeLibFileChecksum(bytes.data() + TYPELIB_HEADER_SIZE,
                               bytes.size() - TYPELIB_HEADER_SIZE));
}

// Where the encoded text of a string begins (its length sits in the 4 bytes before).
size_t Find(const Bytes& bytes, const std::string& text) {
    // The first match wins. "_DNALVWEB" is also the start of "_DNALVWEBEvents", so an edit aimed
    // at the first type relies on that type being stored first.
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    EXPECT_NE(at, bytes.end()) << text;
    return static_cast<size_t>(at - bytes.begin());
}

HRESULT Decode(const Bytes& bytes) {
    TypeLibData lib{};
    // A marker value: if the reader fills the output before it has accepted the whole file, the
    // name changes and the check below catches it.
    lib.name = "untouched";
    const HRESULT hr = TypeLibFileDecode(bytes.data(), bytes.size(), &lib);
    if (FAILED(hr)) {
        EXPECT_EQ(lib.name, "untouched") << "a failed read must leave the output alone";
    }
    return hr;
}

TEST(TypelibFileTest, TheSampleDecodes) {
    const Bytes bytes = SampleBytes();
    EXPECT_EQ(Decode(bytes), S_OK);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "NTLB");
}

// Every cut, once as it comes and once with the header made to fit it, so that the cut
// reaches the body's reader at every field.
TEST(TypelibFileTest, EveryTruncationFailsCleanly) {
    const Bytes whole = SampleBytes();
    for (size_t length = 0; length < whole.size(); ++length) {
        Bytes cut(whole.begin(), whole.begin() + length);
        // Only failure is required here, because the code may differ with where the cut falls.
        // Once resealed, the header is consistent and the error must be TYPE_E_INVDATAREAD.
        EXPECT_TRUE(FAILED(Decode(cut))) << length;
        // A shorter cut has no complete header to reseal. At exactly the header size the body is
        // empty, which must be refused as well.
        if (length >= TYPELIB_HEADER_SIZE) {
            Reseal(cut);
            EXPECT_EQ(Decode(cut), TYPE_E_INVDATAREAD) << "resealed at " << length;
        }
    }
}

struct Corruption {
    const char* label;
    std::function<void(Bytes&)> edit;
    // When false, the stored size and checksum stay as they were, so the header checks have to
    // reject the file. When true they match the edited body, and only the body's reader can notice
    // the damage.
    bool reseal;
    HRESULT hr;
};

// Offsets count back from a string's text: 4 bytes to its length and, for a member, 8 to the value
// type and 12 to the id. For a type, 4 + 2 + 16 + 1 = 23 bytes back is its kind. The type count
// follows the 11 characters of the help file name. The file ends with the class's two 8-byte
// references, so size - 16 and size - 8 hold type indexes; with three types, 3 is past the last
// and 2 is the class itself.
const Corruption kCorruptions[] = {
    {"not a type library", [](Bytes& b) { b[0] = 'M'; }, false, TYPE_E_UNSUPFORMAT},
    {"a later format", [](Bytes& b) { b[4] = 2; }, false, TYPE_E_UNSUPFORMAT},
    {"reserved field set", [](Bytes& b) { b[6] = 1; }, false, TYPE_E_INVDATAREAD},
    {"body longer than the file", [](Bytes& b) { PutU32(b, 8, 0x7FFFFFFF); }, false,
     TYPE_E_INVDATAREAD},
    {"a flipped byte", [](Bytes& b) { b[b.size() / 2] ^= 0x10; }, false, TYPE_E_INVDATAREAD},
    {"trailing bytes", [](Bytes& b) { b.push_back(0); }, true, TYPE_E_INVDATAREAD},
    {"type count beyond the data", [](Bytes& b) { PutU32(b, Find(b, "NALVWEB.hlp") + 11, 1000); },
     true, TYPE_E_INVDATAREAD},
    {"type count beyond the limit",
     [](Bytes& b) { PutU32(b, Find(b, "NALVWEB.hlp") + 11, 0xFFFFFFFF); }, true,
     TYPE_E_INVDATAREAD},
    {"string length beyond the limit",
     [](Bytes& b) { PutU32(b, Find(b, "NALVWEBLib") - 4, 0x80000000u); }, true, TYPE_E_INVDATAREAD},
    {"string length beyond the data", [](Bytes& b) { PutU32(b, Find(b, "NALVWEBLib") - 4, 4000); },
     true, TYPE_E_INVDATAREAD},
    {"empty library name",
     [](Bytes& b) {
         const size_t at = Find(b, "NALVWEBLib");
         // The length and the 10 characters have to go together. With only the length cleared, the
         // letters would be read as the fields that follow, and the file could fail for another
         // reason than the empty name.
         PutU32(b, at - 4, 0);
         b.erase(b.begin() + at, b.begin() + at + 10);
     },
     true, TYPE_E_INVDATAREAD},
    {"name that is no identifier", [](Bytes& b) { b[Find(b, "strIpAddr") + 5] = '-'; }, true,
     TYPE_E_INVDATAREAD},
    {"name with a zero byte", [](Bytes& b) { b[Find(b, "iSvrID") + 1] = 0; }, true,
     TYPE_E_INVDATAREAD},
    {"member with the nil id", [](Bytes& b) { PutU32(b, Find(b, "strIpAddr") - 12, 0xFFFFFFFF); },
     true, TYPE_E_INVDATAREAD},
    {"unknown kind of type",
     [](Bytes& b) { b[Find(b, "_DNALVWEB") - 4 - 2 - 16 - 1] = TKIND_INTERFACE; }, true,
     TYPE_E_INVDATAREAD},
    {"property without a value type",
     [](Bytes& b) { b[Find(b, "strIpAddr") - 8] = static_cast<BYTE>(VT_VOID); }, true,
     TYPE_E_INVDATAREAD},
    {"class naming a type past the last", [](Bytes& b) { PutU32(b, b.size() - 8, 3); }, true,
     TYPE_E_INVDATAREAD},
    {"class naming itself", [](Bytes& b) { PutU32(b, b.size() - 16, 2); }, true,
     TYPE_E_INVDATAREAD},
};

TEST(TypelibFileTest, CorruptedFilesAreRejected) {
    const Bytes whole = SampleBytes();
    for (const Corruption& c : kCorruptions) {
        // The label is attached to failures inside Decode too, so a changed output can be traced
        // to its entry.
        SCOPED_TRACE(c.label);
        Bytes bytes = whole;
        c.edit(bytes);
        if (c.reseal)
            Reseal(bytes);
        EXPECT_EQ(Decode(bytes), c.hr);
    }
}

TEST(TypelibFileTest, TheWriterRefusesWhatTheReaderWould) {
    TypeLibData good{};
    good.name = "L";
    TypeLibType dispatch{};
    dispatch.kind = TKIND_DISPATCH;
    dispatch.name = "D";
    dispatch.properties.push_back({"p", "", 1, VT_I4, 0, {}});
    good.types.push_back(dispatch);
    Bytes bytes;
    // The unbroken description must pass both writer and reader first; otherwise a refusal below
    // could not be put down to the one edit made.
    ASSERT_EQ(TypeLibFileEncode(good, &bytes), S_OK);
    ASSERT_EQ(Decode(bytes), S_OK);

    const std::pair<const char*, std::function<void(TypeLibData&)>> breaks[] = {
        {"empty library name", [](TypeLibData& l) { l.name.clear(); }},
        {"empty member name", [](TypeLibData& l) { l.types[0].properties[0].name.clear(); }},
        {"member name with a space",
         [](TypeLibData& l) { l.types[0].properties[0].name = "two words"; }},
        {"parameter name starting with a digit",
         [](TypeLibData& l) {
             l.types[0].methods.push_back({"m", "", 2, VT_VOID, 0, {{"1st", VT_I4, 0}}});
         }},
        {"property of no type", [](TypeLibData& l) { l.types[0].properties[0].vt = VT_VOID; }},
        {"property with parameters",
         [](TypeLibData& l) {
             l.types[0].properties[0].params.push_back({"x", VT_I4, 0});
         }},
        {"long help string",
         [](TypeLibData& l) { l.helpString.assign(TYPELIB_MAX_STRING + 1, 'x'); }},
        {"class naming a missing type",
         [](TypeLibData& l) {
             TypeLibType cls{};
             cls.kind = TKIND_COCLASS;
             cls.name = "C";
             // Index 5 names nothing: with the class appended the library has just types 0 and 1.
             cls.implTypes.push_back({5, 0});
             l.types.push_back(cls);
         }},
        {"unknown kind", [](TypeLibData& l) { l.types[0].kind = TKIND_RECORD; }},
        {"member with the nil id", [](TypeLibData& l) { l.types[0].properties[0].memid = -1; }},
    };
    for (const auto& [label, edit] : breaks) {
        TypeLibData broken = good;
        edit(broken);
        // Three bytes of old content show that a refused encode neither clears nor extends the
        // caller's buffer.
        Bytes untouched{1, 2, 3};
        EXPECT_EQ(TypeLibFileEncode(broken, &untouched), E_INVALIDARG) << label;
        EXPECT_EQ(untouched.size(), 3u) << label;
    }
}

} // namespace

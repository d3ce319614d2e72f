/*
 * Stores values through the Windows-style registry calls and checks them twice: by what the calls
 * give back, and by the REGEDIT4 text they leave on disk. A test usually creates its own key under
 * HKEY_CURRENT_USER, fills it through the fixture's helpers or the raw calls, closes or reopens
 * the handle, and compares. The fixture supplies the file, and the last test swaps that file under
 * an open handle. Steps that later checks depend on use ASSERT, so a failed setup ends the test
 * instead of causing a string of misleading failures.
 */
#include "registry_fixture.h"

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Text data counts its terminator, so TextBytes("") is one zero byte, not an empty vector. A
// literal passed here ends at its first NUL on the way into std::string, which is why the row with
// an inner NUL spells out its bytes by hand.
Bytes TextBytes(const std::string& text) {
    Bytes b(text.begin(), text.end());
    b.push_back(0);
    return b;
}

// One row of the round trip. The name is handed over with c_str(), so it cannot contain a NUL,
// while data is compared byte for byte, length included.
struct StoredValue {
    const char* label;
    std::string name;
    DWORD type;
    Bytes data;
};

// Every kind of value the file must carry back unchanged, names and texts that could break
// the file's quoting among them.
const std::vector<StoredValue> kValues = {
    {"plain text", "ProxyServer", REG_SZ, TextBytes("http=proxy.example:3128;ftp=x:21")},
    {"quotes and backslashes", "a\"b\\c", REG_SZ, TextBytes("C:\\dir\\\"quoted\"\\")},
    {"line breaks and controls", "line\nbreak\r", REG_SZ, TextBytes("one\ntwo\r\n\t\x01\x7f")},
    {"section lookalike", "]\n[HKEY_CURRENT_USER\\Evil]\n\"x", REG_SZ,
     TextBytes("\"\n[HKEY_CURRENT_USER\\Evil]\n\"v\"=\"w")},
    {"non-ASCII bytes", "caf\xc3\xa9", REG_SZ, TextBytes("\xe2\x82\xac 5")},
    {"empty text", "empty", REG_SZ, TextBytes("")},
    {"text with inner NUL", "nul", REG_SZ, Bytes{'a', 0, 'b', 0}},
    {"dword", "ProxyEnable", REG_DWORD, Bytes{0x1f, 0, 0, 0}},
    {"dword high bits", "high", REG_DWORD, Bytes{0x78, 0x56, 0x34, 0x12}},
    {"short dword", "short", REG_DWORD, Bytes{1, 2}},
    {"binary", "bin", REG_BINARY, Bytes{0x0a, 0x0b, 0x00, 0xff}},
    {"long binary", "long", REG_BINARY, Bytes(300, 0x5a)},
    {"empty binary", "nothing", REG_BINARY, Bytes{}},
    {"expandable text", "path", REG_EXPAND_SZ, TextBytes("%HOME%\\x")},
    {"no type", "none", REG_NONE, Bytes{1}},
    {"unusual type", "odd", 0x1234abcd, Bytes{7, 8}},
    {"default value", "", REG_SZ, TextBytes("{5a5b-default}")},
    {"at sign name", "@", REG_SZ, TextBytes("not the default")},
};

// Reads a value in the usual two calls: one without a buffer to learn the size, one to fetch the
// data. It uses EXPECT because ASSERT needs a function returning void; a failure is recorded and
// the caller still gets some bytes to compare.
Bytes Query(HKEY key, const std::string& name, DWORD* type) {
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, name.c_str(), nullptr, type, nullptr, &size), ERROR_SUCCESS)
        << name;
    // Eight guard bytes follow the value. They also keep data.data() non-null for an empty value;
    // otherwise the second call could turn into another size query.
    Bytes data(size + 8, 0xEE);
    // The call is told the exact size, not the size with the guard, so an exact fit must be
    // enough.
    DWORD room = size;
    EXPECT_EQ(RegQueryValueExA(key, name.c_str(), nullptr, type, data.data(), &room),
              ERROR_SUCCESS);
    EXPECT_EQ(room, size);
    // For a 6-byte value in a 14-byte buffer this checks bytes 6 to 13.
    for (size_t i = size; i < data.size(); ++i)
        EXPECT_EQ(data[i], 0xEE) << "written past the value of " << name;
    // Without the guard bytes the result can be compared directly with the stored data.
    data.resize(size);
    return data;
}

// All rows go into one key, so a new row needs a name that differs from the others by more than
// case, or it would replace an earlier value. The type and length must survive too: the two-byte
// dword has to come back as REG_DWORD with two bytes.
TEST_F(RegistryTest, EveryKindOfValueComesBackFromTheFile) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Nalv Test");
    for (const StoredValue& v : kValues)
        ASSERT_EQ(RegSetValueExA(key, v.name.c_str(), 0, v.type, v.data.data(),
                                 static_cast<DWORD>(v.data.size())),
                  ERROR_SUCCESS)
            << v.label;
    RegCloseKey(key);

    // The first handle is already closed here and the key is opened afresh below, so the
    // comparison does not lean on a handle from before the read-back.
    ReadBackThroughCopy();
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nalv Test", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (const StoredValue& v : kValues) {
        DWORD type = 0;
        EXPECT_EQ(Query(key, v.name, &type), v.data) << v.label;
        EXPECT_EQ(type, v.type) << v.label;
    }
    // Nothing in the names or texts became a key or a value of its own.
    HKEY evil = nullptr;
    // The lookalike row holds a line reading [HKEY_CURRENT_USER\Evil] in both its name and its
    // text. Written with raw line breaks, it would be taken for a section header and this key
    // would exist.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Evil", 0, KEY_READ, &evil), ERROR_FILE_NOT_FOUND);
    // The helper reports a failed read as text; error 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetText(key, "v"), "<error 2>");
    RegCloseKey(key);
    EXPECT_STREQ(RegistryLoadError(), "");
}

// Pins the complete file, so a change in spacing, order or number format fails here. One Create
// call accounts for five sections, because every key on the path gets its own, even without
// values. Within a section the default value comes first as @, then the names in order, with
// dwords as eight hex digits.
TEST_F(RegistryTest, FileIsReadableRegeditText) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
                                         "Settings");
    ASSERT_EQ(SetDword(key, "ProxyEnable", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "ProxyServer", "http=127.0.0.1:3128"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, nullptr, "say \"hi\" C:\\"), ERROR_SUCCESS);
    RegCloseKey(key);
    // Created last but expected first in the file: sections do not follow the order of creation.
    HKEY cls = Create(HKEY_CLASSES_ROOT, "NALVWEB.NALVWEBCtrl.1");
    RegCloseKey(cls);
    EXPECT_EQ(ReadFileText(), "REGEDIT4\n"
                              "\n"
                              "[HKEY_CLASSES_ROOT\\NALVWEB.NALVWEBCtrl.1]\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software]\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Microsoft]\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows]\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion]\n"
                              "\n"
                              "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                              "Internet Settings]\n"
                              "@=\"say \\\"hi\\\" C:\\\\\"\n"
                              "\"ProxyEnable\"=dword:00000001\n"
                              "\"ProxyServer\"=\"http=127.0.0.1:3128\"\n"
                              "\n");
}

// Writing through a differently spelled name changes the data of the existing value and leaves its
// name alone, both in lookups and in the file.
TEST_F(RegistryTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\MixedCase");
    ASSERT_EQ(SetText(key, "ProxyServer", "first"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "PROXYSERVER", "second"), ERROR_SUCCESS);
    RegCloseKey(key);

    ReadBackThroughCopy();
    // Both parts of the path are spelled differently from the way they were created.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\mixedcase", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, "proxyserver"), "second");
    RegCloseKey(key);
    const std::string text = ReadFileText();
    // Searching for header and value as one string also proves that the value stands directly
    // below its section, in the first spelling.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\MixedCase]\n\"ProxyServer\"=\"second\""),
              std::string::npos)
        << text;
}

// Covers how the size argument works in both directions: it brings in the room available and takes
// out the bytes needed.
TEST_F(RegistryTest, SizeQueriesAndTooSmallBuffers) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Sizes");
    ASSERT_EQ(SetText(key, "text", "12345"), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    // Without a buffer this is a plain size query and succeeds; ERROR_MORE_DATA is kept for a
    // buffer that is too small.
    EXPECT_EQ(RegQueryValueExA(key, "text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 6u); // the NUL counts

    BYTE buffer[8];
    std::memset(buffer, 0xEE, sizeof buffer);
    // One byte short: the call must report the 6 bytes it needs and leave the buffer alone, not
    // copy a cut-off text.
    size = 5;
    EXPECT_EQ(RegQueryValueExA(key, "text", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    for (BYTE b : buffer)
        EXPECT_EQ(b, 0xEE);
    size = 6;
    EXPECT_EQ(RegQueryValueExA(key, "text", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "12345");
    // The text and its NUL fill bytes 0 to 5, so byte 6 must still hold the filler.
    EXPECT_EQ(buffer[6], 0xEE);

    // Neither type nor size wanted: the call only says that the value is there.
    EXPECT_EQ(RegQueryValueExA(key, "text", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "missing", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND); // no default value was set
    // A buffer without a size is refused, since nothing says how much fits.
    EXPECT_EQ(RegQueryValueExA(key, "text", nullptr, nullptr, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
    // The reserved argument must be null, even when the rest of the call is valid.
    DWORD reserved = 0;
    EXPECT_EQ(RegQueryValueExA(key, "text", &reserved, nullptr, nullptr, &size),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, TextWithoutItsTerminatorIsStoredWithOne) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Terminator");
    // The count of 3 leaves out the literal's NUL, so the store has to add one for the size to
    // become 4 below.
    ASSERT_EQ(RegSetValueExA(key, "t", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3),
              ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "t", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(GetText(key, "t"), "abc");
    RegCloseKey(key);
}

TEST_F(RegistryTest, ValuesAreReplacedAndDeleted) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Values");
    ASSERT_EQ(SetText(key, "v", "text"), ERROR_SUCCESS);
    // "V" names the same value as "v", so the dword replaces the text, type included.
    ASSERT_EQ(SetDword(key, "V", 7), ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 7u);

    EXPECT_EQ(RegDeleteValueA(key, "v"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "v"), ERROR_FILE_NOT_FOUND);
    // An empty name and a null name both mean the default value: it is set through one and read
    // through the other, then deleted and looked up the opposite way round.
    ASSERT_EQ(SetText(key, "", "default"), ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, nullptr), "default");
    EXPECT_EQ(RegDeleteValueA(key, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(GetText(key, ""), "<error 2>");
    // Four bytes are announced but no data is given, which must be refused.
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

// The values are added as beta, Alpha, gamma, so listing them in order of insertion would fail.
TEST_F(RegistryTest, ValuesAreListedInNameOrderWithTheirData) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Listed");
    ASSERT_EQ(SetText(key, "beta", "two"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "Alpha", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "gamma", "three"), ERROR_SUCCESS);
    const char* expected[] = {"Alpha", "beta", "gamma"};
    const DWORD sizes[] = {4, 4, 6}; // a dword, "two" and "three" with their NULs
    for (DWORD i = 0; i < 3; ++i) {
        char name[16];
        // The name size goes in as room including the NUL and comes out as length without it: 16
        // in and 4 out for "beta". It therefore has to be set again before each call.
        DWORD nameSize = sizeof name, type = 0, dataSize = 0;
        ASSERT_EQ(RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize),
                  ERROR_SUCCESS);
        EXPECT_STREQ(name, expected[i]);
        EXPECT_EQ(nameSize, std::strlen(expected[i]));
        EXPECT_EQ(type, i == 0 ? REG_DWORD : REG_SZ);
        EXPECT_EQ(dataSize, sizes[i]);
    }
    char name[16];
    DWORD nameSize = sizeof name;
    // Three values have indexes 0 to 2; index 3 is the first past the end, which is how a listing
    // loop knows to stop.
    EXPECT_EQ(RegEnumValueA(key, 3, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    nameSize = 5; // "gamma" needs six bytes with its NUL
    EXPECT_EQ(RegEnumValueA(key, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    // Now the name fits but the data does not: "three" needs 6 bytes and only 2 are offered.
    BYTE data[2];
    DWORD dataSize = sizeof data;
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 2, name, &nameSize, nullptr, nullptr, data, &dataSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 6u);
    RegCloseKey(key);
}

// Rights belong to the handle, not the key: the same key is opened once for reading and once for
// writing, and each handle must refuse the other's work.
TEST_F(RegistryTest, HandlesOnlyDoWhatTheyWereOpenedFor) {
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Rights"));
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ, &reader),
              ERROR_SUCCESS);
    EXPECT_EQ(SetDword(reader, "x", 1), ERROR_ACCESS_DENIED);
    // No value "x" exists yet, so getting ERROR_ACCESS_DENIED instead of ERROR_FILE_NOT_FOUND
    // shows that rights are checked before the lookup.
    EXPECT_EQ(RegDeleteValueA(reader, "x"), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;
    EXPECT_EQ(
        RegCreateKeyExA(reader, "child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
        ERROR_ACCESS_DENIED);
    EXPECT_EQ(child, nullptr);

    HKEY writer = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_WRITE, &writer),
              ERROR_SUCCESS);
    EXPECT_EQ(SetDword(writer, "x", 1), ERROR_SUCCESS);
    // This handle has just written "x", so only its missing read right can cause the refusal.
    EXPECT_EQ(RegQueryValueExA(writer, "x", nullptr, nullptr, nullptr, nullptr),
              ERROR_ACCESS_DENIED);
    char name[16];
    DWORD size = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(writer, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(reader);
    RegCloseKey(writer);
}

TEST_F(RegistryTest, AnotherWriterIsSeenThroughAnOpenHandle) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Shared");
    ASSERT_EQ(SetText(key, "who", "us"), ERROR_SUCCESS);
    // Another process replaces the file; the handle keeps its path and reads the new content.
    const std::string replacement = folder + "/other.reg";
    // The unnamed stream is closed at the end of the statement, so the content is written out
    // before the rename puts it in place.
    std::ofstream(replacement) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Shared]\n"
                                  "\"who\"=\"them\"\n";
    std::filesystem::rename(replacement, file);
    EXPECT_EQ(GetText(key, "who"), "them");
    std::ofstream(replacement) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n";
    std::filesystem::rename(replacement, file);
    // Error 1018 is ERROR_KEY_DELETED: the new file has the parent key but no longer "Shared". A
    // write through the old handle must fail as well and not bring the key back.
    EXPECT_EQ(GetText(key, "who"), "<error 1018>");
    EXPECT_EQ(SetText(key, "who", "us again"), ERROR_KEY_DELETED);
    RegCloseKey(key);
}

} // namespace

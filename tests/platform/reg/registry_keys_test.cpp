/*
 * Exercises the life of registry keys through the public calls: creating, opening, listing and
 * deleting them, and what becomes of their handles. Most results are checked by listing sub-keys
 * through SubKeys or by opening a path again, often in another letter case, since names match
 * without regard to case but keep the spelling they were created with. Where the stored text
 * matters, a test reads the file directly or points the store at a copy.
 */
#include "registry_fixture.h"

#include <cstring>
#include <vector>

namespace {

// Raises the index until ERROR_NO_MORE_ITEMS. Any other error is recorded as a test failure and
// also ends the loop, which has no other bound.
std::vector<std::string> SubKeys(HKEY key) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[300];
        // Set again on each turn, because the call replaces the buffer size with the length of the
        // name, which leaves out the NUL. Without the reset, a short name would shrink the room
        // for the next one.
        DWORD size = sizeof name;
        const LSTATUS status =
            RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return names;
        EXPECT_EQ(status, ERROR_SUCCESS);
        if (status != ERROR_SUCCESS)
            return names;
        EXPECT_EQ(size, std::strlen(name));
        names.emplace_back(name);
    }
}

LSTATUS Open(HKEY parent, const char* path, HKEY* key) {
    return RegOpenKeyExA(parent, path, 0, KEY_READ, key);
}

TEST_F(RegistryTest, OpeningAMissingKeyFails) {
    // Starts as a non-null pointer, so the null check below proves that a failed open clears the
    // output.
    HKEY key = reinterpret_cast<HKEY>(&key);
    EXPECT_EQ(Open(HKEY_CURRENT_USER, "Software\\Nowhere", &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading must not create the file";
    // The root opens although no file exists yet.
    EXPECT_EQ(Open(HKEY_CURRENT_USER, nullptr, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, CreateMakesThePathAndSaysWhetherItWasNew) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // One call makes all three levels of the path. The second call below names the middle level in
    // lower case and must find it rather than make another.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{1234}\\InprocServer32", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "clsid\\{1234}", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(SubKeys(key), std::vector<std::string>{"InprocServer32"});
    RegCloseKey(key);
    // The two roots are apart.
    EXPECT_EQ(Open(HKEY_CURRENT_USER, "CLSID", &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, KeyNamesThatTheFileCouldNotHoldAreRefused) {
    HKEY key = nullptr;
    // In order: a line break, an empty part in the middle, a leading backslash, a tab, and a name
    // of 256 characters.
    const std::string kBad[] = {"a\nb", "a\\\\b", "\\a", "tab\there", std::string(256, 'k')};
    for (const std::string& path : kBad) {
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_INVALID_PARAMETER)
            << path;
        // Opening such a path is not a parameter error: no key of that name can exist, so it is
        // simply not found.
        EXPECT_EQ(Open(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_FILE_NOT_FOUND) << path;
    }
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "v", 0, nullptr, 1 /* volatile */, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);

    // What a key name may hold survives the file, a closing bracket included.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Odd]\"Name [x] "));
    // From here on the names come from the parsed text. The lookup uses another letter case, while
    // the listing must return the original spelling, trailing space included.
    ReadBackThroughCopy();
    ASSERT_EQ(Open(HKEY_CURRENT_USER, "odd]\"name [X] ", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), std::vector<std::string>{"Odd]\"Name [x] "});
}

TEST_F(RegistryTest, DeleteKeyRefusesKeysWithSubKeys) {
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Parent\\Child"));
    // Parent still holds Child, so it can go only after Child is deleted. Software, made on the
    // way to them, stays behind, as deleting a key leaves its parents alone.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Parent"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Parent\\CHILD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Parent\\Child"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Parent"), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), std::vector<std::string>{"Software"});
    // An empty path and a null one are told apart: the first is denied, the second is a bad
    // parameter.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, DeleteTreeRemovesEverythingBelow) {
    HKEY key = Create(HKEY_CLASSES_ROOT, "CLSID\\{abcd}\\InprocServer32");
    ASSERT_EQ(SetText(key, nullptr, "/opt/NALVWEB.OCX"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "ThreadingModel", "Apartment"), ERROR_SUCCESS);
    RegCloseKey(key);
    RegCloseKey(Create(HKEY_CLASSES_ROOT, "CLSID\\{abcd}\\Control"));
    RegCloseKey(Create(HKEY_CLASSES_ROOT, "CLSID\\{keep}"));

    // The path differs in case from the one created. The sibling {keep} must survive, and the
    // search of the file text shows that nothing under the old name was left in it.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\{ABCD}"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\{abcd}"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(Open(HKEY_CLASSES_ROOT, "CLSID", &key), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(key), std::vector<std::string>{"{keep}"});
    RegCloseKey(key);
    EXPECT_EQ(ReadFileText().find("abcd"), std::string::npos);

    // Without a sub-key, the key stays and loses what it held.
    key = Create(HKEY_CURRENT_USER, "Software\\Emptied");
    ASSERT_EQ(SetDword(key, "x", 1), ERROR_SUCCESS);
    RegCloseKey(Create(key, "inner"));
    // The handle stays usable afterwards, so the missing value reports ERROR_FILE_NOT_FOUND and
    // not ERROR_KEY_DELETED.
    EXPECT_EQ(RegDeleteTreeA(key, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(key), std::vector<std::string>{});
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, EnumerationIsInCaseInsensitiveOrder) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\List");
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2"})
        RegCloseKey(Create(key, name));
    // Plain byte order would put "ALPHA2" before "Alpha", since 'L' (0x4C) is below 'l' (0x6C).
    // Ignoring case, "Alpha" is a prefix of "ALPHA2" and comes first.
    EXPECT_EQ(SubKeys(key), (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma"}));

    char name[8];
    // The fill pattern reveals any byte written by the call that fails for lack of room.
    std::memset(name, 0xEE, sizeof name);
    DWORD size = 5; // "gamma" needs 6 with its NUL
    EXPECT_EQ(RegEnumKeyExA(key, 3, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    for (char c : name)
        EXPECT_EQ(static_cast<unsigned char>(c), 0xEE);
    size = 6;
    // Starts non-empty so that the call must be seen to write an empty class name and a length of
    // 0.
    char keyClass[4] = "xyz";
    DWORD classSize = sizeof keyClass;
    EXPECT_EQ(RegEnumKeyExA(key, 3, name, &size, nullptr, keyClass, &classSize, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, "gamma");
    EXPECT_EQ(size, 5u);
    EXPECT_STREQ(keyClass, "");
    EXPECT_EQ(classSize, 0u);
    // The four keys have indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(RegEnumKeyExA(key, 4, name, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesOfDeletedKeysAndClosedHandles) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Doomed");
    HKEY again = nullptr;
    // An empty path opens the same key again, giving a second handle to it.
    ASSERT_EQ(Open(key, "", &again), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Doomed"), ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(SetDword(key, "x", 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueExA(again, "x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(
        RegCreateKeyExA(key, "child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
        ERROR_KEY_DELETED);
    EXPECT_EQ(Open(key, "", &child), ERROR_KEY_DELETED);
    // Deleting the key does not close its handles: each must still be closed, and that succeeds
    // once. After the close the error changes from ERROR_KEY_DELETED to ERROR_INVALID_HANDLE.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(again, "x", 1), ERROR_INVALID_HANDLE);
}

} // namespace

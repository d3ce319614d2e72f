/*
 * Runs one table of registry calls against handles in different states: opened with a single right
 * or none, closed, null, never issued, and naming a deleted key. Each table entry wraps a call in
 * a lambda that takes just the handle and returns the status, so the tests can loop over the calls
 * without knowing their arguments. Successful entries change the store, so the test that expects
 * success rebuilds HKEY_CURRENT_USER before each call. Where a refusal is expected, the file text
 * is compared with what it was before.
 */
#include "registry_fixture.h"

#include <vector>

namespace {

// Every call that starts from an open key, with the access right it needs on that key (none for
// some). Each succeeds on a key that holds the value "v" and the empty sub-key "child".
struct KeyCall {
    const char* name;
    // A mask of 0 means the call must work even through a handle opened with no rights.
    REGSAM needs;
    LSTATUS (*call)(HKEY key);
};

const KeyCall kKeyCalls[] = {
    {"RegOpenKeyExA", 0,
     [](HKEY key) {
         HKEY opened = nullptr;
         // The status of the open is kept and returned, not that of the close, and the new handle
         // is closed here so that repeated runs of the entry leave none open.
         const LSTATUS status = RegOpenKeyExA(key, "child", 0, KEY_READ, &opened);
         if (opened != nullptr)
             RegCloseKey(opened);
         return status;
     }},
    {"RegCreateKeyExA", KEY_CREATE_SUB_KEY,
     [](HKEY key) {
         HKEY made = nullptr;
         const LSTATUS status = RegCreateKeyExA(key, "child\\grandchild", 0, nullptr, 0,
                                                KEY_ALL_ACCESS, nullptr, &made, nullptr);
         if (made != nullptr)
             RegCloseKey(made);
         return status;
     }},
    {"RegQueryValueExA", KEY_QUERY_VALUE,
     [](HKEY key) {
         BYTE data[16];
         // 16 bytes are more than the 4-byte DWORD that ResetRoot stores in "v", so a short buffer
         // cannot be the reason for a failure.
         DWORD size = sizeof data;
         return RegQueryValueExA(key, "v", nullptr, nullptr, data, &size);
     }},
    {"RegSetValueExA", KEY_SET_VALUE,
     [](HKEY key) {
         const BYTE data[] = {1, 2, 3};
         return RegSetValueExA(key, "w", 0, REG_BINARY, data, sizeof data);
     }},
    {"RegDeleteKeyA", 0, [](HKEY key) { return RegDeleteKeyA(key, "child"); }},
    {"RegDeleteTreeA", 0, [](HKEY key) { return RegDeleteTreeA(key, nullptr); }},
    {"RegDeleteValueA", KEY_SET_VALUE, [](HKEY key) { return RegDeleteValueA(key, "v"); }},
    {"RegEnumKeyExA", KEY_ENUMERATE_SUB_KEYS,
     [](HKEY key) {
         char name[16];
         // The size passed in counts the terminating NUL, so "child" needs 6 of the 16.
         DWORD size = sizeof name;
         return RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
     }},
    {"RegEnumValueA", KEY_QUERY_VALUE,
     [](HKEY key) {
         char name[16];
         DWORD size = sizeof name;
         return RegEnumValueA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
     }},
};

class RegistryHandleTest : public RegistryTest {
protected:
    // Makes HKEY_CURRENT_USER hold exactly what every call of the table succeeds on.
    static void ResetRoot() {
        // Clears what an earlier entry left behind. A remaining "child\grandchild", for instance,
        // would make RegDeleteKeyA refuse "child" for having a sub-key.
        ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, nullptr), ERROR_SUCCESS);
        RegCloseKey(Create(HKEY_CURRENT_USER, "child"));
        ASSERT_EQ(SetDword(HKEY_CURRENT_USER, "v", 7), ERROR_SUCCESS);
    }
    // A null path opens the root key itself, which gives an ordinary handle limited to the given
    // access, unlike the predefined key.
    static HKEY OpenRoot(REGSAM access) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, access, &key), ERROR_SUCCESS);
        return key;
    }
};

TEST_F(RegistryHandleTest, EveryCallNeedsItsOwnRightAndNoOther) {
    const REGSAM kRights[] = {0, KEY_QUERY_VALUE, KEY_SET_VALUE, KEY_CREATE_SUB_KEY,
                              KEY_ENUMERATE_SUB_KEYS};
    for (const KeyCall& c : kKeyCalls) {
        for (REGSAM access : kRights) {
            ResetRoot();
            HKEY key = OpenRoot(access);
            const std::string before = ReadFileText();
            // With needs at KEY_SET_VALUE and access at KEY_QUERY_VALUE the masked value is 0, so
            // the call must be refused. With needs at 0 the test is 0 == 0, and any access will
            // do.
            const bool granted = (access & c.needs) == c.needs;
            EXPECT_EQ(c.call(key), granted ? ERROR_SUCCESS : ERROR_ACCESS_DENIED)
                << c.name << " with access " << access;
            if (!granted) {
                EXPECT_EQ(ReadFileText(), before) << c.name << " changed the file when refused";
            }
            RegCloseKey(key);
        }
        // A predefined key is never in the table of open handles and may do everything.
        ResetRoot();
        EXPECT_EQ(c.call(HKEY_CURRENT_USER), ERROR_SUCCESS) << c.name << " on the predefined key";
    }
}

TEST_F(RegistryHandleTest, EveryCallRefusesAHandleThatIsNotOpen) {
    ResetRoot();
    HKEY closed = OpenRoot(KEY_ALL_ACCESS);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // The address of a local variable is a non-null pointer that no registry call handed out.
    RegistryKey* madeUp = reinterpret_cast<RegistryKey*>(&closed);
    const std::string before = ReadFileText();
    for (const KeyCall& c : kKeyCalls) {
        for (HKEY key : {closed, static_cast<HKEY>(nullptr), madeUp})
            EXPECT_EQ(c.call(key), ERROR_INVALID_HANDLE) << c.name;
    }
    EXPECT_EQ(ReadFileText(), before);
}

TEST_F(RegistryHandleTest, EveryCallThroughAHandleOfADeletedKeySaysItIsGone) {
    HKEY doomed = Create(HKEY_CURRENT_USER, "Software\\Doomed");
    // The sub-key and the value are what the entries look for, so the deletion is the one reason
    // left for them to fail.
    RegCloseKey(Create(doomed, "child"));
    ASSERT_EQ(SetDword(doomed, "v", 7), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Doomed"), ERROR_SUCCESS);
    const std::string before = ReadFileText();
    for (const KeyCall& c : kKeyCalls)
        EXPECT_EQ(c.call(doomed), ERROR_KEY_DELETED) << c.name;
    EXPECT_EQ(ReadFileText(), before);

    // The handle names its key by path: a key made again in its place is the handle's key.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Doomed"));
    EXPECT_EQ(SetDword(doomed, "v", 8), ERROR_SUCCESS);
    RegCloseKey(doomed);
}

TEST_F(RegistryHandleTest, TheHandleIsJudgedBeforeTheFileIsRead) {
    ResetRoot();
    HKEY powerless = OpenRoot(0);
    HKEY closed = OpenRoot(KEY_ALL_ACCESS);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // The reader rejects this text, so a call that gets as far as the file reports ERROR_BADDB,
    // which shows how far each call went.
    WriteFileText("not a registry file\n");
    for (const KeyCall& c : kKeyCalls) {
        EXPECT_EQ(c.call(closed), ERROR_INVALID_HANDLE) << c.name;
        // Entries that need a right stop at the access check; those that need none pass it and
        // meet the unreadable file.
        EXPECT_EQ(c.call(powerless), c.needs != 0 ? ERROR_ACCESS_DENIED : ERROR_BADDB) << c.name;
    }
    EXPECT_EQ(ReadFileText(), "not a registry file\n");
    RegCloseKey(powerless);
}

} // namespace

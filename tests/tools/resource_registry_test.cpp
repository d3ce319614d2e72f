// The registry of module resource tables, with tables written by hand for each case.
#include "platform/gdi/resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const char kHello[] = "hello";
const char kAccent[] = "a\xC3\xA9z"; // a, e acute (two bytes), z
const unsigned char kPicture[] = {'B', 'M', 1, 2, 3};

// The lengths leave out the terminating NUL, so the strings count 5 and 4 bytes. A string and a
// bitmap both use identifier 1, so a lookup that ignored the type would return the wrong bytes.
const ResourceEntry kEntries[] = {
    {RT_STRING, 1, kHello, sizeof kHello - 1},
    {RT_STRING, 2, kAccent, sizeof kAccent - 1},
    {RT_BITMAP, 1, kPicture, sizeof kPicture},
};

// The table only points at the name and at kEntries. The tests keep the result in a static because
// the registry is given its address and outlives the test body. Each test also picks its own
// module name, since most never withdraw their table.
ResourceTable table(const char* module) {
    return {module, kEntries, std::size(kEntries)};
}

TEST(ResourceRegistry, FindsAResourceByModuleTypeAndIdentifier) {
    static const ResourceTable t = table("REG_FIND.MOD");
    HINSTANCE module = RegisterModuleResources(&t);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FindModuleInstance("REG_FIND.MOD"), module);
    EXPECT_STREQ(GetModuleName(module), "REG_FIND.MOD");

    DWORD size = 0;
    // Comparing pointers shows that the registry hands out the table's own bytes and not a copy.
    EXPECT_EQ(FindResourceData(module, RT_BITMAP, 1, &size), kPicture);
    EXPECT_EQ(size, sizeof kPicture);
    EXPECT_EQ(FindResourceData(module, RT_STRING, 1, &size), kHello);
    EXPECT_EQ(size, 5u);
}

TEST(ResourceRegistry, MissingResourcesAndModulesFailCleanly) {
    static const ResourceTable t = table("REG_MISSING.MOD");
    HINSTANCE module = RegisterModuleResources(&t);
    // The odd starting value proves that a failed lookup writes 0 to the size instead of leaving
    // it alone.
    DWORD size = 123;
    EXPECT_EQ(FindResourceData(module, RT_BITMAP, 2, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(FindResourceData(module, RT_DIALOG, 1, nullptr), nullptr);
    EXPECT_EQ(FindModuleInstance("NO_SUCH.MOD"), nullptr);
    EXPECT_EQ(FindModuleInstance(nullptr), nullptr);
    EXPECT_EQ(FindResourceData(nullptr, RT_STRING, 1, &size), nullptr);
    EXPECT_EQ(GetModuleName(nullptr), nullptr);
    // A handle the registry never gave out is refused, not followed.
    int stray = 0;
    EXPECT_EQ(FindResourceData(reinterpret_cast<HINSTANCE>(&stray), RT_STRING, 1, &size), nullptr);
    EXPECT_EQ(RegisterModuleResources(nullptr), nullptr);
}

TEST(ResourceRegistry, LoadStringCopiesTruncatesAndTerminates) {
    static const ResourceTable t = table("REG_STRING.MOD");
    HINSTANCE module = RegisterModuleResources(&t);
    struct Case {
        UINT id;
        int buffer_max;
        int length;
        const char* text;
    };
    // buffer_max counts the terminator. For identifier 1 a buffer of 5 leaves room for 4
    // characters, so "hell" is stored and 4 returned. For identifier 2 a buffer of 3 has room for
    // 2 bytes, but the second would be half of the accented letter, so the copy backs off to "a"
    // and returns 1.
    const Case cases[] = {
        {1, 64, 5, "hello"},
        {1, 6, 5, "hello"},
        {1, 5, 4, "hell"},
        {1, 1, 0, ""},
        {2, 64, 4, kAccent},
        {2, 4, 3, "a\xC3\xA9"},
        {2, 3, 1, "a"},       // the cut would fall inside
                              // the two-byte letter
        {9, 64, 0, ""},       // missing
        {0x10001, 64, 0, ""}, // beyond the 16-bit identifiers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << ", buffer " << c.buffer_max);
        char buffer[64];
        // Filling the buffer first makes a missing terminator show up as trailing x characters in
        // the comparison.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadStringA(module, c.id, buffer, c.buffer_max), c.length);
        EXPECT_STREQ(buffer, c.text);
    }
    // A buffer size of 0 has no room even for the terminator, so nothing may be written.
    char untouched[4] = "abc";
    EXPECT_EQ(LoadStringA(module, 1, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(LoadStringA(module, 1, nullptr, 10), 0);
    // Without a module there is no text to copy, yet the old contents must still be cleared.
    char empty[8] = "stale";
    EXPECT_EQ(LoadStringA(nullptr, 1, empty, sizeof empty), 0);
    EXPECT_STREQ(empty, "");
}

TEST(ResourceRegistry, SameTableTwiceGivesTheSameHandleAndAnotherTableOfThatNameIsRefused) {
    static const ResourceTable first = table("REG_TWICE.MOD");
    // Same name and same entries at another address: a table is recognised by its address, not by
    // what it holds.
    static const ResourceTable impostor = table("REG_TWICE.MOD");
    HINSTANCE module = RegisterModuleResources(&first);
    EXPECT_EQ(RegisterModuleResources(&first), module);
    EXPECT_EQ(RegisterModuleResources(&impostor), nullptr);
    EXPECT_EQ(FindModuleInstance("REG_TWICE.MOD"), module);
}

TEST(ResourceRegistry, AWithdrawnTableFindsNothingUntilItsModuleComesBack) {
    static const ResourceTable loaded = table("REG_RELOAD.MOD");
    static const ResourceEntry other_entries[] = {{RT_STRING, 1, "again", 5}};
    static const ResourceTable reloaded = {"REG_RELOAD.MOD", other_entries, 1};
    HINSTANCE module = RegisterModuleResources(&loaded);

    UnregisterModuleResources(&loaded);
    EXPECT_EQ(FindModuleInstance("REG_RELOAD.MOD"), nullptr);
    // The old handle may still be passed in after the withdrawal; it finds nothing until a table
    // of that name is registered again.
    EXPECT_EQ(FindResourceData(module, RT_STRING, 1, nullptr), nullptr);
    EXPECT_EQ(GetModuleName(module), nullptr);

    // The handle belongs to the module's name, so a caller that kept it reads the new table's
    // bytes without asking for it again.
    EXPECT_EQ(RegisterModuleResources(&reloaded), module);
    char text[16];
    EXPECT_EQ(LoadStringA(module, 1, text, sizeof text), 5);
    EXPECT_STREQ(text, "again");
}

TEST(ResourceRegistry, AMemoIsKeptWithItsResourceAndGoesWithTheTable) {
    static const ResourceTable loaded = table("REG_MEMO.MOD");
    static const ResourceEntry other_entries[] = {{RT_BITMAP, 1, "BMagain", 7}};
    static const ResourceTable reloaded = {"REG_MEMO.MOD", other_entries, 1};
    HINSTANCE module = RegisterModuleResources(&loaded);
    const void* data = FindResourceData(module, RT_BITMAP, 1, nullptr);
    EXPECT_EQ(FindResourceMemo(module, RT_BITMAP, 1), nullptr);

    auto memo = std::make_shared<const std::string>("decoded");
    // The data pointer tells the registry which bytes the memo was made from, so it can refuse one
    // that no longer fits the table.
    KeepResourceMemo(module, RT_BITMAP, 1, data, memo);
    EXPECT_EQ(FindResourceMemo(module, RT_BITMAP, 1), memo);
    EXPECT_EQ(FindResourceMemo(module, RT_STRING, 1), nullptr);
    // The first memo kept stays; a second made at the same time is not taken.
    KeepResourceMemo(module, RT_BITMAP, 1, data, std::make_shared<const std::string>("later"));
    EXPECT_EQ(FindResourceMemo(module, RT_BITMAP, 1), memo);
    // A memo of bytes the module does not hold, or of a resource it lacks, is not kept.
    KeepResourceMemo(module, RT_STRING, 1, kAccent, memo);
    // The table has no dialog entry, so there is nothing to attach this memo to.
    KeepResourceMemo(module, RT_DIALOG, 1, data, memo);
    EXPECT_EQ(FindResourceMemo(module, RT_STRING, 1), nullptr);
    EXPECT_EQ(FindResourceMemo(module, RT_DIALOG, 1), nullptr);

    UnregisterModuleResources(&loaded);
    EXPECT_EQ(FindResourceMemo(module, RT_BITMAP, 1), nullptr);
    // A count of 1 means that only the local pointer is left, so withdrawing the table released
    // the registry's share.
    EXPECT_EQ(memo.use_count(), 1) << "the withdrawn table's memo is still held";
    // Made from the old table's bytes while the module went and came back: not kept.
    ASSERT_EQ(RegisterModuleResources(&reloaded), module);
    // data still points at the first table's picture, while the module now holds the bytes of the
    // second.
    KeepResourceMemo(module, RT_BITMAP, 1, data, memo);
    EXPECT_EQ(FindResourceMemo(module, RT_BITMAP, 1), nullptr);
    UnregisterModuleResources(&reloaded);
}

} // namespace

// Tables that nalv_rc generated at build time from scripts/module_a.rc and module_b.rc, found
// through the registry as a module finds its own resources.
#include "platform/gdi/resource.h"
#include "tests/tools/rc_test_module_a_resources.h"
#include "tests/tools/rc_test_module_b_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A fixture that cannot be opened reads as empty.
std::string fixture(const char* name) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Takes exactly the size the lookup reports, so null bytes inside a resource are compared too. An
// absent resource gives "<missing>", which keeps it from passing for an empty one.
std::string resource_bytes(HINSTANCE module, WORD type, WORD id) {
    DWORD size = 0;
    const void* data = FindResourceData(module, type, id, &size);
    return data == nullptr ? std::string("<missing>")
                           : std::string(static_cast<const char*>(data), size);
}

TEST(GeneratedTable, RegistersUnderItsModuleNameAtLoad) {
    // Asked by name first: the table must be there before the module's own function is called.
    HINSTANCE a = FindModuleInstance("RC_TEST_A.MOD");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(RcTestModuleAInstance(), a);
    EXPECT_STREQ(GetModuleName(a), "RC_TEST_A.MOD");
    EXPECT_NE(RcTestModuleBInstance(), a);
}

TEST(GeneratedTable, EmbedsTheFilesByteForByte) {
    HINSTANCE a = RcTestModuleAInstance();
    EXPECT_EQ(resource_bytes(a, RT_BITMAP, 10), fixture("fixture.bmp"));
    EXPECT_EQ(resource_bytes(a, RT_ICON, 11), fixture("fixture.ico"));
    // Identifiers count within their type: the version block tested below is also number 1.
    EXPECT_EQ(resource_bytes(a, RT_TYPELIB, 1), fixture("fixture.tlb"));
}

TEST(GeneratedTable, HoldsStringsAsUtf8) {
    HINSTANCE a = RcTestModuleAInstance();
    char text[64];
    // The result counts the characters without the terminating null: "Module A" has 8.
    EXPECT_EQ(LoadStringA(a, 7, text, sizeof text), 8);
    EXPECT_STREQ(text, "Module A");
    // Each pair C3 A9 is one é in UTF-8. The comparison covers the stored size as well, so the
    // size must not count a terminator.
    const std::string escapes = "tab\there \"quoted\" back\\slash \xC3\xA9t\xC3\xA9";
    EXPECT_EQ(resource_bytes(a, RT_STRING, 8), escapes);
}

TEST(GeneratedTable, HoldsTheDialogWithItsControls) {
    DWORD size = 0;
    const auto* d = static_cast<const DialogTemplate*>(
        FindResourceData(RcTestModuleAInstance(), RT_DIALOG, 12, &size));
    ASSERT_NE(d, nullptr);
    // The controls are reached through the items pointer, so all seven of them add nothing to this
    // size.
    EXPECT_EQ(size, sizeof(DialogTemplate));
    EXPECT_EQ(d->style, 0x80C000C0u);
    EXPECT_EQ(d->exStyle, 0x00000080u);
    EXPECT_EQ(d->x, 5);
    EXPECT_EQ(d->y, 6);
    EXPECT_EQ(d->cx, 120);
    EXPECT_EQ(d->cy, 40);
    EXPECT_STREQ(d->caption, "Sample");
    EXPECT_STREQ(d->fontName, "Tahoma");
    EXPECT_EQ(d->fontSize, 9);
    EXPECT_EQ(d->fontWeight, 700);
    EXPECT_EQ(d->fontItalic, 1);
    // Asserted rather than expected, because the checks below index up to items[6] and must not
    // run on a shorter table.
    ASSERT_EQ(d->itemCount, 7u);
    EXPECT_STREQ(d->items[0].className, "STATIC");
    // The same identifier under which the icon is embedded, so the control can be matched to its
    // RT_ICON resource.
    EXPECT_EQ(d->items[0].iconId, 11);
    EXPECT_EQ(d->items[0].style, 0x50000003u);
    EXPECT_STREQ(d->items[2].text, "Centre");
    EXPECT_EQ(d->items[2].style, 0x50000081u);
    EXPECT_STREQ(d->items[4].className, "BUTTON");
    EXPECT_EQ(d->items[4].id, 1);
    EXPECT_EQ(d->items[4].style, 0x50010001u);
    EXPECT_EQ(d->items[5].style, 0x58010000u);
    EXPECT_EQ(d->items[5].exStyle, 0x00020000u);
    EXPECT_STREQ(d->items[6].className, "EDIT");
    EXPECT_STREQ(d->items[6].text, "Name");
    // The last of the seven controls is checked in more fields than the others, so values that
    // slipped from one field or control to another would show.
    EXPECT_EQ(d->items[6].id, 101);
    EXPECT_EQ(d->items[6].style, 0x50810000u);
    EXPECT_EQ(d->items[6].x, 4);
    EXPECT_EQ(d->items[6].cy, 9);
}

TEST(GeneratedTable, HoldsTheVersionBlock) {
    // The size is not needed here, so null is passed for it.
    const auto* v = static_cast<const VersionInfo*>(
        FindResourceData(RcTestModuleAInstance(), RT_VERSION, 1, nullptr));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->fileVersion[0], 1);
    // The last of the four parts is read as well as the first, so a shortened or reversed version
    // would fail.
    EXPECT_EQ(v->fileVersion[3], 4);
    EXPECT_EQ(v->productVersion[1], 6);
    EXPECT_EQ(v->productVersion[2], 0);
    EXPECT_EQ(v->language, 0x0411);
    EXPECT_EQ(v->codePage, 0x04E4);
    EXPECT_EQ(v->fileFlagsMask, 0x3Fu);
    EXPECT_EQ(v->fileFlags, 0x22u);
    EXPECT_EQ(v->fileOS, 0x40004u);
    EXPECT_EQ(v->fileType, 1u);
    // Stops the test here if the count is wrong, since strings[0] and strings[1] are read next.
    ASSERT_EQ(v->stringCount, 2u);
    EXPECT_STREQ(v->strings[0].name, "ProductName");
    EXPECT_STREQ(v->strings[0].value, "Module A");
    // An empty value has to be stored as an empty string: EXPECT_STREQ does not accept a null
    // pointer as equal to "".
    EXPECT_STREQ(v->strings[1].value, "");
}

// Both modules have a string 7 and a dialog 12, so a lookup that ignored the module would return
// the same one twice.
TEST(GeneratedTable, KeepsEqualIdentifiersOfTwoModulesApart) {
    char text[32];
    LoadStringA(RcTestModuleAInstance(), 7, text, sizeof text);
    EXPECT_STREQ(text, "Module A");
    // The buffer still holds "Module A" here, so a load that wrote nothing would fail the next
    // check.
    LoadStringA(RcTestModuleBInstance(), 7, text, sizeof text);
    EXPECT_STREQ(text, "Module B");
    const auto* b = static_cast<const DialogTemplate*>(
        FindResourceData(RcTestModuleBInstance(), RT_DIALOG, 12, nullptr));
    ASSERT_NE(b, nullptr);
    // Module A's dialog 12 is 120 wide, so the width alone tells the two apart.
    EXPECT_EQ(b->cx, 10);
    EXPECT_EQ(b->style, 0x80880000u);
    EXPECT_EQ(b->itemCount, 0u);
    // A dialog without controls has a null items pointer, so code that walks the controls has to
    // go by itemCount.
    EXPECT_EQ(b->items, nullptr);
    // Module B has no bitmap 10, though module A has.
    EXPECT_EQ(FindResourceData(RcTestModuleBInstance(), RT_BITMAP, 10, nullptr), nullptr);
}

} // namespace

// The control module's real resource table: every string of the system with its exact text, the
// three dialogs, the version block, and the pictures with the sizes and colours the panel and
// its widgets rely on.
#include "platform/gdi/resource.h"
#include "res/nalvweb_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

HINSTANCE Module() {
    return NalvwebResourceInstance();
}

// LoadStringA gives the number of characters it copied, so an id without a string yields length 0
// and an empty result, and the unset buffer is never read. At most 255 characters fit beside the
// terminator.
std::string String(UINT id) {
    char text[256];
    const int length = LoadStringA(Module(), id, text, sizeof text);
    return std::string(text, static_cast<size_t>(length));
}

// The name is checked in both directions, from name to instance and from instance back to name.
TEST(NalvwebResources, AreRegisteredUnderTheModuleName) {
    EXPECT_EQ(FindModuleInstance("NALVWEB.OCX"), Module());
    EXPECT_STREQ(GetModuleName(Module()), "NALVWEB.OCX");
}

TEST(NalvwebResources, HoldEveryStringOfTheSystem) {
    const std::pair<UINT, const char*> strings[] = {
        {1, "NALVWEB Control"}, {2, "NALVWEB Property Page"},
        {200, "General"},       {1000, "SUN"},
        {1001, "MON"},          {1002, "TUE"},
        {1003, "WED"},          {1004, "THU"},
        {1005, "FRI"},          {1006, "SAT"},
        {1007, "AM"},           {1008, "PM"},
        {1010, "Camera 1"},     {1011, "Camera 2"},
        {1012, "Camera 3"},     {1013, "Camera 4"},
        {1014, "Camera 5"},     {1015, "Camera 6"},
        {1016, "Camera 7"},     {1017, "Camera 8"},
        {1018, "Camera 9"},     {1019, "Camera 10"},
        {1020, "Camera 11"},    {1021, "Camera 12"},
        {1022, "Camera 13"},    {1023, "Camera 14"},
        {1024, "Camera 15"},    {1025, "Camera 16"},
        {1026, "Next"},         {1027, "DVR Search"},
        {1028, "DVR Rewind"},   {1029, "DVR Back"},
        {1030, "DVR Play"},     {1031, "DVR Forward"},
        {1032, "DVR Pause"},    {1033, "DVR REC"},
        {1034, "DVR Stop"},     {1035, "PC Recording"},
        {1036, "PC Stop"},      {1037, "PC Play"},
        {1038, "1 Select"},     {1039, "4 Select"},
        {1040, "9 Select"},     {1041, "Sequence"},
        {1042, "Original"},     {1043, "Capture"},
        {1044, "Control"},      {1045, "Save"},
        {1046, "Close"},        {1047, "Up"},
        {1048, "Left"},         {1049, "Down"},
        {1050, "Right"},        {1051, "Enter"},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
    // wrong string with its id.
    for (const auto& [id, text] : strings)
        EXPECT_EQ(String(id), text) << "string " << id;
    // Nothing between the groups: the clock and the tooltips index into them.
    EXPECT_EQ(String(1009), "");
    // The id just past the last entry, 1051, must be absent too, so a string appended to the table
    // fails here until the list above is extended.
    EXPECT_EQ(String(1052), "");
}

// The result is null when the table has no dialog with this id, so each test asserts on it before
// reading a field. The last argument is null because the size isn't needed.
const DialogTemplate* Dialog(WORD id) {
    return static_cast<const DialogTemplate*>(FindResourceData(Module(), RT_DIALOG, id, nullptr));
}

// The values from SS_ICON on are type numbers kept in the low bits of a style, not flags, so they
// are compared after masking. WS_CAPTION consists of two bits, so a plain non-zero test would
// accept a style that has just one of them.
constexpr DWORD WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000, DS_MODALFRAME = 0x80,
                DS_SETFONT = 0x40, SS_ICON = 0x3, BS_DEFPUSHBUTTON = 0x1;

TEST(NalvwebResources, AboutBoxIsTheModalFrameWithIconTextAndOk) {
    const DialogTemplate* d = Dialog(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cx, 260);
    EXPECT_EQ(d->cy, 55);
    EXPECT_STREQ(d->caption, "About NALVWEB Control");
    EXPECT_STREQ(d->fontName, "MS Sans Serif");
    EXPECT_EQ(d->fontSize, 8);
    // Comparing the masked style with the whole mask demands all four flags at once; a non-zero
    // test would pass with a single one.
    EXPECT_EQ(d->style & (DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT),
              DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(d->style & WS_CHILD, 0u);
    // This has to be an ASSERT, since items 0 to 2 are read below and a shorter list would be read
    // past its end.
    ASSERT_EQ(d->itemCount, 3u);

    const DialogItemTemplate& icon = d->items[0];
    EXPECT_STREQ(icon.className, "STATIC");
    // The low five bits of a static control's style hold its type. Masking them out keeps flags
    // such as WS_VISIBLE from disturbing the comparison.
    EXPECT_EQ(icon.style & 0x1F, SS_ICON);
    EXPECT_EQ(icon.iconId, 1);
    EXPECT_EQ(icon.x, 10);
    EXPECT_EQ(icon.y, 10);
    // The item's own iconId is looked up in the table, so the dialog cannot refer to an icon that
    // the module lacks.
    EXPECT_NE(FindResourceData(Module(), RT_ICON, icon.iconId, nullptr), nullptr);

    const DialogItemTemplate& text = d->items[1];
    EXPECT_STREQ(text.className, "STATIC");
    EXPECT_STREQ(text.text, "NALVWEB Control, Version 1.0");
    EXPECT_EQ(text.x, 40);
    EXPECT_EQ(text.y, 10);
    EXPECT_EQ(text.cx, 170);
    EXPECT_EQ(text.cy, 8);

    const DialogItemTemplate& ok = d->items[2];
    EXPECT_STREQ(ok.className, "BUTTON");
    EXPECT_STREQ(ok.text, "OK");
    EXPECT_EQ(ok.id, 1); // IDOK
    // A button keeps its type in the low four bits, so the window flags are tested separately on
    // the next line.
    EXPECT_EQ(ok.style & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_EQ(ok.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(ok.x, 221);
    EXPECT_EQ(ok.y, 7);
    EXPECT_EQ(ok.cx, 32);
    EXPECT_EQ(ok.cy, 14);
}

TEST(NalvwebResources, PropertyPageIsAChildDialogWithItsOneText) {
    const DialogTemplate* d = Dialog(200);
    ASSERT_NE(d, nullptr);
    // One comparison covers three conditions: WS_CHILD must be set, and both WS_POPUP and
    // WS_CAPTION must be clear.
    EXPECT_EQ(d->style & (WS_CHILD | WS_POPUP | WS_CAPTION), WS_CHILD);
    EXPECT_EQ(d->cx, 250);
    EXPECT_EQ(d->cy, 62);
    EXPECT_STREQ(d->fontName, "MS Sans Serif");
    EXPECT_EQ(d->fontSize, 8);
    ASSERT_EQ(d->itemCount, 1u);
    const DialogItemTemplate& text = d->items[0];
    EXPECT_STREQ(text.className, "STATIC");
    EXPECT_STREQ(
        text.text,
        "TODO: Place controls to manipulate properties of NALVWEB Control on this dialog.");
    EXPECT_EQ(text.x, 7);
    EXPECT_EQ(text.y, 25);
    EXPECT_EQ(text.cx, 229);
    EXPECT_EQ(text.cy, 16);
}

TEST(NalvwebResources, FormViewTemplateIsAnEmptyChildDialog) {
    const DialogTemplate* d = Dialog(201);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style & (WS_CHILD | WS_POPUP | WS_CAPTION), WS_CHILD);
    EXPECT_EQ(d->cx, 86);
    EXPECT_EQ(d->cy, 72);
    EXPECT_STREQ(d->fontName, "MS Sans Serif");
    EXPECT_EQ(d->fontSize, 8);
    EXPECT_EQ(d->itemCount, 0u);
}

TEST(NalvwebResources, VersionBlockNamesTheModule) {
    const auto* v =
        static_cast<const VersionInfo*>(FindResourceData(Module(), RT_VERSION, 1, nullptr));
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 4; ++i) {
        // The expected parts are 2, 0, 0, 0, the same numbers that the FileVersion and
        // ProductVersion strings spell out below.
        EXPECT_EQ(v->fileVersion[i], i == 0 ? 2 : 0);
        EXPECT_EQ(v->productVersion[i], i == 0 ? 2 : 0);
    }
    EXPECT_EQ(v->language, 0x0409);
    EXPECT_EQ(v->codePage, 1200);
    const std::pair<const char*, const char*> expected[] = {
        {"FileVersion", "2, 0, 0, 0"},
        {"ProductVersion", "2, 0, 0, 0"},
        {"FileDescription", "NALVWEB ActiveX Control Module"},
        {"ProductName", "NALVWEB ActiveX Control Module"},
        {"InternalName", "NALVWEB"},
        {"OriginalFilename", "NALVWEB.OCX"},
        {"OLESelfRegister", ""},
        {"Comments", ""},
        {"LegalTrademarks", ""},
        {"PrivateBuild", ""},
        {"SpecialBuild", ""},
    };
    // The count and the lookups together fix the exact set: eleven different names are each found
    // among eleven entries, which leaves no room for an extra one.
    EXPECT_EQ(v->stringCount, std::size(expected));
    for (const auto& [name, value] : expected) {
        const VersionString* found = nullptr;
        // Entries are matched by name, so their order in the block doesn't matter. The scan
        // doesn't stop at a match, so the last of two equal names would count.
        for (size_t i = 0; i < v->stringCount; ++i) {
            if (std::strcmp(v->strings[i].name, name) == 0)
                found = &v->strings[i];
        }
        // A string with an empty value must still be present: a missing "Comments" stops the test
        // here, while an empty one goes on to the value check.
        ASSERT_NE(found, nullptr) << name;
        EXPECT_STREQ(found->value, value) << name;
    }
}

} // namespace

// The key map in force: the default table as it stands, the user's registry values applied or
// reported and left out.
#include "command/keyboard_map.h"
#include "platform/reg/registry.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

// Finds the button bound to a key written as text, such as "Ctrl+S". A chord that does not parse
// fails the test, but the lookup still runs, since a function that returns a value cannot use
// ASSERT. An unbound key gives 0xFFFFFFFF, compared below as kUnbound.
UINT ButtonOf(const KeyboardMap& map, const char* chord) {
    UINT vk = 0, modifiers = 0;
    EXPECT_TRUE(ParseKeyChord(chord, &vk, &modifiers)) << chord;
    const KeyboardBinding* b = KeyboardMapFind(&map, vk, modifiers);
    return b != nullptr ? b->uButtonId : 0xFFFFFFFFu;
}

constexpr UINT kUnbound = 0xFFFFFFFFu;

TEST(KeyboardMap, DefaultsBindEveryKeyOnceToANamedPanelKey) {
    KeyboardMap map;
    KeyboardMapReset(&map);
    std::set<std::pair<UINT, UINT>> seen;
    for (const KeyboardBinding& b : g_keyboardBindingTable) {
        // insert reports false when the pair is already in the set. The modifiers are part of the
        // pair, so S and Ctrl+S count as two keys.
        EXPECT_TRUE(seen.insert({b.uVirtualKey, b.uModifiers}).second) << b.uVirtualKey;
        EXPECT_NE(PanelKeyOf(b.uButtonId), nullptr) << b.uButtonId;
    }
    // F3 and / share one button, 9 has no default, and Shift+1 is unbound although 1 is bound,
    // because a lookup must match the modifiers exactly.
    const std::pair<const char*, UINT> keys[] = {
        {"1", ID_PANEL_CAMERA1},      {"Num8", ID_PANEL_CAMERA8}, {"Tab", ID_PANEL_NEXT},
        {"F3", ID_PANEL_DVR_SEARCH},  {"/", ID_PANEL_DVR_SEARCH}, {"Left", ID_NAV_LEFT},
        {"Return", ID_NAV_ENTER},     {"Esc", ID_NAV_CLOSE},      {"Space", ID_PANEL_DVR_PLAY},
        {"S", ID_PANEL_DVR_STOP},     {"Ctrl+S", ID_PANEL_SAVE},  {"R", ID_PANEL_PC_RECORDING},
        {"Ctrl+R", ID_PANEL_DVR_REC}, {",", ID_PANEL_DVR_REWIND}, {"F8", ID_PANEL_ORIGINAL},
        {"?", KEYBOARD_SHEET_ID},     {"F1", KEYBOARD_SHEET_ID},  {"9", kUnbound},
        {"Shift+1", kUnbound},
    };
    for (const auto& [chord, button] : keys)
        EXPECT_EQ(ButtonOf(map, chord), button) << chord;
}

TEST(KeyboardMap, AppliedKeysReplaceThePanelKeysOwnAndTakeThemFromOthers) {
    KeyboardMap map;
    KeyboardMapReset(&map);
    char problem[KEYBOARD_PROBLEM_SIZE];
    // The name matches whatever its case, and extra spaces around the keys are skipped. The list
    // replaces the old one: Camera 1 loses 1 and Num1, and 2 moves over from Camera 2.
    ASSERT_EQ(KeyboardMapApply(&map, "camera 1", "Z  2 ", problem), 0);
    EXPECT_EQ(ButtonOf(map, "Z"), ID_PANEL_CAMERA1);
    EXPECT_EQ(ButtonOf(map, "2"), ID_PANEL_CAMERA1);
    EXPECT_EQ(ButtonOf(map, "1"), kUnbound);
    EXPECT_EQ(ButtonOf(map, "Num1"), kUnbound);
    EXPECT_EQ(ButtonOf(map, "Num2"), ID_PANEL_CAMERA2); // Camera 2 keeps its other key
    ASSERT_EQ(KeyboardMapApply(&map, "Camera 9", "9", problem), 0);
    EXPECT_EQ(ButtonOf(map, "9"), ID_PANEL_CAMERA9);
    // An empty list is valid: it returns 0 and leaves the panel key with no keys.
    ASSERT_EQ(KeyboardMapApply(&map, "Save", "", problem), 0);
    EXPECT_EQ(ButtonOf(map, "Ctrl+S"), kUnbound);
    char text[KEYBOARD_KEYS_TEXT_SIZE];
    // The result is the text's length without its terminator: "Z, 2" has four characters, in the
    // order the keys were given.
    EXPECT_EQ(KeyboardMapKeysText(&map, ID_PANEL_CAMERA1, text, sizeof text), 4);
    EXPECT_STREQ(text, "Z, 2");
    EXPECT_EQ(KeyboardMapKeysText(&map, ID_PANEL_SAVE, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    KeyboardMapKeysText(&map, ID_PANEL_DVR_REC, text, 4); // "Ctrl+R" cut to fit
    EXPECT_STREQ(text, "Ctr");

    // Key names ignore case too, so Z and z are one key. In the second row Z is valid and Banana
    // is not, which shows that a list is taken whole or not at all.
    const struct {
        const char* name;
        const char* keys;
        const char* problem;
    } bad[] = {
        {"Camera 99", "1", "no panel key is named so"},
        {"Camera 1", "Z Banana", "no key is named \"Banana\""},
        {"Camera 1", "Z z", "\"z\" is given twice"},
    };
    for (const auto& b : bad) {
        const KeyboardMap before = map;
        EXPECT_EQ(KeyboardMapApply(&map, b.name, b.keys, problem), -1) << b.keys;
        EXPECT_STREQ(problem, b.problem);
        EXPECT_EQ(std::memcmp(&before, &map, sizeof map), 0) << "a refused value changes nothing";
    }
}

TEST(KeyboardMap, RegistryValuesApplyAndBadOnesAreReportedOnceAndIgnored) {
    nalvtest::ScratchFolder folder;
    ASSERT_TRUE(folder.Make("nalv-keymap"));
    folder.Export("NALVWEB_REGISTRY", "registry.reg");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, KEYBOARD_REGISTRY_KEY, 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    auto text = [key](const char* name, const char* value) {
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
    };
    // One good value, then three bad ones: an unknown key, an unknown panel key and a number where
    // text is expected. By default Return belongs to ID_NAV_ENTER and DVR Play has Space.
    text("DVR Play", "Return");
    text("Camera 1", "Banana");
    text("Camera 77", "7");
    const DWORD number = 5;
    RegSetValueExA(key, "Save", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof number);
    RegCloseKey(key);

    KeyboardMap map;
    // Reports are remembered for the process, so a test that loaded the same bad values earlier in
    // this process would leave the first capture empty.
    testing::internal::CaptureStderr();
    KeyboardMapLoad(&map);
    const std::string first = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    KeyboardMapLoad(&map);
    const std::string second = testing::internal::GetCapturedStderr();

    EXPECT_EQ(first, "NALVWEB: keyboard binding \"Camera 1\"=\"Banana\": no key is named "
                     "\"Banana\"; ignored\n"
                     "NALVWEB: keyboard binding \"Camera 77\"=\"7\": no panel key is named so; "
                     "ignored\n"
                     "NALVWEB: keyboard binding \"Save\"=\"(not text)\": a binding is a text "
                     "value; ignored\n");
    EXPECT_EQ(second, "") << "each bad value is reported once for the process";
    // Return moved to DVR Play, and Space went because the value replaces the default list. Camera
    // 1 and Save keep their defaults, since their bad values were left out.
    EXPECT_EQ(ButtonOf(map, "Return"), ID_PANEL_DVR_PLAY);
    EXPECT_EQ(ButtonOf(map, "Space"), kUnbound);
    EXPECT_EQ(ButtonOf(map, "1"), ID_PANEL_CAMERA1);
    EXPECT_EQ(ButtonOf(map, "Ctrl+S"), ID_PANEL_SAVE);
}

TEST(KeyboardMap, WithoutTheRegistryKeyTheDefaultsStand) {
    nalvtest::ScratchFolder folder;
    ASSERT_TRUE(folder.Make("nalv-keymap"));
    folder.Export("NALVWEB_REGISTRY", "registry.reg");
    KeyboardMap loaded, defaults;
    KeyboardMapLoad(&loaded);
    KeyboardMapReset(&defaults);
    // The counts must agree before the bytes are compared, as loaded.nCount sets the length.
    // Entries past the count are left out.
    ASSERT_EQ(loaded.nCount, defaults.nCount);
    EXPECT_EQ(std::memcmp(loaded.bindings, defaults.bindings,
                          sizeof(KeyboardBinding) * static_cast<size_t>(loaded.nCount)),
              0);
}

} // namespace

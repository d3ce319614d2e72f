// The PC keyboard's default bindings to the panel's keys. One table: the control's key map
// starts from it, the quick-reference sheet lists it and `nalvweb keys` prints it, so none of
// them can tell a different story.
#pragma once

#include "command/button_ids.h"
#include "platform/win/key_names.h"

#include <iterator>

// What the quick-reference sheet's own binding carries instead of a button identifier.
constexpr UINT KEYBOARD_SHEET_ID = 0;

// The panel's groups in the order the sheet shows them, the sheet's own last.
inline constexpr const char* g_keyboardGroups[] = {"Cameras", "DVR", "Search pad",
                                                   "Split",   "PC",  "Help"};
constexpr int KEYBOARD_GROUP_COUNT = static_cast<int>(std::size(g_keyboardGroups));

// Every button of the panel and its pad by the name its tooltip shows, and the sheet by its
// own: the names that bindings, the sheet and the registry use.
struct PanelKeyName {
    UINT uButtonId; // command/button_ids.h, or KEYBOARD_SHEET_ID
    const char* pszName;
    const char* pszGroup; // one of g_keyboardGroups
};

inline constexpr PanelKeyName g_panelKeyNames[] = {
    {ID_PANEL_CAMERA1, "Camera 1", "Cameras"},
    {ID_PANEL_CAMERA2, "Camera 2", "Cameras"},
    {ID_PANEL_CAMERA3, "Camera 3", "Cameras"},
    {ID_PANEL_CAMERA4, "Camera 4", "Cameras"},
    {ID_PANEL_CAMERA5, "Camera 5", "Cameras"},
    {ID_PANEL_CAMERA6, "Camera 6", "Cameras"},
    {ID_PANEL_CAMERA7, "Camera 7", "Cameras"},
    {ID_PANEL_CAMERA8, "Camera 8", "Cameras"},
    {ID_PANEL_CAMERA9, "Camera 9", "Cameras"},
    {ID_PANEL_CAMERA10, "Camera 10", "Cameras"},
    {ID_PANEL_CAMERA11, "Camera 11", "Cameras"},
    {ID_PANEL_CAMERA12, "Camera 12", "Cameras"},
    {ID_PANEL_CAMERA13, "Camera 13", "Cameras"},
    {ID_PANEL_CAMERA14, "Camera 14", "Cameras"},
    {ID_PANEL_CAMERA15, "Camera 15", "Cameras"},
    {ID_PANEL_CAMERA16, "Camera 16", "Cameras"},
    {ID_PANEL_NEXT, "Next", "Cameras"},
    {ID_PANEL_DVR_SEARCH, "DVR Search", "DVR"},
    {ID_PANEL_DVR_REWIND, "DVR Rewind", "DVR"},
    {ID_PANEL_DVR_BACK, "DVR Back", "DVR"},
    {ID_PANEL_DVR_PLAY, "DVR Play", "DVR"},
    {ID_PANEL_DVR_FORWARD, "DVR Forward", "DVR"},
    {ID_PANEL_DVR_PAUSE, "DVR Pause", "DVR"},
    {ID_PANEL_DVR_REC, "DVR REC", "DVR"},
    {ID_PANEL_DVR_STOP, "DVR Stop", "DVR"},
    {ID_PANEL_PC_RECORDING, "PC Recording", "PC"},
    {ID_PANEL_PC_STOP, "PC Stop", "PC"},
    {ID_PANEL_PC_PLAY, "PC Play", "PC"},
    {ID_PANEL_SELECT1, "1 Select", "Split"},
    {ID_PANEL_SELECT4, "4 Select", "Split"},
    {ID_PANEL_SELECT9, "9 Select", "Split"},
    {ID_PANEL_SEQUENCE, "Sequence", "Split"},
    {ID_PANEL_ORIGINAL, "Original", "Split"},
    {ID_PANEL_CAPTURE, "Capture", "PC"},
    {ID_PANEL_CONTROL, "Control", "PC"},
    {ID_PANEL_SAVE, "Save", "PC"},
    {ID_NAV_CLOSE, "Close", "Search pad"},
    {ID_NAV_UP, "Up", "Search pad"},
    {ID_NAV_LEFT, "Left", "Search pad"},
    {ID_NAV_DOWN, "Down", "Search pad"},
    {ID_NAV_RIGHT, "Right", "Search pad"},
    {ID_NAV_ENTER, "Enter", "Search pad"},
    {KEYBOARD_SHEET_ID, "Quick reference", "Help"},
};

// The name and group of the button (or the sheet), or null for an identifier without one.
constexpr const PanelKeyName* PanelKeyOf(UINT uButtonId) {
    for (const PanelKeyName& key : g_panelKeyNames) {
        if (key.uButtonId == uButtonId)
            return &key;
    }
    return nullptr;
}

struct KeyboardBinding {
    UINT uButtonId;   // command/button_ids.h, or KEYBOARD_SHEET_ID
    UINT uVirtualKey; // platform/win/keyboard.h
    UINT uModifiers;  // MOD_CONTROL, MOD_ALT, MOD_SHIFT of platform/win/key_names.h
};

// In the order of the groups; a button with two keys has two rows, its first key first.
inline constexpr KeyboardBinding g_keyboardBindingTable[] = {
    {ID_PANEL_CAMERA1, '1', 0},
    {ID_PANEL_CAMERA1, VK_NUMPAD1, 0},
    {ID_PANEL_CAMERA2, '2', 0},
    {ID_PANEL_CAMERA2, VK_NUMPAD2, 0},
    {ID_PANEL_CAMERA3, '3', 0},
    {ID_PANEL_CAMERA3, VK_NUMPAD3, 0},
    {ID_PANEL_CAMERA4, '4', 0},
    {ID_PANEL_CAMERA4, VK_NUMPAD4, 0},
    {ID_PANEL_CAMERA5, '5', 0},
    {ID_PANEL_CAMERA5, VK_NUMPAD5, 0},
    {ID_PANEL_CAMERA6, '6', 0},
    {ID_PANEL_CAMERA6, VK_NUMPAD6, 0},
    {ID_PANEL_CAMERA7, '7', 0},
    {ID_PANEL_CAMERA7, VK_NUMPAD7, 0},
    {ID_PANEL_CAMERA8, '8', 0},
    {ID_PANEL_CAMERA8, VK_NUMPAD8, 0},
    {ID_PANEL_NEXT, VK_TAB, 0},
    {ID_PANEL_DVR_SEARCH, VK_F3, 0},
    {ID_PANEL_DVR_SEARCH, VK_OEM_2, 0},
    {ID_PANEL_DVR_PLAY, VK_SPACE, 0},
    {ID_PANEL_DVR_PAUSE, 'P', 0},
    {ID_PANEL_DVR_STOP, 'S', 0},
    {ID_PANEL_DVR_REWIND, VK_OEM_COMMA, 0},
    {ID_PANEL_DVR_FORWARD, VK_OEM_PERIOD, 0},
    {ID_PANEL_DVR_REC, 'R', MOD_CONTROL},
    {ID_NAV_UP, VK_UP, 0},
    {ID_NAV_DOWN, VK_DOWN, 0},
    {ID_NAV_LEFT, VK_LEFT, 0},
    {ID_NAV_RIGHT, VK_RIGHT, 0},
    {ID_NAV_ENTER, VK_RETURN, 0},
    {ID_NAV_CLOSE, VK_ESCAPE, 0},
    {ID_PANEL_SELECT1, VK_F5, 0},
    {ID_PANEL_SELECT4, VK_F6, 0},
    {ID_PANEL_SELECT9, VK_F7, 0},
    {ID_PANEL_ORIGINAL, VK_F8, 0},
    {ID_PANEL_SEQUENCE, 'Q', 0},
    {ID_PANEL_PC_RECORDING, 'R', 0},
    {ID_PANEL_PC_STOP, 'T', 0},
    {ID_PANEL_PC_PLAY, 'Y', 0},
    {ID_PANEL_CAPTURE, 'C', 0},
    {ID_PANEL_SAVE, 'S', MOD_CONTROL},
    {KEYBOARD_SHEET_ID, VK_F1, 0},
    {KEYBOARD_SHEET_ID, VK_OEM_2, MOD_SHIFT},
};
constexpr int KEYBOARD_BINDING_COUNT = static_cast<int>(std::size(g_keyboardBindingTable));

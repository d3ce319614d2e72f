#include "command/key_code_table.h"

#include "command/button_ids.h"

namespace {

// The codes follow the DVR's key numbering, not the order of the button identifiers: "DVR
// Rewind" is 0xad between Back 0xab and Forward 0xac, and the navigation codes run Up, Down,
// Left, Right, Enter. "1 Select" and "Original" share 0x13 and differ only in the viewer method.
// Buttons without a code act only in the panel view, or are disabled or hidden there.
constexpr KeyCode kKeyCodes[] = {
    {ID_PANEL_CAMERA1, 0xa1, kNoViewerMethod, "Camera 1"},
    {ID_PANEL_CAMERA2, 0xa2, kNoViewerMethod, "Camera 2"},
    {ID_PANEL_CAMERA3, 0xa3, kNoViewerMethod, "Camera 3"},
    {ID_PANEL_CAMERA4, 0xa4, kNoViewerMethod, "Camera 4"},
    {ID_PANEL_CAMERA5, 0xa5, kNoViewerMethod, "Camera 5"},
    {ID_PANEL_CAMERA6, 0xa6, kNoViewerMethod, "Camera 6"},
    {ID_PANEL_CAMERA7, 0xa7, kNoViewerMethod, "Camera 7"},
    {ID_PANEL_CAMERA8, 0xa8, kNoViewerMethod, "Camera 8"},
    {ID_PANEL_CAMERA9, kNoKeyValue, kNoViewerMethod, "Camera 9"},
    {ID_PANEL_CAMERA10, kNoKeyValue, kNoViewerMethod, "Camera 10"},
    {ID_PANEL_CAMERA11, kNoKeyValue, kNoViewerMethod, "Camera 11"},
    {ID_PANEL_CAMERA12, kNoKeyValue, kNoViewerMethod, "Camera 12"},
    {ID_PANEL_CAMERA13, kNoKeyValue, kNoViewerMethod, "Camera 13"},
    {ID_PANEL_CAMERA14, kNoKeyValue, kNoViewerMethod, "Camera 14"},
    {ID_PANEL_CAMERA15, kNoKeyValue, kNoViewerMethod, "Camera 15"},
    {ID_PANEL_CAMERA16, kNoKeyValue, kNoViewerMethod, "Camera 16"},
    {ID_PANEL_NEXT, 0x10, kNoViewerMethod, "Next"},
    {ID_PANEL_DVR_SEARCH, 0xa9, kNoViewerMethod, "DVR Search"},
    {ID_PANEL_DVR_REWIND, 0xad, kNoViewerMethod, "DVR Rewind"},
    {ID_PANEL_DVR_BACK, 0xab, kNoViewerMethod, "DVR Back"},
    {ID_PANEL_DVR_PLAY, 0xaa, kNoViewerMethod, "DVR Play"},
    {ID_PANEL_DVR_FORWARD, 0xac, kNoViewerMethod, "DVR Forward"},
    {ID_PANEL_DVR_PAUSE, 0xae, kNoViewerMethod, "DVR Pause"},
    {ID_PANEL_DVR_REC, 0xaf, kNoViewerMethod, "DVR REC"},
    {ID_PANEL_DVR_STOP, 0xb0, kNoViewerMethod, "DVR Stop"},
    {ID_PANEL_PC_RECORDING, kNoKeyValue, kNoViewerMethod, "PC Recording"},
    {ID_PANEL_PC_STOP, kNoKeyValue, kNoViewerMethod, "PC Stop"},
    {ID_PANEL_PC_PLAY, kNoKeyValue, kNoViewerMethod, "PC Play"},
    {ID_PANEL_SELECT1, 0x13, 17, "1 Select"},
    {ID_PANEL_SELECT4, 0x0d, 17, "4 Select"},
    {ID_PANEL_SELECT9, 0xb1, 17, "9 Select"},
    {ID_PANEL_SEQUENCE, 0x16, kNoViewerMethod, "Sequence"},
    {ID_PANEL_ORIGINAL, 0x13, 16, "Original"},
    {ID_PANEL_CAPTURE, kNoKeyValue, kNoViewerMethod, "Capture"},
    {ID_PANEL_CONTROL, kNoKeyValue, kNoViewerMethod, "Control"},
    {ID_PANEL_SAVE, kNoKeyValue, kNoViewerMethod, "Save"},
    {ID_NAV_CLOSE, kNoKeyValue, kNoViewerMethod, "Close"},
    {ID_NAV_UP, 0xb2, kNoViewerMethod, "Up"},
    {ID_NAV_LEFT, 0xb4, kNoViewerMethod, "Left"},
    {ID_NAV_DOWN, 0xb3, kNoViewerMethod, "Down"},
    {ID_NAV_RIGHT, 0xb5, kNoViewerMethod, "Right"},
    {ID_NAV_ENTER, 0xb6, kNoViewerMethod, "Enter"},
};

} // namespace

const KeyCode* KeyCodeFind(uint32_t buttonId) {
    for (const KeyCode& key : kKeyCodes) {
        if (key.uButtonId == buttonId)
            return &key;
    }
    return nullptr;
}

const KeyCode* KeyCodeAt(size_t index) {
    return index < sizeof kKeyCodes / sizeof kKeyCodes[0] ? &kKeyCodes[index] : nullptr;
}

#include "command/key_code_table.h"

#include "command/button_ids.h"
#include "command/keyboard_binding_table.h"

#include <array>
#include <iterator>

namespace {

// The codes follow the DVR's key numbering, not the order of the button identifiers: "DVR
// Rewind" is 0xad between Back 0xab and Forward 0xac, and the navigation codes run Up, Down,
// Left, Right, Enter. "1 Select" and "Original" share 0x13 and differ only in the viewer method.
// Buttons without a code act only in the panel view, or are disabled or hidden there.
struct KeyRow {
    uint32_t uButtonId;
    int32_t iKeyValue;
    long lViewerMethod;
};

constexpr KeyRow kKeyRows[] = {
    {ID_PANEL_CAMERA1, 0xa1, kNoViewerMethod},
    {ID_PANEL_CAMERA2, 0xa2, kNoViewerMethod},
    {ID_PANEL_CAMERA3, 0xa3, kNoViewerMethod},
    {ID_PANEL_CAMERA4, 0xa4, kNoViewerMethod},
    {ID_PANEL_CAMERA5, 0xa5, kNoViewerMethod},
    {ID_PANEL_CAMERA6, 0xa6, kNoViewerMethod},
    {ID_PANEL_CAMERA7, 0xa7, kNoViewerMethod},
    {ID_PANEL_CAMERA8, 0xa8, kNoViewerMethod},
    {ID_PANEL_CAMERA9, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_CAMERA10, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_CAMERA11, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_CAMERA12, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_CAMERA13, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_CAMERA14, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_CAMERA15, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_CAMERA16, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_NEXT, 0x10, kNoViewerMethod},
    {ID_PANEL_DVR_SEARCH, 0xa9, kNoViewerMethod},
    {ID_PANEL_DVR_REWIND, 0xad, kNoViewerMethod},
    {ID_PANEL_DVR_BACK, 0xab, kNoViewerMethod},
    {ID_PANEL_DVR_PLAY, 0xaa, kNoViewerMethod},
    {ID_PANEL_DVR_FORWARD, 0xac, kNoViewerMethod},
    {ID_PANEL_DVR_PAUSE, 0xae, kNoViewerMethod},
    {ID_PANEL_DVR_REC, 0xaf, kNoViewerMethod},
    {ID_PANEL_DVR_STOP, 0xb0, kNoViewerMethod},
    {ID_PANEL_PC_RECORDING, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_PC_STOP, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_PC_PLAY, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_SELECT1, 0x13, 17},
    {ID_PANEL_SELECT4, 0x0d, 17},
    {ID_PANEL_SELECT9, 0xb1, 17},
    {ID_PANEL_SEQUENCE, 0x16, kNoViewerMethod},
    {ID_PANEL_ORIGINAL, 0x13, 16},
    {ID_PANEL_CAPTURE, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_CONTROL, kNoKeyValue, kNoViewerMethod},
    {ID_PANEL_SAVE, kNoKeyValue, kNoViewerMethod},
    {ID_NAV_CLOSE, kNoKeyValue, kNoViewerMethod},
    {ID_NAV_UP, 0xb2, kNoViewerMethod},
    {ID_NAV_LEFT, 0xb4, kNoViewerMethod},
    {ID_NAV_DOWN, 0xb3, kNoViewerMethod},
    {ID_NAV_RIGHT, 0xb5, kNoViewerMethod},
    {ID_NAV_ENTER, 0xb6, kNoViewerMethod},
};

// Each row named by the panel key names' table; a button missing there does not compile.
constexpr std::array<KeyCode, std::size(kKeyRows)> kKeyCodes = [] {
    std::array<KeyCode, std::size(kKeyRows)> codes{};
    for (size_t i = 0; i < codes.size(); ++i) {
        const KeyRow& row = kKeyRows[i];
        codes[i] = {row.uButtonId, row.iKeyValue, row.lViewerMethod,
                    PanelKeyOf(row.uButtonId)->pszName};
    }
    return codes;
}();

} // namespace

const KeyCode* KeyCodeFind(uint32_t buttonId) {
    for (const KeyCode& key : kKeyCodes) {
        if (key.uButtonId == buttonId)
            return &key;
    }
    return nullptr;
}

const KeyCode* KeyCodeAt(size_t index) {
    return index < kKeyCodes.size() ? &kKeyCodes[index] : nullptr;
}

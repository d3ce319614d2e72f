// The DVR key codes of the panel's and the navigation panel's buttons, and the video viewer
// method that four of them call just before their key goes out.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kNoKeyValue = -1;
constexpr long kNoViewerMethod = 0;

struct KeyCode {
    uint32_t uButtonId;
    int32_t iKeyValue;   // the one-byte KeyValue, or kNoKeyValue for a button that sends none
    long lViewerMethod;  // viewer dispatch id called first, or kNoViewerMethod
    const char* pszName; // the button's tooltip: its name in g_panelKeyNames
};

// The table row of buttonId, or null for an identifier that names no button.
const KeyCode* KeyCodeFind(uint32_t buttonId);

// The table's rows in order, for listings: row index, or null past the last.
const KeyCode* KeyCodeAt(size_t index);

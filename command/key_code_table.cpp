#include "command/key_code_table.h"

namespace {

// The codes follow the DVR's key numbering, not the order of the button identifiers: "DVR
// Rewind" is 0xad between Back 0xab and Forward 0xac, and the navigation codes run Up, Down,
// Left, Right, Enter. "1 Select" and "Original" share 0x13 and differ only in the viewer method.
// Buttons without a code act only in the panel view, or are disabled or hidden there.
constexpr KeyCode kKeyCodes[] = {
    {5000, 0xa1, kNoViewerMethod},        // Camera 1
    {5001, 0xa2, kNoViewerMethod},        // Camera 2
    {5002, 0xa3, kNoViewerMethod},        // Camera 3
    {5003, 0xa4, kNoViewerMethod},        // Camera 4
    {5004, 0xa5, kNoViewerMethod},        // Camera 5
    {5005, 0xa6, kNoViewerMethod},        // Camera 6
    {5006, 0xa7, kNoViewerMethod},        // Camera 7
    {5007, 0xa8, kNoViewerMethod},        // Camera 8
    {5008, kNoKeyValue, kNoViewerMethod}, // Camera 9
    {5009, kNoKeyValue, kNoViewerMethod}, // Camera 10
    {5010, kNoKeyValue, kNoViewerMethod}, // Camera 11
    {5011, kNoKeyValue, kNoViewerMethod}, // Camera 12
    {5012, kNoKeyValue, kNoViewerMethod}, // Camera 13
    {5013, kNoKeyValue, kNoViewerMethod}, // Camera 14
    {5014, kNoKeyValue, kNoViewerMethod}, // Camera 15
    {5015, kNoKeyValue, kNoViewerMethod}, // Camera 16
    {5020, 0x10, kNoViewerMethod},        // Next
    {5021, 0xa9, kNoViewerMethod},        // DVR Search
    {5022, 0xad, kNoViewerMethod},        // DVR Rewind
    {5023, 0xab, kNoViewerMethod},        // DVR Back
    {5024, 0xaa, kNoViewerMethod},        // DVR Play
    {5025, 0xac, kNoViewerMethod},        // DVR Forward
    {5026, 0xae, kNoViewerMethod},        // DVR Pause
    {5027, 0xaf, kNoViewerMethod},        // DVR REC
    {5028, 0xb0, kNoViewerMethod},        // DVR Stop
    {5030, kNoKeyValue, kNoViewerMethod}, // PC Recording
    {5031, kNoKeyValue, kNoViewerMethod}, // PC Stop
    {5032, kNoKeyValue, kNoViewerMethod}, // PC Play
    {5040, 0x13, 17},                     // 1 Select
    {5041, 0x0d, 17},                     // 4 Select
    {5042, 0xb1, 17},                     // 9 Select
    {5043, 0x16, kNoViewerMethod},        // Sequence
    {5044, 0x13, 16},                     // Original
    {5050, kNoKeyValue, kNoViewerMethod}, // Capture
    {5051, kNoKeyValue, kNoViewerMethod}, // Control
    {5052, kNoKeyValue, kNoViewerMethod}, // Save
    {5061, kNoKeyValue, kNoViewerMethod}, // Close (navigation)
    {5062, 0xb2, kNoViewerMethod},        // Up (navigation)
    {5063, 0xb4, kNoViewerMethod},        // Left (navigation)
    {5064, 0xb3, kNoViewerMethod},        // Down (navigation)
    {5065, 0xb5, kNoViewerMethod},        // Right (navigation)
    {5066, 0xb6, kNoViewerMethod},        // Enter (navigation)
};

} // namespace

const KeyCode* KeyCodeFind(uint32_t buttonId) {
    for (const KeyCode& key : kKeyCodes) {
        if (key.uButtonId == buttonId)
            return &key;
    }
    return nullptr;
}

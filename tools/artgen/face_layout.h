// Where every skin face lies in the state strips, where its button sits on the panel or the
// navigation pad, and what it shows.
#pragma once

#include "tools/artgen/geometry.h"

#include <vector>

namespace artgen {

enum class Glyph {
    Camera,
    Next,
    Search,
    Rewind,
    Back,
    Play,
    Forward,
    Pause,
    Rec,
    Stop,
    PcRecording,
    PcStop,
    PcPlay,
    Select1,
    Select4,
    Select9,
    Sequence,
    Original,
    Capture,
    Control,
    Save,
    Close,
    Up,
    Left,
    Down,
    Right,
    Enter,
};

// Which picture lies behind the button, and so shows in the corners of its face.
enum class Host { Panel, Nav };

struct FaceSpec {
    const char* name;
    Glyph glyph;
    int number; // the camera's number; 0 for other faces
    Host host;
    Rect destination; // in the host's pixels; empty for a button that is never placed
    Rect source;      // in strip units of 4 pixels
};

// The strips: 692 x 104 pixels, 173 x 26 units.
constexpr int kStripWidth = 692;
constexpr int kStripHeight = 104;
constexpr int kUnit = 4;

// The panel's 36 faces in button-table order, then the navigation pad's six.
const std::vector<FaceSpec>& all_faces();

// The navigation pad's place on the panel.
constexpr Rect kNavOnPanel{729, 306, 917, 418};

} // namespace artgen

// The face table. The panel's rows follow its button table; the rectangles are the ones the
// panel view and the navigation pad cut and place, so a face drawn here fills its button.
#include "tools/artgen/face_layout.h"

namespace artgen {

// Hands out one shared, read-only table that ties each face to its place in the strips and to its
// button on the panel or the pad. The rows with Host::Panel come first and those with Host::Nav
// last, each destination being measured from its own host's corner. The source rectangles do not
// overlap and stay inside the 173 by 26 units of a strip, so the faces can share one picture.
// Where a button is placed, its destination is exactly four times the source in width and height,
// which lets a face be copied without scaling.
const std::vector<FaceSpec>& all_faces() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Fields are filled by position: name, glyph, number, host, destination, source. The two
    // rectangles have the same type, so swapping them still compiles. When changing a row, keep
    // the sizes in step: Camera 1 takes 10 by 6 units, that is 40 by 24 pixels, matching 12 to 52
    // across and 497 to 521 down. DVR Back has an empty destination, yet its source still reserves
    // 64 by 40 pixels of the strip.
    static const std::vector<FaceSpec> faces = {
        {"Camera 1", Glyph::Camera, 1, Host::Panel, {12, 497, 52, 521}, {0, 0, 10, 6}},
        {"Camera 2", Glyph::Camera, 2, Host::Panel, {53, 497, 93, 521}, {10, 0, 20, 6}},
        {"Camera 3", Glyph::Camera, 3, Host::Panel, {94, 497, 134, 521}, {20, 0, 30, 6}},
        {"Camera 4", Glyph::Camera, 4, Host::Panel, {135, 497, 175, 521}, {30, 0, 40, 6}},
        {"Camera 5", Glyph::Camera, 5, Host::Panel, {176, 497, 216, 521}, {40, 0, 50, 6}},
        {"Camera 6", Glyph::Camera, 6, Host::Panel, {217, 497, 257, 521}, {50, 0, 60, 6}},
        {"Camera 7", Glyph::Camera, 7, Host::Panel, {258, 497, 298, 521}, {60, 0, 70, 6}},
        {"Camera 8", Glyph::Camera, 8, Host::Panel, {299, 497, 339, 521}, {70, 0, 80, 6}},
        {"Camera 9", Glyph::Camera, 9, Host::Panel, {340, 497, 380, 521}, {80, 0, 90, 6}},
        {"Camera 10", Glyph::Camera, 10, Host::Panel, {381, 497, 421, 521}, {90, 0, 100, 6}},
        {"Camera 11", Glyph::Camera, 11, Host::Panel, {422, 497, 462, 521}, {100, 0, 110, 6}},
        {"Camera 12", Glyph::Camera, 12, Host::Panel, {463, 497, 503, 521}, {110, 0, 120, 6}},
        {"Camera 13", Glyph::Camera, 13, Host::Panel, {504, 497, 544, 521}, {120, 0, 130, 6}},
        {"Camera 14", Glyph::Camera, 14, Host::Panel, {545, 497, 585, 521}, {130, 0, 140, 6}},
        {"Camera 15", Glyph::Camera, 15, Host::Panel, {586, 497, 626, 521}, {140, 0, 150, 6}},
        {"Camera 16", Glyph::Camera, 16, Host::Panel, {627, 497, 667, 521}, {150, 0, 160, 6}},
        {"Next", Glyph::Next, 0, Host::Panel, {671, 497, 715, 521}, {125, 20, 136, 26}},
        {"DVR Search", Glyph::Search, 0, Host::Panel, {340, 524, 404, 564}, {0, 16, 16, 26}},
        {"DVR Rewind", Glyph::Rewind, 0, Host::Panel, {404, 524, 444, 564}, {0, 6, 10, 16}},
        {"DVR Back", Glyph::Back, 0, Host::Panel, {0, 0, 0, 0}, {16, 16, 32, 26}},
        {"DVR Play", Glyph::Play, 0, Host::Panel, {444, 524, 508, 564}, {32, 16, 48, 26}},
        {"DVR Forward", Glyph::Forward, 0, Host::Panel, {508, 524, 548, 564}, {10, 6, 20, 16}},
        {"DVR Pause", Glyph::Pause, 0, Host::Panel, {548, 524, 588, 564}, {20, 6, 30, 16}},
        {"DVR REC", Glyph::Rec, 0, Host::Panel, {588, 524, 652, 564}, {48, 16, 64, 26}},
        {"DVR Stop", Glyph::Stop, 0, Host::Panel, {652, 524, 716, 564}, {64, 16, 80, 26}},
        {"PC Recording",
         Glyph::PcRecording,
         0,
         Host::Panel,
         {733, 429, 793, 469},
         {80, 16, 95, 26}},
        {"PC Stop", Glyph::PcStop, 0, Host::Panel, {794, 429, 854, 469}, {95, 16, 110, 26}},
        {"PC Play", Glyph::PcPlay, 0, Host::Panel, {855, 429, 915, 469}, {110, 16, 125, 26}},
        {"1 Select", Glyph::Select1, 0, Host::Panel, {733, 483, 777, 523}, {30, 6, 41, 16}},
        {"4 Select", Glyph::Select4, 0, Host::Panel, {779, 483, 823, 523}, {41, 6, 52, 16}},
        {"9 Select", Glyph::Select9, 0, Host::Panel, {825, 483, 869, 523}, {52, 6, 63, 16}},
        {"Sequence", Glyph::Sequence, 0, Host::Panel, {733, 525, 777, 565}, {74, 6, 85, 16}},
        {"Original", Glyph::Original, 0, Host::Panel, {779, 525, 823, 565}, {85, 6, 96, 16}},
        {"Capture", Glyph::Capture, 0, Host::Panel, {871, 483, 915, 523}, {63, 6, 74, 16}},
        {"Control", Glyph::Control, 0, Host::Panel, {825, 525, 869, 565}, {96, 6, 107, 16}},
        {"Save", Glyph::Save, 0, Host::Panel, {871, 525, 915, 565}, {107, 6, 118, 16}},
        {"Close", Glyph::Close, 0, Host::Nav, {162, 10, 178, 26}, {125, 16, 129, 20}},
        {"Up", Glyph::Up, 0, Host::Nav, {60, 8, 128, 36}, {136, 16, 153, 23}},
        {"Left", Glyph::Left, 0, Host::Nav, {4, 36, 60, 76}, {149, 6, 163, 16}},
        {"Down", Glyph::Down, 0, Host::Nav, {60, 76, 128, 104}, {153, 16, 170, 23}},
        {"Right", Glyph::Right, 0, Host::Nav, {128, 36, 184, 76}, {118, 6, 132, 16}},
        {"Enter", Glyph::Enter, 0, Host::Nav, {60, 36, 128, 76}, {132, 6, 149, 16}},
    };
    // A reference to the one static table, so a row's address stays the same between calls.
    return faces;
}

} // namespace artgen

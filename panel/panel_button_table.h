// The fixed table from which the panel view makes its 36 skin buttons: identifier, tooltip,
// place on the panel, place of the faces in the state strips and the state each starts in.
#pragma once

#include "command/button_ids.h"
#include "platform/sys/windef.h"

constexpr int PANEL_BUTTON_COUNT = 36;

// The faces are cut from the strips with this factor in both directions: source rectangles
// are in units of 4 pixels.
constexpr int PANEL_FACE_UNIT = 4;

// The tooltip of the button at table index i is string PANEL_TOOLTIP_FIRST + i.
constexpr UINT PANEL_TOOLTIP_FIRST = 1010;

enum PanelButtonState {
    PANEL_BUTTON_ENABLED,
    PANEL_BUTTON_DISABLED, // skin-level disabled, tooltip inactive; the window stays enabled
    PANEL_BUTTON_HIDDEN,   // the window exists with faces and tooltip but is never shown
};

// Where the panel's other children sit, in panel pixels; no button overlaps them.
constexpr RECT PANEL_RECT_VIEWER{12, 12, 718, 494};
constexpr RECT PANEL_RECT_CLOCK{748, 28, 908, 83};
constexpr RECT PANEL_RECT_NAV_PANEL{729, 306, 917, 418};
constexpr int PANEL_WIDTH = 929;
constexpr int PANEL_HEIGHT = 576;

// The two hidden rows, each hidden at its own step of the layout.
constexpr int PANEL_INDEX_DVR_BACK = 19;
constexpr int PANEL_INDEX_CONTROL = 34;

struct PanelButtonSpec {
    int nIndex;
    UINT nID;        // child-window identifier, and the identifier its events carry
    UINT nToolTipID; // always PANEL_TOOLTIP_FIRST + nIndex
    RECT rcDest;     // panel pixels, right and bottom exclusive
    RECT rcSource;   // strip units of PANEL_FACE_UNIT pixels, right and bottom exclusive
    PanelButtonState nInitialState;
};

// Indexed by table position; the identifiers, not the positions, are what the rest of the
// system sees.
inline constexpr PanelButtonSpec g_panelButtonTable[PANEL_BUTTON_COUNT] = {
    {0, ID_PANEL_CAMERA1, 1010, {12, 497, 52, 521}, {0, 0, 10, 6}, PANEL_BUTTON_ENABLED},
    {1, ID_PANEL_CAMERA2, 1011, {53, 497, 93, 521}, {10, 0, 20, 6}, PANEL_BUTTON_ENABLED},
    {2, ID_PANEL_CAMERA3, 1012, {94, 497, 134, 521}, {20, 0, 30, 6}, PANEL_BUTTON_ENABLED},
    {3, ID_PANEL_CAMERA4, 1013, {135, 497, 175, 521}, {30, 0, 40, 6}, PANEL_BUTTON_ENABLED},
    {4, ID_PANEL_CAMERA5, 1014, {176, 497, 216, 521}, {40, 0, 50, 6}, PANEL_BUTTON_ENABLED},
    {5, ID_PANEL_CAMERA6, 1015, {217, 497, 257, 521}, {50, 0, 60, 6}, PANEL_BUTTON_ENABLED},
    {6, ID_PANEL_CAMERA7, 1016, {258, 497, 298, 521}, {60, 0, 70, 6}, PANEL_BUTTON_ENABLED},
    {7, ID_PANEL_CAMERA8, 1017, {299, 497, 339, 521}, {70, 0, 80, 6}, PANEL_BUTTON_ENABLED},
    {8, ID_PANEL_CAMERA9, 1018, {340, 497, 380, 521}, {80, 0, 90, 6}, PANEL_BUTTON_DISABLED},
    {9, ID_PANEL_CAMERA10, 1019, {381, 497, 421, 521}, {90, 0, 100, 6}, PANEL_BUTTON_DISABLED},
    {10, ID_PANEL_CAMERA11, 1020, {422, 497, 462, 521}, {100, 0, 110, 6}, PANEL_BUTTON_DISABLED},
    {11, ID_PANEL_CAMERA12, 1021, {463, 497, 503, 521}, {110, 0, 120, 6}, PANEL_BUTTON_DISABLED},
    {12, ID_PANEL_CAMERA13, 1022, {504, 497, 544, 521}, {120, 0, 130, 6}, PANEL_BUTTON_DISABLED},
    {13, ID_PANEL_CAMERA14, 1023, {545, 497, 585, 521}, {130, 0, 140, 6}, PANEL_BUTTON_DISABLED},
    {14, ID_PANEL_CAMERA15, 1024, {586, 497, 626, 521}, {140, 0, 150, 6}, PANEL_BUTTON_DISABLED},
    {15, ID_PANEL_CAMERA16, 1025, {627, 497, 667, 521}, {150, 0, 160, 6}, PANEL_BUTTON_DISABLED},
    {16, ID_PANEL_NEXT, 1026, {671, 497, 715, 521}, {125, 20, 136, 26}, PANEL_BUTTON_ENABLED},
    {17, ID_PANEL_DVR_SEARCH, 1027, {340, 524, 404, 564}, {0, 16, 16, 26}, PANEL_BUTTON_ENABLED},
    {18, ID_PANEL_DVR_REWIND, 1028, {404, 524, 444, 564}, {0, 6, 10, 16}, PANEL_BUTTON_ENABLED},
    {19, ID_PANEL_DVR_BACK, 1029, {0, 0, 0, 0}, {16, 16, 32, 26}, PANEL_BUTTON_HIDDEN},
    {20, ID_PANEL_DVR_PLAY, 1030, {444, 524, 508, 564}, {32, 16, 48, 26}, PANEL_BUTTON_ENABLED},
    {21, ID_PANEL_DVR_FORWARD, 1031, {508, 524, 548, 564}, {10, 6, 20, 16}, PANEL_BUTTON_ENABLED},
    {22, ID_PANEL_DVR_PAUSE, 1032, {548, 524, 588, 564}, {20, 6, 30, 16}, PANEL_BUTTON_ENABLED},
    {23, ID_PANEL_DVR_REC, 1033, {588, 524, 652, 564}, {48, 16, 64, 26}, PANEL_BUTTON_ENABLED},
    {24, ID_PANEL_DVR_STOP, 1034, {652, 524, 716, 564}, {64, 16, 80, 26}, PANEL_BUTTON_ENABLED},
    {25, ID_PANEL_PC_RECORDING, 1035, {733, 429, 793, 469}, {80, 16, 95, 26}, PANEL_BUTTON_ENABLED},
    {26, ID_PANEL_PC_STOP, 1036, {794, 429, 854, 469}, {95, 16, 110, 26}, PANEL_BUTTON_ENABLED},
    {27, ID_PANEL_PC_PLAY, 1037, {855, 429, 915, 469}, {110, 16, 125, 26}, PANEL_BUTTON_ENABLED},
    {28, ID_PANEL_SELECT1, 1038, {733, 483, 777, 523}, {30, 6, 41, 16}, PANEL_BUTTON_ENABLED},
    {29, ID_PANEL_SELECT4, 1039, {779, 483, 823, 523}, {41, 6, 52, 16}, PANEL_BUTTON_ENABLED},
    {30, ID_PANEL_SELECT9, 1040, {825, 483, 869, 523}, {52, 6, 63, 16}, PANEL_BUTTON_ENABLED},
    {31, ID_PANEL_SEQUENCE, 1041, {733, 525, 777, 565}, {74, 6, 85, 16}, PANEL_BUTTON_ENABLED},
    {32, ID_PANEL_ORIGINAL, 1042, {779, 525, 823, 565}, {85, 6, 96, 16}, PANEL_BUTTON_ENABLED},
    {33, ID_PANEL_CAPTURE, 1043, {871, 483, 915, 523}, {63, 6, 74, 16}, PANEL_BUTTON_ENABLED},
    {34, ID_PANEL_CONTROL, 1044, {825, 525, 869, 565}, {96, 6, 107, 16}, PANEL_BUTTON_HIDDEN},
    {35, ID_PANEL_SAVE, 1045, {871, 525, 915, 565}, {107, 6, 118, 16}, PANEL_BUTTON_ENABLED},
};

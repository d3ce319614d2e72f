// Every child-window identifier of the panel view: its 36 buttons, the clock, the navigation pad
// with its six keys, and the video viewer. A button's identifier is also the one its events
// carry to the command worker.
#pragma once

#include <cstdint>

// The panel's buttons, in the order of the panel button table.
constexpr uint32_t ID_PANEL_CAMERA1 = 5000;
constexpr uint32_t ID_PANEL_CAMERA2 = 5001;
constexpr uint32_t ID_PANEL_CAMERA3 = 5002;
constexpr uint32_t ID_PANEL_CAMERA4 = 5003;
constexpr uint32_t ID_PANEL_CAMERA5 = 5004;
constexpr uint32_t ID_PANEL_CAMERA6 = 5005;
constexpr uint32_t ID_PANEL_CAMERA7 = 5006;
constexpr uint32_t ID_PANEL_CAMERA8 = 5007;
constexpr uint32_t ID_PANEL_CAMERA9 = 5008;
constexpr uint32_t ID_PANEL_CAMERA10 = 5009;
constexpr uint32_t ID_PANEL_CAMERA11 = 5010;
constexpr uint32_t ID_PANEL_CAMERA12 = 5011;
constexpr uint32_t ID_PANEL_CAMERA13 = 5012;
constexpr uint32_t ID_PANEL_CAMERA14 = 5013;
constexpr uint32_t ID_PANEL_CAMERA15 = 5014;
constexpr uint32_t ID_PANEL_CAMERA16 = 5015;
constexpr uint32_t ID_PANEL_NEXT = 5020;
constexpr uint32_t ID_PANEL_DVR_SEARCH = 5021;
constexpr uint32_t ID_PANEL_DVR_REWIND = 5022;
constexpr uint32_t ID_PANEL_DVR_BACK = 5023;
constexpr uint32_t ID_PANEL_DVR_PLAY = 5024;
constexpr uint32_t ID_PANEL_DVR_FORWARD = 5025;
constexpr uint32_t ID_PANEL_DVR_PAUSE = 5026;
constexpr uint32_t ID_PANEL_DVR_REC = 5027;
constexpr uint32_t ID_PANEL_DVR_STOP = 5028;
constexpr uint32_t ID_PANEL_PC_RECORDING = 5030;
constexpr uint32_t ID_PANEL_PC_STOP = 5031;
constexpr uint32_t ID_PANEL_PC_PLAY = 5032;
constexpr uint32_t ID_PANEL_SELECT1 = 5040;
constexpr uint32_t ID_PANEL_SELECT4 = 5041;
constexpr uint32_t ID_PANEL_SELECT9 = 5042;
constexpr uint32_t ID_PANEL_SEQUENCE = 5043;
constexpr uint32_t ID_PANEL_ORIGINAL = 5044;
constexpr uint32_t ID_PANEL_CAPTURE = 5050;
constexpr uint32_t ID_PANEL_CONTROL = 5051;
constexpr uint32_t ID_PANEL_SAVE = 5052;

// The panel's other children.
constexpr uint32_t ID_PANEL_CLOCK = 5053;
constexpr uint32_t ID_PANEL_NAV_PANEL = 5060;
constexpr uint32_t ID_PANEL_VIEWER = 6000;

// The navigation pad's keys, children of the pad, in the order the pad makes them.
constexpr uint32_t ID_NAV_CLOSE = 5061;
constexpr uint32_t ID_NAV_UP = 5062;
constexpr uint32_t ID_NAV_LEFT = 5063;
constexpr uint32_t ID_NAV_DOWN = 5064;
constexpr uint32_t ID_NAV_RIGHT = 5065;
constexpr uint32_t ID_NAV_ENTER = 5066;

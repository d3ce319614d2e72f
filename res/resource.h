// Identifiers of the control module's resources, shared by its resource script and its code.
#pragma once

// Strings: the type names and the property page's caption.
#define IDS_NALVWEB 1
#define IDS_NALVWEB_PPG 2
#define IDS_NALVWEB_PPG_CAPTION 200

// The weekday names, Sunday first, and the clock's AM/PM markers.
#define IDS_WEEKDAY_FIRST 1000
#define IDS_WEEKDAY_SUN 1000
#define IDS_WEEKDAY_MON 1001
#define IDS_WEEKDAY_TUE 1002
#define IDS_WEEKDAY_WED 1003
#define IDS_WEEKDAY_THU 1004
#define IDS_WEEKDAY_FRI 1005
#define IDS_WEEKDAY_SAT 1006
#define IDS_AM 1007
#define IDS_PM 1008

// Tooltips of the panel's 36 buttons (first + button-table index), then of the navigation
// pad's six (first + creation order).
#define IDS_TIP_PANEL_FIRST 1010
#define IDS_TIP_CAMERA1 1010
#define IDS_TIP_CAMERA2 1011
#define IDS_TIP_CAMERA3 1012
#define IDS_TIP_CAMERA4 1013
#define IDS_TIP_CAMERA5 1014
#define IDS_TIP_CAMERA6 1015
#define IDS_TIP_CAMERA7 1016
#define IDS_TIP_CAMERA8 1017
#define IDS_TIP_CAMERA9 1018
#define IDS_TIP_CAMERA10 1019
#define IDS_TIP_CAMERA11 1020
#define IDS_TIP_CAMERA12 1021
#define IDS_TIP_CAMERA13 1022
#define IDS_TIP_CAMERA14 1023
#define IDS_TIP_CAMERA15 1024
#define IDS_TIP_CAMERA16 1025
#define IDS_TIP_NEXT 1026
#define IDS_TIP_DVR_SEARCH 1027
#define IDS_TIP_DVR_REWIND 1028
#define IDS_TIP_DVR_BACK 1029
#define IDS_TIP_DVR_PLAY 1030
#define IDS_TIP_DVR_FORWARD 1031
#define IDS_TIP_DVR_PAUSE 1032
#define IDS_TIP_DVR_REC 1033
#define IDS_TIP_DVR_STOP 1034
#define IDS_TIP_PC_RECORDING 1035
#define IDS_TIP_PC_STOP 1036
#define IDS_TIP_PC_PLAY 1037
#define IDS_TIP_SELECT1 1038
#define IDS_TIP_SELECT4 1039
#define IDS_TIP_SELECT9 1040
#define IDS_TIP_SEQUENCE 1041
#define IDS_TIP_ORIGINAL 1042
#define IDS_TIP_CAPTURE 1043
#define IDS_TIP_CONTROL 1044
#define IDS_TIP_SAVE 1045
#define IDS_TIP_NAV_FIRST 1046
#define IDS_TIP_CLOSE 1046
#define IDS_TIP_UP 1047
#define IDS_TIP_LEFT 1048
#define IDS_TIP_DOWN 1049
#define IDS_TIP_RIGHT 1050
#define IDS_TIP_ENTER 1051

// Dialogs: the About box, the property page and the panel view's form.
#define IDD_ABOUTBOX_NALVWEB 1
#define IDD_PROPPAGE_NALVWEB 200
#define IDD_NALVVIEW_FORM 201

// Pictures: the toolbox bitmap, the module icon, the four state strips (disabled, pressed,
// hover, normal) and the two backgrounds.
#define IDB_NALVWEB 1
#define IDI_ABOUTDLL 1
#define IDB_STRIP_DISABLED 202
#define IDB_STRIP_PRESSED 203
#define IDB_STRIP_HOVER 204
#define IDB_STRIP_NORMAL 205
#define IDB_NAV_BACKGROUND 206
#define IDB_PANEL_BACKGROUND 207

// The type library resource, and the version block.
#define IDR_TYPELIB 1
#define IDR_VERSION 1

// "No identifier", for controls the code never addresses.
#define IDC_STATIC (-1)

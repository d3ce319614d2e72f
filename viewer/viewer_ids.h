// The video viewer control's fixed identifiers: its class id, by which the panel creates it, its
// type library and interfaces, and the dispatch ids the panel and the worker call. Read by the
// C++ code and by the type-library source alike, so the numbers are plain macros.
#pragma once

#include "platform/com/guid.h"

#define K7TZ_VIEWER_CLSID_TEXT "50729A2B-670D-4DD9-B30D-F35B495C1B53"
#define K7TZ_VIEWER_LIBID_TEXT "B73120F4-2B13-4A45-A4C8-012C0D5F9216"
#define K7TZ_VIEWER_DISPATCH_IID_TEXT "DD6EC339-17A5-43EB-A422-81BF4CED4335"
#define K7TZ_VIEWER_EVENTS_IID_TEXT "935241C8-FFB4-4D1B-ACAA-3E7A01093F43"

// Properties: each takes a put and a get.
#define DISPID_VIEWER_SERVER_ID 1
#define DISPID_VIEWER_HOST_NAME 2
#define DISPID_VIEWER_HTTP_PORT 3
#define DISPID_VIEWER_USER_ID 4
#define DISPID_VIEWER_PASSWORD 5
#define DISPID_VIEWER_PROXY_ADDRESS 6
#define DISPID_VIEWER_PROXY_PORT 7

// Methods, all without arguments.
#define DISPID_VIEWER_PC_PLAY 10
#define DISPID_VIEWER_CAPTURE 12
#define DISPID_VIEWER_SAVE 13
#define DISPID_VIEWER_PC_RECORD 14
#define DISPID_VIEWER_PC_STOP 15
#define DISPID_VIEWER_ORIGINAL 16
#define DISPID_VIEWER_SPLIT_SELECT 17

inline constexpr CLSID CLSID_K7tzViewer = MakeGuid(K7TZ_VIEWER_CLSID_TEXT);
inline constexpr GUID LIBID_K7tzViewerLib = MakeGuid(K7TZ_VIEWER_LIBID_TEXT);
inline constexpr IID DIID__DK7tzViewer = MakeGuid(K7TZ_VIEWER_DISPATCH_IID_TEXT);
inline constexpr IID DIID__DK7tzViewerEvents = MakeGuid(K7TZ_VIEWER_EVENTS_IID_TEXT);

inline constexpr char K7TZ_VIEWER_PROGID[] = "K7TZVIEW.K7tzViewerCtrl.1";

// What OLETEST.OCX records about the calls it receives, for the tests to read through its
// export OleTestGetProbe. The module and the tests run on one thread.
#pragma once

#include "platform/sys/windef.h"

struct OleTestProbe {
    int initInstanceCalls;
    // The module state's name while InitInstance ran.
    const char* initModuleName;
    int drawCalls;
    RECT lastDrawBounds;
    int moves;
    POINT lastMove;
    int creates;
    int destroys;
    // The custom message the control's WindowProc relays.
    int relayedMessages;
    int aboutBoxCalls;
    int pageExchanges;
    // The page address the control found through its site's browser service at creation.
    char locationUrl[256];
    // The control and the module state that IObjectSafety reached.
    const void* safetyControl;
    const char* safetyModuleName;
    // The data version the last load saw.
    DWORD loadedVersion;
};

// The message OLETEST's control counts in its WindowProc.
constexpr UINT WM_OLETEST_RELAY = 0x0400 + 1;

using LPFNOLETESTGETPROBE = OleTestProbe* (*)();

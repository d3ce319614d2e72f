// CNALVWEBApp: the application object of NALVWEB.OCX, and the facts of the module that its
// classes register: the type library's version and the control's miscellaneous status.
#pragma once

#include "platform/afx/afxctl.h"
#include "platform/com/ole_object.h"

constexpr WORD NALVWEB_TYPELIB_MAJOR = 1;
constexpr WORD NALVWEB_TYPELIB_MINOR = 0;

// The control is active whenever it is visible, wants its site before it is loaded, is
// activated in place without a frame of its own, cannot be linked into and redraws when sized.
constexpr DWORD NALVWEB_OLEMISC = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST |
                                  OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                                  OLEMISC_RECOMPOSEONRESIZE;
static_assert(NALVWEB_OLEMISC == 0x20191);

class CNALVWEBApp : public COleControlModule {
public:
    // Nonzero when the module can serve its classes; the panel hosts the video viewer, so
    // control containment is enabled first.
    BOOL InitInstance() override;
    // The base's exit code.
    int ExitInstance() override;
};

// A module's own framework state. Each module (a shared object, or a program that serves
// objects itself) expands IMPLEMENT_MODULE_STATE once; its exports then begin with
// AFX_MANAGE_STATE(AfxGetStaticModuleState()), so that every call into the module runs with the
// module's resources, application and class factories.
#pragma once

#include "platform/afx/afx_module_image.h"
#include "platform/afx/cwin_app.h"

// The calling module's state. Hidden, so every image resolves it to its own definition. The
// first call after the module's static objects are built runs the application's InitInstance
// in that state; ExitInstance then follows when the module is unloaded, before its static
// objects are destroyed.
__attribute__((visibility("hidden"))) AFX_MODULE_STATE* AfxGetStaticModuleState();

// moduleName and getInstance are those of the module's resource table (nalv_add_resources).
// The state is bound to the module's image by a constructor that runs before the module's
// other static objects are built, and unbound after the last of them is destroyed.
#define IMPLEMENT_MODULE_STATE(moduleName, getInstance)                                            \
    namespace {                                                                                    \
    struct AfxModuleBinding_ {                                                                     \
        explicit AfxModuleBinding_(AFX_MODULE_STATE* state) : m_state(state) {                     \
            AfxBindModuleImage(state);                                                             \
        }                                                                                          \
        ~AfxModuleBinding_() { AfxUnbindModuleImage(m_state); }                                    \
        AFX_MODULE_STATE* m_state;                                                                 \
    };                                                                                             \
    struct AfxModuleRun_ {                                                                         \
        ~AfxModuleRun_() { AfxWinModuleEnd(m_state); }                                             \
        AFX_MODULE_STATE* m_state;                                                                 \
    };                                                                                             \
    AFX_MODULE_STATE* AfxThisModuleState_() {                                                      \
        static AFX_MODULE_STATE state{moduleName, getInstance, nullptr};                           \
        static AfxModuleBinding_ binding(&state);                                                  \
        return &state;                                                                             \
    }                                                                                              \
    __attribute__((constructor(101))) void AfxBindThisModule_() {                                  \
        AfxThisModuleState_();                                                                     \
    }                                                                                              \
    }                                                                                              \
    AFX_MODULE_STATE* AfxGetStaticModuleState() {                                                  \
        AFX_MODULE_STATE* state = AfxThisModuleState_();                                           \
        if (AfxWinModuleStart(state)) {                                                            \
            /* Built now, after the application: destroyed before it. */                           \
            static AfxModuleRun_ run{state};                                                       \
        }                                                                                          \
        return state;                                                                              \
    }

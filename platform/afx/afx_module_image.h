// Which loaded image (the program or a shared object) a module state belongs to. A module binds
// its state to its own image as the image is loaded, before its static objects are built (see
// IMPLEMENT_MODULE_STATE); the application object and the class factories among those objects
// then find the state of the image they lie in, although no state is current while a loader
// builds them.
#pragma once

#include "platform/afx/module_state.h"

// Binds state to the image that holds the state object itself, in place of an earlier binding
// of that image. Any thread.
void AfxBindModuleImage(AFX_MODULE_STATE* state);

// Ends the binding, as the image is unloaded.
void AfxUnbindModuleImage(AFX_MODULE_STATE* state);

// The state bound to the image that holds address; null when that image has none bound, or when
// address lies in no image (a local or heap object).
AFX_MODULE_STATE* AfxModuleStateOfAddress(const void* address);

// Copies the full path of the file of state's image into lpFilename (terminated) and returns its
// length; 0, with an empty buffer, when the state lies in no image or the path does not fit.
DWORD AfxGetModuleImagePath(const AFX_MODULE_STATE* state, LPSTR lpFilename, DWORD nSize);

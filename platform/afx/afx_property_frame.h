// The property frame: the modal window in which a control shows its property pages, one tab
// for each page and an OK button that applies them all.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/sys/windef.h"

// S_OK once the cPages pages of pPages were shown and the frame was closed. Each page is made
// by class id (CoCreateInstance); the first that cannot be made fails the call with its error
// before anything is shown. lpszCaption names the edited object in the frame's title. On the
// headless display nobody can close a frame, so, as a headless dialog writes its caption, each
// page writes "property page: TITLE" to standard error and the call returns at once. pObject,
// the edited object, is not handed to the pages, which edit no property here.
HRESULT AfxOleShowPropertyFrame(HWND hWndOwner, LPCSTR lpszCaption, IUnknown* pObject,
                                const CLSID* pPages, ULONG cPages);

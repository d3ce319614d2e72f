// Dialog templates for the framework's dialogs and form views: finding a template in the
// current module, converting its dialog units to pixels and creating its controls.
#pragma once

#include "platform/gdi/resource.h"
#include "platform/sys/windef.h"

// The template with that identifier in the current module's resources, or null.
const DialogTemplate* AfxLoadDialogTemplate(UINT nIDTemplate);

// The dialog base units of the template's font: the average character width and the character
// height in pixels. "MS Sans Serif" 8 has the platform's known 6 x 13 (that face is not
// installed here, and its stand-in would change every layout); any other font is measured
// through the graphics layer (6 x 13 when it cannot be), and a template without a font gets
// the system font's 8 x 16.
SIZE AfxGetDialogBaseUnits(const DialogTemplate* pTemplate);

// A rectangle in dialog units (x and cx in quarters, y and cy in eighths of the base units)
// converted to pixels.
RECT AfxMapDialogRect(SIZE baseUnits, int x, int y, int cx, int cy);

// Creates the template's controls as children of hWndParent with the module's instance;
// returns how many were made, or -1 when one could not be (the ones made stay).
int AfxCreateDialogControls(HWND hWndParent, const DialogTemplate* pTemplate, SIZE baseUnits,
                            HINSTANCE hInstance);

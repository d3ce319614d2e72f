// AfxMessageBox: the framework's message box, owned by the active window and captioned with the
// current module's title.
#pragma once

#include "platform/win/dialog.h"

// The string a module may carry to name itself in message box captions.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

// The button chosen (IDOK). The caption is the module's AFX_IDS_APP_TITLE string, else its
// name without the file extension ("NALVWEB.OCX" gives "NALVWEB").
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// As above with the text of string nIDPrompt of the current module (empty when missing).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

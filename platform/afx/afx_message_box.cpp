/*
 * Shows a message box over the active window, with a caption worked out anew on each call from the
 * current module's strings or name.
 */
#include "platform/afx/afx_message_box.h"

#include "platform/afx/cstring.h"
#include "platform/afx/module_state.h"
#include "platform/gdi/resource.h"
#include "platform/win/input.h"

namespace {

CString ModuleTitle() {
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE))
        return title;
    const char* name = AfxGetModuleState()->moduleName;
    if (name == nullptr || name[0] == '\0')
        name = GetModuleName(AfxGetResourceHandle());
    if (name == nullptr)
        return CString();
    title = name;
    // Cuts at the first dot, so "A.B.OCX" gives "A"; a name with no dot (-1) or a leading one (0)
    // is kept whole.
    const int dot = title.Find('.');
    return dot > 0 ? title.Left(dot) : title;
}

} // namespace

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    const CString title = ModuleTitle();
    return MessageBoxA(GetActiveWindow(), lpszText,
                       title.IsEmpty() ? nullptr : static_cast<LPCSTR>(title), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}

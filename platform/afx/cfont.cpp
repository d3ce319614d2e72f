/*
 * Makes a font from a description and hands its handle to CGdiObject, which owns it from then on.
 */
#include "platform/afx/cfont.h"

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

BOOL CFont::CreateFontIndirect(const LOGFONTA* lpLogFont) {
    // Refusing before the font is made avoids a new handle that Attach would turn down and nobody
    // would delete.
    if (lpLogFont == nullptr || m_hObject != nullptr)
        return FALSE;
    return Attach(CreateFontIndirectA(lpLogFont));
}

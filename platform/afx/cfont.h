// CFont: a font made from a LOGFONTA description, owned by the object.
#pragma once

#include "platform/afx/cgdi_object.h"
#include "platform/gdi/font.h"

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    // Nonzero when the font was made; the object must hold no font yet.
    BOOL CreateFontIndirect(const LOGFONTA* lpLogFont);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

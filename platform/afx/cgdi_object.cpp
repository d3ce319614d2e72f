/*
 * Keeps one graphics handle and deletes it on destruction; DeleteObject goes through Detach, so
 * the member is cleared before the handle is deleted.
 */
#include "platform/afx/cgdi_object.h"

#include "platform/gdi/gdi_object.h"

#include <cassert>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

CGdiObject::~CGdiObject() {
    DeleteObject();
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr)
        return FALSE;
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    assert(m_hObject == nullptr);
    // Repeats the assert's condition because builds with NDEBUG drop the assert; the handle
    // already held is then kept.
    if (hObject == nullptr || m_hObject != nullptr)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    const HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

// CGdiObject: owns one graphics object (a font, a brush) and deletes it when it goes, unless
// it was detached first.
#pragma once

#include "platform/afx/cobject.h"
#include "platform/sys/windef.h"

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    // Nonzero when the object was deleted; FALSE when there was none or the graphics layer
    // refused (the object is forgotten either way).
    BOOL DeleteObject();
    // Nonzero when hObject (not null) is now owned; the object must hold none yet.
    BOOL Attach(HGDIOBJ hObject);
    // The handle, no longer owned; null when there was none.
    HGDIOBJ Detach();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
};

// CCmdTarget: the root of message maps. Every class that handles messages through a map derives
// from it; the control framework adds its dispatch and interface maps beside the message map.
#pragma once

#include "platform/afx/cobject.h"
#include "platform/afx/message_map.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // The first entry for the message (and, for WM_COMMAND, the code and identifier) in this
    // object's map, then in the maps it chains to; null when no map handles it.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;

protected:
    // The root map, which handles nothing.
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

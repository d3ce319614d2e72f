/*
 * Looks up automation members by id or by name. Both searches share one walk from the most derived
 * map to the root, so the first match wins and a derived entry hides a base entry of the same
 * name.
 */
#include "platform/afx/afx_dispatch_map.h"

#include "platform/com/bstr.h"

namespace {

DISPID EntryId(const AFX_DISPMAP_ENTRY& entry, DISPID depth, DISPID index) {
    if (entry.lDispID != DISPID_UNKNOWN)
        return entry.lDispID;
    // The third entry (index 2) of the first base map (depth 1) gets 0x10003. Adding 1 keeps
    // derived ids from being 0, which is DISPID_VALUE.
    return (depth << 16) | (index + 1);
}

// Walks the maps from the most derived one and calls visit(entry, id) until it answers true.
template <class Visit>
const AFX_DISPMAP_ENTRY* Walk(const AFX_DISPMAP* map, Visit visit) {
    for (DISPID depth = 0; map != nullptr; ++depth) {
        DISPID index = 0;
        for (const AFX_DISPMAP_ENTRY* entry = map->lpEntries; entry->lpszName != nullptr;
             ++entry, ++index) {
            if (visit(*entry, EntryId(*entry, depth, index)))
                return entry;
        }
        map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr;
    }
    return nullptr;
}

} // namespace

const AFX_DISPMAP_ENTRY* AfxDispatchFindId(const AFX_DISPMAP* map, DISPID dispid) {
    return Walk(map, [dispid](const AFX_DISPMAP_ENTRY&, DISPID id) { return id == dispid; });
}

const AFX_DISPMAP_ENTRY* AfxDispatchFindName(const AFX_DISPMAP* map, const char* name,
                                             DISPID* pDispid) {
    return Walk(map, [name, pDispid](const AFX_DISPMAP_ENTRY& entry, DISPID id) {
        if (!OleNamesEqual(entry.lpszName, name))
            return false;
        *pDispid = id;
        return true;
    });
}

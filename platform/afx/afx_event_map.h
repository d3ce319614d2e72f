// Event maps: per-class lists of the events a control describes for its container, chained to
// the base class's list. Controls here fire no events, so the lists only name them.
#pragma once

#include "platform/com/dispatch.h"

#include <type_traits>

struct AFX_EVENTMAP_ENTRY {
    const char* pszName; // null ends the list
    DISPID dispid;
    const char* pvtsParams; // VTS_ parameter types
};

struct AFX_EVENTMAP {
    const AFX_EVENTMAP* (*pfnGetBaseMap)(); // null for the root of the chain
    const AFX_EVENTMAP_ENTRY* lpEntries;
};

// Inside the class: the map accessors. Leaves the access at protected, as the framework does.
#define DECLARE_EVENT_MAP()                                                                        \
protected:                                                                                         \
    static const AFX_EVENTMAP* GetThisEventMap();                                                  \
    const AFX_EVENTMAP* GetEventMap() const override;

#define BEGIN_EVENT_MAP(theClass, baseClass)                                                       \
    const AFX_EVENTMAP* theClass::GetEventMap() const {                                            \
        return GetThisEventMap();                                                                  \
    }                                                                                              \
    const AFX_EVENTMAP* theClass::GetThisEventMap() {                                              \
        using TheBaseClass = baseClass;                                                            \
        static_assert(std::is_base_of_v<TheBaseClass, theClass>,                                   \
                      "an event map chains to a base class");                                      \
        static const AFX_EVENTMAP_ENTRY _eventEntries[] = {

#define END_EVENT_MAP()                                                                            \
    { nullptr, 0, nullptr }                                                                        \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_EVENTMAP eventMap = {&TheBaseClass::GetThisEventMap, &_eventEntries[0]};      \
    return &eventMap;                                                                              \
    }

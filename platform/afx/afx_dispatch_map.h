// Dispatch maps: per-class tables of the properties and methods an object offers to automation,
// each chained to the base class's table. Entries hold plain thunks made from lambdas inside the
// class's map function, which convert between VARIANTs and the handlers' own parameter and
// result types, so no member function pointer is ever cast.
//
// Dispatch ids follow the entries: the n-th entry (from 1) of the most derived class's map has
// id n, the n-th of its base's map 0x10000 + n, and so on one step of 0x10000 for each base;
// an entry with an id of its own (DISP_FUNCTION_ID) keeps it and still takes its place.
#pragma once

#include "platform/afx/afx_dispatch_args.h"
#include "platform/com/dispatch.h"

#include <type_traits>

class CCmdTarget;

struct AFX_DISPMAP_ENTRY {
    const char* lpszName;   // null ends the table
    DISPID lDispID;         // DISPID_UNKNOWN: the id follows from the entry's place
    VARTYPE vt;             // a property's type, or a method's result (VT_EMPTY: none)
    const char* lpszParams; // a method's parameter types (VTS_...); null for a property
    // A property: the value into *pvarResult (empty on entry) and a new value, of type vt.
    HRESULT (*pfnGet)(CCmdTarget* self, VARIANT* pvarResult);
    HRESULT (*pfnSet)(CCmdTarget* self, const VARIANT* pvarValue);
    // A method: its arguments first to last, each already of its VTS_ type; the result, of
    // type vt, into *pvarResult (empty on entry).
    HRESULT (*pfnCall)(CCmdTarget* self, const VARIANT* pArgs, VARIANT* pvarResult);
};

struct AFX_DISPMAP {
    const AFX_DISPMAP* (*pfnGetBaseMap)(); // null for the root of the chain
    const AFX_DISPMAP_ENTRY* lpEntries;
};

// The parameter descriptions of methods and of InvokeHelper: one VT_ byte for each parameter.
#define VTS_NONE ""
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"

// Inside the class: the map accessors. Leaves the access at protected, as the framework does.
#define DECLARE_DISPATCH_MAP()                                                                     \
protected:                                                                                         \
    static const AFX_DISPMAP* GetThisDispatchMap();                                                \
    const AFX_DISPMAP* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                                    \
    const AFX_DISPMAP* theClass::GetDispatchMap() const {                                          \
        return GetThisDispatchMap();                                                               \
    }                                                                                              \
    const AFX_DISPMAP* theClass::GetThisDispatchMap() {                                            \
        using TheBaseClass = baseClass;                                                            \
        static_assert(std::is_base_of_v<TheBaseClass, theClass>,                                   \
                      "a dispatch map chains to a base class");                                    \
        static const AFX_DISPMAP_ENTRY _dispatchEntries[] = {

#define END_DISPATCH_MAP()                                                                         \
    { nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr }                                          \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_DISPMAP dispatchMap = {&TheBaseClass::GetThisDispatchMap,                     \
                                            &_dispatchEntries[0]};                                 \
    return &dispatchMap;                                                                           \
    }

// A property read by `T pfnGet()` and written by `void pfnSet(T')`, where the types are those of
// vtPropType: LONG, int or long for VT_I4; BSTR (the getter's new string), CString or LPCSTR
// (UTF-8) for VT_BSTR; VARIANT_BOOL for VT_BOOL.
#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType)                     \
    {szExternalName,                                                                               \
     DISPID_UNKNOWN,                                                                               \
     vtPropType,                                                                                   \
     nullptr,                                                                                      \
     [](CCmdTarget* self, VARIANT* pvarResult) -> HRESULT {                                        \
         return AfxDispatchResult(static_cast<theClass*>(self)->pfnGet(), vtPropType, pvarResult); \
     },                                                                                            \
     [](CCmdTarget* self, const VARIANT* pvarValue) -> HRESULT {                                   \
         return AfxDispatchCall(static_cast<theClass*>(self), &theClass::pfnSet, pvarValue,        \
                                VT_EMPTY, nullptr);                                                \
     },                                                                                            \
     nullptr},

// A method with the dispatch id dispid, its result of type vtRetVal (VT_EMPTY for none) and its
// parameters described by vtsParams, in the types listed above.
#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams)         \
    {szExternalName,                                                                               \
     static_cast<DISPID>(dispid),                                                                  \
     vtRetVal,                                                                                     \
     vtsParams,                                                                                    \
     nullptr,                                                                                      \
     nullptr,                                                                                      \
     [](CCmdTarget* self, const VARIANT* pArgs, VARIANT* pvarResult) -> HRESULT {                  \
         return AfxDispatchCall(static_cast<theClass*>(self), &theClass::pfnMember, pArgs,         \
                                vtRetVal, pvarResult);                                             \
     }},

// The same with the id from the entry's place.
#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams)                    \
    DISP_FUNCTION_ID(theClass, szExternalName, DISPID_UNKNOWN, pfnMember, vtRetVal, vtsParams)

// The entry whose dispatch id is dispid in map and the maps it chains to; null when none.
const AFX_DISPMAP_ENTRY* AfxDispatchFindId(const AFX_DISPMAP* map, DISPID dispid);

// The entry named name (compared without regard to ASCII case), its id in *pDispid; null when
// no entry has that name.
const AFX_DISPMAP_ENTRY* AfxDispatchFindName(const AFX_DISPMAP* map, const char* name,
                                             DISPID* pDispid);

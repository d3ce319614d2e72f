// Interface maps: per-class tables of the interfaces a framework object hands out beside its
// dispatch interface, each chained to the base class's table. An interface is a nested "part"
// of the object; the part's IUnknown is the object's own, and its methods reach the object
// through METHOD_PROLOGUE_EX, which also enters the object's module state.
#pragma once

#include "platform/com/unknown.h"

#include <type_traits>

class CCmdTarget;

struct AFX_INTERFACEMAP_ENTRY {
    const IID* piid;                       // null ends the table
    IUnknown* (*pfnGet)(CCmdTarget* self); // the part inside self, without a reference
};

struct AFX_INTERFACEMAP {
    const AFX_INTERFACEMAP* (*pfnGetBaseMap)(); // null for the root of the chain
    const AFX_INTERFACEMAP_ENTRY* pEntry;
};

// Inside the class: the map accessors. Leaves the access at protected, as the framework does.
#define DECLARE_INTERFACE_MAP()                                                                    \
protected:                                                                                         \
    static const AFX_INTERFACEMAP* GetThisInterfaceMap();                                          \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                                   \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const {                                    \
        return GetThisInterfaceMap();                                                              \
    }                                                                                              \
    const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap() {                                      \
        using TheBaseClass = baseClass;                                                            \
        static_assert(std::is_base_of_v<TheBaseClass, theClass>,                                   \
                      "an interface map chains to a base class");                                  \
        static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {

// The part m_x##localClass of theClass answers interface iid.
#define INTERFACE_PART(theClass, iid, localClass)                                                  \
    {&(iid), [](CCmdTarget* self) -> IUnknown* {                                                   \
         return &static_cast<theClass*>(self)->m_x##localClass;                                    \
     }},

#define END_INTERFACE_MAP()                                                                        \
    { nullptr, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_INTERFACEMAP interfaceMap = {&TheBaseClass::GetThisInterfaceMap,              \
                                                  &_interfaceEntries[0]};                          \
    return &interfaceMap;                                                                          \
    }

// Inside the class: a nested part X##localClass implementing baseClass, whose IUnknown is the
// object's. The class declares the interface's other methods between the two macros and
// defines them with METHOD_PROLOGUE_EX. The part is the member m_x##localClass.
#define BEGIN_INTERFACE_PART(localClass, baseClass)                                                \
    class X##localClass : public baseClass {                                                       \
    public:                                                                                        \
        explicit X##localClass(CCmdTarget* pOuter) : m_pOuter(pOuter) {}                           \
        X##localClass(const X##localClass&) = delete;                                              \
        X##localClass& operator=(const X##localClass&) = delete;                                   \
        HRESULT QueryInterface(REFIID iid, void** ppvObj) override {                               \
            return AfxPartQueryInterface(m_pOuter, iid, ppvObj);                                   \
        }                                                                                          \
        ULONG AddRef() override { return AfxPartAddRef(m_pOuter); }                                \
        ULONG Release() override { return AfxPartRelease(m_pOuter); }                              \
        CCmdTarget* const m_pOuter;

#define END_INTERFACE_PART(localClass)                                                             \
    }                                                                                              \
    m_x##localClass{this};                                                                         \
    friend class X##localClass;

// Inside a part's method: pThis, the object the part belongs to. The _EX form also makes the
// object's module state current for the rest of the method, as every entry from a container
// into a module must.
#define METHOD_PROLOGUE(theClass, localClass)                                                      \
    theClass* pThis = static_cast<theClass*>(m_pOuter);                                            \
    (void)pThis;

#define METHOD_PROLOGUE_EX(theClass, localClass)                                                   \
    theClass* pThis = static_cast<theClass*>(m_pOuter);                                            \
    AFX_MANAGE_STATE(pThis->m_pModuleState);

// The parts' IUnknown: the object's ExternalQueryInterface, ExternalAddRef, ExternalRelease.
HRESULT AfxPartQueryInterface(CCmdTarget* pOuter, REFIID iid, void** ppvObj);
ULONG AfxPartAddRef(CCmdTarget* pOuter);
ULONG AfxPartRelease(CCmdTarget* pOuter);

// COleObjectFactory: the class object of one creatable class of a module. Each factory is a
// static object of its module, listed in the module's state as it is built; the module's
// DllGetClassObject finds it by class id, and registration asks each one to update the registry.
#pragma once

#include "platform/afx/ccmd_target.h"
#include "platform/com/class_factory.h"

using LPCLSID = CLSID*;

class COleObjectFactory : public CCmdTarget {
    DECLARE_DYNAMIC(COleObjectFactory)
public:
    // Joins the factory list of the module whose image holds the factory (afx_module_image.h),
    // or of the current module state for a factory outside any bound image. pRuntimeClass must
    // be dynamically creatable and derive from CCmdTarget.
    COleObjectFactory(REFCLSID clsid, const CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,
                      LPCSTR lpszProgID);
    ~COleObjectFactory() override;

    REFCLSID GetClassID() const { return m_clsid; }
    LPCSTR GetProgID() const { return m_lpszProgID; }
    BOOL IsMultiInstance() const { return m_bMultiInstance; }
    // The next factory of the same module, in the order they were built; null after the last.
    COleObjectFactory* GetNextFactory() const { return m_pNextFactory; }

    // Nonzero once the class's registry entries are written (bRegister) or removed. This base
    // registers the bare in-process class: its ProgID (or class name) as its type name and the
    // module file as its server.
    virtual BOOL UpdateRegistry(BOOL bRegister);
    // UpdateRegistry of every factory of the current module, in order, stopping at the first
    // that fails; nonzero when none failed.
    static BOOL UpdateRegistryAll(BOOL bRegister);

protected:
    // A new object of the class with one reference, or null.
    virtual CCmdTarget* OnCreateObject();
    // The factory lives as long as its module: releasing its last reference deletes nothing.
    void OnFinalRelease() override;

    BEGIN_INTERFACE_PART(ClassFactory, IClassFactory)
    // CLASS_E_NOAGGREGATION for an outer object, E_OUTOFMEMORY when no object could be made,
    // else the new object's QueryInterface for riid; runs in the factory's module state.
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override;
    // Counts a lock of the module for DllCanUnloadNow.
    HRESULT LockServer(BOOL fLock) override;
    END_INTERFACE_PART(ClassFactory)

    DECLARE_INTERFACE_MAP()

    CLSID m_clsid;
    const CRuntimeClass* m_pRuntimeClass;
    BOOL m_bMultiInstance; // recorded for the registry's sake; in-process servers ignore it
    LPCSTR m_lpszProgID;

private:
    COleObjectFactory* m_pNextFactory = nullptr;
};

// The framework's _EX factory has no other behaviour here.
using COleObjectFactoryEx = COleObjectFactory;

// A class id from its numbers, or a copy of a GUID, at compile time.
constexpr GUID AfxMakeGuid(const GUID& guid) {
    return guid;
}
constexpr GUID AfxMakeGuid(DWORD l, WORD w1, WORD w2, BYTE b1, BYTE b2, BYTE b3, BYTE b4, BYTE b5,
                           BYTE b6, BYTE b7, BYTE b8) {
    return GUID{l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};
}

// Inside a creatable class: its factory (class_name##Factory, whose UpdateRegistry the class
// defines), its class id `guid` and GetClassID.
#define DECLARE_OLECREATE_EX(class_name)                                                           \
protected:                                                                                         \
    class class_name##Factory : public COleObjectFactoryEx {                                       \
    public:                                                                                        \
        class_name##Factory(REFCLSID clsid, const CRuntimeClass* pRuntimeClass,                    \
                            BOOL bMultiInstance, LPCSTR lpszProgID)                                \
            : COleObjectFactoryEx(clsid, pRuntimeClass, bMultiInstance, lpszProgID) {}             \
        BOOL UpdateRegistry(BOOL bRegister) override;                                              \
    };                                                                                             \
    friend class class_name##Factory;                                                              \
    static class_name##Factory factory;                                                            \
                                                                                                   \
public:                                                                                            \
    static const GUID guid;                                                                        \
    virtual HRESULT GetClassID(LPCLSID pclsid);

// The class id is a GUID constant or the framework's eleven numbers.
#define IMPLEMENT_OLECREATE_EX(class_name, external_name, ...)                                     \
    constinit const GUID class_name::guid = AfxMakeGuid(__VA_ARGS__);                              \
    class_name::class_name##Factory class_name::factory(                                           \
        class_name::guid, RUNTIME_CLASS(class_name), FALSE, external_name);                        \
    HRESULT class_name::GetClassID(LPCLSID pclsid) {                                               \
        if (pclsid == nullptr)                                                                     \
            return E_POINTER;                                                                      \
        *pclsid = guid;                                                                            \
        return S_OK;                                                                               \
    }

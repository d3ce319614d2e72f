/*
 * Makes objects of a class on request and keeps each module's factories in a linked list. A
 * factory's constructor appends it to its module's list and its destructor takes it out, both
 * under one process-wide lock. CreateInstance builds objects through the overridable
 * OnCreateObject, while UpdateRegistryAll walks a copy of the list to write or remove registry
 * entries.
 */
#include "platform/afx/cole_object_factory.h"

#include "platform/afx/afx_module_image.h"
#include "platform/afx/afx_ole_registration.h"

#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

BEGIN_INTERFACE_MAP(COleObjectFactory, CCmdTarget)
INTERFACE_PART(COleObjectFactory, IID_IClassFactory, ClassFactory)
END_INTERFACE_MAP()

namespace {

// Guards every module's factory list. Lists change only as modules load and unload.
std::mutex& ListLock() {
    // Made on first use, because factories are static objects whose constructors may run before
    // other statics of this file. It is never deleted, so their destructors can still lock it at
    // exit.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Returns a copy so the caller can run the virtual UpdateRegistry without holding the lock. The
// pointers are borrowed and hold only while the factories exist.
std::vector<COleObjectFactory*> FactoriesOf(const AFX_MODULE_STATE* state) {
    std::lock_guard<std::mutex> guard(ListLock());
    std::vector<COleObjectFactory*> list;
    for (COleObjectFactory* f = state->m_pFactoryFirst; f != nullptr; f = f->GetNextFactory())
        list.push_back(f);
    return list;
}

} // namespace

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const CRuntimeClass* pRuntimeClass,
                                     BOOL bMultiInstance, LPCSTR lpszProgID)
    : m_clsid(clsid), m_pRuntimeClass(pRuntimeClass), m_bMultiInstance(bMultiInstance),
      m_lpszProgID(lpszProgID) {
    // The address of a static factory lies inside its module's image, so it identifies the owner
    // even when another module's state is current.
    if (AFX_MODULE_STATE* own = AfxModuleStateOfAddress(this))
        m_pModuleState = own;
    std::lock_guard<std::mutex> guard(ListLock());
    // Walks to the last link and appends there, which keeps construction order. In an empty list
    // the link is the head pointer itself.
    COleObjectFactory** link = &m_pModuleState->m_pFactoryFirst;
    while (*link != nullptr)
        link = &(*link)->m_pNextFactory;
    *link = this;
}

COleObjectFactory::~COleObjectFactory() {
    std::lock_guard<std::mutex> guard(ListLock());
    for (COleObjectFactory** link = &m_pModuleState->m_pFactoryFirst; *link != nullptr;
         link = &(*link)->m_pNextFactory) {
        // link points at whichever pointer leads to this factory, so the head needs no special
        // case.
        if (*link == this) {
            *link = m_pNextFactory;
            break;
        }
    }
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister)
        return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    // A class without a ProgID is registered under its runtime class name.
    const char* typeName =
        m_lpszProgID != nullptr ? m_lpszProgID : m_pRuntimeClass->m_lpszClassName;
    return AfxOleRegisterServerClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, typeName,
                                     afxRegDefault);
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister) {
    for (COleObjectFactory* factory : FactoriesOf(AfxGetModuleState())) {
        // Stopping here does not undo what the earlier factories have already written or removed.
        if (!factory->UpdateRegistry(bRegister))
            return FALSE;
    }
    return TRUE;
}

CCmdTarget* COleObjectFactory::OnCreateObject() {
    CObject* object = m_pRuntimeClass->CreateObject();
    if (object == nullptr)
        return nullptr;
    // The static_cast below relies on this check. An object of another kind is deleted, and
    // CreateInstance reports the null as E_OUTOFMEMORY.
    if (!object->IsKindOf(RUNTIME_CLASS(CCmdTarget))) {
        delete object;
        return nullptr;
    }
    return static_cast<CCmdTarget*>(object);
}

void COleObjectFactory::OnFinalRelease() {}

HRESULT COleObjectFactory::XClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                                         void** ppvObject) {
    METHOD_PROLOGUE_EX(COleObjectFactory, ClassFactory)
    if (ppvObject == nullptr)
        return E_POINTER;
    *ppvObject = nullptr;
    if (pUnkOuter != nullptr)
        return CLASS_E_NOAGGREGATION;
    CCmdTarget* object = pThis->OnCreateObject();
    if (object == nullptr)
        return E_OUTOFMEMORY;
    // The creator's reference goes once the caller holds its own: a failed query deletes the
    // object again.
    const HRESULT hr = object->InternalQueryInterface(riid, ppvObject);
    // The count goes from 1 to 2 on a successful query and back to 1, the caller's; after a failed
    // query it goes from 1 to 0.
    object->InternalRelease();
    return hr;
}

HRESULT COleObjectFactory::XClassFactory::LockServer(BOOL fLock) {
    METHOD_PROLOGUE_EX(COleObjectFactory, ClassFactory)
    if (fLock)
        ++pThis->m_pModuleState->m_nLockCount;
    else if (pThis->m_pModuleState->m_nLockCount.load() > 0)
        --pThis->m_pModuleState->m_nLockCount;
    return S_OK;
}

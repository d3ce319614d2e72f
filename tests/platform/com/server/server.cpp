// COMTEST.OCX: an in-process server module for the tests of class creation, module loading
// and type-library registration. It serves the adder object and registers itself.
#include "platform/com/class_factory.h"
#include "platform/com/module_file.h"
#include "platform/com/server_exports.h"
#include "platform/com/typelib_load.h"
#include "platform/com/typelib_registration.h"
#include "platform/reg/registry.h"
#include "tests/platform/com/adder_object.h"
#include "tests/platform/com/server/server_resources.h"

#include <atomic>
#include <string>

namespace {

constexpr CLSID kClsid = MakeGuid(COMTEST_CLSID_TEXT);
constexpr GUID kLibid = MakeGuid(COMTEST_LIBID_TEXT);

// The module may be unloaded while this and g_locks are both 0. A fresh load of the module starts
// all three counters again.
std::atomic<int> g_objects{0};
std::atomic<int> g_locks{0};
std::atomic<int> g_classObjectCalls{0};

// Given to each adder as its release callback, to balance the increment in CreateInstance.
void ObjectGone() {
    --g_objects;
}

// Lives as long as the module; its references only keep the module loaded.
class AdderFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppvObject = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // References and LockServer share g_locks, so the number returned includes locks. Reaching 0
    // deletes nothing, as the factory is a static object.
    ULONG AddRef() override { return static_cast<ULONG>(++g_locks); }
    ULONG Release() override { return static_cast<ULONG>(--g_locks); }

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
        *ppvObject = nullptr;
        if (pUnkOuter != nullptr)
            return CLASS_E_NOAGGREGATION;
        // Counted before the object exists, so that no live object goes with a count of 0.
        ++g_objects;
        auto* object = new AdderObject(ObjectGone);
        const HRESULT hr = object->QueryInterface(riid, ppvObject);
        // Drops the creation reference. After a successful query the caller's reference remains;
        // after a failed one the object goes here and ObjectGone takes the count back.
        object->Release();
        return hr;
    }
    HRESULT LockServer(BOOL fLock) override {
        g_locks += fLock ? 1 : -1;
        return S_OK;
    }
};

AdderFactory g_factory;

std::string ClassKey() {
    char text[39];
    GuidToString(kClsid, text);
    return std::string("CLSID\\") + text;
}

} // namespace

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    // Counted before the class is checked, so refused requests are included.
    ++g_classObjectCalls;
    *ppv = nullptr;
    if (!(rclsid == kClsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

// S_FALSE is an answer and not an error: it asks the loader to keep the module.
HRESULT DllCanUnloadNow() {
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

// Records the file this module was loaded from, asked for at run time, so the registration follows
// the file wherever it lies. The type library comes first, then the class key.
HRESULT DllRegisterServer() {
    char path[4096];
    if (GetModuleFileNameA(ComTestResourceInstance(), path, sizeof path) == 0)
        return SELFREG_E_TYPELIB;
    ITypeLib* library = nullptr;
    if (FAILED(LoadTypeLibFromModule(ComTestResourceInstance(), &library)))
        return SELFREG_E_TYPELIB;
    // The library is released before the result is looked at, so it is given back on both paths.
    const HRESULT registered = RegisterTypeLib(library, path, nullptr);
    library->Release();
    if (FAILED(registered))
        return SELFREG_E_TYPELIB;

    HKEY key = nullptr;
    const std::string server = ClassKey() + "\\InprocServer32";
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, server.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    // The size is that of the text up to its null plus one, not that of the whole buffer.
    const LSTATUS status =
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                       static_cast<DWORD>(std::string(path).size() + 1));
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

// Takes back the type library, version 1.0 in language 0x0409, and then the class key with
// everything below it, InprocServer32 included. If the first step fails, the class key is left
// alone.
HRESULT DllUnregisterServer() {
    if (FAILED(UnRegisterTypeLib(kLibid, 1, 0, 0x0409)))
        return SELFREG_E_TYPELIB;
    return RegDeleteTreeA(HKEY_CLASSES_ROOT, ClassKey().c_str()) == ERROR_SUCCESS ? S_OK
                                                                                  : SELFREG_E_CLASS;
}

// How often the loader asked this copy of the module for a class object.
NALV_MODULE_EXPORT int ComTestClassObjectCalls() {
    return g_classObjectCalls;
}

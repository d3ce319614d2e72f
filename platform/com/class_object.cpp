/*
 * Turns a class id into a live object by way of the registry and the module named there.
 * CoCreateInstance asks CoGetClassObject for a factory; that call reads the module path, acquires
 * the module and lets its DllGetClassObject fill in the interface. Each step's failure ends the
 * chain with a null result pointer, and what was taken on the way (registry key, module, factory)
 * is given back before returning.
 */
#include "platform/com/class_object.h"

#include "platform/com/server_exports.h"
#include "platform/com/server_module.h"
#include "platform/reg/registry.h"

#include <string>
#include <vector>

namespace {

// The module path registered for the class; REGDB_E_CLASSNOTREG when there is none.
HRESULT ReadServerPath(REFCLSID clsid, std::string* path) {
    // A braced GUID takes 38 characters, plus the terminator.
    char text[39];
    GuidToString(clsid, text);
    const std::string keyPath = std::string("CLSID\\") + text + "\\InprocServer32";
    HKEY key = nullptr;
    const LSTATUS opened =
        RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (opened == ERROR_FILE_NOT_FOUND)
        return REGDB_E_CLASSNOTREG;
    if (opened != ERROR_SUCCESS)
        return REGDB_E_READREGDB;

    HRESULT hr = S_OK;
    DWORD type = 0;
    DWORD size = 0;
    // The null name selects the key's default value; this first call only learns its size.
    LSTATUS status = RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size);
    // The extra zero byte ends the text even when the stored value has no terminator, and keeps
    // the buffer non-empty for a size of 0.
    std::vector<BYTE> value(size + 1, 0);
    if (status == ERROR_SUCCESS)
        status = RegQueryValueExA(key, nullptr, nullptr, &type, value.data(), &size);
    if (status == ERROR_FILE_NOT_FOUND)
        hr = REGDB_E_CLASSNOTREG;
    else if (status != ERROR_SUCCESS)
        hr = REGDB_E_READREGDB;
    else if (type != REG_SZ && type != REG_EXPAND_SZ)
        hr = REGDB_E_CLASSNOTREG;
    RegCloseKey(key);
    if (FAILED(hr))
        return hr;
    // The text may carry its terminator or not; it ends at the first NUL either way.
    *path = reinterpret_cast<const char*>(value.data());
    return path->empty() ? REGDB_E_CLASSNOTREG : S_OK;
}

} // namespace

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* /*pvReserved*/, REFIID riid,
                         LPVOID* ppv) {
    if (ppv == nullptr)
        return E_INVALIDARG;
    *ppv = nullptr;
    // A bit test, so combined flags pass: CLSCTX_ALL (0x17) contains 0x1, while
    // CLSCTX_LOCAL_SERVER (0x4) alone does not.
    if ((dwClsContext & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    std::string path;
    HRESULT hr = ReadServerPath(rclsid, &path);
    if (FAILED(hr))
        return hr;
    ServerModule* module = nullptr;
    hr = ServerModuleAcquire(path.c_str(), &module);
    if (FAILED(hr))
        return CO_E_DLLNOTFOUND;
    auto getClassObject =
        reinterpret_cast<LPFNGETCLASSOBJECT>(ServerModuleSymbol(module, "DllGetClassObject"));
    hr = getClassObject != nullptr ? getClassObject(rclsid, riid, ppv) : CO_E_ERRORINDLL;
    // Released only after the call above, because DllGetClassObject runs from the module's code; a
    // missing export comes through here too.
    ServerModuleRelease(module);
    if (FAILED(hr))
        *ppv = nullptr;
    return hr;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv) {
    if (ppv == nullptr)
        return E_INVALIDARG;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                  reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    // The factory is needed only for this one call, so its reference is dropped whether or not an
    // instance was made.
    factory->Release();
    if (FAILED(hr))
        *ppv = nullptr;
    return hr;
}

void CoFreeUnusedLibraries() {
    ServerModuleFreeUnused();
}

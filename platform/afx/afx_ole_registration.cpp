/*
 * Writes and removes the class entries under HKEY_CLASSES_ROOT and passes type libraries to the
 * COM registration calls. The class functions first settle the module path and the type name, so
 * that a missing one fails before the registry is touched, and then write key by key through one
 * shared helper. When a write fails, they call the function that removes a class. Type libraries
 * are loaded before the registry call, to check their identifier when registering and to find
 * their locale when removing.
 */
#include "platform/afx/afx_ole_registration.h"

#include "platform/afx/afx_module_image.h"
#include "platform/com/module_file.h"
#include "platform/com/typelib_load.h"
#include "platform/com/typelib_registration.h"
#include "platform/gdi/resource.h"
#include "platform/reg/registry.h"

#include <string>

namespace {

constexpr DWORD kMaxPath = 4096;

std::string GuidText(REFGUID guid) {
    // A GUID in braces takes 38 characters, plus the terminator.
    char text[39];
    GuidToString(guid, text);
    return text;
}

std::string ClassKey(REFCLSID clsid) {
    return "CLSID\\" + GuidText(clsid);
}

// The module file of hInstance; empty when it is not known.
std::string ModulePath(HINSTANCE hInstance) {
    char path[kMaxPath];
    const AFX_MODULE_STATE* state = AfxGetModuleState();
    // The image path of the current state applies only when hInstance is that module's own
    // instance. For another handle, a null one, or a state whose path cannot be had, the file name
    // is looked up by handle.
    if (hInstance != nullptr && AfxGetInstanceHandle() == hInstance &&
        AfxGetModuleImagePath(state, path, kMaxPath) > 0)
        return path;
    const DWORD length = GetModuleFileNameA(hInstance, path, kMaxPath);
    // A length equal to the buffer size means the path was cut short, so it counts as unknown.
    return length > 0 && length < kMaxPath ? std::string(path) : std::string();
}

bool LoadText(HINSTANCE hInstance, UINT id, std::string* text) {
    char buffer[1024];
    const int length = LoadStringA(hInstance, id, buffer, sizeof buffer);
    // Zero stands for a missing string and an empty one alike, so a type name taken from a
    // resource is never empty.
    if (length <= 0)
        return false;
    *text = std::string(buffer, static_cast<size_t>(length));
    return true;
}

// Creates key (and every key above it) under HKEY_CLASSES_ROOT; with a name, sets that text
// value, with an empty name the default value.
bool SetText(const std::string& key, const char* name, const std::string& text) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    // The size includes the terminating null, as REG_SZ data should: "Apartment" is stored as 10
    // bytes.
    const LSTATUS status =
        RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

bool CreateKey(const std::string& key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

bool DeleteTree(const std::string& key) {
    const LSTATUS status = RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// The entries every in-process class has: its name, its server and, with a ProgID, the two
// ProgID links.
bool WriteClass(REFCLSID clsid, LPCSTR pszProgID, const std::string& typeName,
                const std::string& path, int nRegFlags) {
    // Stops at the first write that fails and leaves the earlier keys in place; both callers then
    // remove them.
    const std::string key = ClassKey(clsid);
    if (!SetText(key, nullptr, typeName) || !SetText(key + "\\InprocServer32", nullptr, path))
        return false;
    if ((nRegFlags & afxRegApartmentThreading) != 0 &&
        !SetText(key + "\\InprocServer32", "ThreadingModel", "Apartment"))
        return false;
    if ((nRegFlags & afxRegInsertable) != 0 && !CreateKey(key + "\\Insertable"))
        return false;
    if (pszProgID == nullptr)
        return true;
    const std::string progKey = pszProgID;
    return SetText(key + "\\ProgID", nullptr, progKey) && SetText(progKey, nullptr, typeName) &&
           SetText(progKey + "\\CLSID", nullptr, GuidText(clsid)) &&
           ((nRegFlags & afxRegInsertable) == 0 || CreateKey(progKey + "\\Insertable"));
}

} // namespace

BOOL AfxOleRegisterServerClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR pszProgID,
                               LPCSTR pszTypeName, int nRegFlags) {
    const std::string path = ModulePath(hInstance);
    if (path.empty() || pszTypeName == nullptr)
        return FALSE;
    if (WriteClass(clsid, pszProgID, pszTypeName, path, nRegFlags))
        return TRUE;
    // This deletes whole key trees, not just the values written above, so entries left by an
    // earlier registration of the class go as well.
    AfxOleUnregisterClass(clsid, pszProgID);
    return FALSE;
}

BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR pszProgID,
                                UINT idTypeName, UINT idBitmap, int nRegFlags, DWORD dwMiscStatus,
                                REFGUID tlid, WORD wVerMajor, WORD wVerMinor) {
    std::string typeName;
    const std::string path = ModulePath(hInstance);
    if (path.empty() || !LoadText(hInstance, idTypeName, &typeName))
        return FALSE;
    const std::string key = ClassKey(clsid);
    // Each step runs only if those before it succeeded. With the path /a/x.ocx, bitmap 1 and
    // version 1.0, ToolboxBitmap32 becomes "/a/x.ocx, 1" and Version becomes "1.0".
    const bool written =
        WriteClass(clsid, pszProgID, typeName, path, nRegFlags) && CreateKey(key + "\\Control") &&
        SetText(key + "\\ToolboxBitmap32", nullptr, path + ", " + std::to_string(idBitmap)) &&
        SetText(key + "\\MiscStatus", nullptr, "0") &&
        SetText(key + "\\MiscStatus\\1", nullptr, std::to_string(dwMiscStatus)) &&
        SetText(key + "\\TypeLib", nullptr, GuidText(tlid)) &&
        SetText(key + "\\Version", nullptr,
                std::to_string(wVerMajor) + "." + std::to_string(wVerMinor));
    if (written)
        return TRUE;
    AfxOleUnregisterClass(clsid, pszProgID);
    return FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName,
                                     int nRegFlags) {
    std::string typeName;
    if (!LoadText(hInstance, idTypeName, &typeName))
        return FALSE;
    // The null ProgID makes the shared writer finish after the entries under the class's own key.
    return AfxOleRegisterServerClass(hInstance, clsid, nullptr, typeName.c_str(), nRegFlags);
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCSTR pszProgID) {
    // The two deletions are separate statements so that the ProgID tree is still tried when the
    // class tree cannot be removed.
    const bool classGone = DeleteTree(ClassKey(clsid));
    const bool progGone = pszProgID == nullptr || DeleteTree(pszProgID);
    return classGone && progGone ? TRUE : FALSE;
}

BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCSTR pszFileName,
                           LPCSTR pszHelpDir) {
    std::string path = ModulePath(hInstance);
    if (path.empty())
        return FALSE;
    ITypeLib* library = nullptr;
    HRESULT hr = S_OK;
    if (pszFileName != nullptr) {
        // The folder is kept with its slash: /a/b.ocx and "c.tlb" give /a/c.tlb. Without a slash
        // in the module path, npos + 1 wraps to 0 and the name stands alone.
        if (pszFileName[0] != '/')
            path = path.substr(0, path.rfind('/') + 1) + pszFileName;
        else
            path = pszFileName;
        hr = LoadTypeLib(path.c_str(), &library);
    } else {
        // Here path stays the module file, which is what gets registered below.
        hr = LoadTypeLibFromModule(hInstance, &library);
    }
    if (FAILED(hr))
        return FALSE;
    TLIBATTR* attr = nullptr;
    // The identifier is compared only once the attributes were obtained. They are given back
    // through the library, so its own release has to come last.
    bool ours = SUCCEEDED(library->GetLibAttr(&attr)) && attr->guid == tlid;
    if (attr != nullptr)
        library->ReleaseTLibAttr(attr);
    if (ours)
        hr = RegisterTypeLib(library, path.c_str(), pszHelpDir);
    library->Release();
    return ours && SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, LCID lcid) {
    // The registration is kept under the library's own locale, which only the library knows.
    ITypeLib* library = nullptr;
    if (SUCCEEDED(LoadRegTypeLib(tlid, wVerMajor, wVerMinor, lcid, &library))) {
        TLIBATTR* attr = nullptr;
        if (SUCCEEDED(library->GetLibAttr(&attr))) {
            // LoadRegTypeLib may answer with a higher minor version than the one asked for. Its
            // locale is adopted only on an exact match: a request for 1.0 answered by 1.2 keeps
            // the caller's lcid.
            if (attr->wMajorVerNum == wVerMajor && attr->wMinorVerNum == wVerMinor)
                lcid = attr->lcid;
            library->ReleaseTLibAttr(attr);
        }
        library->Release();
    }
    const HRESULT hr = UnRegisterTypeLib(tlid, wVerMajor, wVerMinor, lcid);
    return SUCCEEDED(hr) || hr == TYPE_E_LIBNOTREGISTERED ? TRUE : FALSE;
}

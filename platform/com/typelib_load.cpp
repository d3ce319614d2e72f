/*
 * Turns bytes, a module's resource or a path into an ITypeLib object. The routes meet in
 * LoadTypeLibFromMemory, which decodes the bytes and hands the model to TypeLibrary::Create.
 * LoadTypeLib chooses the route by the first four bytes of the file, not by its extension: a
 * type-library file is read whole, and other content is tried as a module.
 */
#include "platform/com/typelib_load.h"

#include "platform/com/server_module.h"
#include "platform/com/type_library.h"
#include "platform/com/typelib_file.h"
#include "platform/gdi/resource.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr size_t kMaxFileSize = 16u << 20;
constexpr WORD kTypeLibResource = 1;

// 1 when the file is a type-library file, read into *bytes; 0 when it is something else;
// -1 when it cannot be read or is too large to be one.
int ReadTypeLibFile(LPCSTR path, std::vector<BYTE>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    char magic[4] = {};
    in.read(magic, sizeof magic);
    // A file shorter than four bytes also counts as something else and goes on to the module
    // route.
    if (in.gcount() != sizeof magic || std::memcmp(magic, "NTLB", sizeof magic) != 0)
        return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast would turn it into a huge
    // number.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxFileSize)
        return -1;
    in.seekg(0);
    bytes->resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes->data()), size);
    // Fewer bytes than measured, for example from a file that shrank meanwhile, is a read error.
    return in.gcount() == size ? 1 : -1;
}

HRESULT LoadFromModuleFile(LPCSTR path, ITypeLib** pptlib) {
    ServerModule* module = nullptr;
    if (FAILED(ServerModuleAcquire(path, &module)))
        return TYPE_E_CANTLOADLIBRARY;
    const char* slash = std::strrchr(path, '/');
    // Modules are looked up by file name alone: "/opt/app/lib.so" is searched as "lib.so".
    const HINSTANCE instance = FindModuleInstance(slash != nullptr ? slash + 1 : path);
    const HRESULT hr =
        instance != nullptr ? LoadTypeLibFromModule(instance, pptlib) : TYPE_E_CANTLOADLIBRARY;
    // The module must stay acquired until the resource has been decoded. Releasing it afterwards
    // is fine, because the decoded strings and lists are copies.
    ServerModuleRelease(module);
    return hr;
}

} // namespace

HRESULT LoadTypeLibFromMemory(const void* data, DWORD cb, ITypeLib** pptlib) {
    if (pptlib == nullptr)
        return E_INVALIDARG;
    *pptlib = nullptr;
    TypeLibData lib{};
    const HRESULT hr = TypeLibFileDecode(data, cb, &lib);
    if (FAILED(hr))
        return hr;
    *pptlib = TypeLibrary::Create(std::move(lib));
    return *pptlib != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT LoadTypeLibFromModule(HINSTANCE hInstance, ITypeLib** pptlib) {
    if (pptlib == nullptr)
        return E_INVALIDARG;
    *pptlib = nullptr;
    DWORD size = 0;
    const void* data = FindResourceData(hInstance, RT_TYPELIB, kTypeLibResource, &size);
    if (data == nullptr)
        return TYPE_E_CANTLOADLIBRARY;
    return LoadTypeLibFromMemory(data, size, pptlib);
}

HRESULT LoadTypeLib(LPCSTR szFile, ITypeLib** pptlib) {
    if (pptlib == nullptr)
        return E_INVALIDARG;
    *pptlib = nullptr;
    if (szFile == nullptr || szFile[0] == '\0')
        return TYPE_E_CANTLOADLIBRARY;
    std::vector<BYTE> bytes;
    const int kind = ReadTypeLibFile(szFile, &bytes);
    if (kind < 0)
        return TYPE_E_CANTLOADLIBRARY;
    // The cast loses nothing, as kMaxFileSize is far below the range of a DWORD.
    if (kind == 1)
        return LoadTypeLibFromMemory(bytes.data(), static_cast<DWORD>(bytes.size()), pptlib);
    return LoadFromModuleFile(szFile, pptlib);
}

#include "host/hresult_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

struct KnownResult {
    HRESULT hr;
    std::string_view name;
    std::string_view meaning;
};

constexpr std::array<KnownResult, 23> kKnown{{
    {S_OK, "S_OK", "success"},
    {S_FALSE, "S_FALSE", "success, with nothing done"},
    {E_NOTIMPL, "E_NOTIMPL", "not implemented"},
    {E_NOINTERFACE, "E_NOINTERFACE", "interface not supported"},
    {E_POINTER, "E_POINTER", "null pointer"},
    {E_FAIL, "E_FAIL", "unspecified failure"},
    {E_UNEXPECTED, "E_UNEXPECTED", "unexpected call"},
    {E_INVALIDARG, "E_INVALIDARG", "invalid argument"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "out of memory"},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND", "member not found"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "type mismatch"},
    {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME", "unknown name"},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT", "wrong number of arguments"},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION", "the member reported an exception"},
    {TYPE_E_LIBNOTREGISTERED, "TYPE_E_LIBNOTREGISTERED", "type library not registered"},
    {TYPE_E_REGISTRYACCESS, "TYPE_E_REGISTRYACCESS", "registry cannot be read or written"},
    {TYPE_E_CANTLOADLIBRARY, "TYPE_E_CANTLOADLIBRARY", "no type library can be loaded"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE", "the module does not serve the class"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "class not registered"},
    {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND", "module cannot be loaded"},
    {SELFREG_E_TYPELIB, "SELFREG_E_TYPELIB", "the type library could not be registered"},
    {SELFREG_E_CLASS, "SELFREG_E_CLASS", "the classes could not be registered"},
    {HRESULT_FROM_WIN32(127), "ERROR_PROC_NOT_FOUND", "the module lacks that export"},
}};

} // namespace

std::string hresult_hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<std::uint32_t>(hr));
    return text;
}

std::string hresult_text(HRESULT hr) {
    std::string text = hresult_hex(hr);
    for (const KnownResult& known : kKnown) {
        if (known.hr == hr) {
            text += " (";
            text += known.name;
            text += ": ";
            text += known.meaning;
            text += ")";
            break;
        }
    }
    return text;
}

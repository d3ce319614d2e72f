#include "host/hresult_text.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct KnownResult {
    HRESULT hr;
    std::string_view name;
    std::string_view meaning;
};

constexpr KnownResult kKnown[] = {
    {S_OK, "S_OK", "success"},
    {S_FALSE, "S_FALSE", "success, with nothing done"},
    {E_NOTIMPL, "E_NOTIMPL", "not implemented"},
    {E_NOINTERFACE, "E_NOINTERFACE", "interface not supported"},
    {E_POINTER, "E_POINTER", "null pointer"},
    {E_ABORT, "E_ABORT", "the operation was aborted"},
    {E_FAIL, "E_FAIL", "unspecified failure"},
    {E_UNEXPECTED, "E_UNEXPECTED", "unexpected call"},
    {E_ACCESSDENIED, "E_ACCESSDENIED", "access denied"},
    {E_HANDLE, "E_HANDLE", "invalid handle"},
    {E_INVALIDARG, "E_INVALIDARG", "invalid argument"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "out of memory"},
    {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE", "unknown interface"},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND", "member not found"},
    {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND", "argument not found"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "type mismatch"},
    {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME", "unknown name"},
    {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS", "named arguments are not taken"},
    {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE", "bad variant type"},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION", "the member reported an exception"},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW", "the value is out of range"},
    {DISP_E_BADINDEX, "DISP_E_BADINDEX", "index out of range"},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT", "wrong number of arguments"},
    {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL", "a required argument is missing"},
    {TYPE_E_INVDATAREAD, "TYPE_E_INVDATAREAD", "the type library cannot be read"},
    {TYPE_E_UNSUPFORMAT, "TYPE_E_UNSUPFORMAT", "the type library has an unknown format"},
    {TYPE_E_REGISTRYACCESS, "TYPE_E_REGISTRYACCESS", "registry cannot be read or written"},
    {TYPE_E_LIBNOTREGISTERED, "TYPE_E_LIBNOTREGISTERED", "type library not registered"},
    {TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND", "no such element in the type library"},
    {TYPE_E_CANTLOADLIBRARY, "TYPE_E_CANTLOADLIBRARY", "no type library can be loaded"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION", "the class cannot be aggregated"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE", "the module does not serve the class"},
    {REGDB_E_READREGDB, "REGDB_E_READREGDB", "the registry cannot be read"},
    {REGDB_E_WRITEREGDB, "REGDB_E_WRITEREGDB", "the registry cannot be written"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "class not registered"},
    {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND", "module cannot be loaded"},
    {CO_E_ERRORINDLL, "CO_E_ERRORINDLL", "the module's file is damaged"},
    {SELFREG_E_TYPELIB, "SELFREG_E_TYPELIB", "the type library's entries could not be changed"},
    {SELFREG_E_CLASS, "SELFREG_E_CLASS", "the classes' entries could not be changed"},
    {OLE_E_NOTRUNNING, "OLE_E_NOTRUNNING", "the object is not running"},
    {OLEOBJ_E_NOVERBS, "OLEOBJ_E_NOVERBS", "the object has no verbs"},
    {OLEOBJ_E_INVALIDVERB, "OLEOBJ_E_INVALIDVERB", "the object does not know that verb"},
    {DV_E_LINDEX, "DV_E_LINDEX", "invalid index of the aspect"},
    {DV_E_DVASPECT, "DV_E_DVASPECT", "invalid aspect"},
    {STG_E_INVALIDFUNCTION, "STG_E_INVALIDFUNCTION", "invalid storage function"},
    {STG_E_INVALIDPOINTER, "STG_E_INVALIDPOINTER", "invalid storage pointer"},
    {STG_E_MEDIUMFULL, "STG_E_MEDIUMFULL", "the medium is full"},
    {STG_E_READFAULT, "STG_E_READFAULT", "the storage cannot be read"},
    {HRESULT_FROM_WIN32(2), "ERROR_FILE_NOT_FOUND", "the file was not found"},
    {HRESULT_FROM_WIN32(3), "ERROR_PATH_NOT_FOUND", "the path was not found"},
    {HRESULT_FROM_WIN32(126), "ERROR_MOD_NOT_FOUND", "the module was not found"},
    {HRESULT_FROM_WIN32(127), "ERROR_PROC_NOT_FOUND", "the module lacks that export"},
};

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
            return text;
        }
    }
    // A code without a name of its own still says what kind of code it is.
    const auto code = static_cast<std::uint32_t>(hr);
    const unsigned facility = (code >> 16) & 0x1FFFu;
    text += SUCCEEDED(hr) ? " (a success code" : " (a failure";
    if (facility == 7)
        text += " of the system, error " + std::to_string(code & 0xFFFFu) + ")";
    else
        text += " of facility " + std::to_string(facility) + ", code " +
                std::to_string(code & 0xFFFFu) + ")";
    return text;
}

/*
 * Prints a type library as indented text: the library's own line, then each type with its members
 * or interfaces beneath it. The walk goes down through ITypeLib, ITypeInfo and the descriptors
 * they lend, and each descriptor has to be given back to the object that lent it. Strings are
 * owned by the caller and pass through take(), which frees them. The first failing call stops the
 * walk and its HRESULT is returned, with the text written so far left in the stream.
 */
#include "host/typelib_listing.h"

#include "host/com_ptr.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One bit and its printed word; flag_list() prints the words in table order, whatever the order of
// the bits.
struct FlagName {
    unsigned bit;
    std::string_view name;
};

constexpr std::array<FlagName, 4> kLibFlags{{
    {LIBFLAG_FRESTRICTED, "restricted"},
    {LIBFLAG_FCONTROL, "control"},
    {LIBFLAG_FHIDDEN, "hidden"},
    {LIBFLAG_FHASDISKIMAGE, "hasdiskimage"},
}};

constexpr std::array<FlagName, 13> kTypeFlags{{
    {TYPEFLAG_FAPPOBJECT, "appobject"},
    {TYPEFLAG_FCANCREATE, "cancreate"},
    {TYPEFLAG_FLICENSED, "licensed"},
    {TYPEFLAG_FPREDECLID, "predeclid"},
    {TYPEFLAG_FHIDDEN, "hidden"},
    {TYPEFLAG_FCONTROL, "control"},
    {TYPEFLAG_FDUAL, "dual"},
    {TYPEFLAG_FNONEXTENSIBLE, "nonextensible"},
    {TYPEFLAG_FOLEAUTOMATION, "oleautomation"},
    {TYPEFLAG_FRESTRICTED, "restricted"},
    {TYPEFLAG_FAGGREGATABLE, "aggregatable"},
    {TYPEFLAG_FREPLACEABLE, "replaceable"},
    {TYPEFLAG_FDISPATCHABLE, "dispatchable"},
}};

// Properties and methods share these values.
constexpr std::array<FlagName, 2> kMemberFlags{{
    {FUNCFLAG_FRESTRICTED, "restricted"},
    {FUNCFLAG_FHIDDEN, "hidden"},
}};

constexpr std::array<FlagName, 4> kImplFlags{{
    {IMPLTYPEFLAG_FDEFAULT, "default"},
    {IMPLTYPEFLAG_FSOURCE, "source"},
    {IMPLTYPEFLAG_FRESTRICTED, "restricted"},
    {IMPLTYPEFLAG_FDEFAULTVTABLE, "defaultvtable"},
}};

// " [a, b]" for the flags set, nothing when none is; an unnamed bit shows as its value.
template <std::size_t N>
std::string flag_list(unsigned flags, const std::array<FlagName, N>& names) {
    std::vector<std::string> set;
    for (const FlagName& name : names) {
        if ((flags & name.bit) != 0) {
            set.emplace_back(name.name);
            // Clearing each named bit leaves only the unnamed ones for the step below. With
            // kMemberFlags, 0x44 gives "hidden" and leaves 0x4, so the text is " [hidden, 0x4]".
            flags &= ~name.bit;
        }
    }
    if (flags != 0) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%x", flags);
        set.emplace_back(rest);
    }
    if (set.empty())
        return {};
    std::string text = " [";
    for (std::size_t i = 0; i < set.size(); ++i)
        text += (i == 0 ? "" : ", ") + set[i];
    return text + "]";
}

// Only the outermost type code is looked at. A code without a case prints as its number, so a
// pointer, code 26, shows as "vt 26" and what it points to is not followed.
std::string type_name(VARTYPE vt) {
    switch (vt) {
    case 2:
        return "short";
    case VT_I4:
        return "long";
    case 4:
        return "float";
    case 5:
        return "double";
    case VT_BSTR:
        return "BSTR";
    case VT_DISPATCH:
        return "IDispatch*";
    case VT_BOOL:
        return "VARIANT_BOOL";
    case 12:
        return "VARIANT";
    case VT_UNKNOWN:
        return "IUnknown*";
    case 17:
        return "unsigned char";
    case 19:
        return "unsigned long";
    case 22:
        return "int";
    case 23:
        return "unsigned int";
    case VT_VOID:
        return "void";
    default:
        return "vt " + std::to_string(vt);
    }
}

const char* kind_name(TYPEKIND kind) {
    switch (kind) {
    case TKIND_ENUM:
        return "enum";
    case TKIND_RECORD:
        return "struct";
    case TKIND_MODULE:
        return "module";
    case TKIND_INTERFACE:
        return "interface";
    case TKIND_DISPATCH:
        return "dispinterface";
    case TKIND_COCLASS:
        return "coclass";
    case TKIND_ALIAS:
        return "typedef";
    case TKIND_UNION:
        return "union";
    }
    // Reached only by a value outside the cases above.
    return "type";
}

std::string guid_text(const GUID& guid) {
    // The braced form of a GUID has 38 characters, and one more is needed for the terminator.
    char text[39];
    GuidToString(guid, text);
    return text;
}

// Takes over a string the library handed out.
std::string take(BSTR text) {
    std::string utf8 = BstrToUtf8(text);
    SysFreeString(text);
    return utf8;
}

// Writes the help string line when there is one.
void help_line(std::ostream& out, const char* indent, const std::string& help) {
    if (!help.empty())
        out << indent << "helpstring \"" << help << "\"\n";
}

// The names of member memid: its own first, then its parameters'.
std::vector<std::string> member_names(ITypeInfo* info, MEMBERID memid, UINT count) {
    // One slot for the member and one for each parameter. The library may fill fewer, so only the
    // first got entries are taken and the callers must allow for a short or empty list.
    std::vector<BSTR> names(count + 1, nullptr);
    UINT got = 0;
    std::vector<std::string> result;
    if (SUCCEEDED(info->GetNames(memid, names.data(), static_cast<UINT>(names.size()), &got))) {
        for (UINT i = 0; i < got; ++i)
            result.push_back(take(names[i]));
    }
    return result;
}

// A failure here counts as no help text and does not stop the listing.
std::string member_help(ITypeInfo* info, MEMBERID memid) {
    BSTR doc = nullptr;
    if (FAILED(info->GetDocumentation(memid, nullptr, &doc, nullptr, nullptr)))
        return {};
    return take(doc);
}

HRESULT write_properties(ITypeInfo* info, WORD count, std::ostream& out) {
    for (UINT i = 0; i < count; ++i) {
        VARDESC* var = nullptr;
        const HRESULT hr = info->GetVarDesc(i, &var);
        if (FAILED(hr))
            return hr;
        // A property has no parameters, so only its own name is asked for.
        const std::vector<std::string> names = member_names(info, var->memid, 0);
        out << "    property " << var->memid << " " << (names.empty() ? "?" : names[0]) << ": "
            << type_name(var->elemdescVar.tdesc.vt) << flag_list(var->wVarFlags, kMemberFlags)
            << '\n';
        help_line(out, "      ", member_help(info, var->memid));
        // The descriptor belongs to info until it is released, so every use of var has to come
        // before this.
        info->ReleaseVarDesc(var);
    }
    return S_OK;
}

// The trailing space is part of each word, so a plain method adds nothing to its line.
std::string invoke_kind(INVOKEKIND kind) {
    switch (kind) {
    case INVOKE_PROPERTYGET:
        return "propget ";
    case INVOKE_PROPERTYPUT:
        return "propput ";
    case INVOKE_PROPERTYPUTREF:
        return "propputref ";
    default:
        return "";
    }
}

// Writes one line for each function, such as "method 5 Open([out] long arg1): void". Property
// accessors are functions too and appear here with their invoke kind, so a get and a put of one
// property take two lines.
HRESULT write_methods(ITypeInfo* info, WORD count, std::ostream& out) {
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* func = nullptr;
        const HRESULT hr = info->GetFuncDesc(i, &func);
        if (FAILED(hr))
            return hr;
        // The count is signed in FUNCDESC; a negative one is treated as no parameters.
        const UINT params = func->cParams > 0 ? static_cast<UINT>(func->cParams) : 0;
        const std::vector<std::string> names = member_names(info, func->memid, params);
        out << "    method " << func->memid << " " << invoke_kind(func->invkind)
            << (names.empty() ? "?" : names[0]) << "(";
        for (UINT p = 0; p < params; ++p) {
            const ELEMDESC& param = func->lprgelemdescParam[p];
            const USHORT flags = param.paramdesc.wParamFlags;
            out << (p == 0 ? "" : ", ");
            // Only output is marked. A parameter that is input alone, or has neither flag, prints
            // without a direction.
            if ((flags & PARAMFLAG_FOUT) != 0)
                out << ((flags & PARAMFLAG_FIN) != 0 ? "[in, out] " : "[out] ");
            // names[0] is the method, so parameter p is names[p + 1]. If the library gave only the
            // method's name, the first parameter prints as "arg1".
            out << type_name(param.tdesc.vt) << " "
                << (p + 1 < names.size() ? names[p + 1] : "arg" + std::to_string(p + 1));
        }
        out << "): " << type_name(func->elemdescFunc.tdesc.vt)
            << flag_list(func->wFuncFlags, kMemberFlags) << '\n';
        help_line(out, "      ", member_help(info, func->memid));
        info->ReleaseFuncDesc(func);
    }
    return S_OK;
}

// Lists what a coclass offers. An entry holds only a reference, which has to be resolved to a type
// description before its name can be read. The line is written once all four calls have succeeded,
// so a failure leaves no half line.
HRESULT write_interfaces(ITypeInfo* info, WORD count, std::ostream& out) {
    for (UINT i = 0; i < count; ++i) {
        HREFTYPE ref = 0;
        INT flags = 0;
        HRESULT hr = info->GetRefTypeOfImplType(i, &ref);
        if (SUCCEEDED(hr))
            hr = info->GetImplTypeFlags(i, &flags);
        ComPtr<ITypeInfo> offered;
        if (SUCCEEDED(hr))
            hr = info->GetRefTypeInfo(ref, offered.put());
        BSTR name = nullptr;
        if (SUCCEEDED(hr))
            hr = offered->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        if (FAILED(hr))
            return hr;
        out << "    interface " << take(name) << flag_list(static_cast<unsigned>(flags), kImplFlags)
            << '\n';
    }
    return S_OK;
}

HRESULT write_type(ITypeLib* lib, UINT index, std::ostream& out) {
    ComPtr<ITypeInfo> info;
    HRESULT hr = lib->GetTypeInfo(index, info.put());
    if (FAILED(hr))
        return hr;
    TYPEATTR* attr = nullptr;
    hr = info->GetTypeAttr(&attr);
    if (FAILED(hr))
        return hr;
    // Copied so that the attributes can go back at once, before any early return. Only plain
    // values may be used from the copy; its pointers lead to memory the library has taken back.
    const TYPEATTR type = *attr;
    info->ReleaseTypeAttr(attr);
    BSTR name = nullptr;
    BSTR doc = nullptr;
    // MEMBERID_NIL asks for the name and help of the type itself instead of one of its members.
    hr = info->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr);
    if (FAILED(hr))
        return hr;
    out << "  " << kind_name(type.typekind) << " " << take(name) << " " << guid_text(type.guid)
        << flag_list(type.wTypeFlags, kTypeFlags) << '\n';
    help_line(out, "    ", take(doc));
    // A coclass has interfaces instead of members of its own, so its listing ends here.
    if (type.typekind == TKIND_COCLASS)
        return write_interfaces(info.get(), type.cImplTypes, out);
    // Said only for a dispinterface; other kinds without members show just their heading.
    if (type.cVars == 0 && type.cFuncs == 0 && type.typekind == TKIND_DISPATCH)
        out << "    (no properties, no methods)\n";
    hr = write_properties(info.get(), type.cVars, out);
    if (SUCCEEDED(hr))
        hr = write_methods(info.get(), type.cFuncs, out);
    return hr;
}

} // namespace

HRESULT write_typelib_listing(ITypeLib* lib, std::ostream& out) {
    TLIBATTR* attr = nullptr;
    HRESULT hr = lib->GetLibAttr(&attr);
    if (FAILED(hr))
        return hr;
    // Copied and released at once for the same reason as in write_type().
    const TLIBATTR library = *attr;
    lib->ReleaseTLibAttr(attr);
    BSTR name = nullptr;
    BSTR doc = nullptr;
    BSTR help_file = nullptr;
    // The index -1 asks about the library itself; 0 and up would name its types.
    hr = lib->GetDocumentation(-1, &name, &doc, nullptr, &help_file);
    if (FAILED(hr))
        return hr;
    char lcid[16];
    // At least four hexadecimal digits, so 1033 prints as 0x0409.
    std::snprintf(lcid, sizeof lcid, "0x%04x", static_cast<unsigned>(library.lcid));
    out << "library " << take(name) << " " << guid_text(library.guid) << " version "
        << library.wMajorVerNum << "." << library.wMinorVerNum << " lcid " << lcid
        << flag_list(library.wLibFlags, kLibFlags) << '\n';
    help_line(out, "  ", take(doc));
    // Taken even when it turns out empty, so that the string is freed either way.
    const std::string file = take(help_file);
    if (!file.empty())
        out << "  helpfile \"" << file << "\"\n";
    // Types are listed in index order, and one that cannot be read ends the listing.
    for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
        hr = write_type(lib, i, out);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The description of one type in a type library: a dispatch interface with its properties and
// methods, or a class with the interfaces it offers. Of the platform's type descriptions only
// what a type-library browser and an automation object read is here: binding, invoking through
// the description, entry points and instance creation are left out, and the descriptors carry
// only the fields listed (no array or pointer types, no default values).
#pragma once

#include "platform/com/dispatch.h"

class ITypeLib;

inline constexpr IID IID_ITypeInfo = MakeGuid("{00020401-0000-0000-C000-000000000046}");

// A reference from one type to another; here the referenced type's index in its library.
using HREFTYPE = DWORD;
using SHORT = int16_t;
using INT = int32_t;

enum TYPEKIND {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
    TKIND_UNION = 7,
};

// TYPEATTR::wTypeFlags.
constexpr WORD TYPEFLAG_FAPPOBJECT = 0x0001;
constexpr WORD TYPEFLAG_FCANCREATE = 0x0002;
constexpr WORD TYPEFLAG_FLICENSED = 0x0004;
constexpr WORD TYPEFLAG_FPREDECLID = 0x0008;
constexpr WORD TYPEFLAG_FHIDDEN = 0x0010;
constexpr WORD TYPEFLAG_FCONTROL = 0x0020;
constexpr WORD TYPEFLAG_FDUAL = 0x0040;
constexpr WORD TYPEFLAG_FNONEXTENSIBLE = 0x0080;
constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x0100;
constexpr WORD TYPEFLAG_FRESTRICTED = 0x0200;
constexpr WORD TYPEFLAG_FAGGREGATABLE = 0x0400;
constexpr WORD TYPEFLAG_FREPLACEABLE = 0x0800;
constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

// GetImplTypeFlags: how a class offers one of its interfaces.
constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;
constexpr INT IMPLTYPEFLAG_FRESTRICTED = 0x4;
constexpr INT IMPLTYPEFLAG_FDEFAULTVTABLE = 0x8;

// FUNCDESC::wFuncFlags and VARDESC::wVarFlags share their values.
constexpr WORD FUNCFLAG_FRESTRICTED = 0x0001;
constexpr WORD FUNCFLAG_FHIDDEN = 0x0040;
constexpr WORD VARFLAG_FREADONLY = 0x0001;
constexpr WORD VARFLAG_FHIDDEN = 0x0040;

// PARAMDESC::wParamFlags.
constexpr USHORT PARAMFLAG_NONE = 0x00;
constexpr USHORT PARAMFLAG_FIN = 0x01;
constexpr USHORT PARAMFLAG_FOUT = 0x02;

enum FUNCKIND {
    FUNC_VIRTUAL = 0,
    FUNC_PUREVIRTUAL = 1,
    FUNC_NONVIRTUAL = 2,
    FUNC_STATIC = 3,
    FUNC_DISPATCH = 4
};
enum INVOKEKIND {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8
};
enum VARKIND { VAR_PERINSTANCE = 0, VAR_STATIC = 1, VAR_CONST = 2, VAR_DISPATCH = 3 };
enum CALLCONV { CC_CDECL = 1, CC_STDCALL = 4 };

struct TYPEDESC {
    VARTYPE vt;
};

struct PARAMDESC {
    USHORT wParamFlags;
};

struct ELEMDESC {
    TYPEDESC tdesc;
    PARAMDESC paramdesc;
};

struct TYPEATTR {
    GUID guid;
    LCID lcid;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};

// A method: its parameters first to last, and its result type (VT_VOID for none).
struct FUNCDESC {
    MEMBERID memid;
    ELEMDESC* lprgelemdescParam;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    CALLCONV callconv;
    SHORT cParams;
    SHORT cParamsOpt;
    ELEMDESC elemdescFunc;
    WORD wFuncFlags;
};

// A property of a dispatch interface.
struct VARDESC {
    MEMBERID memid;
    ELEMDESC elemdescVar;
    WORD wVarFlags;
    VARKIND varkind;
};

// Every call below returns E_INVALIDARG for a null output pointer.
class ITypeInfo : public IUnknown {
public:
    // S_OK with a description that the caller gives back with ReleaseTypeAttr.
    virtual HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) = 0;
    // S_OK with method number index (below cFuncs), given back with ReleaseFuncDesc;
    // TYPE_E_ELEMENTNOTFOUND past the last.
    virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) = 0;
    // S_OK with property number index (below cVars), given back with ReleaseVarDesc;
    // TYPE_E_ELEMENTNOTFOUND past the last.
    virtual HRESULT GetVarDesc(UINT index, VARDESC** ppVarDesc) = 0;
    // S_OK with the member's name and then, for a method, its parameters' names, at most
    // cMaxNames new strings (the caller frees them), their number in *pcNames;
    // TYPE_E_ELEMENTNOTFOUND for an id the type lacks.
    virtual HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) = 0;
    // S_OK with the reference to a class's interface number index; TYPE_E_ELEMENTNOTFOUND past
    // the last, and always for an interface.
    virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) = 0;
    // S_OK with the IMPLTYPEFLAG_ flags of a class's interface number index;
    // TYPE_E_ELEMENTNOTFOUND as above.
    virtual HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) = 0;
    // S_OK with the id of the member named rgszNames[0] and those of its parameters named after
    // it (their positions), compared without regard to ASCII case; DISP_E_UNKNOWNNAME with
    // MEMBERID_NIL for each name not found.
    virtual HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) = 0;
    // S_OK with the name and help string of member memid, or of the type itself for
    // MEMBERID_NIL, and the library's help file; each output may be null and is then skipped,
    // the strings are the caller's. TYPE_E_ELEMENTNOTFOUND for an id the type lacks.
    virtual HRESULT GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                     DWORD* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
    // S_OK with a new reference to the type that hRefType names; TYPE_E_ELEMENTNOTFOUND for
    // a reference the library does not hold.
    virtual HRESULT GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) = 0;
    // S_OK with a new reference to the library and this type's index in it (pIndex may be null).
    virtual HRESULT GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* pTypeAttr) = 0;
    virtual void ReleaseFuncDesc(FUNCDESC* pFuncDesc) = 0;
    virtual void ReleaseVarDesc(VARDESC* pVarDesc) = 0;
};

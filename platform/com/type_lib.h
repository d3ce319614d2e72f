// A type library: the described interfaces and classes of a module, with the library's own
// identity. Of the platform's type-library interface, binding and name searches are left out,
// and the attributes carry no system kind (every library here is for this platform).
#pragma once

#include "platform/com/type_info.h"

inline constexpr IID IID_ITypeLib = MakeGuid("{00020402-0000-0000-C000-000000000046}");

// TLIBATTR::wLibFlags.
constexpr WORD LIBFLAG_FRESTRICTED = 0x1;
constexpr WORD LIBFLAG_FCONTROL = 0x2;
constexpr WORD LIBFLAG_FHIDDEN = 0x4;
constexpr WORD LIBFLAG_FHASDISKIMAGE = 0x8;

struct TLIBATTR {
    GUID guid;
    LCID lcid;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

// Every call below returns E_INVALIDARG for a null output pointer.
class ITypeLib : public IUnknown {
public:
    // The number of types the library describes.
    virtual UINT GetTypeInfoCount() = 0;
    // S_OK with a new reference to type number index; TYPE_E_ELEMENTNOTFOUND past the last.
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) = 0;
    // S_OK with the kind of type number index; TYPE_E_ELEMENTNOTFOUND past the last.
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) = 0;
    // S_OK with a new reference to the type whose GUID is guid; TYPE_E_ELEMENTNOTFOUND.
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) = 0;
    // S_OK with the library's attributes, which the caller gives back with ReleaseTLibAttr.
    virtual HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) = 0;
    // S_OK with the name and help string of type number index, or of the library for -1, and
    // the library's help file; each output may be null and is then skipped, the strings are the
    // caller's. TYPE_E_ELEMENTNOTFOUND for another index.
    virtual HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                     DWORD* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* pTLibAttr) = 0;
};

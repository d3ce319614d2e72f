// The binary type-library file: written by tools/typelib at build time, carried by a module as
// its TYPELIB 1 resource, and read back from bytes that are not trusted.
//
// Every number is little-endian.
//   file      "NTLB", u16 format version (1), u16 0, u32 body length, u32 CRC-32 of the body,
//             then the body: the library
//   library   GUID, u16 major version, u16 minor version, u32 locale, u16 LIBFLAG_ flags,
//             str name, str help string, str help file, u32 type count, the types
//   type      u8 kind (4 dispatch interface, 5 class), GUID, u16 TYPEFLAG_ flags, str name,
//             str help string, then for an interface u32 property count, the properties,
//             u32 method count, the methods; for a class u32 interface count, each a u32 type
//             index (of an interface of this library) and u32 IMPLTYPEFLAG_ flags
//   property  i32 dispatch id, u16 type (VT_I4 or VT_BSTR), u16 VARFLAG_ flags, str name,
//             str help string
//   method    i32 dispatch id, u16 result type (VT_I4, VT_BSTR or VT_VOID), u16 FUNCFLAG_ flags,
//             str name, str help string, u32 parameter count, each u16 type (VT_I4 or VT_BSTR),
//             u16 PARAMFLAG_ flags, str name
//   str       u32 length in bytes, then that much UTF-8 without a terminator
//   GUID      u32 Data1, u16 Data2, u16 Data3, Data4's 8 bytes
// Names (of the library, its types, members and parameters) are identifiers: ASCII letters,
// digits and underscores, not starting with a digit. No member has the id MEMBERID_NIL (-1).
// The body ends exactly where the library does.
#pragma once

#include "platform/com/typelib_model.h"

#include <cstddef>
#include <vector>

// The limits that a file must keep; they bound what reading an untrusted file can cost.
constexpr size_t TYPELIB_MAX_STRING = 4096;
constexpr size_t TYPELIB_MAX_TYPES = 1024;
constexpr size_t TYPELIB_MAX_MEMBERS = 4096;
constexpr size_t TYPELIB_MAX_PARAMS = 64;
constexpr size_t TYPELIB_HEADER_SIZE = 16;
constexpr WORD TYPELIB_FORMAT_VERSION = 1;

// S_OK with the file's bytes in *bytes; E_INVALIDARG, with nothing written, when lib breaks a
// rule above (a name that is no identifier, an unknown type, a count or string over its limit,
// a class that names no interface of the library).
HRESULT TypeLibFileEncode(const TypeLibData& lib, std::vector<BYTE>* bytes);

// S_OK with the library in *lib. TYPE_E_UNSUPFORMAT when the bytes do not start as a type
// library file or are of another format version; TYPE_E_INVDATAREAD when they are cut short,
// longer than the body, damaged (checksum) or break a rule above. Reads nothing outside
// data[0, size); *lib is untouched on failure.
HRESULT TypeLibFileDecode(const void* data, size_t size, TypeLibData* lib);

// The CRC-32 (the polynomial of zip and PNG) of size bytes at data.
DWORD TypeLibFileChecksum(const void* data, size_t size);

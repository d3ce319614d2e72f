// Type libraries read from their file format: from bytes, from a module's TYPELIB 1 resource,
// or from a file that is either a type-library file or a module carrying one. The library
// keeps its own copy of what it read, so it outlives the module it came from.
#pragma once

#include "platform/com/type_lib.h"
#include "platform/sys/windef.h"

// Each call below gives S_OK with *pptlib a new library (one reference for the caller), or a
// failure with *pptlib null: E_INVALIDARG for a null output, E_OUTOFMEMORY, and for bytes that
// are not a sound type-library file TypeLibFileDecode's TYPE_E_UNSUPFORMAT or
// TYPE_E_INVDATAREAD.

// From the cb bytes at data.
HRESULT LoadTypeLibFromMemory(const void* data, DWORD cb, ITypeLib** pptlib);

// From resource TYPELIB 1 of module hInstance; TYPE_E_CANTLOADLIBRARY when it has none.
HRESULT LoadTypeLibFromModule(HINSTANCE hInstance, ITypeLib** pptlib);

// From the file szFile (a UTF-8 path): a type-library file is read whole (at most 16 MiB); any
// other file is loaded as a module, once per process like a server module, and its resources
// are found under its file name. TYPE_E_CANTLOADLIBRARY when the file cannot be read or loaded
// or carries no library.
HRESULT LoadTypeLib(LPCSTR szFile, ITypeLib** pptlib);

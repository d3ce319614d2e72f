// A type library written out as a type-library browser shows it: the library with its version
// and attributes, each interface with its members, their ids and types, and each class with
// the interfaces it offers. Read only through the library's own interfaces.
#pragma once

#include "platform/com/type_lib.h"

#include <ostream>

// S_OK once lib is written to out; the first failure of a call on the library otherwise, with
// what was read before it written.
HRESULT write_typelib_listing(ITypeLib* lib, std::ostream& out);

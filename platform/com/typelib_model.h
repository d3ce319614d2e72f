// A type library as plain data: what tools/typelib compiles a library's source into, what the
// type-library file carries, and what the type-library objects describe.
#pragma once

#include "platform/com/type_lib.h"

#include <string>
#include <vector>

struct TypeLibParam {
    std::string name;
    VARTYPE vt;
    USHORT flags; // PARAMFLAG_
};

// A property (vt its type) or a method (vt its result, VT_VOID for none).
struct TypeLibMember {
    std::string name;
    std::string helpString;
    MEMBERID memid;
    VARTYPE vt;
    WORD flags; // VARFLAG_ or FUNCFLAG_
    std::vector<TypeLibParam> params;
};

// One interface of a class: the index of its type in the library and how the class offers it.
struct TypeLibImplType {
    UINT typeIndex;
    INT flags; // IMPLTYPEFLAG_
};

// A dispatch interface has properties and methods; a class has interfaces.
struct TypeLibType {
    TYPEKIND kind;
    GUID guid;
    WORD flags; // TYPEFLAG_
    std::string name;
    std::string helpString;
    std::vector<TypeLibMember> properties;
    std::vector<TypeLibMember> methods;
    std::vector<TypeLibImplType> implTypes;
};

struct TypeLibData {
    GUID guid;
    WORD majorVersion;
    WORD minorVersion;
    LCID lcid;
    WORD flags; // LIBFLAG_
    std::string name;
    std::string helpString;
    std::string helpFile;
    std::vector<TypeLibType> types;
};

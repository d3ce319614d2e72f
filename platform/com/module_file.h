// The file a module instance was loaded from, which registration writes into the registry.
// A module's resources are registered under its file name (the MODULE of nalv_add_resources),
// so the instance is matched to the loaded object of that name.
#pragma once

#include "platform/sys/windef.h"

// Copies the full path of hModule's file (the program's own for null) into lpFilename,
// terminated, and returns its length; nSize when the path had to be cut to nSize - 1 bytes;
// 0, with an empty buffer when nSize allows, when no loaded file has the module's name.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

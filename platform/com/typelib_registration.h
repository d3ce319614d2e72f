// Type libraries in the registry, where browsers and automation find them by identifier:
//   HKEY_CLASSES_ROOT\TypeLib\{LIBID}\M.m            default: the help string (else the name)
//   HKEY_CLASSES_ROOT\TypeLib\{LIBID}\M.m\FLAGS      default: the LIBFLAG_ flags, in decimal
//   HKEY_CLASSES_ROOT\TypeLib\{LIBID}\M.m\HELPDIR    default: the help folder
//   HKEY_CLASSES_ROOT\TypeLib\{LIBID}\M.m\LCID\linux default: the file that carries the library
// with the version and the locale in hexadecimal, as the platform writes them ("1.0", "409").
// The platform's key for 32-bit files is "win32"; here the files are this system's own
// modules, so the key says so.
#pragma once

#include "platform/com/type_lib.h"

// S_OK once ptlib's entries are written, szFullPath (a UTF-8 path) as its file and szHelpDir as
// its help folder, or szFullPath's folder when szHelpDir is null. E_INVALIDARG for a null
// library or path; TYPE_E_REGISTRYACCESS when the registry cannot be written, which may leave
// part of the entries behind.
HRESULT RegisterTypeLib(ITypeLib* ptlib, LPCSTR szFullPath, LPCSTR szHelpDir);

// S_OK once the file entry of that version and locale is gone, and with it the version's key
// when no other locale is left and the library's key when no other version is.
// TYPE_E_LIBNOTREGISTERED when there was no such entry; TYPE_E_REGISTRYACCESS when the registry
// cannot be read or written.
HRESULT UnRegisterTypeLib(REFGUID libID, WORD wVerMajor, WORD wVerMinor, LCID lcid);

// S_OK with *pptlib the library loaded (LoadTypeLib) from the file registered for rguid, of
// major version wVerMajor and the highest minor version not below wVerMinor, for locale lcid,
// else its primary language, else the neutral locale, else the first locale registered.
// TYPE_E_LIBNOTREGISTERED when no such version or locale is registered; else LoadTypeLib's
// failure.
HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib);

// The framework's registration helpers: the registry entries of a module's classes and its type
// library, as a control module writes them from DllRegisterServer and removes them from
// DllUnregisterServer. The module file named in them is the image of the current module state
// when hInstance is its resource instance (found with dladdr), else the loaded file of
// hInstance's module name. Each returns nonzero on success.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/sys/windef.h"

// nRegFlags: afxRegInsertable adds the Insertable keys, afxRegApartmentThreading the
// ThreadingModel "Apartment" of the class's server.
constexpr int afxRegDefault = 0x0000;
constexpr int afxRegInsertable = 0x0001;
constexpr int afxRegApartmentThreading = 0x0002;

// Writes, under HKEY_CLASSES_ROOT:
//   CLSID\{clsid}                    default: the type name, string idTypeName of hInstance
//   CLSID\{clsid}\ProgID             default: pszProgID
//   CLSID\{clsid}\InprocServer32     default: the module file's full path; ThreadingModel
//   CLSID\{clsid}\Control            (no value)
//   CLSID\{clsid}\ToolboxBitmap32    default: "PATH, idBitmap"
//   CLSID\{clsid}\MiscStatus         default: "0"
//   CLSID\{clsid}\MiscStatus\1       default: dwMiscStatus in decimal
//   CLSID\{clsid}\TypeLib            default: {tlid}
//   CLSID\{clsid}\Version            default: "wVerMajor.wVerMinor"
//   pszProgID                        default: the type name
//   pszProgID\CLSID                  default: {clsid}
// The ProgID entries are left out for a null pszProgID. Fails when the type name string is
// missing, the module file is unknown or the registry cannot be written; what was written is
// then removed again.
BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR pszProgID,
                                UINT idTypeName, UINT idBitmap, int nRegFlags, DWORD dwMiscStatus,
                                REFGUID tlid, WORD wVerMajor, WORD wVerMinor);

// CLSID\{clsid} with the type name (string idTypeName) and InprocServer32 as above.
BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName,
                                     int nRegFlags = afxRegDefault);

// A plain in-process class: CLSID\{clsid} with pszTypeName, InprocServer32 and the ProgID
// entries (when pszProgID is given) as above.
BOOL AfxOleRegisterServerClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR pszProgID,
                               LPCSTR pszTypeName, int nRegFlags = afxRegDefault);

// Removes CLSID\{clsid} with everything below it and, when pszProgID is given, the ProgID's key
// tree. Keys that do not exist count as removed, so unregistering can be repeated.
BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCSTR pszProgID);

// Registers the type library of resource TYPELIB 1 of hInstance, with the module file as its
// file, or the library in the file pszFileName (a path relative to the module's folder, or a
// full one) with that file. pszHelpDir as RegisterTypeLib takes it. Fails when the library is
// missing, is not the library tlid, or cannot be registered.
BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCSTR pszFileName = nullptr,
                           LPCSTR pszHelpDir = nullptr);

// Removes the registration of version wVerMajor.wVerMinor of library tlid, for the locale the
// registered library has (or lcid when the library cannot be loaded any more). A library that is
// not registered counts as removed.
BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, LCID lcid = 0);

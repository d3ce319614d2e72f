// Objects made by class id: the registry's HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32 names
// the module file that serves the class, and the module's DllGetClassObject hands out its
// class object. Only in-process servers exist here.
#pragma once

#include "platform/com/class_factory.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;

// S_OK with *ppv holding interface riid of the class object of rclsid. REGDB_E_CLASSNOTREG when
// the class has no InprocServer32 entry with a module path (or dwClsContext does not allow an
// in-process server); REGDB_E_READREGDB when the registry cannot be read; CO_E_DLLNOTFOUND when
// the module cannot be loaded; CO_E_ERRORINDLL when it does not export DllGetClassObject; else
// what DllGetClassObject returned (CLASS_E_CLASSNOTAVAILABLE when it does not serve the class).
// *ppv is null on failure. pvReserved is ignored.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pvReserved, REFIID riid,
                         LPVOID* ppv);

// S_OK with *ppv holding interface riid of a new instance of rclsid, made by its class object
// (asked through CoGetClassObject for IClassFactory) with pUnkOuter as its controlling outer
// object; else CoGetClassObject's failure or what CreateInstance returned, with *ppv null.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv);

// Unloads the modules that their DllCanUnloadNow lets go (ServerModuleFreeUnused), at once.
// As on the platform, that assumes no other thread is still returning from a module's code
// (the last Release of its object), which holds for apartment-threaded objects used on the
// thread that calls this.
void CoFreeUnusedLibraries();

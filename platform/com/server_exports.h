// The entry points that an in-process server module exports by name: the loader asks them for
// class objects and for leave to unload, and registration calls the other two. A module defines
// them with these declarations in view, so that their names and types cannot drift.
#pragma once

#include "platform/com/unknown.h"

#define NALV_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// S_OK with *ppv holding interface riid of the class object for rclsid;
// CLASS_E_CLASSNOTAVAILABLE when the module does not serve that class.
NALV_MODULE_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);

// S_OK when no object of the module is alive and no lock is held, so that it may be unloaded;
// S_FALSE otherwise.
NALV_MODULE_EXPORT HRESULT DllCanUnloadNow();

// S_OK once the module's type library and classes are registered (or, for the second, removed);
// SELFREG_E_TYPELIB or SELFREG_E_CLASS for the step that failed.
NALV_MODULE_EXPORT HRESULT DllRegisterServer();
NALV_MODULE_EXPORT HRESULT DllUnregisterServer();

using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using LPFNCANUNLOADNOW = HRESULT (*)();
using LPFNREGISTERSERVER = HRESULT (*)();

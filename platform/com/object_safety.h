// How an object declares itself safe for scripts and for data from an untrusted page.
#pragma once

#include "platform/com/unknown.h"

inline constexpr IID IID_IObjectSafety = MakeGuid("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}");

constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;
constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;

class IObjectSafety : public IUnknown {
public:
    // S_OK with the options the object supports and those now enabled for its interface riid;
    // E_NOINTERFACE when the object lacks that interface.
    virtual HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions,
                                              DWORD* pdwEnabledOptions) = 0;
    // S_OK when the options in dwOptionSetMask are now as dwEnabledOptions says; E_FAIL when
    // the object cannot make them so; E_NOINTERFACE when it lacks interface riid.
    virtual HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask,
                                              DWORD dwEnabledOptions) = 0;
};

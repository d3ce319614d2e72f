// Services that a container offers to the objects it hosts, found by service id.
#pragma once

#include "platform/com/unknown.h"

inline constexpr IID IID_IServiceProvider = MakeGuid("{6D5140C1-7436-11CE-8034-00AA006009FA}");

class IServiceProvider : public IUnknown {
public:
    // S_OK with *ppvObject holding a new reference to interface riid of service guidService;
    // a failure code with *ppvObject null when the service or the interface is not offered.
    virtual HRESULT QueryService(REFGUID guidService, REFIID riid, void** ppvObject) = 0;
};

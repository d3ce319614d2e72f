// The IUnknown of an object that implements one interface: it answers IUnknown and the IIDs
// given (the interface's own and those it derives from) with that interface, counts its
// references from one for its creator, and destroys itself when the last one goes.
#pragma once

#include "platform/com/unknown.h"

#include <atomic>

template <class Interface, const IID&... kIids>
class ComObject : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr)
            return E_POINTER;
        if (riid == IID_IUnknown || ((riid == kIids) || ...)) {
            *ppvObject = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    // Only Release destroys the object.
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> refs_{1};
};

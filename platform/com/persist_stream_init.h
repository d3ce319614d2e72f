// An object that saves itself into a stream and can start afresh without one.
#pragma once

#include "platform/com/persist.h"
#include "platform/com/stream.h"

inline constexpr IID IID_IPersistStreamInit = MakeGuid("{7FD52380-4E07-101B-AE2D-08002B2EC713}");

class IPersistStreamInit : public IPersist {
public:
    // S_OK when the object changed since it was last saved, S_FALSE otherwise.
    virtual HRESULT IsDirty() = 0;
    // S_OK with the object's state read from pStm at its position; E_UNEXPECTED when the object
    // was already initialised and cannot be again; E_FAIL for data the object cannot take.
    virtual HRESULT Load(IStream* pStm) = 0;
    // S_OK with the object's state written to pStm at its position, the object clean when
    // fClearDirty is set.
    virtual HRESULT Save(IStream* pStm, BOOL fClearDirty) = 0;
    // S_OK with an upper bound of what Save writes in *pCbSize.
    virtual HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) = 0;
    // S_OK with the object at its defaults; E_UNEXPECTED when the object was already
    // initialised and cannot be again.
    virtual HRESULT InitNew() = 0;
};

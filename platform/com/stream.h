// Byte streams that objects save themselves into: read, write and move within the data.
// Of the platform's stream interface only these calls exist here; sizes, copies, commits,
// locks, statistics and clones are left out.
#pragma once

#include "platform/com/unknown.h"

inline constexpr IID IID_ISequentialStream = MakeGuid("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
inline constexpr IID IID_IStream = MakeGuid("{0000000C-0000-0000-C000-000000000046}");

struct LARGE_INTEGER {
    int64_t QuadPart;
};
struct ULARGE_INTEGER {
    uint64_t QuadPart;
};

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

class ISequentialStream : public IUnknown {
public:
    // S_OK with the bytes read in *pcbRead (when given), fewer than cb at the end of the data;
    // S_FALSE when none were left.
    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    // S_OK with all cb bytes written at the current position; STG_E_MEDIUMFULL when the data
    // cannot grow, with what was written in *pcbWritten.
    virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
};

class IStream : public ISequentialStream {
public:
    // S_OK with the position moved to dlibMove from the origin (STREAM_SEEK_...) and reported
    // in *plibNewPosition when given; STG_E_INVALIDFUNCTION for an unknown origin or a position
    // before the start. A position past the end is allowed; writing there fills the gap with 0.
    virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                         ULARGE_INTEGER* plibNewPosition) = 0;
};

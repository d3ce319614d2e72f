// CStreamPropExchange: loads a control's properties from a stream or saves them into one, in
// the order they are exchanged, without names. The format, all numbers little-endian:
//   the version (when the control exchanges one, as it does first): u32
//   a 32-bit integer property: i32
//   a text property: u32 length in bytes, then that much UTF-8, without a terminator
// Reading refuses a text longer than STREAM_PROP_MAX_TEXT and any value the stream ends inside
// of, so damaged data fails instead of being half read.
#pragma once

#include "platform/afx/cprop_exchange.h"
#include "platform/com/stream.h"

constexpr DWORD STREAM_PROP_MAX_TEXT = 1u << 20;

class CStreamPropExchange : public CPropExchange {
public:
    // The stream stays the caller's. A null stream while saving only counts the bytes a save
    // would write (for GetSizeMax).
    CStreamPropExchange(IStream* pStream, BOOL bLoading);

    // Loading takes the next value from the stream; after the first failure nothing more is
    // read and each property takes its default. Saving appends the value.
    BOOL ExchangeProp(LPCSTR pszPropName, VARTYPE vtProp, void* pvProp,
                      const void* pvDefault) override;

    // Nonzero once a value could not be read or written.
    BOOL Failed() const { return m_bFailed; }
    // The bytes read or written (or counted) so far.
    ULONG GetSize() const { return m_cbDone; }

private:
    BOOL ReadBytes(void* pv, ULONG cb);
    BOOL WriteBytes(const void* pv, ULONG cb);
    BOOL ReadValue(VARTYPE vtProp, void* pvProp);
    BOOL WriteValue(VARTYPE vtProp, const void* pvProp);

    IStream* m_pStream;
    BOOL m_bFailed = FALSE;
    ULONG m_cbDone = 0;
};

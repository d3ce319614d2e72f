/*
 * Reads or writes property values back to back in a stream, so a load must exchange the same types
 * in the same order as the save did. ExchangeProp hands each value to ReadValue or WriteValue,
 * which build on ReadBytes and WriteBytes, and these count the bytes in m_cbDone. The first failed
 * value sets m_bFailed for good: later saves write nothing and later loads take defaults, since
 * the stream may no longer stand at the start of a value.
 */
#include "platform/afx/cstream_prop_exchange.h"

#include "platform/afx/creset_prop_exchange.h"

#include <string>

namespace {

void PutU32(BYTE* out, DWORD value) {
    // Shifting out the lowest byte first gives the same order on any host: 0x01020304 is stored as
    // 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<BYTE>(value >> (8 * i));
}

DWORD GetU32(const BYTE* in) {
    DWORD value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<DWORD>(in[i]) << (8 * i);
    return value;
}

} // namespace

CStreamPropExchange::CStreamPropExchange(IStream* pStream, BOOL bLoading)
    : CPropExchange(bLoading), m_pStream(pStream) {}

BOOL CStreamPropExchange::ExchangeProp(LPCSTR pszPropName, VARTYPE vtProp, void* pvProp,
                                       const void* pvDefault) {
    if (vtProp != VT_I4 && vtProp != VT_BSTR)
        return FALSE;
    if (!m_bLoading) {
        if (!m_bFailed && !WriteValue(vtProp, pvProp))
            m_bFailed = TRUE;
        return !m_bFailed;
    }
    if (!m_bFailed && !ReadValue(vtProp, pvProp))
        m_bFailed = TRUE;
    if (m_bFailed) {
        CResetPropExchange reset;
        reset.ExchangeProp(pszPropName, vtProp, pvProp, pvDefault);
        return FALSE;
    }
    return TRUE;
}

BOOL CStreamPropExchange::ReadBytes(void* pv, ULONG cb) {
    if (cb == 0)
        return TRUE;
    if (m_pStream == nullptr)
        return FALSE;
    ULONG got = 0;
    const HRESULT hr = m_pStream->Read(pv, cb, &got);
    // A stream can report success and still deliver fewer bytes at its end, so the count is
    // compared as well.
    if (FAILED(hr) || got != cb)
        return FALSE;
    m_cbDone += got;
    return TRUE;
}

BOOL CStreamPropExchange::WriteBytes(const void* pv, ULONG cb) {
    if (m_pStream != nullptr) {
        ULONG written = 0;
        const HRESULT hr = m_pStream->Write(pv, cb, &written);
        if (FAILED(hr) || written != cb)
            return FALSE;
    }
    m_cbDone += cb;
    return TRUE;
}

BOOL CStreamPropExchange::ReadValue(VARTYPE vtProp, void* pvProp) {
    BYTE word[4];
    if (!ReadBytes(word, sizeof word))
        return FALSE;
    const DWORD value = GetU32(word);
    if (vtProp == VT_I4) {
        *static_cast<LONG*>(pvProp) = static_cast<LONG>(value);
        return TRUE;
    }
    // The length comes from the stream, so it is bounded before memory is allocated for it.
    if (value > STREAM_PROP_MAX_TEXT)
        return FALSE;
    std::string text(value, '\0');
    // Read into a local first, so that a text cut short never reaches the variable.
    if (!ReadBytes(text.data(), value))
        return FALSE;
    *static_cast<CString*>(pvProp) = CString(text);
    return TRUE;
}

BOOL CStreamPropExchange::WriteValue(VARTYPE vtProp, const void* pvProp) {
    BYTE word[4];
    if (vtProp == VT_I4) {
        PutU32(word, static_cast<DWORD>(*static_cast<const LONG*>(pvProp)));
        return WriteBytes(word, sizeof word);
    }
    const std::string& text = static_cast<const CString*>(pvProp)->str();
    // The same limit that ReadValue enforces, so a text that was saved can be loaded again; the
    // refusal comes before the length is written.
    if (text.size() > STREAM_PROP_MAX_TEXT)
        return FALSE;
    // The text "abc" takes 7 bytes: 03 00 00 00, then 61 62 63.
    PutU32(word, static_cast<DWORD>(text.size()));
    return WriteBytes(word, sizeof word) &&
           WriteBytes(text.data(), static_cast<ULONG>(text.size()));
}

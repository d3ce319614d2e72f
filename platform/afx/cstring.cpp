/*
 * Implements searching, slicing, formatting and resource loading over a std::string, with int
 * positions and counts that are checked before they are cast to size_t. Slices clamp their
 * arguments or come out empty, searches answer -1, and GetAt asserts instead. Slices are new
 * objects that leave the source alone, while Format and LoadString replace the content.
 */
#include "platform/afx/cstring.h"

#include "platform/afx/module_state.h"
#include "platform/gdi/resource.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>

CString::CString(const char* text, int length) {
    // strnlen looks at no more than length bytes, so text needs no terminator within them:
    // "abcdef" with length 3 gives "abc".
    if (text != nullptr && length > 0)
        m_text.assign(text, strnlen(text, static_cast<size_t>(length)));
}

char CString::GetAt(int index) const {
    assert(index >= 0 && index < GetLength());
    return m_text[static_cast<size_t>(index)];
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start > GetLength())
        return -1;
    const size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
    // A start equal to the length is accepted, so an empty sub is found there: in "abc" from 3 the
    // result is 3.
    if (sub == nullptr || start < 0 || start > GetLength())
        return -1;
    const size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
    if (count <= 0)
        return CString();
    return CString(m_text.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const {
    if (first < 0)
        first = 0;
    if (first >= GetLength())
        return CString();
    return CString(m_text.substr(static_cast<size_t>(first)));
}

CString CString::Mid(int first, int count) const {
    if (first < 0)
        first = 0;
    if (first >= GetLength() || count <= 0)
        return CString();
    // substr cuts an overlong count at the end of the text: Mid(3, 10) of "hello" gives "lo".
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Compare(const char* other) const {
    // A null other compares as empty text. strcmp stops at the first NUL, so bytes after an
    // embedded one do not count here, though they do when two CStrings are compared with ==.
    return std::strcmp(m_text.c_str(), other != nullptr ? other : "");
}

CString& CString::operator=(const char* text) {
    m_text = text != nullptr ? text : "";
    return *this;
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf uses up its argument list, so the measuring call gets a copy and args stays fresh
    // for the call that writes.
    va_list probe;
    va_copy(probe, args);
    const int length = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (length < 0) {
        m_text.clear();
    } else {
        // One byte longer than the text, because vsnprintf also writes a terminator, which the
        // resize drops. Writing into a separate string keeps m_text intact meanwhile, so an
        // argument may point into this object's own text.
        std::string out(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(length));
        m_text = std::move(out);
    }
    va_end(args);
}

BOOL CString::LoadString(UINT id) {
    m_text.clear();
    // Resource identifiers are 16 bits wide; a larger id must not wrap onto another string.
    if (id > 0xFFFF)
        return FALSE;
    DWORD size = 0;
    const void* data =
        FindResourceData(AfxGetResourceHandle(), RT_STRING, static_cast<WORD>(id), &size);
    if (data == nullptr)
        return FALSE;
    const char* text = static_cast<const char*>(data);
    // Bounded by the resource's size, since its data need not end in a NUL.
    m_text.assign(text, strnlen(text, size));
    return !m_text.empty();
}

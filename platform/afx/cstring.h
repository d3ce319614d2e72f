// CString: the framework's text class, a value type over 8-bit text.
#pragma once

#include "platform/sys/types.h"

#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text != nullptr ? text : "") {}
    // At most length bytes of text, fewer when its NUL comes first; a negative length is 0.
    CString(const char* text, int length);
    CString(const std::string& text) : m_text(text) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    operator const char*() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    // The byte at index, which must lie inside the text.
    char GetAt(int index) const;

    // Position of the first occurrence at or after start, or -1 (also for a start outside).
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    // The first count bytes (all of them when count is longer; none when it is negative).
    CString Left(int count) const;
    // The bytes from first on (a negative first counts as 0), at most count of them.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Negative, zero or positive as the text sorts before, equal to or after other.
    int Compare(const char* other) const;

    CString& operator=(const char* text);
    CString& operator+=(const CString& other);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_text + b.m_text);
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }

    // printf-style formatting; replaces the content.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Loads string id of the current module's string table: TRUE when it was found and is not
    // empty; FALSE, with the text emptied, otherwise.
    BOOL LoadString(UINT id);

private:
    std::string m_text;
};

// The registry: keys under HKEY_CLASSES_ROOT and HKEY_CURRENT_USER with named values, kept for
// each user in one .reg text file that every process of that user shares.
#pragma once

#include "platform/sys/types.h"

#include <functional>

struct RegistryKey;
using HKEY = RegistryKey*;
using REGSAM = DWORD;
using LSTATUS = LONG;

// The two predefined keys are never closed; RegCloseKey accepts them and does nothing.
extern RegistryKey RegistryClassesRootKey;
extern RegistryKey RegistryCurrentUserKey;
inline constexpr HKEY HKEY_CLASSES_ROOT = &RegistryClassesRootKey;
inline constexpr HKEY HKEY_CURRENT_USER = &RegistryCurrentUserKey;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_OUTOFMEMORY = 14;
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
constexpr LSTATUS ERROR_MORE_DATA = 234;
constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
constexpr LSTATUS ERROR_BADDB = 1009;
constexpr LSTATUS ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LSTATUS ERROR_KEY_DELETED = 1018;

// Every call below may also fail with ERROR_BADDB while the file cannot be parsed (the file is
// then left as it is), ERROR_REGISTRY_IO_FAILED or ERROR_ACCESS_DENIED when the file or its
// folder cannot be read or written, ERROR_OUTOFMEMORY when memory runs out or a change would
// make the file larger than 16 MiB, ERROR_INVALID_HANDLE for a key that is not open, and
// ERROR_KEY_DELETED when the key behind an open handle no longer exists. Sub-key paths are
// backslash-separated; key and value names compare without regard to ASCII case.

// ERROR_SUCCESS with a new handle in *result; ERROR_FILE_NOT_FOUND when the key does not exist.
// A null or empty subKey opens the key itself again. Options are ignored.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, HKEY* result);

// ERROR_SUCCESS with a new handle in *result, creating every missing key on the path, and
// REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY in *disposition when it is given.
// ERROR_ACCESS_DENIED without KEY_CREATE_SUB_KEY on key; ERROR_INVALID_PARAMETER for a null
// subKey, options other than REG_OPTION_NON_VOLATILE, or a name with a control character.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM desired, void* security, HKEY* result, DWORD* disposition);

// ERROR_SUCCESS with the type and the size in bytes (text includes its NUL), the data copied
// when data is given; a null data asks only for the size. ERROR_MORE_DATA with the needed size
// when *dataSize is too small; ERROR_FILE_NOT_FOUND when the value does not exist. A null or
// empty name is the key's default value. Needs KEY_QUERY_VALUE.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* dataSize);

// ERROR_SUCCESS once the value is stored; text values without a terminating NUL get one.
// ERROR_INVALID_PARAMETER for null data with a non-zero size. Needs KEY_SET_VALUE.
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize);

// ERROR_SUCCESS when the key is gone; ERROR_ACCESS_DENIED when it has sub-keys or is a
// predefined key; ERROR_FILE_NOT_FOUND when it does not exist; ERROR_INVALID_PARAMETER for a
// null subKey. An empty subKey deletes key itself.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);

// ERROR_SUCCESS when subKey and everything below it are gone; with a null subKey, the values
// and sub-keys of key are removed and key itself stays. ERROR_FILE_NOT_FOUND when missing.
LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey);

// ERROR_SUCCESS when the value is gone; ERROR_FILE_NOT_FOUND when it did not exist.
// Needs KEY_SET_VALUE.
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);

// ERROR_SUCCESS with the name of sub-key number index (in case-insensitive order) and its length
// without the NUL in *nameSize; ERROR_MORE_DATA when *nameSize cannot hold it and its NUL;
// ERROR_NO_MORE_ITEMS past the last. Keys have no class here (an empty one is returned) and no
// last-write time (left untouched). Needs KEY_ENUMERATE_SUB_KEYS.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved,
                      LPSTR keyClass, DWORD* classSize, void* lastWriteTime);

// ERROR_SUCCESS with the name of value number index (in case-insensitive order) and its length
// without the NUL in *nameSize, and its type and data as RegQueryValueExA gives them (type,
// data and dataSize may each be null); ERROR_MORE_DATA when *nameSize cannot hold the name and
// its NUL or *dataSize the data; ERROR_NO_MORE_ITEMS past the last. Needs KEY_QUERY_VALUE.
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved,
                      DWORD* type, BYTE* data, DWORD* dataSize);

// ERROR_SUCCESS once the handle is released; ERROR_INVALID_HANDLE for one that is not open.
LSTATUS RegCloseKey(HKEY key);

// The file that the next call will use, as chosen by NALVWEB_REGISTRY, else
// $XDG_DATA_HOME/nalvweb/registry.reg, else ~/.local/share/nalvweb/registry.reg. The text stays
// valid until the calling thread asks again.
const char* RegistryFilePath();

// Why the file could not be used at the last attempt, as "FILE:LINE: what" ("FILE: what" when
// no line is to blame); empty when it was read and parsed. Valid like RegistryFilePath's text.
const char* RegistryLoadError();

// Runs changes, which makes calls of this interface on the calling thread, as one change of the
// file: the file stays locked against other processes from the first call to the last and is
// written once at the end, when changes returns ERROR_SUCCESS; otherwise none of the changes
// reaches it. The result of changes, or why the file could not be used or written.
LSTATUS RegistryChangeTogether(const std::function<LSTATUS()>& changes);

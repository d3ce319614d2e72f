// Module resources: every module (the control, the viewer, a test) carries a table generated
// by tools/rc from its resource script, registered under the module's name when the module is
// loaded. Resources are found by module and identifier.
#pragma once

#include "platform/sys/windef.h"

#include <memory>

// Resource types, with the platform's numbers.
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_GROUP_ICON = 14;
constexpr WORD RT_VERSION = 16;
constexpr WORD RT_TYPELIB = 0x7001; // "TYPELIB" in the script

// One resource. Bitmaps and icons hold their file's bytes (a BMP file under RT_BITMAP, a whole
// ICO file under RT_ICON), strings their text in UTF-8 with a terminating NUL that size does not
// count, dialogs a DialogTemplate, the version block a VersionInfo, the type library the bytes
// of its file.
struct ResourceEntry {
    WORD type;
    WORD id;
    const void* data;
    DWORD size;
};

struct ResourceTable {
    const char* moduleName;
    const ResourceEntry* entries;
    size_t count;
};

// Registers a module's table (called by the generated code when the module is loaded) and
// returns the module's instance handle. Registering the same table again returns the same handle.
// Null when another table is already registered under the same module name.
HINSTANCE RegisterModuleResources(const ResourceTable* table);

// Withdraws a table when its module is unloaded. The instance handle stays valid and finds
// nothing until a table of that module name is registered again, which gets the same handle.
void UnregisterModuleResources(const ResourceTable* table);

// The instance handle registered under that module name, or null.
HINSTANCE FindModuleInstance(const char* moduleName);

// The module name of an instance handle, or null (also once the module has withdrawn its table).
const char* GetModuleName(HINSTANCE instance);

// The resource's data and size, or null when the module has no resource of that type and id.
const void* FindResourceData(HINSTANCE instance, WORD type, WORD id, DWORD* size);

// Something worked out from a resource's bytes (a decoded bitmap), kept with the module so that
// loading the resource again skips the work. It is dropped when the module withdraws its table.
using ResourceMemo = std::shared_ptr<const void>;

// The memo kept for the resource, or null.
ResourceMemo FindResourceMemo(HINSTANCE instance, WORD type, WORD id);

// Keeps memo for the resource, worked out from data (what FindResourceData gave). Nothing is kept
// when the module no longer holds that data: it was unloaded while the memo was being made.
void KeepResourceMemo(HINSTANCE instance, WORD type, WORD id, const void* data, ResourceMemo memo);

// Copies string id into buffer (at most bufferMax - 1 bytes, terminated) and returns its length;
// 0, with an empty buffer, when the string is missing.
int LoadStringA(HINSTANCE instance, UINT id, char* buffer, int bufferMax);

// Dialog templates, as the resource compiler writes them.
struct DialogItemTemplate {
    const char* className; // "BUTTON", "STATIC", "EDIT", ...
    const char* text;
    WORD id;
    DWORD style;
    short x, y, cx, cy; // dialog units
    WORD iconId;        // for an ICON control: the icon resource; else 0
    DWORD exStyle;
};

struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy; // dialog units
    const char* caption;
    const char* fontName;
    WORD fontSize;
    const DialogItemTemplate* items;
    size_t itemCount;
    WORD fontWeight; // DIALOGEX only; 0 otherwise
    BYTE fontItalic;
    BYTE fontCharset;
};

// The version block.
struct VersionString {
    const char* name;
    const char* value;
};

struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    WORD language; // 0x0409
    WORD codePage; // 1200
    const VersionString* strings;
    size_t stringCount;
    DWORD fileFlagsMask;
    DWORD fileFlags;
    DWORD fileOS;
    DWORD fileType;
    DWORD fileSubtype;
};

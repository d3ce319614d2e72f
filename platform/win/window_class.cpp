/*
 * Keeps the process-wide list of window classes and finds entries by name or atom. RegisterClassA
 * and GetClassInfoA take the window system's lock and then call AddClass and FindClass. Those two
 * do no locking of their own, since the mutex is not recursive and a second lock on the same
 * thread would not work.
 */
#include "platform/win/window_class.h"

#include "platform/win/class_table.h"
#include "platform/win/window_system.h"

#include <strings.h>

namespace {

// A class name may also be an atom, passed in the pointer's low 16 bits.
bool IsAtom(LPCSTR name) {
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

} // namespace

ATOM AddClass(WindowSystem& ws, const WNDCLASSA& info) {
    if (info.lpszClassName == nullptr || IsAtom(info.lpszClassName) ||
        info.lpszClassName[0] == '\0' || FindClass(ws, info.lpszClassName))
        return 0;
    auto record = std::make_shared<ClassRecord>();
    record->name = info.lpszClassName;
    record->info = info;
    // The copied info still points at the caller's string, so it is redirected to the record's own
    // copy, which lasts as long as the record.
    record->info.lpszClassName = record->name.c_str();
    record->info.lpszMenuName = nullptr;
    record->atom = ws.nextAtom++;
    ws.classes.push_back(record);
    return record->atom;
}

std::shared_ptr<ClassRecord> FindClass(WindowSystem& ws, LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    for (const auto& c : ws.classes) {
        // The atom test has to come first: strcasecmp on an atom such as 0xC000 would read that
        // number as an address.
        if (IsAtom(name) ? c->atom == reinterpret_cast<uintptr_t>(name)
                         : strcasecmp(c->name.c_str(), name) == 0)
            return c;
    }
    return nullptr;
}

ATOM RegisterClassA(const WNDCLASSA* wndClass) {
    if (wndClass == nullptr)
        return 0;
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    return AddClass(ws, *wndClass);
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wndClass) {
    WindowSystem& ws = Ws();
    WsLock lock(ws.mutex);
    std::shared_ptr<ClassRecord> found = FindClass(ws, className);
    if (!found)
        return FALSE;
    if (wndClass != nullptr)
        *wndClass = found->info;
    return TRUE;
}

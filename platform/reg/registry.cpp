#include "platform/reg/registry.h"

#include "platform/reg/registry_name.h"
#include "platform/reg/registry_store.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// A handle names its key by path rather than pointing into the tree, so that it stays good
// while the tree is read again from the file, and finds out when its key has gone.
struct RegistryKey {
    RegistryRoot root;
    std::vector<std::string> path;
    REGSAM access;
};

RegistryKey RegistryClassesRootKey{RegistryRoot::ClassesRoot, {}, KEY_ALL_ACCESS};
RegistryKey RegistryCurrentUserKey{RegistryRoot::CurrentUser, {}, KEY_ALL_ACCESS};

namespace {

// The open handles, so that a closed or made-up one is refused rather than followed.
struct HandleTable {
    std::mutex mutex;
    std::unordered_set<HKEY> open;
};

HandleTable& Handles() {
    static HandleTable* table = new HandleTable; // outlives every static destructor
    return *table;
}

} // namespace

static bool IsPredefined(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER;
}

// Copies what the handle names, so that a close on another thread cannot pull it away.
static bool LookUpHandle(HKEY key, RegistryKey* out) {
    if (IsPredefined(key)) {
        *out = *key;
        return true;
    }
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.mutex);
    if (table.open.count(key) == 0)
        return false;
    *out = *key;
    return true;
}

static HKEY NewHandle(RegistryKey key) {
    HKEY handle = new RegistryKey(std::move(key));
    HandleTable& table = Handles();
    std::lock_guard<std::mutex> guard(table.mutex);
    table.open.insert(handle);
    return handle;
}

static std::string_view NameOrDefault(LPCSTR name) {
    return name == nullptr ? "" : name;
}

// Gives a value's type and data as a query asks for them: only the size without data, and
// ERROR_MORE_DATA with the size needed when the room is too small.
static LSTATUS CopyValue(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* dataSize) {
    const auto size = static_cast<DWORD>(value.data.size());
    if (type != nullptr)
        *type = value.type;
    if (dataSize == nullptr)
        return ERROR_SUCCESS;
    const DWORD room = *dataSize;
    *dataSize = size;
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (room < size)
        return ERROR_MORE_DATA;
    if (size != 0)
        std::memcpy(data, value.data.data(), size);
    return ERROR_SUCCESS;
}

// Opening a key and deleting keys ask nothing of the rights of the handle they start from.
constexpr REGSAM kNoRightNeeded = 0;

// The result of body, called with a copy of what key names; ERROR_INVALID_HANDLE when key is not
// open, ERROR_ACCESS_DENIED when it lacks a right of needed, ERROR_OUTOFMEMORY when memory ran
// out on the way.
template <typename Body>
static LSTATUS WithKey(HKEY key, REGSAM needed, Body body) {
    try {
        RegistryKey base;
        if (!LookUpHandle(key, &base))
            return ERROR_INVALID_HANDLE;
        if ((base.access & needed) != needed)
            return ERROR_ACCESS_DENIED;
        return body(base);
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    }
}

// The result of read, called with the current tree and the node of key; ERROR_KEY_DELETED when
// the key is gone, or why the file could not be read.
template <typename Read>
static LSTATUS ReadKey(const RegistryKey& key, Read read) {
    return RegistryStore::Instance().Read([&](const RegistryTree& tree) {
        const RegistryNode* node = tree.Find(key.root, key.path);
        return node == nullptr ? ERROR_KEY_DELETED : read(tree, *node);
    });
}

// The result of change, called as by RegistryStore::Modify and with the node of key as well;
// ERROR_KEY_DELETED when the key is gone, or why the file could not be read or replaced.
template <typename Change>
static LSTATUS ModifyKey(const RegistryKey& key, Change change) {
    return RegistryStore::Instance().Modify([&](RegistryTree& tree, bool* changed) {
        RegistryNode* node = tree.Find(key.root, key.path);
        return node == nullptr ? ERROR_KEY_DELETED : change(tree, *node, changed);
    });
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM desired, HKEY* result) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return WithKey(key, kNoRightNeeded, [&](const RegistryKey& base) {
        RegistryKey target{base.root, base.path, desired};
        // A path that no key could have names no key that exists.
        if (!RegistryPathSplit(NameOrDefault(subKey), target.path))
            return ERROR_FILE_NOT_FOUND;
        const LSTATUS status = ReadKey(base, [&](const RegistryTree& tree, const RegistryNode&) {
            return tree.Find(target.root, target.path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
        if (status == ERROR_SUCCESS)
            *result = NewHandle(std::move(target));
        return status;
    });
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD /*reserved*/, LPSTR /*keyClass*/,
                        DWORD options, REGSAM desired, void* /*security*/, HKEY* result,
                        DWORD* disposition) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (subKey == nullptr || options != REG_OPTION_NON_VOLATILE)
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, KEY_CREATE_SUB_KEY, [&](const RegistryKey& base) {
        RegistryKey target{base.root, base.path, desired};
        if (!RegistryPathSplit(subKey, target.path))
            return ERROR_INVALID_PARAMETER;
        bool madeAny = false;
        const LSTATUS status =
            ModifyKey(base, [&](RegistryTree&, RegistryNode& node, bool* changed) {
                RegistryNode* below = &node;
                for (size_t i = base.path.size(); i < target.path.size(); ++i) {
                    bool made = false;
                    below = &below->AddChild(target.path[i], &made);
                    madeAny = madeAny || made;
                }
                *changed = madeAny;
                return ERROR_SUCCESS;
            });
        if (status != ERROR_SUCCESS)
            return status;
        if (disposition != nullptr)
            *disposition = madeAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        *result = NewHandle(std::move(target));
        return ERROR_SUCCESS;
    });
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* dataSize) {
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, KEY_QUERY_VALUE, [&](const RegistryKey& base) {
        return ReadKey(base, [&](const RegistryTree&, const RegistryNode& node) {
            const RegistryValue* value = node.FindValue(NameOrDefault(valueName));
            if (value == nullptr)
                return ERROR_FILE_NOT_FOUND;
            return CopyValue(*value, type, data, dataSize);
        });
    });
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                       DWORD dataSize) {
    if (data == nullptr && dataSize != 0)
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, KEY_SET_VALUE, [&](const RegistryKey& base) {
        std::vector<BYTE> bytes(data, data + dataSize);
        // A text is read back with its terminator, whether or not the caller counted it.
        if ((type == REG_SZ || type == REG_EXPAND_SZ) && (bytes.empty() || bytes.back() != 0))
            bytes.push_back(0);
        const std::string_view name = NameOrDefault(valueName);
        return ModifyKey(base, [&](RegistryTree&, RegistryNode& node, bool* changed) {
            const RegistryValue* old = node.FindValue(name);
            // Registration sets the same values again and again; the file is left alone then.
            if (old != nullptr && old->type == type && old->data == bytes)
                return ERROR_SUCCESS;
            node.SetValue(name, type, std::move(bytes));
            *changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    if (subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, kNoRightNeeded, [&](const RegistryKey& base) {
        std::vector<std::string> path = base.path;
        if (!RegistryPathSplit(subKey, path))
            return ERROR_FILE_NOT_FOUND;
        if (path.empty())
            return ERROR_ACCESS_DENIED;
        return ModifyKey(base, [&](RegistryTree& tree, RegistryNode&, bool* changed) {
            const std::string name = path.back();
            path.pop_back();
            RegistryNode* parent = tree.Find(base.root, path);
            const RegistryNode* victim = parent ? parent->FindChild(name) : nullptr;
            if (victim == nullptr)
                return ERROR_FILE_NOT_FOUND;
            if (!victim->ChildList().empty())
                return ERROR_ACCESS_DENIED;
            parent->RemoveChild(name);
            *changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey) {
    return WithKey(key, kNoRightNeeded, [&](const RegistryKey& base) {
        std::vector<std::string> path = base.path;
        if (!RegistryPathSplit(NameOrDefault(subKey), path))
            return ERROR_FILE_NOT_FOUND;
        const bool keepKey = path.size() == base.path.size();
        return ModifyKey(base, [&](RegistryTree& tree, RegistryNode& node, bool* changed) {
            if (keepKey) {
                *changed = !node.ValueList().empty() || !node.ChildList().empty();
                node.Clear();
                return ERROR_SUCCESS;
            }
            const std::string name = path.back();
            path.pop_back();
            RegistryNode* parent = tree.Find(base.root, path);
            if (parent == nullptr || !parent->RemoveChild(name))
                return ERROR_FILE_NOT_FOUND;
            *changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
    return WithKey(key, KEY_SET_VALUE, [&](const RegistryKey& base) {
        return ModifyKey(base, [&](RegistryTree&, RegistryNode& node, bool* changed) {
            if (!node.RemoveValue(NameOrDefault(valueName)))
                return ERROR_FILE_NOT_FOUND;
            *changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved,
                      LPSTR keyClass, DWORD* classSize, void* /*lastWriteTime*/) {
    if (name == nullptr || nameSize == nullptr || reserved != nullptr ||
        (keyClass != nullptr && classSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, KEY_ENUMERATE_SUB_KEYS, [&](const RegistryKey& base) {
        return ReadKey(base, [&](const RegistryTree&, const RegistryNode& node) {
            const RegistryNode::Children& children = node.ChildList();
            if (index >= children.size())
                return ERROR_NO_MORE_ITEMS;
            auto it = children.begin();
            std::advance(it, index);
            const std::string& found = it->second->Name();
            if (*nameSize <= found.size())
                return ERROR_MORE_DATA;
            std::memcpy(name, found.c_str(), found.size() + 1);
            *nameSize = static_cast<DWORD>(found.size());
            if (keyClass != nullptr && *classSize > 0)
                keyClass[0] = '\0';
            if (classSize != nullptr)
                *classSize = 0;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved,
                      DWORD* type, BYTE* data, DWORD* dataSize) {
    if (name == nullptr || nameSize == nullptr || reserved != nullptr ||
        (data != nullptr && dataSize == nullptr))
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, KEY_QUERY_VALUE, [&](const RegistryKey& base) {
        return ReadKey(base, [&](const RegistryTree&, const RegistryNode& node) {
            const RegistryNode::Values& values = node.ValueList();
            if (index >= values.size())
                return ERROR_NO_MORE_ITEMS;
            auto it = values.begin();
            std::advance(it, index);
            const std::string& found = it->second.name;
            if (*nameSize <= found.size())
                return ERROR_MORE_DATA;
            std::memcpy(name, found.c_str(), found.size() + 1);
            *nameSize = static_cast<DWORD>(found.size());
            return CopyValue(it->second, type, data, dataSize);
        });
    });
}

LSTATUS RegCloseKey(HKEY key) {
    if (IsPredefined(key))
        return ERROR_SUCCESS;
    {
        HandleTable& table = Handles();
        std::lock_guard<std::mutex> guard(table.mutex);
        if (table.open.erase(key) == 0)
            return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}

const char* RegistryFilePath() {
    thread_local std::string text;
    text = RegistryStore::Instance().FilePath();
    return text.c_str();
}

const char* RegistryLoadError() {
    thread_local std::string text;
    text = RegistryStore::Instance().LoadError();
    return text.c_str();
}

LSTATUS RegistryChangeTogether(const std::function<LSTATUS()>& changes) {
    return RegistryStore::Instance().Batch(changes);
}

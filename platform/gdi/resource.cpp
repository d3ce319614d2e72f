// The process-wide registry of module resource tables, and the lookups by module and identifier.
#include "platform/gdi/resource.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct KeptMemo {
    WORD type;
    WORD id;
    ResourceMemo memo;
};

// One record per module name, kept for the life of the process: a handle that a caller still
// holds after its module was unloaded must find nothing rather than point at freed memory. The
// memos belong to the table they were made from and go with it.
struct ModuleInstance {
    std::string name;
    const ResourceTable* table;
    std::vector<KeptMemo> memos;
};

namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::unique_ptr<ModuleInstance>> modules;
};

// Modules register from their static initialisers and withdraw from their static destructors,
// in whatever order the loader runs them, so the registry itself is never destroyed.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

ModuleInstance* FindByName(Registry& registry, const char* name) {
    for (auto& module : registry.modules) {
        if (module->name == name)
            return module.get();
    }
    return nullptr;
}

bool IsKnown(Registry& registry, HINSTANCE instance) {
    for (auto& module : registry.modules) {
        if (module.get() == instance)
            return true;
    }
    return false;
}

const ResourceEntry* FindEntry(const ResourceTable* table, WORD type, WORD id) {
    for (size_t i = 0; i < table->count; ++i) {
        const ResourceEntry& entry = table->entries[i];
        if (entry.type == type && entry.id == id)
            return &entry;
    }
    return nullptr;
}

const KeptMemo* FindKept(const ModuleInstance* module, WORD type, WORD id) {
    for (const KeptMemo& kept : module->memos) {
        if (kept.type == type && kept.id == id)
            return &kept;
    }
    return nullptr;
}

// The length of the longest prefix of text, at most limit bytes, that does not end inside a
// UTF-8 sequence, so that a truncated string is still valid text.
int Utf8PrefixLength(const char* text, int length, int limit) {
    if (length <= limit)
        return length;
    int cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

HINSTANCE RegisterModuleResources(const ResourceTable* table) {
    if (table == nullptr || table->moduleName == nullptr)
        return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    ModuleInstance* module = FindByName(registry, table->moduleName);
    if (module != nullptr) {
        if (module->table != nullptr && module->table != table)
            return nullptr;
        module->table = table;
        return module;
    }
    registry.modules.push_back(
        std::make_unique<ModuleInstance>(ModuleInstance{table->moduleName, table, {}}));
    return registry.modules.back().get();
}

void UnregisterModuleResources(const ResourceTable* table) {
    if (table == nullptr || table->moduleName == nullptr)
        return;
    // The memos are released after the lock: what a memo holds is its maker's business.
    std::vector<KeptMemo> dropped;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    ModuleInstance* module = FindByName(registry, table->moduleName);
    if (module == nullptr || module->table != table)
        return;
    module->table = nullptr;
    dropped.swap(module->memos);
}

HINSTANCE FindModuleInstance(const char* moduleName) {
    if (moduleName == nullptr)
        return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    ModuleInstance* module = FindByName(registry, moduleName);
    return module != nullptr && module->table != nullptr ? module : nullptr;
}

const char* GetModuleName(HINSTANCE instance) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (!IsKnown(registry, instance) || instance->table == nullptr)
        return nullptr;
    return instance->name.c_str();
}

const void* FindResourceData(HINSTANCE instance, WORD type, WORD id, DWORD* size) {
    if (size != nullptr)
        *size = 0;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (!IsKnown(registry, instance) || instance->table == nullptr)
        return nullptr;
    const ResourceEntry* entry = FindEntry(instance->table, type, id);
    if (entry == nullptr)
        return nullptr;
    if (size != nullptr)
        *size = entry->size;
    return entry->data;
}

ResourceMemo FindResourceMemo(HINSTANCE instance, WORD type, WORD id) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (!IsKnown(registry, instance) || instance->table == nullptr)
        return nullptr;
    const KeptMemo* kept = FindKept(instance, type, id);
    return kept != nullptr ? kept->memo : nullptr;
}

void KeepResourceMemo(HINSTANCE instance, WORD type, WORD id, const void* data, ResourceMemo memo) {
    if (data == nullptr || memo == nullptr)
        return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (!IsKnown(registry, instance) || instance->table == nullptr)
        return;
    const ResourceEntry* entry = FindEntry(instance->table, type, id);
    if (entry == nullptr || entry->data != data)
        return;
    // Two threads made it at once: the first one kept stays.
    if (FindKept(instance, type, id) != nullptr)
        return;
    instance->memos.push_back(KeptMemo{type, id, std::move(memo)});
}

int LoadStringA(HINSTANCE instance, UINT id, char* buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax <= 0)
        return 0;
    buffer[0] = '\0';
    if (id > 0xFFFF)
        return 0;
    DWORD size = 0;
    const void* data = FindResourceData(instance, RT_STRING, static_cast<WORD>(id), &size);
    if (data == nullptr)
        return 0;
    const char* text = static_cast<const char*>(data);
    const int length = Utf8PrefixLength(text, static_cast<int>(size), bufferMax - 1);
    std::memcpy(buffer, text, static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

/*
 * Keeps the live graphics objects and device contexts in one never-destroyed store under a single
 * lock. A handle is the record's own address, used as the key, so a lookup compares it without
 * reading through it. Adding moves ownership into the tables, and deleting or taking moves it out
 * again. The lock covers the tables only and is released before a caller uses the pointer it got.
 */
#include "platform/gdi/object_store.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

// Graphics objects may be made and deleted on any thread, so the table has a lock of its own.
struct Store {
    std::mutex lock;
    // Owned objects, while the stock set below holds plain pointers to objects that live
    // elsewhere.
    std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> objects;
    std::unordered_set<GdiObject*> stock;
    std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> dcs;
};

// Never destroyed, so that objects deleted while the process ends still find their table.
Store& TheStore() {
    static Store* store = new Store;
    return *store;
}

} // namespace

HGDIOBJ ObjectStoreAdd(std::unique_ptr<GdiObject> object) {
    Store& store = TheStore();
    // The address is read before the move, which leaves object empty.
    GdiObject* handle = object.get();
    std::lock_guard guard(store.lock);
    store.objects.emplace(handle, std::move(object));
    return handle;
}

GdiObject* ObjectStoreFind(HGDIOBJ handle) {
    if (handle == nullptr)
        return nullptr;
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    if (store.objects.count(handle) != 0 || store.stock.count(handle) != 0)
        return handle;
    return nullptr;
}

bool ObjectStoreDelete(HGDIOBJ handle) {
    std::unique_ptr<GdiObject> doomed;
    {
        Store& store = TheStore();
        std::lock_guard guard(store.lock);
        auto it = store.objects.find(handle);
        // The selection count is read while the object is still listed, under the lock. Stock
        // objects are not in this table, so they end here too.
        if (it == store.objects.end() || it->second->selections.load() != 0)
            return false;
        doomed = std::move(it->second);
        store.objects.erase(it);
    }
    // Destroyed outside the lock: a font's face closes through FreeType's own lock.
    doomed.reset();
    return true;
}

void ObjectStoreAddStock(GdiObject* object) {
    Store& store = TheStore();
    // Marked before it is listed, so whoever finds the object already sees it as stock.
    object->stock = true;
    std::lock_guard guard(store.lock);
    store.stock.insert(object);
}

size_t ObjectStoreLiveCount() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    return store.objects.size();
}

HDC ObjectStoreAddDc(std::unique_ptr<DeviceContext> dc) {
    Store& store = TheStore();
    DeviceContext* handle = dc.get();
    std::lock_guard guard(store.lock);
    store.dcs.emplace(handle, std::move(dc));
    return handle;
}

DeviceContext* ObjectStoreFindDc(HDC handle) {
    if (handle == nullptr)
        return nullptr;
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    return store.dcs.count(handle) != 0 ? handle : nullptr;
}

// The context leaves the table without being destroyed, and a second call with the same handle
// gets null.
std::unique_ptr<DeviceContext> ObjectStoreTakeDc(HDC handle) {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    auto it = store.dcs.find(handle);
    if (it == store.dcs.end())
        return nullptr;
    std::unique_ptr<DeviceContext> dc = std::move(it->second);
    store.dcs.erase(it);
    return dc;
}

size_t ObjectStoreLiveDcCount() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    return store.dcs.size();
}

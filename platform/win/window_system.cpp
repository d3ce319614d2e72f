/*
 * Holds the single window system object and turns window handles into records. AllocateHandle puts
 * a record into a free or new slot, Lookup goes through SlotOf to get it back, and ReleaseHandle
 * empties the slot for reuse. The slot table is shared state without locking here, so callers hold
 * the window system's lock.
 */
#include "platform/win/window_system.h"

#include "platform/win/builtin_classes.h"
#include "platform/win/headless_display.h"
#include "platform/win/thread_queue.h"

namespace {

// A handle is the slot's index plus one in the low half and the slot's generation in the high
// half, so a handle kept after its window is gone never names the slot's next window.
constexpr int kGenerationShift = 32;
static_assert(sizeof(uintptr_t) == 8, "handles pack a generation into the upper 32 bits");

WindowSystem* MakeWindowSystem() {
    auto* ws = new WindowSystem;
    // The object is passed in because Ws() is still initialising its static at this point; calling
    // Ws() from the registration would re-enter that initialisation.
    RegisterBuiltinClasses(*ws);
    return ws;
}

} // namespace

WindowSystem& Ws() {
    // Never destroyed: threads ending during process exit still reach it.
    static WindowSystem* ws = MakeWindowSystem();
    return *ws;
}

HWND AllocateHandle(WindowRecord* record) {
    WindowSystem& ws = Ws();
    uint32_t index;
    if (!ws.freeSlots.empty()) {
        index = ws.freeSlots.back();
        ws.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(ws.slots.size());
        ws.slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots and leave an earlier reference
    // dangling.
    WindowSystem::Slot& slot = ws.slots[index];
    slot.record = record;
    // Slot index 2 in generation 1 gives 0x0000000100000003. Adding one to the index keeps the low
    // half nonzero, and SlotOf rejects a zero there.
    const uintptr_t value =
        (static_cast<uintptr_t>(slot.generation) << kGenerationShift) | (index + 1u);
    return reinterpret_cast<HWND>(value);
}

namespace {

WindowSystem::Slot* SlotOf(HWND hwnd) {
    const auto value = reinterpret_cast<uintptr_t>(hwnd);
    const uint32_t index = static_cast<uint32_t>(value & 0xFFFFFFFFu);
    const uint32_t generation = static_cast<uint32_t>(value >> kGenerationShift);
    WindowSystem& ws = Ws();
    if (index == 0 || index > ws.slots.size())
        return nullptr;
    WindowSystem::Slot& slot = ws.slots[index - 1];
    if (slot.record == nullptr || slot.generation != generation)
        return nullptr;
    return &slot;
}

} // namespace

void ReleaseHandle(HWND hwnd) {
    WindowSystem::Slot* slot = SlotOf(hwnd);
    if (slot == nullptr)
        return;
    slot->record = nullptr;
    // Once the slot is reused, copies of the old handle carry the previous generation and fail
    // SlotOf's comparison.
    ++slot->generation;
    WindowSystem& ws = Ws();
    ws.freeSlots.push_back(static_cast<uint32_t>(slot - ws.slots.data()));
}

WindowRecord* Lookup(HWND hwnd) {
    WindowSystem::Slot* slot = SlotOf(hwnd);
    return slot == nullptr ? nullptr : slot->record;
}

std::vector<WindowRecord*> AllWindows() {
    std::vector<WindowRecord*> all;
    for (const WindowSystem::Slot& slot : Ws().slots) {
        if (slot.record != nullptr)
            all.push_back(slot.record);
    }
    return all;
}

void EnsureDisplay() {
    WindowSystem& ws = Ws();
    if (!ws.backend)
        ws.backend = std::make_unique<HeadlessDisplay>();
    if (ws.displayQueue == nullptr)
        ws.displayQueue = CurrentQueue();
}

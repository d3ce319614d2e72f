#include "command/event_queue.h"

#include "platform/sys/semaphore.h"

#include <atomic>
#include <cassert>
#include <cstdlib>

namespace {

void Take(HANDLE semaphore) {
    WaitForSingleObject(semaphore, INFINITE);
}

// A release can only fail at the maximum count, and then the permits already there let every
// waiter through, so the result is not needed.
void Give(HANDLE semaphore) {
    ReleaseSemaphore(semaphore, 1, nullptr);
}

// The count is the one field that EventQueueIsFull reads without a lock, so every access to
// it is atomic; the list lock still orders the changes.
uint32_t LoadCount(EventQueue* queue) {
    return std::atomic_ref<uint32_t>(queue->uCount).load(std::memory_order_relaxed);
}

void StoreCount(EventQueue* queue, uint32_t count) {
    std::atomic_ref<uint32_t>(queue->uCount).store(count, std::memory_order_relaxed);
}

HANDLE NewSemaphore(uint32_t initial) {
    return CreateSemaphore(nullptr, static_cast<LONG>(initial),
                           static_cast<LONG>(kEventQueueMaxCapacity), nullptr);
}

void Close(HANDLE semaphore) {
    if (semaphore != nullptr)
        CloseHandle(semaphore);
}

void CloseAll(EventQueue* queue) {
    Close(queue->hDone);
    Close(queue->hFreeSlots);
    Close(queue->hItems);
    Close(queue->hQueueLock);
    Close(queue->hListLock);
}

} // namespace

EventQueue* EventQueueCreate(uint32_t capacity) {
    if (capacity < 1 || capacity > kEventQueueMaxCapacity)
        return nullptr;
    const size_t size = sizeof(EventQueue) + (capacity + 2) * sizeof(EventQueueNode);
    auto* queue = static_cast<EventQueue*>(std::calloc(1, size));
    if (queue == nullptr)
        return nullptr;
    auto* nodes = reinterpret_cast<EventQueueNode*>(queue + 1);

    queue->hListLock = NewSemaphore(1);
    for (uint32_t i = 0; i + 1 < capacity; ++i)
        nodes[i].pNext = &nodes[i + 1];
    queue->pFreeList = &nodes[0];
    queue->pHead = &nodes[capacity];
    queue->pTail = &nodes[capacity + 1];
    queue->pHead->pNext = queue->pTail;
    queue->pTail->pPrev = queue->pHead;
    queue->uCapacity = capacity;

    queue->hFreeSlots = NewSemaphore(capacity);
    queue->hItems = NewSemaphore(0);
    queue->hQueueLock = NewSemaphore(1);
    queue->hDone = NewSemaphore(0);
    if (queue->hListLock == nullptr || queue->hFreeSlots == nullptr || queue->hItems == nullptr ||
        queue->hQueueLock == nullptr || queue->hDone == nullptr) {
        CloseAll(queue);
        std::free(queue);
        return nullptr;
    }
    queue->iOpen = 1;
    return queue;
}

int32_t EventQueuePut(EventQueue* queue, const ButtonEvent* event) {
    assert(queue != nullptr && event != nullptr);
    Take(queue->hQueueLock);
    if (queue->iOpen == 0) {
        Give(queue->hQueueLock);
        return -1;
    }
    ++queue->uWaitingProducers;
    Give(queue->hQueueLock);

    Take(queue->hFreeSlots);

    Take(queue->hQueueLock);
    const bool open = queue->iOpen != 0;
    int32_t result = -1;
    if (open) {
        --queue->uWaitingProducers;
        Take(queue->hListLock);
        EventQueueNode* node = queue->pFreeList;
        queue->pFreeList = node->pNext;
        node->event = *event;
        node->pPrev = queue->pHead;
        node->pNext = queue->pHead->pNext;
        node->pNext->pPrev = node;
        queue->pHead->pNext = node;
        const uint32_t count = LoadCount(queue) + 1;
        StoreCount(queue, count);
        result = static_cast<int32_t>(count);
        Give(queue->hListLock);
    } else {
        // The shutdown counted this put among its waiters and now waits for it to leave.
        Give(queue->hDone);
    }
    Give(queue->hQueueLock);
    if (open)
        Give(queue->hItems);
    return result;
}

int32_t EventQueueGet(EventQueue* queue, ButtonEvent* event) {
    assert(queue != nullptr && event != nullptr);
    Take(queue->hQueueLock);
    if (queue->iOpen == 0) {
        Give(queue->hQueueLock);
        return -1;
    }
    ++queue->uWaitingConsumers;
    Give(queue->hQueueLock);

    Take(queue->hItems);

    Take(queue->hQueueLock);
    if (queue->iOpen == 0) {
        Give(queue->hDone);
        Give(queue->hQueueLock);
        return -1;
    }
    --queue->uWaitingConsumers;
    Take(queue->hListLock);
    EventQueueNode* node = queue->pTail->pPrev;
    node->pPrev->pNext = queue->pTail;
    queue->pTail->pPrev = node->pPrev;
    StoreCount(queue, LoadCount(queue) - 1);
    *event = node->event;
    node->pNext = queue->pFreeList;
    queue->pFreeList = node;
    Give(queue->hListLock);
    Give(queue->hFreeSlots);
    Give(queue->hQueueLock);
    return 0;
}

bool EventQueueIsFull(EventQueue* queue) {
    assert(queue != nullptr);
    return LoadCount(queue) == queue->uCapacity;
}

int32_t EventQueueShutdown(EventQueue* queue) {
    assert(queue != nullptr);
    Take(queue->hQueueLock);
    // The waiters released by the first shutdown never take themselves off the counters, so a
    // second one would wait for signals that never come.
    if (queue->iOpen == 0) {
        Give(queue->hQueueLock);
        return 0;
    }
    queue->iOpen = 0;
    const uint32_t consumers = queue->uWaitingConsumers;
    const uint32_t producers = queue->uWaitingProducers;
    for (uint32_t i = 0; i < consumers; ++i)
        Give(queue->hItems);
    for (uint32_t i = 0; i < producers; ++i)
        Give(queue->hFreeSlots);
    Give(queue->hQueueLock);

    // Each released waiter finds the queue shut down under the queue lock and signals once.
    const uint32_t released = consumers + producers;
    for (uint32_t i = 0; i < released; ++i)
        Take(queue->hDone);
    return static_cast<int32_t>(released);
}

void EventQueueDestroy(EventQueue* queue) {
    if (queue == nullptr)
        return;
    // The queued events live in the block itself, so freeing it discards them.
    CloseAll(queue);
    std::free(queue);
}

// The bounded, blocking first-in first-out queue of button events between the control's
// user-interface thread and its command worker. All memory is taken at creation.
#pragma once

#include "command/button_event.h"
#include "platform/sys/types.h"

struct EventQueueNode {
    EventQueueNode* pPrev;
    EventQueueNode* pNext;
    ButtonEvent event;
};

// One block holds this record followed by uCapacity + 2 nodes: the event nodes, then the head
// and the tail sentinel.
struct EventQueue {
    EventQueueNode* pFreeList; // free nodes chained through pNext; the last one's pNext is null
    EventQueueNode* pHead;     // pHead->pNext is the newest event, or pTail when empty
    EventQueueNode* pTail;     // pTail->pPrev is the oldest event, or pHead when empty
    uint32_t uCapacity;
    uint32_t uCount;            // changed under hListLock; read without a lock by EventQueueIsFull
    HANDLE hListLock;           // guards the free list, the links and uCount
    int32_t iOpen;              // 1 until shut down; guarded by hQueueLock
    uint32_t uWaitingProducers; // announced puts that have not taken a slot yet; hQueueLock
    uint32_t uWaitingConsumers; // announced gets that have not taken an event yet; hQueueLock
    HANDLE hDone;               // one signal from every waiter that leaves because of a shutdown
    HANDLE hFreeSlots;          // one permit per free event node
    HANDLE hItems;              // one permit per queued event
    HANDLE hQueueLock;          // guards iOpen, the waiting counters and each put or get step
};

constexpr uint32_t kEventQueueMaxCapacity = 128; // the semaphores' maximum count

// A new open queue with room for capacity events, or null when capacity is outside 1..128 or
// memory or a semaphore cannot be had.
EventQueue* EventQueueCreate(uint32_t capacity);

// Queues a copy of event, waiting while the queue is full: the number of queued events after
// the put (at least 1), or -1 when the queue is or becomes shut down (the event is not queued).
int32_t EventQueuePut(EventQueue* queue, const ButtonEvent* event);

// Takes the oldest event into *event, waiting while the queue is empty: 0, or -1 when the queue
// is or becomes shut down (*event is then untouched).
int32_t EventQueueGet(EventQueue* queue, ButtonEvent* event);

// True when the queue holds capacity events. Takes no lock: a snapshot that only a sole
// producer can rely on, since with no other producer the count can only fall afterwards.
bool EventQueueIsFull(EventQueue* queue);

// Closes the queue for good and releases every waiting put and get: the number of waiters
// released, after each of them has left the queue. A second shutdown returns 0.
int32_t EventQueueShutdown(EventQueue* queue);

// Frees the queue and discards the events still in it. Only after EventQueueShutdown, when no
// thread can enter the queue any more. A null queue is ignored.
void EventQueueDestroy(EventQueue* queue);

// One message queue per thread: posted messages, messages sent by other threads, the quit
// request, and the condition its thread sleeps on.
#pragma once

#include "platform/win/messages.h"

#include <condition_variable>
#include <deque>
#include <memory>

struct ThreadQueue;

// A message sent from one thread to a window of another. Shared, so that a sender that stopped
// waiting leaves the record valid for the handler still running.
struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    ThreadQueue* sender;
    LRESULT result = 0;
    bool started = false;
    bool done = false;
};

struct ThreadQueue {
    DWORD threadId = 0;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    CreateWindowHook createHook = nullptr;
    void* createContext = nullptr;
};

// The calling thread's queue, made on first use. Lock held.
ThreadQueue* CurrentQueue();

// The calling thread's queue if it has one yet, without making it. Lock held.
ThreadQueue* CurrentQueueIfAny();

// Wakes the queue's thread from GetMessageA or from a cross-thread send. Lock held.
void WakeQueue(ThreadQueue* queue);

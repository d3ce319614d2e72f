// The two futex calls the semaphores and threads sleep on.
#pragma once

#include <atomic>
#include <cstdint>

// Sleeps while *word equals expected, at most timeoutMs (negative: no limit). Spurious wake-ups
// are possible; callers re-check their condition.
void FutexWait(std::atomic<int32_t>* word, int32_t expected, int64_t timeoutMs);

// Wakes up to count sleepers on word.
void FutexWake(std::atomic<int32_t>* word, int32_t count);

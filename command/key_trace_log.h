// The key trace as lines on a stream (standard error in the control), switched on by the
// environment so that any container can ask for it.
#pragma once

#include "command/key_trace.h"

#include <cstdio>
#include <mutex>

// True when NALVWEB_TRACE is set to anything but "" or "0".
bool KeyTraceWanted();

class KeyTraceLog final : public KeyTraceSink {
public:
    explicit KeyTraceLog(FILE* stream) : m_stream(stream) {}

    void OnKeyTraced(const KeyTraceRecord& record) override;
    void OnAddressLookedUp(const char* hostName, const char* address) override;

private:
    void Write(const std::string& line);

    // Lines come from the worker thread and the owner's thread; each is written whole.
    std::mutex m_lock;
    FILE* m_stream;
};

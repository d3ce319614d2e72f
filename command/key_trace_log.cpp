/*
 * Formats each traced key or address lookup as one line and writes it to the stream under a lock.
 */
#include "command/key_trace_log.h"

#include "command/key_trace_line.h"

#include <cstdlib>
#include <cstring>

bool KeyTraceWanted() {
    const char* value = std::getenv("NALVWEB_TRACE");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void KeyTraceLog::OnKeyTraced(const KeyTraceRecord& record) {
    Write(KeyTraceLine(record));
}

void KeyTraceLog::OnAddressLookedUp(const char* hostName, const char* address) {
    Write(AddressTraceLine(hostName, address));
}

void KeyTraceLog::Write(const std::string& line) {
    const std::string whole = line + "\n";
    std::lock_guard<std::mutex> hold(m_lock);
    std::fwrite(whole.data(), 1, whole.size(), m_stream);
    // Flushing before the lock is released gets each line out at once, even on a buffered stream.
    std::fflush(m_stream);
}

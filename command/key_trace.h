// The opt-in account of what became of each key: the command worker describes every released
// key it handled and every key the full queue dropped, after its exchange has ended, to a sink
// that its owner gives it. Without a sink the worker does exactly what it does with one.
#pragma once

#include "command/key_code_table.h"
#include "net/http_failure.h"

#include <cstdint>
#include <string>

enum KeyTraceOutcome {
    KEY_TRACE_ANSWERED, // a reply arrived, whatever its status
    KEY_TRACE_FAILED,   // the request got no reply
    KEY_TRACE_NOT_SENT, // a setting held the key back before any connection
    KEY_TRACE_DROPPED,  // the queue was full when the key was released
};

struct KeyTraceRecord {
    const KeyCode* pKey = nullptr;
    KeyTraceOutcome outcome = KEY_TRACE_NOT_SENT;

    // Answered and failed: where the request went, the ports' low 16 bits as on the wire, and
    // how long the exchange took.
    std::string strAddress;
    uint32_t uPort = 0;
    std::string strProxy; // empty for a direct connection
    uint32_t uProxyPort = 0;
    double dMilliseconds = 0;

    // Answered: what the reply's header said, its texts cut to printable characters with the
    // account masked; iStatus is 0 for a reply without a status line.
    int iStatus = 0;
    std::string strReason;
    std::string strChallenge; // the WWW-Authenticate field, or empty

    // Failed: where the request stopped, and whether a stop of the worker cut it short. A
    // credentials line that did not fit stops the request after the connection was made.
    HttpFailure failure;
    bool bCancelled = false;
    bool bAccountTooLong = false;

    // Not sent: which setting held the key back, as the line says it.
    std::string strWhy;

    // Dropped: how many events were waiting in the queue.
    uint32_t uWaiting = 0;
};

class KeyTraceSink {
public:
    // On the worker thread after a key's exchange (or its refusal), and on the owner's thread
    // for a dropped key, so a sink must take calls from both.
    virtual void OnKeyTraced(const KeyTraceRecord& record) = 0;

    // After the owner looked the kept DVR host up again; address is empty when none resulted.
    virtual void OnAddressLookedUp(const char* hostName, const char* address) = 0;

protected:
    ~KeyTraceSink() = default;
};

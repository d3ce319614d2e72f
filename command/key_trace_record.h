// The key trace's records, made from what the worker had at hand: its settings copy, the
// exchange's result and reply buffer, or the queue's state.
#pragma once

#include "command/connection_settings.h"
#include "command/key_trace.h"

// The setting that holds a key back, in the worker's order of checks, or null when none does.
const char* KeyHeldBackBy(const ConnectionSettings& settings);

KeyTraceRecord KeyTraceNotSent(const KeyCode* key, const char* why);

KeyTraceRecord KeyTraceDropped(const KeyCode* key, uint32_t waiting);

// result is HttpGetEx's; the reply's first result bytes are read when it is positive. Texts
// from the reply never carry the account's password or its Base64 form.
KeyTraceRecord KeyTraceExchange(const KeyCode* key, const ConnectionSettings& settings, int result,
                                const char* reply, const HttpFailure& failure, bool cancelled,
                                double milliseconds);

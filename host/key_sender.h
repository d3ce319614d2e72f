// The panel's command worker without the panel: nalvweb key's owner of it. It hands the worker
// fixed settings, posts each key as a press and a release as the panel would, and waits for
// the worker's account of it, so that keys leave in order with the panel's very bytes.
#pragma once

#include "command/command_worker.h"
#include "command/key_trace.h"

#include <array>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

class KeySender final : public CommandWorkerOwner, public KeyTraceSink {
public:
    // host_name is what an address refresh looks up again. Each key's trace line goes to lines;
    // the address look-ups go to trace when it is not null.
    KeySender(ConnectionSettings settings, std::string host_name, FILE* lines, FILE* trace);
    // Stops the worker, waiting for a thread that the stop had to leave running.
    ~KeySender();
    KeySender(const KeySender&) = delete;
    KeySender& operator=(const KeySender&) = delete;

    // False when the worker cannot be started.
    bool start();

    // Sends key and returns what became of it, once the exchange has ended.
    KeyTraceRecord send(const KeyCode& key);

    ConnectionSettings GetSettings() override;
    KeyTraceSink* GetKeyTrace() override { return this; }
    char* GetReplyBuffer() override { return reply_.data(); }
    // There is no viewer to switch: the worker goes on with the key, as after a failed call.
    bool CallViewerMethod(long) override { return false; }
    void CancelViewerCall() override {}
    void RefreshServerAddress() override;
    void OnWorkerAbandoned() override {}
    void OnAbandonedWorkerEnded() override;

    void OnKeyTraced(const KeyTraceRecord& record) override;
    void OnAddressLookedUp(const char* hostName, const char* address) override;

private:
    std::mutex lock_;
    std::condition_variable changed_;
    ConnectionSettings settings_;
    std::string host_name_;
    FILE* lines_;
    FILE* trace_;
    std::optional<KeyTraceRecord> record_;
    bool awaiting_refresh_ = false;
    bool abandoned_ended_ = false;
    std::array<char, kReplyBufferSize> reply_{};
    CommandWorker* worker_ = nullptr;
};

#include "host/key_sender.h"

#include "command/key_trace_line.h"
#include "net/server_address.h"

namespace {

void write_line(FILE* stream, const std::string& line) {
    std::fputs((line + "\n").c_str(), stream);
    std::fflush(stream);
}

} // namespace

KeySender::KeySender(ConnectionSettings settings, std::string host_name, FILE* lines, FILE* trace)
    : settings_(std::move(settings)), host_name_(std::move(host_name)), lines_(lines),
      trace_(trace) {}

KeySender::~KeySender() {
    if (worker_ == nullptr)
        return;
    if (CommandWorkerStop(worker_) == 0) {
        delete worker_;
        return;
    }
    // A name lookup held the thread: it frees the record itself, and this object must last
    // until it has said so.
    std::unique_lock hold(lock_);
    changed_.wait(hold, [&] { return abandoned_ended_; });
}

bool KeySender::start() {
    worker_ = new CommandWorker();
    if (CommandWorkerStart(worker_, this) == 0)
        return true;
    delete worker_;
    worker_ = nullptr;
    return false;
}

KeyTraceRecord KeySender::send(const KeyCode& key) {
    {
        std::lock_guard hold(lock_);
        record_.reset();
    }
    // One key at a time leaves the queue empty, so neither post can find it full.
    CommandWorkerPost(worker_, key.uButtonId, kButtonPressed);
    CommandWorkerPost(worker_, key.uButtonId, kButtonReleased);
    std::unique_lock hold(lock_);
    // A key that got no reply makes the worker look the DVR's address up again before it takes
    // the next event; the look-up is part of the key.
    changed_.wait(hold, [&] { return record_.has_value() && !awaiting_refresh_; });
    return *record_;
}

ConnectionSettings KeySender::GetSettings() {
    std::lock_guard hold(lock_);
    return settings_;
}

void KeySender::RefreshServerAddress() {
    char address[SERVER_ADDR_SIZE] = {};
    RefreshServerAddressText(host_name_.c_str(), address, sizeof address);
    OnAddressLookedUp(host_name_.c_str(), address);
    std::lock_guard hold(lock_);
    settings_.strIpAddr = address;
    awaiting_refresh_ = false;
    changed_.notify_all();
}

void KeySender::OnAbandonedWorkerEnded() {
    std::lock_guard hold(lock_);
    abandoned_ended_ = true;
    changed_.notify_all();
}

void KeySender::OnKeyTraced(const KeyTraceRecord& record) {
    std::lock_guard hold(lock_);
    write_line(lines_, KeyTraceLine(record));
    record_ = record;
    awaiting_refresh_ = record.outcome == KEY_TRACE_FAILED && !record.bCancelled;
    changed_.notify_all();
}

void KeySender::OnAddressLookedUp(const char* hostName, const char* address) {
    std::lock_guard hold(lock_);
    if (trace_ != nullptr)
        write_line(trace_, AddressTraceLine(hostName, address));
}

// A stand-in for the control that owns a command worker: settings under a lock, a log of the
// viewer calls and address refreshes, and switches that make those calls block or fail.
#pragma once

#include "command/command_worker_owner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cmdtest {

struct Settings {
    std::string strIpAddr = "127.0.0.1";
    int32_t iHttpPort = 0;
    std::string strIpAddrProxy;
    int32_t iHttpPortProxy = 8080;
    std::string strUserID = "admin";
    std::string strUserPWD = "1234";
    int32_t iSvrID = 0;
};

// The settings of a DVR on loopback at that port.
inline Settings DvrAt(int port) {
    Settings s;
    s.iHttpPort = port;
    return s;
}

// Polls pred every millisecond for up to five seconds; the result of the last try.
inline bool WaitUntil(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class TestOwner final : public CommandWorkerOwner {
public:
    struct ViewerCall {
        long dispid;
        size_t probed; // what the probe reported as the call ended (connections made so far)
        bool result;
    };

    explicit TestOwner(Settings s = {}) : m_settings(std::move(s)) {}

    // The sink the worker is given when it starts; none unless set before.
    void SetTrace(KeyTraceSink* trace) { m_trace = trace; }
    KeyTraceSink* GetKeyTrace() override { return m_trace; }

    // Read at the end of every viewer call, under the owner's lock.
    void SetProbe(std::function<size_t()> probe) {
        std::lock_guard hold(m_lock);
        m_probe = std::move(probe);
    }

    void Change(const std::function<void(Settings&)>& edit) {
        std::lock_guard hold(m_lock);
        edit(m_settings);
    }

    // How many copies of the settings the worker has taken.
    size_t Snapshots() {
        std::lock_guard hold(m_lock);
        return m_snapshots;
    }
    std::vector<ViewerCall> ViewerCalls() {
        std::lock_guard hold(m_lock);
        return m_viewerCalls;
    }
    // The snapshot count at each RefreshServerAddress, telling which event asked for it.
    std::vector<size_t> Refreshes() {
        std::lock_guard hold(m_lock);
        return m_refreshes;
    }

    // Viewer calls then report failure, or block until Release or a cancel.
    void FailViewerCalls() { Set(m_viewerFails); }
    void BlockViewerCalls() { Set(m_viewerBlocks); }
    // RefreshServerAddress then blocks until Release, a cancel does not end it.
    void BlockRefresh() { Set(m_refreshBlocks); }
    void Release() {
        std::lock_guard hold(m_lock);
        m_viewerBlocks = m_refreshBlocks = false;
        m_changed.notify_all();
    }
    bool InViewerCall() {
        std::lock_guard hold(m_lock);
        return m_inViewerCall;
    }
    bool InRefresh() {
        std::lock_guard hold(m_lock);
        return m_inRefresh;
    }
    int Abandoned() {
        std::lock_guard hold(m_lock);
        return m_abandoned;
    }
    int AbandonedEnded() {
        std::lock_guard hold(m_lock);
        return m_abandonedEnded;
    }
    std::thread::id AbandonedEndedOn() {
        std::lock_guard hold(m_lock);
        return m_abandonedEndedOn;
    }

    ConnectionSettings GetSettings() override {
        std::lock_guard hold(m_lock);
        ++m_snapshots;
        return {m_settings.strIpAddr,      m_settings.iHttpPort, m_settings.strIpAddrProxy,
                m_settings.iHttpPortProxy, m_settings.strUserID, m_settings.strUserPWD,
                m_settings.iSvrID};
    }
    char* GetReplyBuffer() override { return m_reply.data(); }

    bool CallViewerMethod(long dispid) override {
        std::unique_lock hold(m_lock);
        m_inViewerCall = true;
        m_changed.wait(hold, [&] { return !m_viewerBlocks || m_cancelled; });
        m_inViewerCall = false;
        const bool result = !m_cancelled && !m_viewerFails;
        m_viewerCalls.push_back({dispid, m_probe ? m_probe() : 0, result});
        return result;
    }
    void CancelViewerCall() override {
        std::lock_guard hold(m_lock);
        m_cancelled = true;
        m_changed.notify_all();
    }
    void RefreshServerAddress() override {
        std::unique_lock hold(m_lock);
        m_refreshes.push_back(m_snapshots);
        m_inRefresh = true;
        m_changed.wait(hold, [&] { return !m_refreshBlocks; });
        m_inRefresh = false;
    }
    void OnWorkerAbandoned() override {
        std::lock_guard hold(m_lock);
        ++m_abandoned;
    }
    void OnAbandonedWorkerEnded() override {
        std::lock_guard hold(m_lock);
        ++m_abandonedEnded;
        m_abandonedEndedOn = std::this_thread::get_id();
    }

private:
    void Set(bool& flag) {
        std::lock_guard hold(m_lock);
        flag = true;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    Settings m_settings;
    size_t m_snapshots = 0;
    std::array<char, kReplyBufferSize> m_reply{};
    std::vector<ViewerCall> m_viewerCalls;
    std::vector<size_t> m_refreshes;
    bool m_viewerFails = false, m_viewerBlocks = false, m_refreshBlocks = false;
    bool m_cancelled = false, m_inViewerCall = false, m_inRefresh = false;
    int m_abandoned = 0, m_abandonedEnded = 0;
    std::thread::id m_abandonedEndedOn;
    std::function<size_t()> m_probe;
    KeyTraceSink* m_trace = nullptr;
};

} // namespace cmdtest

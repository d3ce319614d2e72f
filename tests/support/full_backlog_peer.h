// A listener on 127.0.0.1 whose accept queue is full and never served, so that a further
// connect is never answered: the peer for connect time-outs.
#pragma once

#include <vector>

namespace nalvtest {

class FullBacklogPeer {
public:
    FullBacklogPeer();
    ~FullBacklogPeer();
    FullBacklogPeer(const FullBacklogPeer&) = delete;
    FullBacklogPeer& operator=(const FullBacklogPeer&) = delete;

    int port() const { return m_port; }

    // True when the queue was seen to be full: a probing connect went unanswered.
    bool full() const { return m_full; }

private:
    int m_listener = -1;
    int m_port = 0;
    bool m_full = false;
    std::vector<int> m_fillers;
};

} // namespace nalvtest

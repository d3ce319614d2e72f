#include "tests/support/full_backlog_peer.h"

#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace nalvtest {

namespace {

// How long a filling connect may take on loopback before it counts as unanswered.
constexpr int kAnswerWaitMs = 200;
constexpr int kMaxFillers = 8;

} // namespace

FullBacklogPeer::FullBacklogPeer() {
    // Linux queues one more connection than the backlog; with 0 a single connect fills it.
    m_listener = ListenOnLoopback(0, &m_port);
    if (m_listener < 0)
        throw std::runtime_error("FullBacklogPeer: cannot listen on 127.0.0.1");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_port));

    // Connect one at a time until one goes unanswered: the queue is then full, and the kernel
    // drops every further handshake instead of refusing it. The unanswered one stays pending.
    while (!m_full && static_cast<int>(m_fillers.size()) < kMaxFillers) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            break;
        m_fillers.push_back(fd);
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        pollfd wait = {fd, POLLOUT, 0};
        m_full = poll(&wait, 1, kAnswerWaitMs) == 0;
    }
}

FullBacklogPeer::~FullBacklogPeer() {
    for (int fd : m_fillers)
        close(fd);
    close(m_listener);
}

} // namespace nalvtest

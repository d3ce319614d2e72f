// A listening socket on the loopback address, for the peers that stand in for a DVR or a proxy.
#pragma once

namespace nalvtest {

// Listens on 127.0.0.1 at a port the system picks: the socket, with its port in *port; -1 when
// it cannot be made.
int ListenOnLoopback(int backlog, int* port);

// A port on 127.0.0.1 that was free a moment ago, so that for now nothing listens there and
// every connection is refused; -1 when no port can be had.
int UnusedLoopbackPort();

} // namespace nalvtest

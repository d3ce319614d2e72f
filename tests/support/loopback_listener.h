// A listening socket on the loopback address, for the peers that stand in for a DVR or a proxy.
#pragma once

namespace nalvtest {

// Listens on 127.0.0.1 at a port the system picks: the socket, with its port in *port; -1 when
// it cannot be made.
int ListenOnLoopback(int backlog, int* port);

} // namespace nalvtest

// The video viewer's module as the tests that host it register it.
#pragma once

#include <string>

namespace nalvtest {

// The viewer's module file, as the registry names it.
std::string ViewerModulePath();

// Points the viewer's stream at a peer of its own on loopback (in this process's registry), for
// tests whose DVR peer counts its connections and must see only the control's.
void StreamViewerFrom(int port);

// The same address as the argument of nalvweb viewer stream-address, for child programs.
std::string ViewerStreamAddress(int port);

} // namespace nalvtest

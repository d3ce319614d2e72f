// nalvweb proxy: show and change the browser proxy setting that the control falls back on when
// its page names no proxy.
#pragma once

#include <ostream>
#include <string>

// The process's exit codes: 0, 1 when the registry cannot be read or written, and 2 for an
// empty proxy text.
int run_proxy_show(std::ostream& out, std::ostream& err);
int run_proxy_set(const std::string& server, std::ostream& out, std::ostream& err);
int run_proxy_off(std::ostream& out, std::ostream& err);

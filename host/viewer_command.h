// nalvweb viewer: show and change where the video viewer finds its stream.
#pragma once

#include <ostream>
#include <string>

// The process's exit codes: 0, 1 when the registry cannot be read or written, and 2 for a
// template the viewer could not use.
int run_viewer_show(std::ostream& out, std::ostream& err);
int run_viewer_stream_address(const std::string& address, std::ostream& out, std::ostream& err);

// A real HTTP forward proxy (tinyproxy) on 127.0.0.1 for tests of the proxy path: started on a
// free port in a folder of its own, stopped and removed when the object goes.
#pragma once

#include "tests/support/scratch_folder.h"

#include <string>
#include <sys/types.h>

namespace nalvtest {

class ForwardProxy {
public:
    ForwardProxy() = default;
    ~ForwardProxy();
    ForwardProxy(const ForwardProxy&) = delete;
    ForwardProxy& operator=(const ForwardProxy&) = delete;

    // False, with error() saying why, when tinyproxy is not installed or does not come up.
    bool Start();
    void Stop();

    int Port() const { return m_port; }
    const std::string& error() const { return m_error; }
    // What the proxy logged so far: one line per connection it opened on a client's behalf.
    std::string Log() const;

private:
    ScratchFolder m_scratch;
    std::string m_folder;
    std::string m_error;
    pid_t m_pid = -1;
    int m_port = -1;
};

} // namespace nalvtest

// The simulator's log: one line per event, kept for whoever asks and echoed to a stream, safe to
// write from the server's threads.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

class DvrLog {
public:
    // Lines are also written to echo, when given, and flushed at once so that a reader of a pipe
    // sees each one as it happens.
    explicit DvrLog(std::ostream* echo = nullptr) : echo_(echo) {}

    void write(std::string line);

    // Writes the line to the echo only: something said to the user, not an event to keep.
    void tell(const std::string& line);

    std::vector<std::string> lines() const;

private:
    mutable std::mutex mutex_;
    std::ostream* echo_;
    std::vector<std::string> lines_;
};

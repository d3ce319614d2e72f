// A file descriptor closed when its owner goes out of scope.
#pragma once

#include <unistd.h>

class UniqueFd {
public:
    // Takes fd over; a negative one is held and never closed.
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

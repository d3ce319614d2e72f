/*
 * Collects the file in pieces of up to 16 KiB until end of file, an error or the size bound.
 */
#include "host/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

WholeFileRead read_whole_file(const std::string& path, std::size_t max_bytes, std::string& content,
                              int* error, int extra_flags) {
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | extra_flags);
    if (fd < 0) {
        *error = errno;
        return WholeFileRead::failed;
    }
    WholeFileRead result = WholeFileRead::ok;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read is no failure, so the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = errno;
            result = WholeFileRead::failed;
            break;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        // Checked after appending: exactly max_bytes still passes, and a too_large result leaves
        // the excess piece in content.
        if (content.size() > max_bytes) {
            result = WholeFileRead::too_large;
            break;
        }
    }
    ::close(fd);
    return result;
}

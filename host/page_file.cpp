/*
 * Reads a local page into memory through a single descriptor. The file's kind is checked on the
 * open descriptor, not on the path, and the size limit is applied to the bytes as they arrive.
 */
#include "host/page_file.h"

#include "host/byte_size_text.h"
#include "host/host_error.h"
#include "platform/sys/unique_fd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string read_page_file(const std::filesystem::path& path, std::size_t max_bytes) {
    // Opening without blocking keeps a named pipe from holding the container up before the
    // check below turns it away.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        throw HostError(std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        throw HostError(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw HostError("not a regular file");

    std::string content;
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal that arrives before any data was read is no failure, so the read is tried
            // again.
            if (errno == EINTR)
                continue;
            throw HostError(std::strerror(errno));
        }
        if (got == 0)
            return content;
        // Checked before appending, so content never grows past max_bytes; a file of exactly that
        // size still passes.
        if (content.size() + static_cast<std::size_t>(got) > max_bytes)
            throw HostError("the page is larger than " + byte_size_text(max_bytes));
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

#include "platform/sys/file_write.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's own bound on links followed in one name.
constexpr int kMaxLinks = 40;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Opens an existing file for writing in place, without waiting for a pipe's reader.
bool WriteInPlace(const std::string& path, const void* data, size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Once a reader is there, writes wait for it as writes to a pipe always do.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    bool ok = WriteAll(fd, data, size);
    const int error = errno;
    if (close(fd) != 0 && ok)
        return false;
    errno = error;
    return ok;
}

bool ReplaceRegular(const std::string& target, const struct stat* old, const void* data,
                    size_t size) {
    if (old != nullptr && access(target.c_str(), W_OK) != 0)
        return false;
    std::string temporary;
    const int fd = CreateBeside(target, old != nullptr ? (old->st_mode & 07777) : 0666, &temporary);
    if (fd < 0)
        return false;
    // The creation mode passed the umask; the old file's own permissions are what it keeps.
    bool ok = (old == nullptr || fchmod(fd, old->st_mode & 07777) == 0) && WriteAll(fd, data, size);
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        errno = error;
    }
    return ok;
}

std::string TemporaryPrefix(const std::string& target) {
    // Appended, not `"." + ...`, which GCC 12 takes for an overlapping copy in optimised builds.
    std::string prefix(1, '.');
    prefix += target.substr(target.rfind('/') + 1);
    prefix += ".tmp-";
    return prefix;
}

} // namespace

int CreateBeside(const std::string& target, mode_t mode, std::string* temporary) {
    static std::atomic<unsigned> counter{0};
    const std::string start = FolderOf(target) + "/" + TemporaryPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = start + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
        const int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void RemoveLeftBeside(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string prefix = TemporaryPrefix(target);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        if (StartsWith(entry->d_name, prefix.c_str()))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool ResolveLinks(const std::string& path, std::string* target) {
    std::string at = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        // A name under /proc stands for a file some process has open, not for a place in a
        // folder: it is not followed further.
        struct stat st {};
        if (StartsWith(at, "/proc/") || lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = at;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), link, sizeof link - 1);
        if (n < 0)
            return false;
        link[n] = '\0';
        at = link[0] == '/' ? std::string(link) : FolderOf(at) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteFileContent(const std::string& path, const void* data, size_t size) {
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && !S_ISREG(st.st_mode))
        return WriteInPlace(path, data, size);
    std::string target;
    if (!ResolveLinks(path, &target))
        return false;
    // A name of /proc (/dev/stdout leads there) stands for a file this process has open: that
    // open file is what has to get the data, whatever name it has in its folder.
    if (exists && StartsWith(target, "/proc/"))
        return WriteInPlace(path, data, size);
    return ReplaceRegular(target, exists ? &st : nullptr, data, size);
}

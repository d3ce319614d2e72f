#include "platform/reg/registry_store.h"

#include "platform/reg/registry_text.h"
#include "platform/sys/file_write.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the lock that serialises every process's read-modify-write of the file. The lock file
// is opened anew for each change: a descriptor inherited across fork would share its lock with
// the parent and exclude nothing.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                close(m_fd);
                m_fd = -1;
                errno = error;
                return;
            }
        }
    }
    ~FileLock() {
        if (m_fd >= 0)
            close(m_fd); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace

static LSTATUS StatusFromErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_OUTOFMEMORY;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

static std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

// NALVWEB_REGISTRY, else the XDG data folder; a relative XDG_DATA_HOME is to be ignored.
static std::string ChooseFilePath() {
    const char* chosen = std::getenv("NALVWEB_REGISTRY");
    if (chosen != nullptr && chosen[0] != '\0')
        return chosen;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return std::string(data) + "/nalvweb/registry.reg";
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    return home + "/.local/share/nalvweb/registry.reg";
}

// Creates the folder and its missing parents; false with errno set when one cannot be made.
static bool MakeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

static bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

RegistryStore& RegistryStore::Instance() {
    // Never destroyed: modules may still close keys from their own static destructors.
    static RegistryStore* store = new RegistryStore;
    return *store;
}

std::string RegistryStore::FilePath() const {
    return ChooseFilePath();
}

std::string RegistryStore::LoadError() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_strError;
}

void RegistryStore::Forget() {
    if (m_fdFile >= 0)
        close(m_fdFile);
    m_fdFile = -1;
    m_state = State::Unknown;
    m_strDamage.clear();
    m_tree.Clear();
}

LSTATUS RegistryStore::Fail(const std::string& what, int error) {
    m_strError = m_strPath + ": " + what + ": " + std::strerror(error);
    return StatusFromErrno(error);
}

bool RegistryStore::SelectPath() {
    const std::string path = ChooseFilePath();
    if (path != m_strPath) {
        Forget();
        m_strPath = path;
    }
    if (path.empty()) {
        m_strError = "no place for the registry file: neither NALVWEB_REGISTRY nor HOME is set";
        return false;
    }
    return true;
}

LSTATUS RegistryStore::Refresh() {
    if (!SelectPath())
        return ERROR_REGISTRY_IO_FAILED;
    const std::string& path = m_strPath;
    struct stat now {};
    if (stat(path.c_str(), &now) != 0) {
        if (errno != ENOENT)
            return Fail("cannot look at the file", errno);
        if (m_state != State::Missing) {
            Forget();
            m_state = State::Missing;
        }
        m_strError.clear();
        return ERROR_SUCCESS;
    }
    struct stat held {};
    if ((m_state == State::Loaded || m_state == State::Damaged) && fstat(m_fdFile, &held) == 0 &&
        held.st_dev == now.st_dev && held.st_ino == now.st_ino && now.st_size == m_nSize &&
        SameTime(now.st_mtim, m_mtime)) {
        m_strError = m_strDamage;
        return m_state == State::Loaded ? ERROR_SUCCESS : ERROR_BADDB;
    }
    return Reload();
}

LSTATUS RegistryStore::Reload() {
    const std::string& path = m_strPath;
    Forget();
    // Without a wait for a writer, should the name be a pipe: what it is is looked at first.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            return Fail("cannot open the file", errno);
        // Deleted between the look and the open: as good as never there.
        m_state = State::Missing;
        m_strError.clear();
        return ERROR_SUCCESS;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return Fail("cannot look at the file", error);
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        m_strError = m_strPath + ": not a regular file";
        return ERROR_REGISTRY_IO_FAILED;
    }
    // Whatever happens below, the file stays open so that an unchanged one is not read again.
    m_fdFile = fd;
    m_nSize = st.st_size;
    m_mtime = st.st_mtim;
    m_state = State::Damaged;
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
        m_strDamage =
            m_strPath + ": the file is larger than " + std::to_string(kMaxFileSize >> 20) + " MiB";
        m_strError = m_strDamage;
        return ERROR_BADDB;
    }
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            Forget();
            return Fail("cannot read the file", error);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    std::string what;
    const int line = RegistryTextParse(text, m_tree, &what);
    if (line != 0) {
        // Half a file is never used: every call fails until the file is mended.
        m_tree.Clear();
        m_strDamage = m_strPath + ":" + std::to_string(line) + ": " + what;
        m_strError = m_strDamage;
        return ERROR_BADDB;
    }
    m_state = State::Loaded;
    m_strError.clear();
    return ERROR_SUCCESS;
}

LSTATUS RegistryStore::Save(const std::string& target, const std::string& text) {
    if (text.size() > kMaxFileSize) {
        m_strError = m_strPath + ": the change would make the file larger than " +
                     std::to_string(kMaxFileSize >> 20) + " MiB";
        return ERROR_OUTOFMEMORY;
    }
    // A file this user may not write stays as it is, though its folder would let a new one
    // take its name.
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && access(target.c_str(), W_OK) != 0)
        return Fail("cannot write the file", errno);
    std::string temporary;
    const int fd = CreateBeside(target, 0600, &temporary);
    if (fd < 0)
        return Fail("cannot create a temporary file beside it", errno);
    if ((exists && fchmod(fd, old.st_mode & 07777) != 0) ||
        !WriteAll(fd, text.data(), text.size()) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return Fail("cannot write a temporary file beside it", error);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return Fail("cannot replace the file", error);
    }
    // The rename itself lives in the folder; without this it could be lost in a crash.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    struct stat st {};
    fstat(fd, &st);
    if (m_fdFile >= 0)
        close(m_fdFile);
    m_fdFile = fd;
    m_nSize = st.st_size;
    m_mtime = st.st_mtim;
    m_state = State::Loaded;
    m_strError.clear();
    return ERROR_SUCCESS;
}

bool RegistryStore::InBatchHere() const {
    return m_batchOwner.load() == std::this_thread::get_id();
}

LSTATUS RegistryStore::Read(const std::function<LSTATUS(const RegistryTree&)>& read) {
    // A batch of this thread holds the lock and the content it read when it began.
    if (InBatchHere())
        return read(m_tree);
    std::lock_guard<std::mutex> guard(m_mutex);
    try {
        const LSTATUS status = Refresh();
        if (status != ERROR_SUCCESS)
            return status;
        return read(m_tree);
    } catch (const std::bad_alloc&) {
        Forget();
        return ERROR_OUTOFMEMORY;
    }
}

LSTATUS RegistryStore::Modify(const std::function<LSTATUS(RegistryTree&, bool*)>& change) {
    if (InBatchHere()) {
        bool changed = false;
        const LSTATUS status = change(m_tree, &changed);
        m_batchChanged = m_batchChanged || changed;
        return status;
    }
    return Locked([&]() {
        bool changed = false;
        const LSTATUS status = change(m_tree, &changed);
        return std::make_pair(status, changed);
    });
}

LSTATUS RegistryStore::Batch(const std::function<LSTATUS()>& changes) {
    if (InBatchHere())
        return changes();
    return Locked([&]() {
        m_batchChanged = false;
        m_batchOwner.store(std::this_thread::get_id());
        struct Leave {
            std::atomic<std::thread::id>& owner;
            ~Leave() { owner.store(std::thread::id()); }
        } leave{m_batchOwner};
        const LSTATUS status = changes();
        return std::make_pair(status, m_batchChanged);
    });
}

LSTATUS RegistryStore::Locked(const std::function<std::pair<LSTATUS, bool>()>& change) {
    std::lock_guard<std::mutex> guard(m_mutex);
    try {
        if (!SelectPath())
            return ERROR_REGISTRY_IO_FAILED;
        // A link leads to the file that is replaced; the lock lies beside that file, so that
        // every process that reaches it by any name takes the same lock.
        std::string target;
        if (!ResolveLinks(m_strPath, &target))
            return Fail("cannot follow the link", errno);
        if (!MakeFolders(FolderOf(target)))
            return Fail("cannot make its folder", errno);
        FileLock lock(target + ".lock");
        if (!lock.Held())
            return Fail("cannot lock the file", errno);
        // Every writer holds the lock while its temporary file exists: one found now is left
        // by a writer that was killed.
        RemoveLeftBeside(target);
        LSTATUS status = Refresh();
        if (status != ERROR_SUCCESS)
            return status;
        const auto [result, changed] = change();
        if (!changed)
            return result;
        // A failed change may have done part of its work; the file is the truth then.
        status = result == ERROR_SUCCESS ? Save(target, RegistryTextFormat(m_tree)) : result;
        if (status != ERROR_SUCCESS)
            Forget(); // the file still holds the old content, which the next call reads again
        return status;
    } catch (const std::bad_alloc&) {
        // A change cut short may have left the tree half done; the file is the truth.
        Forget();
        return ERROR_OUTOFMEMORY;
    }
}

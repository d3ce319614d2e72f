#include "platform/reg/registry_store.h"

#include "platform/reg/registry_text.h"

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

static std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

static bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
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
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

LSTATUS RegistryStore::Save(const std::string& text) {
    if (text.size() > kMaxFileSize) {
        m_strError = m_strPath + ": the change would make the file larger than " +
                     std::to_string(kMaxFileSize >> 20) + " MiB";
        return ERROR_OUTOFMEMORY;
    }
    std::string temporary = m_strPath + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail("cannot create a temporary file beside it", errno);
    if (!WriteAll(fd, text) || fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return Fail("cannot write a temporary file beside it", error);
    }
    if (rename(temporary.c_str(), m_strPath.c_str()) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return Fail("cannot replace the file", error);
    }
    // The rename itself lives in the folder; without this it could be lost in a crash.
    const int folder = open(FolderOf(m_strPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

LSTATUS RegistryStore::Read(const std::function<LSTATUS(const RegistryTree&)>& read) {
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
    std::lock_guard<std::mutex> guard(m_mutex);
    try {
        if (!SelectPath())
            return ERROR_REGISTRY_IO_FAILED;
        if (!MakeFolders(FolderOf(m_strPath)))
            return Fail("cannot make its folder", errno);
        FileLock lock(m_strPath + ".lock");
        if (!lock.Held())
            return Fail("cannot lock the file", errno);
        LSTATUS status = Refresh();
        if (status != ERROR_SUCCESS)
            return status;
        bool changed = false;
        status = change(m_tree, &changed);
        if (status != ERROR_SUCCESS || !changed)
            return status;
        status = Save(RegistryTextFormat(m_tree));
        if (status != ERROR_SUCCESS)
            Forget(); // the file still holds the old content, which the next call reads again
        return status;
    } catch (const std::bad_alloc&) {
        // A change cut short may have left the tree half done; the file is the truth.
        Forget();
        return ERROR_OUTOFMEMORY;
    }
}

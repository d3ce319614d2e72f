// The registry file that all of a user's processes share: where it lies, its content kept
// between calls and read again once another process has replaced it, and its locked, atomic
// replacement whenever the content changes.
#pragma once

#include "platform/reg/registry.h"
#include "platform/reg/registry_tree.h"

#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>

class RegistryStore {
public:
    // A file larger than this is refused unread: no registry of this system comes near it, and
    // it bounds what a damaged or hostile file can make the reader hold in memory.
    static constexpr size_t kMaxFileSize = 16u << 20;

    // The one store of the process.
    static RegistryStore& Instance();

    // The result of read, called with the current content; or the reason the file could not
    // be used (ERROR_BADDB, ERROR_ACCESS_DENIED, ERROR_REGISTRY_IO_FAILED, ERROR_OUTOFMEMORY).
    LSTATUS Read(const std::function<LSTATUS(const RegistryTree&)>& read);

    // The result of change, called with the current content while this process holds the file
    // lock. When change succeeds and sets *changed, the file is replaced by the new content and
    // a failure to do so is the result. Errors as for Read.
    LSTATUS Modify(const std::function<LSTATUS(RegistryTree&, bool* changed)>& change);

    // The result of changes, which calls Read and Modify on this thread: all of them under one
    // hold of the file lock, and the file replaced once at the end when they changed it and
    // changes succeeded. When changes fails, nothing of it reaches the file.
    LSTATUS Batch(const std::function<LSTATUS()>& changes);

    // The file that the next call uses; empty when there is no place for one.
    std::string FilePath() const;

    // Why the file could not be used at the last attempt; empty when it could.
    std::string LoadError();

private:
    RegistryStore() = default;

    // Makes m_tree the content of the chosen file, reading it only when it is not the one last
    // read or written. ERROR_SUCCESS, or why the file cannot be used.
    LSTATUS Refresh();
    // Takes the file that the settings now choose; false when they choose none.
    bool SelectPath();
    LSTATUS Reload();
    // Replaces target, the file that the path leads to, with text.
    LSTATUS Save(const std::string& target, const std::string& text);
    // Runs change on the current content while this process holds the file lock, and saves
    // the content when change answers that it changed it and succeeded.
    LSTATUS Locked(const std::function<std::pair<LSTATUS, bool>()>& change);
    bool InBatchHere() const;
    // Records a failure of the file with errno's reason and returns its result code.
    LSTATUS Fail(const std::string& what, int error);
    // Drops what is known of the file, so that the next call reads it again.
    void Forget();

    enum class State { Unknown, Missing, Loaded, Damaged };

    std::mutex m_mutex;
    std::string m_strPath;
    std::string m_strError;
    std::string m_strDamage; // what is wrong with the file held, while it is damaged
    State m_state = State::Unknown;
    RegistryTree m_tree;
    // The file last read or written stays open, so that its inode number cannot be given to a
    // newer file: a replaced file is then always seen as a different one.
    int m_fdFile = -1;
    off_t m_nSize = 0;
    timespec m_mtime{};
    // The thread running a batch, which holds m_mutex meanwhile; and whether it changed the tree.
    std::atomic<std::thread::id> m_batchOwner{};
    bool m_batchChanged = false;
};

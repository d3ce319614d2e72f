// Whole-file writes: a regular file replaced in one step, links followed, pipes and devices
// written in place, and every failure saying why while leaving what was there.
#include "platform/sys/file_write.h"

#include "tests/support/read_file.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives each test a scratch folder of its own; File turns a bare name into a path inside it.
class FileWrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Make("file-write")); }

    std::string File(const char* name) const { return m_folder.File(name); }
    // Sets up a file with given content and permissions. Mode 0444 works too, because the mode of
    // a newly created file does not restrict the descriptor that created it.
    void Put(const char* name, const std::string& text, mode_t mode = 0644) const {
        const int fd = open(File(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(WriteAll(fd, text.data(), text.size()));
        close(fd);
        // The mode passed to open is cut down by the umask, for example 0640 to 0600 under 077, so
        // it is set again here.
        chmod(File(name).c_str(), mode);
    }
    // Every name in the folder, sorted.
    std::vector<std::string> Names() const {
        // Comparing the whole listing, not just looking for expected names, is what exposes a
        // temporary file left behind.
        std::vector<std::string> names;
        if (DIR* dir = opendir(m_folder.Path().c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool Write(const std::string& path, const std::string& text) {
        return WriteFileContent(path, text.data(), text.size());
    }

    nalvtest::ScratchFolder m_folder;
};

// Covers both an existing file, whose mode must carry over to the new content, and a name that did
// not exist before.
TEST_F(FileWrite, ARegularFileIsReplacedKeepingItsPermissionsAndNothingIsLeftBeside) {
    Put("shot.png", "old", 0640);
    ASSERT_TRUE(Write(File("shot.png"), "new content"));
    EXPECT_EQ(nalvtest::ReadFile(File("shot.png")), "new content");
    struct stat st {};
    ASSERT_EQ(stat(File("shot.png").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    ASSERT_TRUE(Write(File("fresh.png"), "first"));
    EXPECT_EQ(nalvtest::ReadFile(File("fresh.png")), "first");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.png", "shot.png"}));
}

TEST_F(FileWrite, ALinkLeadsToTheFileThatChangesAndStaysALink) {
    Put("real.png", "old");
    // This link is relative, so it resolves from its own folder, not the working directory; the
    // next one is absolute. The write has to follow both kinds in one chain.
    ASSERT_EQ(symlink("real.png", File("link.png").c_str()), 0);
    ASSERT_EQ(symlink(File("link.png").c_str(), File("link-to-link.png").c_str()), 0);
    ASSERT_TRUE(Write(File("link-to-link.png"), "through two links"));
    EXPECT_EQ(nalvtest::ReadFile(File("real.png")), "through two links");
    struct stat st {};
    // lstat describes the link itself, where stat would follow it and hide a link replaced by a
    // regular file.
    ASSERT_EQ(lstat(File("link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(File("link-to-link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // Two links pointing at each other never reach a file, so the write must give up with ELOOP.
    ASSERT_EQ(symlink("loop-b", File("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", File("loop-b").c_str()), 0);
    EXPECT_FALSE(Write(File("loop-a"), "x"));
    EXPECT_EQ(errno, ELOOP);
}

TEST_F(FileWrite, FailuresSayWhyAndLeaveWhatWasThere) {
    Put("kept.png", "kept");
    ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
    // Writes to /dev/full fail with ENOSPC, which gives a full disk on demand, here both directly
    // and through a link.
    ASSERT_EQ(symlink("/dev/full", File("full-link").c_str()), 0);
    mkdir(File("folder").c_str(), 0700);
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {File("missing/x.png"), ENOENT}, {File("fifo"), ENXIO}, // nobody reads it: an error, not a
                                                                // wait
        {"/dev/full", ENOSPC},           {File("full-link"), ENOSPC}, {File("folder"), EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared so that an error left from the previous case cannot pass for this one.
        errno = 0;
        EXPECT_FALSE(Write(c.path, "data"));
        EXPECT_EQ(errno, c.error) << std::strerror(errno);
    }
    // A write that replaced its target instead of writing in place would have turned these into
    // regular files.
    struct stat st {};
    ASSERT_EQ(lstat(File("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(File("full-link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(nalvtest::ReadFile(File("kept.png")), "kept");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "folder", "full-link", "kept.png"}));
}

TEST_F(FileWrite, APipeWithAReaderTakesTheDataInPlace) {
    ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
    std::string got;
    // Opening the pipe for reading waits for a writer, and read returns 0 once the writer has
    // closed its end, which ends the loop.
    std::thread reader([&] {
        const int fd = open(File("fifo").c_str(), O_RDONLY);
        char buffer[64];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<size_t>(n));
        close(fd);
    });
    bool written = false;
    // The reader may not have opened its end yet: until it has, the write is refused.
    for (int i = 0; i < 500 && !written; ++i) {
        written = Write(File("fifo"), "through the pipe");
        if (!written)
            usleep(2000);
    }
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(got, "through the pipe");
}

// Runs check in a child process without root's rights (as nobody when the test runs as root),
// where the permissions of files hold; its exit code, or -1.
template <class Check>
int Unprivileged(Check check) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Exit code 100 marks a failure to drop the rights.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        // _exit keeps the child from running the parent's exit handlers or flushing its copied
        // output buffers.
        _exit(check());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileWrite, AFileThatMayNotBeWrittenIsAnErrorAndIsNotReplaced) {
    // Anyone may create and rename files in the folder, so the refusal has to come from the file's
    // own permissions.
    chmod(m_folder.Path().c_str(), 0777);
    Put("read-only.png", "kept", 0444);
    const std::string path = File("read-only.png");
    EXPECT_EQ(Unprivileged([&] {
                  const bool written = Write(path, "new");
                  // 0 is the expected refusal, 1 means the file was written, 2 means it failed for
                  // another reason.
                  return written ? 1 : errno == EACCES ? 0 : 2;
              }),
              0);
    EXPECT_EQ(nalvtest::ReadFile(path), "kept");
    EXPECT_EQ(Names(), std::vector<std::string>{"read-only.png"});
}

} // namespace

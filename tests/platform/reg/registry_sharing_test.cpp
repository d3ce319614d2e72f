/*
 * Checks that processes and threads sharing one registry file neither lose each other's writes nor
 * read stale content. Writers each store a run of numbered values under the same key through a
 * handle of their own, and once they have all finished, ExpectAllValues reads back every name and
 * number. Child processes report through their exit code, threads through an atomic failure
 * counter.
 */
#include "platform/reg/registry_text.h"
#include "registry_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kValuesPerWriter = 200;

// Writes kValuesPerWriter values named after the writer; the number of failed calls.
int WriteValues(const std::string& writer) {
    HKEY key = nullptr;
    // When the key cannot be opened, all writes count as failed, so a result of 0 means that each
    // of the 200 went through.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return kValuesPerWriter;
    int failures = 0;
    for (int i = 0; i < kValuesPerWriter; ++i) {
        const DWORD value = static_cast<DWORD>(i);
        const std::string name = writer + "-" + std::to_string(i);
        if (RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof value) != ERROR_SUCCESS)
            ++failures;
    }
    RegCloseKey(key);
    return failures;
}

// Call this only after the writers have ended. A value that is absent or holds the wrong number,
// say "first-7" not holding 7, counts as missing; the single total avoids one failure message per
// value.
void ExpectAllValues(const std::vector<std::string>& writers) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    int missing = 0;
    for (const std::string& writer : writers) {
        for (int i = 0; i < kValuesPerWriter; ++i) {
            DWORD value = 0, size = sizeof value;
            const std::string name = writer + "-" + std::to_string(i);
            if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
                value != static_cast<DWORD>(i))
                ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
    RegCloseKey(key);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    // Both children wait at the pipe until the parent lets them go together.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (const char* writer : {"first", "second"}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child must drop its own copy of the write end. While it held one, its read below
            // would never see the end of the pipe.
            close(gate[1]);
            char c;
            (void)!read(gate[0], &c, 1);
            // _exit leaves without running the fixture's teardown or flushing output buffers
            // copied from the parent.
            _exit(WriteValues(writer) == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    // No byte is ever sent: closing the last write end gives both waiting reads an end of file,
    // which starts the writers.
    close(gate[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child's write failed";
    }
    ExpectAllValues({"first", "second"});
    // Beyond the values being present, the file as a whole must parse; 0 means that no line was
    // blamed.
    RegistryTree tree;
    std::string what;
    EXPECT_EQ(RegistryTextParse(ReadFileText(), tree, &what), 0) << what;
}

TEST_F(RegistryTest, AnotherProcessSeesOurWritesAndWeSeeItsDeletes) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Peer");
    ASSERT_EQ(SetText(key, "from", "parent"), ERROR_SUCCESS);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child starts with the parent's open handle and cached content.
        const bool seen = GetText(key, "from") == "parent";
        // A failed expectation in the child would not reach the parent's test result, so the
        // outcomes are folded into the exit code.
        const bool wrote = SetText(key, "reply", "child") == ERROR_SUCCESS;
        const bool deleted = RegDeleteValueA(key, "from") == ERROR_SUCCESS;
        _exit(seen && wrote && deleted ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(GetText(key, "reply"), "child");
    // GetText spells a failed query this way; 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(GetText(key, "from"), "<error 2>");
    RegCloseKey(key);
}

TEST_F(RegistryTest, ThreadsWritingReadingAndClosingAtOnce) {
    constexpr int kWriters = 4;
    std::vector<std::string> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.push_back("thread" + std::to_string(w));
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (const std::string& writer : writers)
        threads.emplace_back([&, writer] { failures += WriteValues(writer); });
    threads.emplace_back([&] {
        while (!done) {
            HKEY key = nullptr;
            // The reader may run before any writer has made the key, so a failed open is just
            // tried again.
            if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &key) !=
                ERROR_SUCCESS)
                continue;
            char name[64];
            DWORD size = sizeof name;
            DWORD value = 0, valueSize = sizeof value;
            // The results are ignored, as the value may not be written yet. These calls are here
            // to run alongside the writers; only the close has to succeed.
            RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
            RegQueryValueExA(key, "thread0-0", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &valueSize);
            if (RegCloseKey(key) != ERROR_SUCCESS)
                ++failures;
        }
    });
    // Joins the writers alone. The reader is the last thread and loops until done is set, so
    // waiting for it before that would never end.
    for (int w = 0; w < kWriters; ++w)
        threads[w].join();
    done = true;
    threads.back().join();
    EXPECT_EQ(failures.load(), 0);
    ExpectAllValues(writers);
}

} // namespace

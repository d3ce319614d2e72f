/*
 * Drives the registry functions against a real file and then inspects the file itself: its text,
 * inode, permissions and the folder around it. When the file cannot be loaded, calls return an
 * error, RegistryLoadError names the cause, and the file is left as it was. Saving writes a new
 * file beside the old one and puts it in place, which the tests on failed writes, links, leftovers
 * and read-only files look at from different sides. The tests also rewrite the file between calls,
 * so the registry must notice changes made from outside.
 */
#include "registry_fixture.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct BadFile {
    const char* label;
    std::string text;
    // Counted from 1, header line included; for a continued value it is the physical line at
    // fault.
    int line;
};

const std::string kHead = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\X]\n";

// Files the reader must refuse, with the line it must blame.
const std::vector<BadFile> kBadFiles = {
    {"wrong header", "REGEDIT5\n\n", 1},
    {"no header", "[HKEY_CURRENT_USER\\X]\n", 1},
    {"stray text", "REGEDIT4\n\nbad line\n", 3},
    {"value before any key", "REGEDIT4\n\n\"a\"=\"b\"\n", 3},
    {"unknown root", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n", 2},
    {"key line not closed", "REGEDIT4\n[HKEY_CURRENT_USER\\X\n", 2},
    {"text after a key line", "REGEDIT4\n[HKEY_CURRENT_USER\\X] y\n", 2},
    {"empty key name", "REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\b]\n", 2},
    {"key deletion", "REGEDIT4\n[-HKEY_CURRENT_USER\\X]\n", 2},
    {"key too deep",
     "REGEDIT4\n[HKEY_CURRENT_USER" +
         [] {
             std::string s;
             // 513 nested keys of one letter each, so it is the depth that is refused and not the
             // length of a name.
             for (int i = 0; i < 513; ++i)
                 s += "\\k";
             return s;
         }() +
         "]\n",
     2},
    {"key name too long", "REGEDIT4\n[HKEY_CURRENT_USER\\" + std::string(256, 'n') + "]\n", 2},
    {"bad dword", kHead + "\"a\"=dword:xyz\n", 4},
    {"dword too long", kHead + "\"a\"=dword:123456789\n", 4},
    {"text not closed", kHead + "\"a\"=\"open\n", 4},
    {"name not closed", kHead + "\"a=\"b\"\n", 4},
    {"unknown escape", kHead + "\"a\"=\"\\q\"\n", 4},
    {"short \\x escape", kHead + "\"a\"=\"\\x4\"\n", 4},
    {"NUL through an escape", kHead + "\"a\"=\"\\x00\"\n", 4},
    {"text after a value", kHead + "\"a\"=\"x\" y\n", 4},
    {"missing =", kHead + "\"a\" \"x\"\n", 4},
    {"value deletion", kHead + "\"a\"=-\n", 4},
    {"unknown data", kHead + "\"a\"=qword:1\n", 4},
    {"bad hex byte", kHead + "\"a\"=hex:0a,zz\n", 4},
    {"hex without commas", kHead + "\"a\"=hex:0a 0b\n", 4},
    {"trailing comma", kHead + "\"a\"=hex:0a,\n", 4},
    {"bad hex type", kHead + "\"a\"=hex(q):00\n", 4},
    {"continuation at the end", kHead + "\"a\"=hex:0a,\\\n", 4},
    {"bad continued line", kHead + "\"a\"=hex:0a,\\\n  0b,\\\n  zz\n", 6},
    {"NUL byte", kHead + "\n" + std::string("\"a\"=\"x\0y\"\n", 11), 5},
};

// Tries each entry of kBadFiles with reads, writes and deletions alike: a file that cannot be
// parsed must not be treated as empty, or the next save would wipe out what it holds.
TEST_F(RegistryTest, ADamagedFileIsBlamedByLineAndLeftAlone) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.label);
        WriteFileText(bad.text);
        struct stat before {};
        ASSERT_EQ(stat(file.c_str(), &before), 0);

        HKEY key = nullptr;
        DWORD size = 0;
        char name[32];
        DWORD nameSize = sizeof name;
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_BADDB);
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_BADDB);
        EXPECT_EQ(key, nullptr);
        EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "x", 1), ERROR_BADDB);
        EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "x", nullptr, nullptr, nullptr, &size),
                  ERROR_BADDB);
        EXPECT_EQ(RegDeleteValueA(HKEY_CURRENT_USER, "x"), ERROR_BADDB);
        EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_BADDB);
        EXPECT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software"), ERROR_BADDB);
        EXPECT_EQ(RegEnumKeyExA(HKEY_CURRENT_USER, 0, name, &nameSize, nullptr, nullptr, nullptr,
                                nullptr),
                  ERROR_BADDB);
        EXPECT_EQ(
            std::string(RegistryLoadError()).rfind(file + ":" + std::to_string(bad.line) + ": ", 0),
            0u)
            << RegistryLoadError();

        struct stat after {};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(ReadFileText(), bad.text);
        // The same text could have been written back; an unchanged inode shows that no new file
        // took its place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    // Mended, the file is used again.
    WriteFileText(kHead + "\"a\"=dword:00000002\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    // A successful load must clear the message of the last failure.
    EXPECT_STREQ(RegistryLoadError(), "");
    EXPECT_EQ(SetText(key, "b", "c"), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AnOversizedFileIsRefusedUnread) {
    // 17 << 20 is 17 MiB of value text, past the 16 MiB limit; apart from its size the file is
    // well formed, so the refusal cannot be a parse error.
    const std::string text = kHead + "\"big\"=\"" + std::string(17 << 20, 'x') + "\"\n";
    WriteFileText(text);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegistryLoadError(), file + ": the file is larger than 16 MiB");
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "x", 1), ERROR_BADDB);
    EXPECT_EQ(std::filesystem::file_size(file), text.size());
}

TEST_F(RegistryTest, WhatHandWrittenFilesMayHold) {
    // Windows line ends, comments, blank lines, continued hex lists, fewer dword digits,
    // a repeated key and a repeated value (the last one counts).
    WriteFileText("REGEDIT4\r\n\r\n; written by hand\r\n"
                  "[hkey_current_user\\Software\\X]\r\n"
                  "  \"bin\" = hex:01,02,\\\r\n    03\r\n"
                  "\"d\"=dword:1f\r\n"
                  "\"s\"=\"old\"\r\n"
                  "\r\n[HKEY_CURRENT_USER\\SOFTWARE\\x]\r\n\"s\"=\"new\"\t\r\n"
                  "[HKEY_CURRENT_USER]\r\n@=\"root default\"\r\n");
    HKEY key = nullptr;
    // The two sections spell the key differently, Software\X and SOFTWARE\x, and the root once in
    // lower case; names ignore case, so this one key holds the values of both.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, KEY_READ, &key), ERROR_SUCCESS)
        << RegistryLoadError();
    BYTE bin[8];
    DWORD size = sizeof bin, d = 0, dSize = sizeof d;
    EXPECT_EQ(RegQueryValueExA(key, "bin", nullptr, nullptr, bin, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::vector<BYTE>(bin, bin + size), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(RegQueryValueExA(key, "d", nullptr, nullptr, reinterpret_cast<BYTE*>(&d), &dSize),
              ERROR_SUCCESS);
    EXPECT_EQ(d, 0x1fu);
    EXPECT_EQ(GetText(key, "s"), "new");
    // A null name asks for the key's default value, written as @ in the file.
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, nullptr), "root default");
    RegCloseKey(key);
}

// A file of zero bytes needs no header and loads as no keys at all. The first creation then writes
// the header and a section for each level, so Software appears although only Software\X was asked
// for.
TEST_F(RegistryTest, AnEmptyFileIsAnEmptyRegistry) {
    WriteFileText("");
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\X");
    RegCloseKey(key);
    EXPECT_EQ(ReadFileText(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\n"
                              "[HKEY_CURRENT_USER\\Software\\X]\n\n");
}

TEST_F(RegistryTest, FilePlaceFollowsTheSettings) {
    EXPECT_EQ(RegistryFilePath(), file);
    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";

    // Without NALVWEB_REGISTRY, which comes first, the place is taken from XDG_DATA_HOME.
    unsetenv("NALVWEB_REGISTRY");
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    const std::string xdg = folder + "/data/nalvweb/registry.reg";
    EXPECT_EQ(RegistryFilePath(), xdg);
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "here", 1), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(xdg)) << "the folders are made on the first write";

    // A relative XDG_DATA_HOME is not to be used; the home folder's default applies.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    setenv("HOME", (folder + "/home").c_str(), 1);
    EXPECT_EQ(RegistryFilePath(), folder + "/home/.local/share/nalvweb/registry.reg");
    // The value was saved in the XDG file; the new path has no file yet, which reads as an empty
    // registry and not as an I/O error.
    EXPECT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, "here", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(RegistryFilePath(), folder + "/home/.local/share/nalvweb/registry.reg");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(RegistryTest, AFailedWriteKeepsTheOldFileAndContent) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\X");
    ASSERT_EQ(SetDword(key, "kept", 1), ERROR_SUCCESS);
    const std::string before = ReadFileText();
    // A file size limit makes the write of the new file fail, even for the superuser.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which would end the process; ignored, the write returns
    // an error instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The old content plus 16 bytes: the 256 byte value takes at least 512 hex digits and cannot
    // fit. Only the soft limit is lowered, so it can be raised again afterwards.
    small.rlim_cur = before.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_EQ(RegSetValueExA(key, "lost", 0, REG_BINARY, std::vector<BYTE>(256).data(), 256),
              ERROR_REGISTRY_IO_FAILED);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(std::string(RegistryLoadError()).rfind(file + ": ", 0), 0u) << RegistryLoadError();
    EXPECT_EQ(ReadFileText(), before);
    // The change is undone in memory as well, so the registry and the file still agree.
    EXPECT_EQ(RegQueryValueExA(key, "lost", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "kept", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(key);
    // The temporary file has to be gone after the failure; the lock file may remain.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "registry.reg" || name == "registry.reg.lock")
            << "left behind: " << name;
    }
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_F(RegistryTest, AFifoInPlaceOfTheFileIsRefusedAtOnce) {
    // Opening a FIFO to read normally waits for a writer, so the file type has to be found out
    // without a blocking open, or this test would hang.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key),
              ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(std::string(RegistryLoadError()), file + ": not a regular file");
}

TEST_F(RegistryTest, ALinkIsFollowedAndItsTargetReplaced) {
    const std::string real = folder + "/real.reg";
    std::ofstream(real) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\X]\n\"old\"=\"1\"\n";
    ASSERT_EQ(symlink("real.reg", file.c_str()), 0);
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\X");
    EXPECT_EQ(GetText(key, "old"), "1");
    ASSERT_EQ(SetText(key, "new", "2"), ERROR_SUCCESS);
    RegCloseKey(key);
    // Putting the new file in place under the link's own name would turn the link into a plain
    // file and leave real.reg stale.
    EXPECT_TRUE(IsLink(file));
    const std::string text = Slurp(real);
    EXPECT_NE(text.find("\"old\"=\"1\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"new\"=\"2\""), std::string::npos) << text;
}

TEST_F(RegistryTest, AFileTheUserMayNotWriteIsDeniedAndKept) {
    const std::string kept = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\X]\n";
    WriteFileText(kept);
    chmod(file.c_str(), 0444);
    // In a folder open to all, a read-only file can still be replaced by renaming another over it,
    // so the refusal has to come from a check of the file's own permissions.
    chmod(folder.c_str(), 0777);
    // The superuser may write any file: the check runs as nobody then.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: after setuid the process no longer has the right to change it.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, KEY_ALL_ACCESS, &key) !=
            ERROR_SUCCESS)
            _exit(101);
        // _exit skips the exit handlers and buffered output that fork copied from the parent. The
        // status tells the failures apart: 100 identity not changed, 101 open failed, 102
        // unexpected write result.
        _exit(SetDword(key, "v", 1) == ERROR_ACCESS_DENIED ? 0 : 102);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileText(), kept);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(RegistryTest, TheNextWriterRemovesWhatKilledWritersLeft) {
    // Named like a writer's temporary file; the second file does not follow that pattern and must
    // survive.
    const std::string left = folder + "/.registry.reg.tmp-99999-0";
    const std::string other = folder + "/registry.reg.backup";
    std::ofstream(left) << "half a file";
    std::ofstream(other) << "not ours";
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\X");
    RegCloseKey(key);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(RegistryTest, ChangesMadeTogetherReachTheFileInOneSaveOrNotAtAll) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\X");
    const std::string before = ReadFileText();
    std::string midway;
    // Inside the callback changes are visible to reads at once, but the file is written only after
    // it returns ERROR_SUCCESS. Returning an error drops the changes, even those whose own call
    // succeeded.
    EXPECT_EQ(RegistryChangeTogether([&] {
                  EXPECT_EQ(SetText(key, "a", "1"), ERROR_SUCCESS);
                  EXPECT_EQ(GetText(key, "a"), "1"); // seen inside at once
                  midway = ReadFileText();
                  return SetText(key, "b", "2");
              }),
              ERROR_SUCCESS);
    EXPECT_EQ(midway, before);
    EXPECT_NE(ReadFileText().find("\"b\"=\"2\""), std::string::npos);

    const std::string saved = ReadFileText();
    EXPECT_EQ(RegistryChangeTogether([&] {
                  EXPECT_EQ(SetText(key, "c", "3"), ERROR_SUCCESS);
                  return ERROR_INVALID_PARAMETER;
              }),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ReadFileText(), saved);
    // 2 is ERROR_FILE_NOT_FOUND: the value is gone from memory too, not only absent from the file.
    EXPECT_EQ(GetText(key, "c"), "<error 2>");
    RegCloseKey(key);
}

} // namespace

/*
 * Starts programs as children and collects their output through numbered files in a scratch
 * folder. Make has to come first, because it creates the folder and sets the environment that
 * Spawn passes on. Spawn records each pid with its run number, and Wait and the file lookups use
 * that record to find the right output.
 */
#include "tests/support/program_folder.h"

#include "tests/support/read_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace nalvtest {
namespace {

// In sanitizer builds the leak checker lists the suppressions it used on standard error at the
// exit of every child; the tests compare the children's output exactly, so that list is off.
void QuietLeakReport() {
    const char* old = std::getenv("LSAN_OPTIONS");
    // Existing options are kept: "a=1" becomes "a=1:print_suppressions=0". A setting already
    // present wins, so repeated calls add nothing.
    const std::string options = old != nullptr && *old != '\0' ? std::string(old) + ":" : "";
    if (options.find("print_suppressions=") == std::string::npos)
        setenv("LSAN_OPTIONS", (options + "print_suppressions=0").c_str(), 1);
}

} // namespace

bool ProgramFolder::Make(const char* prefix) {
    QuietLeakReport();
    if (!m_folder.Make(prefix))
        return false;
    // The children inherit these; nothing they do touches the user's registry or pictures.
    m_folder.Export("NALVWEB_REGISTRY", "registry.reg");
    m_folder.Export("NALVWEB_VIEWER_LOG", "viewer.log");
    m_folder.Export("NALVWEB_PICTURES", "pictures");
    return true;
}

// Stream "out" of run 3 is out3.txt.
std::string ProgramFolder::RunFile(const char* stream, int run) const {
    return File(std::string(stream) + std::to_string(run) + ".txt");
}

pid_t ProgramFolder::Spawn(const std::string& program, std::vector<std::string> args,
                           const std::string& cwd) {
    // The number is used up even when the spawn fails, so no two runs share an output file.
    const int run = m_runs++;
    const std::string out = RunFile("out", run);
    const std::string err = RunFile("err", run);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added, so the output files are opened before the
    // child changes folder.
    if (!cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // The program's path becomes argv[0]. args must not change after this, as argv points into its
    // strings.
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return -1;
    }
    // If the system reuses a pid, the newer run replaces the older entry.
    m_children[pid] = Child{program, run};
    return pid;
}

// Call it once for each child, because the first wait reaps the process. An unknown pid returns at
// once with exit code -1.
ProgramRun ProgramFolder::Wait(pid_t pid, std::chrono::milliseconds limit) {
    ProgramRun result;
    const auto child = m_children.find(pid);
    if (child == m_children.end())
        return result;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > limit) {
            ADD_FAILURE() << std::filesystem::path(child->second.program).filename().string()
                          << " did not end within " << limit.count() << " ms";
            // SIGKILL can't be ignored, so the blocking waitpid after it ends soon and collects
            // the status. A child ended by the signal reports -1 below.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The time counts from the call of Wait, not from Spawn.
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The files are read after the child has ended, so everything it wrote is included.
    result.out = ReadFile(RunFile("out", child->second.run));
    result.err = ReadFile(RunFile("err", child->second.run));
    return result;
}

// Works both during the run and after Wait, which keeps the entry; an unknown pid gives an empty
// path.
std::string ProgramFolder::OutFile(pid_t pid) const {
    const auto child = m_children.find(pid);
    return child == m_children.end() ? std::string() : RunFile("out", child->second.run);
}

std::string ProgramFolder::ErrFile(pid_t pid) const {
    const auto child = m_children.find(pid);
    return child == m_children.end() ? std::string() : RunFile("err", child->second.run);
}

std::string ProgramFolder::Write(const std::string& name, const std::string& text) const {
    const std::string path = File(name);
    // The stream closes within this statement, so a child started next sees the whole text. Binary
    // mode leaves line ends as given, and an existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace nalvtest

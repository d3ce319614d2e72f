#include "tests/e2e/e2e_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::pair<int, int> png_size(const std::filesystem::path& path) {
    const std::string bytes = slurp(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return {number(16), number(20)};
}

// In sanitizer builds the leak checker lists the suppressions it used on standard error at the
// exit of every child; the children's output is compared exactly, so that list is turned off.
namespace {

void quiet_leak_report() {
    const char* old = std::getenv("LSAN_OPTIONS");
    std::string options = old != nullptr && *old != '\0' ? std::string(old) + ":" : "";
    if (options.find("print_suppressions=") == std::string::npos)
        setenv("LSAN_OPTIONS", (options + "print_suppressions=0").c_str(), 1);
}

} // namespace

void EndToEnd::SetUp() {
    quiet_leak_report();
    char folder[] = "/tmp/nalv-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir_ = folder;
    // The children inherit these; nothing here touches the user's own registry or pictures.
    setenv("NALVWEB_REGISTRY", (dir_ / "registry.reg").c_str(), 1);
    setenv("NALVWEB_VIEWER_LOG", (dir_ / "viewer.log").c_str(), 1);
    setenv("NALVWEB_PICTURES", (dir_ / "pictures").c_str(), 1);
}

void EndToEnd::TearDown() {
    gathered(slurp(dir_ / "viewer.log"));
    for (const std::string& secret : secrets_) {
        for (const std::string& text : printed_)
            EXPECT_FALSE(contains(text, secret)) << "a secret was printed:\n" << text;
    }
    unsetenv("NALVWEB_REGISTRY");
    unsetenv("NALVWEB_VIEWER_LOG");
    unsetenv("NALVWEB_PICTURES");
    std::filesystem::remove_all(dir_);
}

void EndToEnd::register_modules() {
    for (const char* module : {NALVWEB_OCX_PATH, VIEWER_OCX_PATH}) {
        const Outcome run = nalvweb({"register", module});
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
}

pid_t EndToEnd::spawn(std::vector<std::string> args, const std::filesystem::path& cwd) {
    const int n = runs_++;
    const std::string out = (dir_ / ("out" + std::to_string(n) + ".txt")).string();
    const std::string err = (dir_ / ("err" + std::to_string(n) + ".txt")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    args.insert(args.begin(), NALVWEB_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, NALVWEB_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << NALVWEB_PATH;
        return -1;
    }
    children_[pid] = n;
    return pid;
}

Outcome EndToEnd::finish(pid_t pid, std::chrono::seconds limit) {
    Outcome run;
    if (pid < 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > limit) {
            ADD_FAILURE() << "nalvweb did not end within " << limit.count() << " s";
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const int n = children_[pid];
    run.out = slurp(dir_ / ("out" + std::to_string(n) + ".txt"));
    run.err = slurp(dir_ / ("err" + std::to_string(n) + ".txt"));
    gathered(run.out);
    gathered(run.err);
    return run;
}

Outcome EndToEnd::nalvweb(std::vector<std::string> args, const std::filesystem::path& cwd) {
    return finish(spawn(std::move(args), cwd));
}

std::string EndToEnd::write_file(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
}

std::vector<std::string> EndToEnd::viewer_log() {
    std::vector<std::string> lines;
    std::istringstream text(slurp(dir_ / "viewer.log"));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

} // namespace e2e

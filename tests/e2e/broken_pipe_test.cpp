// nalvweb with its standard output a pipe whose reader has gone: the control's diagnostics are
// lost, and the run goes on to its end.
#include "dvrsim/control_page.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/loopback_listener.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class BrokenPipe : public e2e::EndToEnd {};

TEST_F(BrokenPipe, AClosedStandardOutputDoesNotEndTheRun) {
    register_modules();
    std::vector<PageParam> params = control_params("admin", "unused-pw");
    for (PageParam& param : params) {
        if (param.name == "strIpAddr")
            param.value = "127.0.0.1:" + std::to_string(nalvtest::UnusedLoopbackPort());
    }
    const std::string page = write_file("closed.html", build_control_page(params));
    // Each click fails to connect and the control says so on standard output.
    const std::filesystem::path shot = dir() / "after.png";
    const std::string script =
        write_file("run.script", "click 5000\nwait 300\nclick 5001\nwait 300\nscreenshot " +
                                     shot.string() + "\n");

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string err_file = dir() / "err.txt";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], STDOUT_FILENO);
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        execl(NALVWEB_PATH, NALVWEB_PATH, "open", page.c_str(), "--headless", "--script",
              script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[0]);
    close(out[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_TRUE(std::filesystem::exists(shot)) << "the script's last step ran";
}

} // namespace

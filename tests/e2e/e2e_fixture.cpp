#include "tests/e2e/e2e_fixture.h"

#include "tests/support/read_file.h"
#include "tests/support/read_lines.h"

namespace e2e {

void EndToEnd::SetUp() {
    ASSERT_TRUE(programs_.Make("nalv-e2e"));
}

void EndToEnd::TearDown() {
    gathered(nalvtest::ReadFile(programs_.File("viewer.log")));
    for (const std::string& secret : secrets_) {
        for (const std::string& text : printed_)
            EXPECT_FALSE(contains(text, secret)) << "a secret was printed:\n" << text;
    }
}

void EndToEnd::register_modules() {
    for (const char* module : {NALVWEB_OCX_PATH, VIEWER_OCX_PATH}) {
        const Outcome run = nalvweb({"register", module});
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
}

Outcome EndToEnd::finish(pid_t pid, std::chrono::seconds limit) {
    Outcome run = programs_.Wait(pid, limit);
    gathered(run.out);
    gathered(run.err);
    return run;
}

std::vector<std::string> EndToEnd::viewer_log() const {
    return nalvtest::ReadLines(programs_.File("viewer.log"));
}

} // namespace e2e

namespace e2e {

std::string EndToEnd::err_so_far(pid_t pid) const {
    return nalvtest::ReadFile(programs_.ErrFile(pid));
}

} // namespace e2e

// The panel's picture written where a run is told to: a failure says why and leaves what was
// there, a link leads to the file that changes, and a pipe nobody reads never freezes the panel.
#include "dvrsim/control_page.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/png_size.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using e2e::contains;

class Screenshot : public e2e::EndToEnd {
protected:
    void SetUp() override {
        EndToEnd::SetUp();
        register_modules();
        page_ = write_file("page.html", build_control_page(control_params("viewer", "pw-1")));
    }

    e2e::Outcome shoot(const std::string& where, const std::vector<std::string>& extra = {}) {
        const std::string script = write_file("shot.script", "screenshot " + where + "\n");
        std::vector<std::string> args{"open", page_, "--headless", "--script", script};
        args.insert(args.end(), extra.begin(), extra.end());
        return nalvweb(args, dir());
    }

    std::string page_;
};

bool IsKind(const std::string& path, mode_t kind) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

TEST_F(Screenshot, AFailureSaysWhyAndRemovesNothing) {
    ASSERT_EQ(symlink("/dev/full", (dir() / "full").c_str()), 0);
    ASSERT_EQ(mkfifo((dir() / "fifo").c_str(), 0600), 0);
    const struct {
        const char* where;
        const char* reason;
    } cases[] = {
        {"sub/x.png", "No such file or directory"},
        {"full", "No space left on device"},
        {"fifo", "No such device or address"}, // nobody reads it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const e2e::Outcome run = shoot(c.where);
        EXPECT_TRUE(contains(run.err, std::string(": cannot write the screenshot ") + c.where +
                                          ": " + c.reason + "\n"))
            << run.err;
    }
    EXPECT_TRUE(IsKind((dir() / "full").string(), S_IFLNK));
    EXPECT_TRUE(IsKind((dir() / "fifo").string(), S_IFIFO));

    // The picture at the end of a run, on a path it cannot be written to.
    const std::string script = write_file("none.script", "wait 100\n");
    const e2e::Outcome run =
        nalvweb({"open", page_, "--headless", "--script", script, "--screenshot", "full"}, dir());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(
        contains(run.err, "nalvweb: cannot write the screenshot full: No space left on device\n"))
        << run.err;
    EXPECT_TRUE(IsKind((dir() / "full").string(), S_IFLNK));
}

TEST_F(Screenshot, ALinkLeadsToThePictureThatChanges) {
    ASSERT_EQ(symlink("real.png", (dir() / "link.png").c_str()), 0);
    const std::string script = write_file("none.script", "wait 100\n");
    const e2e::Outcome run = nalvweb(
        {"open", page_, "--headless", "--script", script, "--screenshot", "link.png"}, dir());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(IsKind((dir() / "link.png").string(), S_IFLNK));
    EXPECT_EQ(nalvtest::PngSize(dir() / "real.png"), std::make_pair(929, 576));
}

} // namespace

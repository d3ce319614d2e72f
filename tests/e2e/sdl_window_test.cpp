// One run in a real SDL window on an X server of the test's own (Xvfb): the container's window
// appears at the panel's size under the page's title, and a scripted click, given as real
// pointer input to that window, reaches the DVR.
#include "dvrsim/dvr_server.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/xvfb_server.h"

#include <gmock/gmock.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using ::testing::ElementsAre;

constexpr char kPassword[] = "x11-Secret9";

struct WindowSize {
    int width;
    int height;
};

// The size of the first window under root, at any depth, named title.
std::optional<WindowSize> find_window(Display* x, Window root, const std::string& title) {
    Window parent = 0;
    Window root_back = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, root, &root_back, &parent, &children, &count) == 0)
        return std::nullopt;
    std::optional<WindowSize> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(x, children[i], &name) != 0 && name != nullptr) {
            if (title == name) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(x, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable)
                    found = WindowSize{attributes.width, attributes.height};
            }
            XFree(name);
        }
        if (!found)
            found = find_window(x, children[i], title);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

class SdlWindow : public e2e::EndToEnd {};

TEST_F(SdlWindow, AppearsAtThePanelsSizeAndTakesAScriptedClick) {
    nalvtest::XvfbServer xvfb;
    if (!xvfb.Start())
        GTEST_SKIP() << "Xvfb is not installed";
    forbid(kPassword);
    DvrServer dvr(DvrServerOptions{"127.0.0.1", 0, "admin", kPassword, nullptr});
    ASSERT_TRUE(dvr.start()) << dvr.error();
    register_modules();

    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    const std::string script = write_file("sdl.script", "click 5000\nwait 60000\n");
    const pid_t pid = spawn({"open",
                             "http://admin:" + std::string(kPassword) +
                                 "@127.0.0.1:" + std::to_string(dvr.port()) + "/",
                             "--script", script});
    unsetenv("DISPLAY");

    Display* x = XOpenDisplay(xvfb.Display().c_str());
    ASSERT_NE(x, nullptr);
    std::optional<WindowSize> size;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline &&
           (!(size = find_window(x, DefaultRootWindow(x), "NALVWEB")) || dvr.keys().empty()))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XCloseDisplay(x);

    ASSERT_TRUE(size.has_value()) << "no window named NALVWEB appeared";
    EXPECT_EQ(size->width, 929);
    EXPECT_EQ(size->height, 576);
    EXPECT_THAT(dvr.keys(), ElementsAre(0xa1));

    kill(pid, SIGTERM);
    const e2e::Outcome run = finish(pid);
    EXPECT_EQ(run.exit_code, 128 + SIGTERM) << run.err;
    EXPECT_FALSE(e2e::contains(run.err, "running headless")) << run.err;
    for (const std::string& line : dvr.log_lines())
        gathered(line);
}

} // namespace

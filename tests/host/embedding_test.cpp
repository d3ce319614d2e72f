// The container's side of embedding, in this process against the framework's test control
// module: the control made through the registry, its site's browser service and <param> bag,
// its tear-down, and scripts carried out between messages on the control's window tree.
#include "host/embedded_control.h"
#include "host/frame_window.h"
#include "host/host_error.h"
#include "host/script_runner.h"
#include "host/window_search.h"
#include "platform/com/dispatch_call.h"
#include "platform/com/server_module.h"
#include "platform/win/display.h"
#include "platform/win/timer.h"
#include "tests/platform/afx/ole_module/ole_module_ids.h"
#include "tests/platform/afx/ole_module/ole_probe.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr CLSID kTestControl = MakeGuid(OLETEST_CLSID_TEXT);
constexpr char kPageAddress[] = "http://viewer:pa55@127.0.0.1:8080/dvr/page.html";
constexpr int kWidth = 300;
constexpr int kHeight = 200;

class Embedding : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Make("nalv-embed"));
        dir_ = scratch_.Path();
        scratch_.Export("NALVWEB_REGISTRY", "registry.reg");
        const DisplayOptions headless{DISPLAY_HEADLESS, 1};
        DisplayOpen(&headless);
        ASSERT_EQ(ServerModuleRegister(OLETEST_PATH), S_OK);
        ASSERT_EQ(ServerModuleAcquire(OLETEST_PATH, &module_), S_OK);
        auto get_probe =
            reinterpret_cast<LPFNOLETESTGETPROBE>(ServerModuleSymbol(module_, "OleTestGetProbe"));
        ASSERT_NE(get_probe, nullptr);
        probe_ = get_probe();
    }
    void TearDown() override {
        if (module_ != nullptr)
            ServerModuleRelease(module_);
        scratch_.Remove();
    }

    static std::string text_property(IDispatch* dispatch, const char* name) {
        DISPID id = DISPID_UNKNOWN;
        VARIANT value;
        VariantInit(&value);
        if (FAILED(DispatchGetID(dispatch, name, &id)) ||
            FAILED(DispatchPropertyGet(dispatch, id, &value)) ||
            FAILED(VariantChangeType(&value, &value, 0, VT_BSTR)))
            return "(unreadable)";
        std::string text = BstrToUtf8(value.bstrVal);
        VariantClear(&value);
        return text;
    }

    nalvtest::ScratchFolder scratch_;
    std::filesystem::path dir_;
    ServerModule* module_ = nullptr;
    OleTestProbe* probe_ = nullptr;
    std::ostringstream err_;
};

TEST_F(Embedding, TheControlGetsItsPageItsParamsAndItsWindow) {
    FrameWindow frame("page", kWidth, kHeight);
    const int creates = probe_->creates;
    const int destroys = probe_->destroys;
    EmbeddedControl control(kTestControl, kPageAddress, {{"TEXT", "from page"}, {"port", "81"}},
                            err_);
    control.activate(frame.hwnd(), RECT{0, 0, kWidth, kHeight});

    EXPECT_EQ(probe_->creates, creates + 1);
    EXPECT_STREQ(probe_->locationUrl, kPageAddress) << "the whole address, credentials included";
    EXPECT_EQ(text_property(control.dispatch(), "Text"), "from page");
    EXPECT_EQ(text_property(control.dispatch(), "Port"), "81");
    EXPECT_EQ(text_property(control.dispatch(), "Number"), "7") << "missing params keep defaults";
    EXPECT_EQ(control.put_property("Number", "42"), S_OK);
    EXPECT_EQ(text_property(control.dispatch(), "Number"), "42");
    EXPECT_EQ(control.put_property("Missing", "1"), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(control.call_method("Reset"), S_OK);
    EXPECT_EQ(text_property(control.dispatch(), "Number"), "7");

    const HWND window = control.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), frame.hwnd());
    RECT rect{};
    GetClientRect(window, &rect);
    EXPECT_EQ(rect.right, kWidth);
    EXPECT_EQ(rect.bottom, kHeight);
    EXPECT_EQ(err_.str(), "");

    control.close();
    EXPECT_EQ(probe_->destroys, destroys + 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(control.window(), nullptr);
    EXPECT_EQ(control.put_property("Number", "1"), E_NOINTERFACE);
    control.close();
    EXPECT_EQ(probe_->destroys, destroys + 1);
}

TEST_F(Embedding, AParamTheControlCannotTakeIsNamedButNotShown) {
    EmbeddedControl control(kTestControl, kPageAddress, {{"Number", "hunter2"}}, err_);
    EXPECT_THAT(err_.str(), HasSubstr("cannot take <param> Number: 0x80020005"));
    EXPECT_THAT(err_.str(), Not(HasSubstr("hunter2")));
}

TEST_F(Embedding, AClassThatIsNotRegisteredIsNamed) {
    try {
        EmbeddedControl control(MakeGuid(OLETEST_UNKNOWN_CLSID_TEXT), kPageAddress, {}, err_);
        FAIL() << "a control was made";
    } catch (const HostError& error) {
        EXPECT_THAT(error.what(), HasSubstr("{" OLETEST_UNKNOWN_CLSID_TEXT "} is not registered"));
    }
}

// Windows of the control's tree for the script to find: every message they get is noted.
struct Noted {
    int id;
    UINT message;
    POINT point;
};
std::vector<Noted> g_noted;
int g_ticks = 0;

LRESULT noting_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        g_noted.push_back(
            {GetDlgCtrlID(hwnd), message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
        return 0;
    case WM_TIMER:
        ++g_ticks;
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

HWND noting_child(HWND parent, int id, RECT r, bool visible) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA cls{};
        cls.lpfnWndProc = noting_procedure;
        cls.lpszClassName = "HostTestNoting";
        RegisterClassA(&cls);
        registered = true;
    }
    return CreateWindowExA(0, "HostTestNoting", "", WS_CHILD | (visible ? WS_VISIBLE : 0), r.left,
                           r.top, r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

void run_until_quit() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
}

TEST_F(Embedding, FindsAWindowAnywhereInTheTreeByItsIdentifier) {
    FrameWindow frame("tree", kWidth, kHeight);
    frame.show();
    const HWND root = noting_child(frame.hwnd(), 1, RECT{0, 0, kWidth, kHeight}, true);
    const HWND pad = noting_child(root, 10, RECT{100, 100, 200, 200}, true);
    const HWND deep = noting_child(pad, 11, RECT{0, 0, 20, 20}, true);
    const HWND hidden_first = noting_child(root, 20, RECT{0, 0, 10, 10}, false);
    const HWND visible_second = noting_child(pad, 20, RECT{30, 30, 40, 40}, true);
    const HWND only_hidden = noting_child(root, 30, RECT{0, 0, 10, 10}, false);
    const HWND inside_hidden = noting_child(only_hidden, 31, RECT{0, 0, 5, 5}, true);

    const struct {
        int id;
        HWND hwnd;
        bool visible;
    } cases[] = {
        {10, pad, true},          {11, deep, true},           {20, visible_second, true},
        {30, only_hidden, false}, {31, inside_hidden, false}, {1, nullptr, false},
        {99, nullptr, false},
    };
    for (const auto& c : cases) {
        const FoundWindow found = find_child_window(root, c.id);
        EXPECT_EQ(found.hwnd, c.hwnd) << c.id;
        EXPECT_EQ(found.visible, c.visible) << c.id;
    }
    EXPECT_NE(hidden_first, nullptr);
}

TEST_F(Embedding, AScriptClicksSetsAndWaitsBetweenMessages) {
    FrameWindow frame("script", kWidth, kHeight);
    EmbeddedControl control(kTestControl, kPageAddress, {}, err_);
    frame.show();
    control.activate(frame.hwnd(), RECT{0, 0, kWidth, kHeight});
    const HWND pad = noting_child(control.window(), 10, RECT{100, 100, 200, 150}, true);
    noting_child(pad, 11, RECT{10, 10, 30, 30}, true);
    noting_child(control.window(), 20, RECT{0, 0, 50, 50}, false);
    // A ticking window shows that the loop runs on while the script waits.
    SetTimer(pad, 7, 20, nullptr);
    g_noted.clear();
    g_ticks = 0;

    const std::vector<ScriptCommand> script = parse_script("click 11\n"
                                                           "click 20\n"
                                                           "click 404\n"
                                                           "move 150 120\n"
                                                           "press 10\n"
                                                           "release\n"
                                                           "set Text \"from script\"\n"
                                                           "call Missing\n"
                                                           "wait 300\n",
                                                           "t.script");
    ScriptRunner runner(script, "t.script", frame, control, err_);
    runner.start();
    run_until_quit();
    KillTimer(pad, 7);

    EXPECT_TRUE(runner.finished());
    std::vector<std::string> pointer;
    for (const Noted& n : g_noted) {
        if (n.message != WM_MOUSEMOVE)
            pointer.push_back(std::to_string(n.id) +
                              (n.message == WM_LBUTTONDOWN ? " down " : " up ") +
                              std::to_string(n.point.x) + "," + std::to_string(n.point.y));
    }
    // The centre of 11 is (10, 10) in its own coordinates; that of 10 is (50, 25).
    EXPECT_THAT(pointer,
                ElementsAre("11 down 10,10", "11 up 10,10", "10 down 50,25", "10 up 50,25"));
    const bool moved_to = std::any_of(g_noted.begin(), g_noted.end(), [](const Noted& n) {
        return n.id == 10 && n.message == WM_MOUSEMOVE && n.point.x == 50 && n.point.y == 20;
    });
    EXPECT_TRUE(moved_to) << "move takes panel coordinates";
    EXPECT_EQ(text_property(control.dispatch(), "Text"), "from script");
    EXPECT_GE(g_ticks, 5);
    EXPECT_EQ(err_.str(), "nalvweb: t.script:2: click 20: the window is hidden; skipped\n"
                          "nalvweb: t.script:3: click 404: no window has this identifier; skipped\n"
                          "nalvweb: t.script:8: call Missing: 0x80020006 (DISP_E_UNKNOWNNAME: "
                          "unknown name)\n");
}

TEST_F(Embedding, QuitEndsTheScriptAtOnceAndSettlingWaitsForItsCondition) {
    FrameWindow frame("quit", kWidth, kHeight);
    EmbeddedControl control(kTestControl, kPageAddress, {}, err_);
    control.activate(frame.hwnd(), RECT{0, 0, kWidth, kHeight});
    {
        ScriptRunner runner(parse_script("quit\nset Text never\n", "q"), "q", frame, control, err_);
        runner.settle_with([] { return false; }, std::chrono::milliseconds(60000));
        runner.start();
        run_until_quit();
        EXPECT_TRUE(runner.finished());
        EXPECT_EQ(text_property(control.dispatch(), "Text"), "hello");
    }
    int asked = 0;
    ScriptRunner runner(parse_script("set Text done\n", "s"), "s", frame, control, err_);
    runner.settle_with([&] { return ++asked == 3; }, std::chrono::milliseconds(60000));
    runner.start();
    run_until_quit();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(text_property(control.dispatch(), "Text"), "done");
}

} // namespace

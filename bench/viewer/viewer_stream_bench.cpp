// The viewer playing a 25-frame camera on loopback, hosted as the panel hosts it on a headless
// display: how old each frame is when it is painted, the user-interface thread's time per frame,
// the stream thread's CPU per frame beside ffmpeg's decoding and scaling of the same stream, the
// time from a change of the camera's picture to its first paint, and the resident size over a
// long run. Prints one "name value" line per figure for bench/compare.
#include "tests/support/full_backlog_peer.h"
#include "tests/support/viewer_module.h"
#include "tests/viewer/mjpeg_server.h"
#include "viewer/viewer_ids.h"

#include "platform/afx/afx_occ.h"
#include "platform/afx/afxwin.h"
#include "platform/com/server_module.h"
#include "platform/win/display.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using viewertest::MjpegServer;

// main hands over the address of this state before it enables the control container; at namespace
// scope it outlives every window made there.
AFX_MODULE_STATE g_benchState{"viewer_stream_bench", nullptr, nullptr};

// The camera is built with this pair, and both the viewer's properties and ffmpeg's Authorization
// header carry it, so the three stay in step.
constexpr char kUser[] = "bench";
constexpr char kPassword[] = "bench-pw";

// Empties the message queue without blocking, since PeekMessageA returns at once when nothing is
// left. The viewer's window procedures run inside DispatchMessageA on this thread, so nothing is
// painted while main does not pump.
void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Handles messages as the container's loop would, for the given time.
void run_for(std::chrono::milliseconds span) {
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
        pump();
        // Keeps the loop from spinning, at the price that a message may wait about half a
        // millisecond before it is handled.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// Takes the values by copy, so sorting leaves the caller's order alone; -1 stands for no samples.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    // The rank is rounded down: of 250 values, 0.5 picks index 125 and 0.99 index 247. The clamp
    // keeps a fraction of 1.0 on the last value instead of one past it.
    const size_t at = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    return values[at];
}

// CPU time of this process's thread named name, in nanoseconds (its scheduler account).
int64_t thread_cpu_ns(const std::string& name) {
    // Each directory here is one thread. The kernel cuts comm to 15 characters, so a longer name
    // could not match; "viewer-stream" has 13.
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string text;
        std::getline(comm, text);
        if (text != name)
            continue;
        std::ifstream schedstat(task.path() / "schedstat");
        int64_t ns = 0;
        // Only the first field is read: the time spent running on a CPU, in nanoseconds.
        schedstat >> ns;
        return ns;
    }
    return -1;
}

int64_t resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix is six characters long; std::stoll skips the blanks behind it and stops at
        // the unit, so "VmRSS:   5120 kB" gives 5120.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

// One record of the viewer's frame log, with the log's two times divided by 1000 to give
// milliseconds.
struct Painted {
    int64_t frame;
    double age_ms;
    double ui_ms;
};

// Reads records of three label and number pairs; the labels land in word and are dropped, so only
// their order counts. Reading stops at the first record that is cut short or malformed, and a log
// that does not exist yet gives an empty vector.
std::vector<Painted> read_frame_log(const fs::path& file) {
    std::vector<Painted> painted;
    std::ifstream in(file);
    std::string word;
    int64_t frame = 0;
    int64_t age = 0;
    int64_t ui = 0;
    while (in >> word >> frame >> word >> age >> word >> ui)
        painted.push_back({frame, double(age) / 1000.0, double(ui) / 1000.0});
    return painted;
}

// Packs three bytes into 24 bits and writes them as four digits of six bits each, padding a short
// last group with '='. For "be", n is 0x626500, the digits are 24, 38 and 20, and the result is
// "YmU=".
std::string base64(const std::string& text) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < text.size(); i += 3) {
        const size_t left = text.size() - i;
        // The cast to uint8_t comes first because a negative char would otherwise be sign-extended
        // and spill ones over the other bits.
        uint32_t n = uint32_t(uint8_t(text[i])) << 16;
        if (left > 1)
            n |= uint32_t(uint8_t(text[i + 1])) << 8;
        if (left > 2)
            n |= uint8_t(text[i + 2]);
        out += kDigits[n >> 18 & 63];
        out += kDigits[n >> 12 & 63];
        out += left > 1 ? kDigits[n >> 6 & 63] : '=';
        out += left > 2 ? kDigits[n & 63] : '=';
    }
    return out;
}

// ffmpeg decoding and scaling frames of the same stream to 706 x 482: its CPU per frame (ms).
double ffmpeg_cpu_per_frame(int port, int frames) {
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/video.mjpg";
    // The line has to end in CRLF, as ffmpeg puts the text among its request headers.
    const std::string headers =
        "Authorization: Basic " + base64(std::string(kUser) + ":" + kPassword) + "\r\n";
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string count = std::to_string(frames);
        execlp("ffmpeg", "ffmpeg", "-v", "error", "-nostdin", "-headers", headers.c_str(), "-i",
               url.c_str(), "-frames:v", count.c_str(), "-vf", "scale=706:482", "-f", "null", "-",
               static_cast<char*>(nullptr));
        // Reached only when execlp failed. _exit leaves without running the parent's exit handlers
        // or writing out its copied stdio buffers, and 127 makes the parent return -1.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so no CPU time of the benchmark itself gets in.
    // The calling thread blocks here and handles no messages until ffmpeg ends.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    // User and system time together: 1.5 s and 0.25 s make 1750 ms, which over 250 frames is 7 ms
    // each. ffmpeg's start-up is part of the sum.
    const double ms = (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3 +
                      (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
    return ms / frames;
}

} // namespace

int main(int argc, char** argv) {
    int seconds = 10;
    int long_minutes = 0;
    // Options come in pairs, so a last option without a value is ignored and an unknown one is
    // skipped along with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (option == "--memory-minutes")
            long_minutes = std::atoi(argv[i + 1]);
    }
    // The process id keeps the directories of simultaneous runs apart.
    const fs::path work = fs::temp_directory_path() / ("viewer-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    // The environment is changed before the camera and the viewer start, because setenv must not
    // run beside threads that read it. Both files lie in the work directory, which is removed at
    // the end.
    setenv("NALVWEB_REGISTRY", (work / "registry.reg").c_str(), 1);
    setenv("NALVWEB_VIEWER_FRAME_LOG", (work / "frames.log").c_str(), 1);
    unsetenv("NALVWEB_VIEWER_LOG");

    MjpegServer camera(kUser, kPassword);
    if (!camera.start()) {
        std::cerr << "viewer_stream_bench: cannot start the camera\n";
        return 1;
    }
    const DisplayOptions headless{DISPLAY_HEADLESS, 0};
    DisplayOpen(&headless);
    AfxSetDefaultModuleState(&g_benchState);
    AfxEnableControlContainer();
    CWnd frame;
    frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 760, 520, nullptr, nullptr);
    if (ServerModuleRegister(nalvtest::ViewerModulePath().c_str()) != S_OK) {
        std::cerr << "viewer_stream_bench: cannot register the viewer\n";
        return 1;
    }
    // The rectangle is 718 - 12 = 706 wide and 494 - 12 = 482 high, the size ffmpeg scales to;
    // change both together or the two CPU figures no longer compare.
    CWnd viewer;
    viewer.CreateControl(CLSID_K7tzViewer, "", WS_CHILD | WS_VISIBLE, RECT{12, 12, 718, 494},
                         &frame, 6000);
    viewer.SetProperty(DISPID_VIEWER_USER_ID, VT_BSTR, kUser);
    viewer.SetProperty(DISPID_VIEWER_PASSWORD, VT_BSTR, kPassword);
    viewer.SetProperty(DISPID_VIEWER_HTTP_PORT, VT_I4, LONG(camera.port()));
    viewer.SetProperty(DISPID_VIEWER_HOST_NAME, VT_BSTR, "127.0.0.1");
    // Lets the stream settle; frames painted in this time are left out through painted_before.
    run_for(std::chrono::seconds(2));

    // Steady streaming: ages and the user-interface thread's share.
    const size_t painted_before = read_frame_log(work / "frames.log").size();
    // The CPU time and the sent count are read on both sides of the same span, so their
    // differences belong together.
    const int64_t cpu_before = thread_cpu_ns("viewer-stream");
    const int64_t sent_before = camera.frames_sent();
    run_for(std::chrono::seconds(seconds));
    const int64_t cpu_ns = thread_cpu_ns("viewer-stream") - cpu_before;
    const int64_t sent = camera.frames_sent() - sent_before;
    std::vector<Painted> painted = read_frame_log(work / "frames.log");
    // Drops the records from before the span, which relies on the log only growing.
    painted.erase(painted.begin(), painted.begin() + std::ptrdiff_t(painted_before));
    std::vector<double> ages;
    std::vector<double> ui;
    for (const Painted& p : painted) {
        ages.push_back(p.age_ms);
        ui.push_back(p.ui_ms);
    }
    std::printf("frames_painted %zu\nframes_sent %lld\n", painted.size(),
                static_cast<long long>(sent));
    std::printf("age_median_ms %.3f\nage_p99_ms %.3f\n", percentile(ages, 0.5),
                percentile(ages, 0.99));
    std::printf("ui_median_ms %.4f\n", percentile(ui, 0.5));
    // Divided by the frames sent, not those painted: 500,000,000 ns over 250 frames gives 2 ms.
    std::printf("decode_scale_cpu_ms %.4f\n", sent > 0 ? double(cpu_ns) / 1e6 / double(sent) : -1);
    std::fflush(stdout);

    // A new picture at the camera (as when the DVR switches to another camera on a key) until
    // the viewer's window shows it.
    std::vector<double> switches;
    // The lowest bytes differ by 176 and the third bytes by 160, far beyond the tolerance of 20,
    // so the previous picture cannot pass for the new one.
    const uint32_t colours[2] = {0x002040D0, 0x00C02020};
    for (int i = 0; i < 20; ++i) {
        const uint32_t colour = colours[i % 2];
        const auto start = Clock::now();
        camera.set_colour(colour);
        // A picture that never shows ends the wait after two seconds and still counts, as a sample
        // of about 2000 ms.
        while (Clock::now() - start < std::chrono::seconds(2)) {
            pump();
            DWORD pixel = 0;
            // The point is the middle of the 706 x 482 window. A pixel left at 0 matches neither
            // colour, as their lowest bytes are 208 and 32.
            DisplayReadPixel(viewer.GetSafeHwnd(), POINT{353, 241}, &pixel);
            // JPEG does not keep colours exactly, hence a tolerance instead of equality.
            if (std::abs(int(pixel & 0xFF) - int(colour & 0xFF)) < 20 &&
                std::abs(int(pixel >> 16 & 0xFF) - int(colour >> 16 & 0xFF)) < 20)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        switches.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // At 25 frames a second this is more than three frames, so the new picture has settled
        // before the next change.
        run_for(std::chrono::milliseconds(150));
    }
    std::printf("switch_median_ms %.3f\n", percentile(switches, 0.5));
    std::fflush(stdout);

    // Asks for as many frames as the steady part lasts at 25 a second: 250 for the default 10
    // seconds.
    std::printf("ffmpeg_cpu_ms %.4f\n", ffmpeg_cpu_per_frame(camera.port(), 25 * seconds));

    // Growth needs two readings, so at least two minutes: 10 gives one after the first minute and
    // one after nine more.
    if (long_minutes > 1) {
        run_for(std::chrono::minutes(1));
        const int64_t after_one = resident_kib();
        run_for(std::chrono::minutes(long_minutes - 1));
        const int64_t after_long = resident_kib();
        std::printf("rss_1min_kib %lld\nrss_long_kib %lld\nrss_minutes %d\n",
                    static_cast<long long>(after_one), static_cast<long long>(after_long),
                    long_minutes);
    }
    // Closing the viewer while its connect hangs: how long the user-interface thread waits for
    // the stream thread to end.
    nalvtest::FullBacklogPeer peer;
    std::vector<double> closes;
    // Stops early once the peer's backlog is no longer full, since a connect might then go through
    // and the close would not be measured against a hanging one.
    for (int i = 0; i < 10 && peer.full(); ++i) {
        CWnd hanging;
        hanging.CreateControl(CLSID_K7tzViewer, "", WS_CHILD | WS_VISIBLE, RECT{12, 12, 718, 494},
                              &frame, 6001);
        // Comes before the host name is set, so that the new viewer meets the full peer's port
        // when it connects.
        nalvtest::StreamViewerFrom(peer.port());
        hanging.SetProperty(DISPID_VIEWER_HOST_NAME, VT_BSTR, "127.0.0.1");
        // Gives the stream thread time to get into its connect before the window is destroyed.
        run_for(std::chrono::milliseconds(300));
        const auto start = Clock::now();
        hanging.DestroyWindow();
        closes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Messages left by the close are handled after the clock was read, outside the sample.
        pump();
    }
    // The maximum needs its own test for an empty list, where max_element returns the end
    // iterator; percentile makes that test itself.
    std::printf("close_hanging_max_ms %.3f\nclose_hanging_median_ms %.3f\n",
                closes.empty() ? -1.0 : *std::max_element(closes.begin(), closes.end()),
                percentile(closes, 0.5));
    viewer.DestroyWindow();
    frame.DestroyWindow();
    pump();
    fs::remove_all(work);
    return 0;
}

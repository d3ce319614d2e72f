// One full repaint of a window tree shaped like the panel's, through the window system: the
// 929 x 576 top window blits its background, 42 owner-drawn-sized children blit a face each and
// a clock child draws three lines of text. Printed beside a memcpy of the same frame buffer,
// with the ratio of the two.
#include "platform/gdi/gdi.h"
#include "platform/win/display.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

// With four bytes a pixel the frame is 929 * 576 * 4 = 2,140,416 bytes, the amount BM_FrameMemcpy
// copies.
constexpr int kWidth = 929;
constexpr int kHeight = 576;
constexpr int kFaces = 42;

// BuildPanel fills these four before it creates a window, because the window procedures use them
// from the first paint on.
HBITMAP g_background;
HBITMAP g_face;
HFONT g_date;
HFONT g_time;

// Draws through a memory DC made for this one call. The old bitmap is selected back before the DC
// is deleted, which frees the shared bitmap for the next window: a bitmap can be selected into
// only one DC at a time.
void Blit(HDC to, HBITMAP bitmap, int w, int h) {
    HDC memory = CreateCompatibleDC(to);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(to, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

LRESULT PanelProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, w, l);
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region. Without it WM_PAINT would come again and again
    // and PumpPaints would not return.
    HDC dc = BeginPaint(hwnd, &ps);
    Blit(dc, g_background, kWidth, kHeight);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT FaceProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Blit(dc, g_face, 56, 40);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT ClockProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetBkColor(dc, RGB(50, 69, 148));
    SetTextColor(dc, RGB(251, 255, 191));
    // Only this first SelectObject returns the DC's original font; the later switch to g_time
    // would return g_date, so its result is not kept.
    HGDIOBJ previous = SelectObject(dc, g_date);
    RECT date{0, 0, 154, 18};
    DrawTextA(dc, "2007. 07. 11. WED", -1, &date, DT_CENTER);
    SetTextColor(dc, RGB(247, 255, 246));
    RECT marker{12, 28, 38, 50};
    DrawTextA(dc, "PM", -1, &marker, DT_CENTER);
    SelectObject(dc, g_time);
    RECT time{42, 22, 136, 50};
    DrawTextA(dc, "14:05:09", -1, &time, DT_CENTER);
    SelectObject(dc, previous);
    EndPaint(hwnd, &ps);
    return 0;
}

void Register(const char* name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

HWND BuildPanel() {
    // Fills the frame with varied colours and clears the top byte: pixel 0 is 0, pixel 1 is
    // 0x3779B1. CreateBitmap copies the pixels, so the vector may end with this function.
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    g_background = CreateBitmap(kWidth, kHeight, 1, 32, pixels.data());
    // Takes the first 56 * 40 = 2240 pixels of the same buffer.
    g_face = CreateBitmap(56, 40, 1, 32, pixels.data());
    LOGFONTA lf{};
    std::strcpy(lf.lfFaceName, "Tahoma");
    lf.lfHeight = 20;
    lf.lfWeight = 600;
    g_date = CreateFontIndirectA(&lf);
    // The record is reused, so the time font keeps the face name and changes only height, width
    // and weight.
    lf.lfHeight = 29;
    lf.lfWidth = 11;
    lf.lfWeight = 500;
    g_time = CreateFontIndirectA(&lf);

    // The classes must be registered before CreateWindowExA can find them by name.
    Register("BenchPanel", PanelProc);
    Register("BenchFace", FaceProc);
    Register("BenchClock", ClockProc);
    HWND panel = CreateWindowExA(0, "BenchPanel", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                 nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < kFaces; ++i) {
        // Sixteen faces to a row, one pixel apart: rows of 16, 16 and 10. The last, i = 41, lands
        // at x = 12 + 9 * 57 = 525 and y = 300 + 2 * 60 = 420, so all stay inside the panel.
        const int x = 12 + (i % 16) * 57;
        const int y = 300 + (i / 16) * 60;
        // For a child window the menu argument carries its identifier.
        CreateWindowExA(0, "BenchFace", "", WS_CHILD | WS_VISIBLE, x, y, 56, 40, panel,
                        reinterpret_cast<HMENU>(uintptr_t(5000 + i)), nullptr, nullptr);
    }
    CreateWindowExA(0, "BenchClock", "", WS_CHILD | WS_VISIBLE, 748, 28, 160, 55, panel,
                    reinterpret_cast<HMENU>(uintptr_t(5053)), nullptr, nullptr);
    return panel;
}

// Runs until no message is left. WM_PAINT is handed out as long as a window has an invalid region,
// so all pending painting is done on return.
void PumpPaints() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

HWND g_panel;

// Each iteration pays for the invalidation, the message dispatch and the drawing in the window
// procedures.
void BM_WindowTreeRepaint(benchmark::State& state) {
    for (auto _ : state) {
        InvalidateRect(g_panel, nullptr, TRUE);
        PumpPaints();
    }
}
// Both benchmarks must keep the same unit: GetAdjustedRealTime returns the time in it, and main
// divides the two figures directly.
BENCHMARK(BM_WindowTreeRepaint)->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
    // Filling both buffers here touches their memory before the timed loop starts.
    std::vector<uint32_t> from(size_t(kWidth) * kHeight, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        // These two calls make the compiler treat the copy as used; without them it could drop the
        // memcpy.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration so that the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The base class prints the table, so leaving this call out would silence it.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    DisplayOptions options{DISPLAY_HEADLESS, 1};
    DisplayOpen(&options);
    g_panel = BuildPanel();
    // Does the first paint of the new windows here, outside the measured iterations.
    PumpPaints();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double repaint = reporter.times["BM_WindowTreeRepaint"];
    const double copy = reporter.times["BM_FrameMemcpy"];
    // A benchmark left out by a filter has no entry, and operator[] then yields 0; the test avoids
    // dividing by it.
    if (copy > 0)
        std::printf("full repaint / memcpy of the frame: %.2f\n", repaint / copy);
    // Destroying the panel destroys its children too.
    DestroyWindow(g_panel);
    return 0;
}

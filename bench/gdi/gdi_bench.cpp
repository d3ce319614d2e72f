// What one full repaint of the panel costs in the graphics layer: the 929 x 576 background, the
// 42 button faces (each through its own memory context, as the buttons draw them) and the
// clock's three lines of text, beside a plain memcpy of the same frame buffer.
#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 929;
constexpr int kHeight = 576;
constexpr int kFaces = 42;

// Owns the pixel buffer and the GDI objects that the benchmarks draw with. frame must stay
// declared before surface, since members are initialised in that order and surface takes
// frame.data().
struct Panel {
    std::vector<uint32_t> frame = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0);
    Surface surface{frame.data(), kWidth, kHeight, kWidth};
    HBITMAP background = nullptr;
    HBITMAP faces[kFaces] = {};
    HFONT date = nullptr;
    HFONT time = nullptr;

    Panel() {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
        background = CreateBitmap(kWidth, kHeight, 1, 32, pixels.data());
        // Each face copies the first 56 x 40 = 2240 values of the background's pixels, so the
        // faces all look alike but are separate bitmaps.
        for (HBITMAP& face : faces)
            face = CreateBitmap(56, 40, 1, 32, pixels.data());
        LOGFONTA lf{};
        std::strcpy(lf.lfFaceName, "Tahoma");
        lf.lfHeight = 20;
        lf.lfWeight = 600;
        date = CreateFontIndirectA(&lf);
        // The second font reuses lf, so it keeps the face name and changes only height, width and
        // weight.
        lf.lfHeight = 29;
        lf.lfWidth = 11;
        lf.lfWeight = 500;
        time = CreateFontIndirectA(&lf);
    }

    ~Panel() {
        DeleteObject(background);
        for (HBITMAP face : faces)
            DeleteObject(face);
        DeleteObject(date);
        DeleteObject(time);
    }

    // The context refers to this panel's surface and clips to one rectangle covering the whole
    // frame. The caller ends it with DeleteSurfaceDC while the panel still exists.
    HDC Screen() const {
        const RECT all{0, 0, kWidth, kHeight};
        return CreateSurfaceDC(&surface, POINT{0, 0}, &all, 1);
    }
};

void Blit(HDC to, HBITMAP bitmap, int x, int y, int w, int h) {
    HDC memory = CreateCompatibleDC(to);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(to, x, y, w, h, memory, 0, 0, SRCCOPY);
    // A bitmap should not be deleted while a context has it selected, so the earlier one goes back
    // before the memory context ends.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void DrawFaces(const Panel& panel, HDC screen) {
    // Twelve columns 70 pixels apart, with rows only 10 apart, so the 40-pixel-high faces overlap.
    // Face 13 lands at (90, 510). From face 36 on, the last term lifts the row to the top: 500 +
    // 30 - 480 = 50. All 42 stay inside the frame.
    for (int i = 0; i < kFaces; ++i)
        Blit(screen, panel.faces[i], 20 + (i % 12) * 70, 500 + (i / 12) * 10 - 480 * (i / 36), 56,
             40);
}

void DrawClock(const Panel& panel, HDC screen) {
    SetBkColor(screen, RGB(50, 69, 148));
    SetTextColor(screen, RGB(251, 255, 191));
    HGDIOBJ previous = SelectObject(screen, panel.date);
    RECT date{748, 28, 902, 46};
    DrawTextA(screen, "2007. 07. 11. WED", -1, &date, DT_CENTER);
    SetTextColor(screen, RGB(247, 255, 246));
    RECT marker{760, 56, 786, 78};
    DrawTextA(screen, "PM", -1, &marker, DT_CENTER);
    // The date font returned here is not kept; previous still holds the context's original font,
    // which the last call restores so that neither panel font stays selected.
    SelectObject(screen, panel.time);
    RECT time{790, 50, 884, 78};
    DrawTextA(screen, "14:05:09", -1, &time, DT_CENTER);
    SelectObject(screen, previous);
}

void BM_BackgroundBlit(benchmark::State& state) {
    Panel panel;
    HDC screen = panel.Screen();
    for (auto _ : state) {
        Blit(screen, panel.background, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    DeleteSurfaceDC(screen);
    // One iteration moves 929 * 576 * 4 = 2,140,416 bytes. Casting first keeps the product in 64
    // bits, as 1,004 iterations would already overflow 32. The memcpy benchmark counts the same
    // bytes, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_BackgroundBlit);

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x123456);
    std::vector<uint32_t> to(size_t(kWidth) * kHeight, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_FrameMemcpy);

void BM_FortyTwoFaces(benchmark::State& state) {
    Panel panel;
    HDC screen = panel.Screen();
    for (auto _ : state) {
        DrawFaces(panel, screen);
        benchmark::ClobberMemory();
    }
    DeleteSurfaceDC(screen);
}
BENCHMARK(BM_FortyTwoFaces);

void BM_ClockText(benchmark::State& state) {
    Panel panel;
    HDC screen = panel.Screen();
    for (auto _ : state) {
        DrawClock(panel, screen);
        benchmark::ClobberMemory();
    }
    DeleteSurfaceDC(screen);
}
BENCHMARK(BM_ClockText);

void BM_WholePanel(benchmark::State& state) {
    Panel panel;
    for (auto _ : state) {
        // The screen context is made and deleted inside the loop, so its cost counts here, unlike
        // in the benchmarks of the single parts.
        HDC screen = panel.Screen();
        Blit(screen, panel.background, 0, 0, kWidth, kHeight);
        DrawFaces(panel, screen);
        DrawClock(panel, screen);
        DeleteSurfaceDC(screen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholePanel);

} // namespace

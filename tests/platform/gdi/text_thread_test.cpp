#include "gdi_fixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Stock fonts are shared by every thread; their glyph cache must hold up to two at once.
TEST(TextThreads, TwoThreadsDrawWithOneFontAndGetTheSamePixels) {
    const auto draw = [](std::vector<uint32_t>* out) {
        for (int round = 0; round < 20; ++round) {
            MemoryDc dc(120, 20, 0);
            SelectObject(dc.dc, GetStockObject(DEFAULT_GUI_FONT));
            SetTextColor(dc.dc, RGB(255, 255, 255));
            RECT r{0, 0, 120, 20};
            // Characters not drawn before, so that both threads fill the cache.
            char text[] = "a-thread 000";
            text[9] = char('0' + round % 10);
            text[10] = char('A' + round);
            DrawTextA(dc.dc, text, -1, &r, DT_LEFT);
            SelectObject(dc.dc, GetStockObject(SYSTEM_FONT));
            *out = dc.Pixels();
        }
    };
    std::vector<uint32_t> first, second;
    std::thread a(draw, &first);
    std::thread b(draw, &second);
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    EXPECT_NE(std::count(first.begin(), first.end(), 0u), ptrdiff_t(first.size()));
}

} // namespace

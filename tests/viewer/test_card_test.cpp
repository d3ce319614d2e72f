/*
 * Checks the viewer's test card at two levels: the text lines made from a CardState, and the
 * pixels rendered from one. The picture tests start from sample_state, change some fields and then
 * either sample single pixels or compare whole renders, so no window is opened here. A render is a
 * flat vector of 0x00RRGGBB words, row after row.
 */
#include "viewer/test_card.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The index holds only for a picture rendered kCardWidth wide. y is widened before the
// multiplication, so the product is not computed in int.
uint32_t pixel_at(const std::vector<uint32_t>& pixels, int x, int y) {
    return pixels[size_t(y) * kCardWidth + size_t(x)];
}

// A point inside a mark, off its label.
POINT mark_corner(const RECT& mark) {
    return POINT{mark.left + 3, mark.top + 3};
}

// Thresholds instead of one exact colour. Both other channels must be low, so white or yellow does
// not count as red.
bool is_red(uint32_t pixel) {
    return (pixel >> 16 & 0xFF) > 150 && (pixel >> 8 & 0xFF) < 80 && (pixel & 0xFF) < 80;
}

// Blue is not looked at. A grey such as 0x808080 fails because its red, 128, is not below 80.
bool is_green(uint32_t pixel) {
    return (pixel >> 8 & 0xFF) > 120 && (pixel >> 16 & 0xFF) < 80;
}

CardState sample_state() {
    CardState state;
    state.host_name = "dvr.example";
    state.http_port = 8080;
    state.server_id = 3;
    return state;
}

TEST(TestCardLines, ShowTheSettingsGiven) {
    CardState proxied = sample_state();
    proxied.proxy_address = "127.0.0.2";
    proxied.proxy_port = 3128;
    // A host or port that is not set shows as "-", while a server id of 0 is printed. The proxy
    // line appears only in the case that has a proxy address.
    const struct {
        CardState state;
        std::vector<std::string> lines;
    } cases[] = {
        {CardState{}, {"Host -", "Port -    Server 0"}},
        {sample_state(), {"Host dvr.example", "Port 8080    Server 3"}},
        {proxied, {"Host dvr.example", "Port 8080    Server 3", "Proxy 127.0.0.2:3128"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test_card_lines(c.state), c.lines);
}

TEST(TestCardPicture, IsADarkCardOfTheAskedSize) {
    const std::vector<uint32_t> pixels = render_test_card(sample_state(), kCardWidth, kCardHeight);
    ASSERT_EQ(pixels.size(), size_t(kCardWidth) * kCardHeight);
    uint64_t total = 0;
    for (uint32_t p : pixels)
        total += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
    // Each pixel added three channel values, so the divisor is three times the pixel count. The
    // limit of 64 is a quarter of the channel range.
    EXPECT_LT(total / (pixels.size() * 3), 64u) << "the card is meant to be dark";
    // Not a flat fill: the bars and the grid are there.
    EXPECT_GT(
        std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels[1]; }),
        kCardWidth * kCardHeight / 10);
    // A width of zero gives an empty picture, not a failure.
    EXPECT_TRUE(render_test_card(sample_state(), 0, kCardHeight).empty());
}

TEST(TestCardPicture, MarksFollowRecordingAndPlaying) {
    const RECT bounds{0, 0, kCardWidth, kCardHeight};
    const POINT rec = mark_corner(test_card_rec_mark(bounds));
    const POINT play = mark_corner(test_card_play_mark(bounds));
    // All four combinations are drawn, so a mark that followed the other flag would be caught.
    for (const bool recording : {false, true}) {
        for (const bool playing : {false, true}) {
            CardState state = sample_state();
            state.recording = recording;
            state.playing = playing;
            const std::vector<uint32_t> pixels = render_test_card(state, kCardWidth, kCardHeight);
            EXPECT_EQ(is_red(pixel_at(pixels, rec.x, rec.y)), recording);
            EXPECT_EQ(is_green(pixel_at(pixels, play.x, play.y)), playing);
        }
    }
}

TEST(TestCardPicture, ChangesWithWhatItShowsAndOnlyThen) {
    const auto render = [](const CardState& state) {
        return render_test_card(state, kCardWidth, kCardHeight);
    };
    const std::vector<uint32_t> base = render(sample_state());
    // Two renders of one state must match exactly, or the differences checked below would prove
    // nothing.
    EXPECT_EQ(render(sample_state()), base);

    // Each copy departs from the base in one field, so a difference in the picture can come only
    // from that field.
    CardState other_host = sample_state();
    other_host.host_name = "other.example";
    CardState other_port = sample_state();
    other_port.http_port = 81;
    CardState last_call = sample_state();
    last_call.last_method = 17;
    CardState picture = sample_state();
    picture.last_picture = "capture-20240602-030405-1.png";
    for (const CardState& changed : {other_host, other_port, last_call, picture})
        EXPECT_NE(render(changed), base);
}

} // namespace

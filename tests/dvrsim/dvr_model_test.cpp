/*
 * Plays key codes into a DvrModel and compares the resulting state and log lines with what is
 * expected. A table gives the keys of each case with the delays between them, the time that runs
 * afterwards, and the outcome; one loop plays each case on a new model, so no case depends on
 * another. The time is an argument of the calls, so minutes of playback pass without waiting and
 * the results do not depend on the real clock. A separate test covers sequence steps that fell due
 * before a late key.
 */
#include "dvrsim/dvr_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono;

namespace {

// 2026-12-25 10:30:00 on the DVR's clock; the search menu starts at 09:00:00.
const DvrTime kStart = sys_days(year(2026) / December / 25) + hours(10) + minutes(30);

// A press without a delay comes at the same instant as the one before it; for the first key the
// delay counts from kStart.
struct Press {
    std::uint8_t code;
    // How long after the previous key this one comes.
    int after_ms = 0;
};

// The state after the keys; each field defaults to the state the DVR starts in.
struct Expect {
    ViewMode mode = ViewMode::single;
    // The cameras on screen in order. A last page may be short: page 2 of the 9-split holds only
    // 10 to 16.
    std::vector<int> cameras = {1};
    bool sequence = false;
    bool menu_open = false;
    MenuRow row = MenuRow::camera;
    // The menu's camera and time are compared with the menu closed as well, because they outlast
    // it: after Right and Enter the menu is shut but its camera is still 2.
    int menu_camera = 1;
    std::string menu_from = "2026-12-25 09:00:00";
    bool playing = false;
    // Negative while rewinding. From 1, four Forward presses give 2, 4, 8 and 16, and four Rewind
    // presses give -2 down to -16; a further press changes nothing and logs nothing. Stop puts it
    // back to 1.
    int speed = 1;
    bool paused = false;
    // The recorded time shown while playing.
    std::string position = "";
    bool recording = false;
};

struct Case {
    const char* name;
    std::vector<Press> keys;
    // How long the clock runs after the last key.
    int then_ms;
    Expect expect;
    // What the last key and the clock's run after it logged.
    std::vector<std::string> lines;
};

// The 16-split has this one page, so Next leaves it as it is and logs nothing.
const std::vector<int> kAll = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Expected positions are clock time multiplied by speed. In "Pause again resumes", 3 s at 2x reach
// 09:00:06, the 5 s pause adds nothing, and 1 s more at 2x gives 09:00:08. In "playback stops at
// now", 400 s at 16x would be 6400 s, or 10:46:40, but the clock itself has only reached 10:36:40,
// so the position is held there. Pages follow from the current camera: camera 6 lies on page 2 of
// the 4-split, cameras 5 to 8, and 1 Select then returns to camera 6 because the split did not
// lose it.
const Case kCases[] = {
    // Live views.
    {"camera key", {{0xa3}}, 0, {.cameras = {3}}, {"view camera 3"}},
    {"the camera shown already", {{0xa1}}, 0, {}, {}},
    {"4-split holds the current camera",
     {{0xa6}, {0x0d}},
     0,
     {.mode = ViewMode::split4, .cameras = {5, 6, 7, 8}},
     {"view 4-split page 2"}},
    {"1 Select shows the current camera alone",
     {{0xa6}, {0x0d}, {0x13}},
     0,
     {.cameras = {6}},
     {"view camera 6"}},
    {"9-split",
     {{0xa3}, {0xb1}},
     0,
     {.mode = ViewMode::split9, .cameras = {1, 2, 3, 4, 5, 6, 7, 8, 9}},
     {"view 9-split page 1"}},
    {"9 Select again shows all sixteen",
     {{0xb1}, {0xb1}},
     0,
     {.mode = ViewMode::split16, .cameras = kAll},
     {"view 16-split"}},
    {"and once more the nine",
     {{0xb1}, {0xb1}, {0xb1}},
     0,
     {.mode = ViewMode::split9, .cameras = {1, 2, 3, 4, 5, 6, 7, 8, 9}},
     {"view 9-split page 1"}},
    {"Next camera", {{0x10}}, 0, {.cameras = {2}}, {"view camera 2"}},
    {"Next after camera 16 is camera 1",
     {{0xa8}, {0x10}, {0x10}, {0x10}, {0x10}, {0x10}, {0x10}, {0x10}, {0x10}, {0x10}},
     0,
     {.cameras = {1}},
     {"view camera 1"}},
    {"Next page of the 4-split",
     {{0x0d}, {0x10}},
     0,
     {.mode = ViewMode::split4, .cameras = {5, 6, 7, 8}},
     {"view 4-split page 2"}},
    {"the 9-split's second page",
     {{0xb1}, {0x10}},
     0,
     {.mode = ViewMode::split9, .cameras = {10, 11, 12, 13, 14, 15, 16}},
     {"view 9-split page 2"}},
    {"Next pages round",
     {{0xb1}, {0x10}, {0x10}},
     0,
     {.mode = ViewMode::split9, .cameras = {1, 2, 3, 4, 5, 6, 7, 8, 9}},
     {"view 9-split page 1"}},
    {"Next in 16-split",
     {{0xb1}, {0xb1}, {0x10}},
     0,
     {.mode = ViewMode::split16, .cameras = kAll},
     {}},
    // The sequence.
    {"sequence steps every 3 s",
     {{0x16}},
     9000,
     {.cameras = {4}, .sequence = true},
     {"sequence on", "view camera 2", "view camera 3", "view camera 4"}},
    {"sequence of pages",
     {{0x0d}, {0x16}},
     3000,
     {.mode = ViewMode::split4, .cameras = {5, 6, 7, 8}, .sequence = true},
     {"sequence on", "view 4-split page 2"}},
    {"a view key ends the sequence",
     {{0x16}, {0xa5, 1000}},
     6000,
     {.cameras = {5}},
     {"sequence off", "view camera 5"}},
    {"Sequence again ends it", {{0x16}, {0x16, 1000}}, 6000, {}, {"sequence off"}},
    // The search menu.
    {"DVR Search opens the menu",
     {{0xa3}, {0xa9}},
     0,
     {.cameras = {3}, .menu_open = true, .menu_camera = 3},
     {"search menu open"}},
    {"and closes it", {{0xa9}, {0xa9}}, 0, {}, {"search menu closed"}},
    {"Right: next camera",
     {{0xa3}, {0xa9}, {0xb5}},
     0,
     {.cameras = {3}, .menu_open = true, .menu_camera = 4},
     {"search: camera 4"}},
    {"Left from camera 1",
     {{0xa9}, {0xb4}},
     0,
     {.menu_open = true, .menu_camera = 16},
     {"search: camera 16"}},
    {"Down to the date",
     {{0xa9}, {0xb3}},
     0,
     {.menu_open = true, .row = MenuRow::date},
     {"search: row date"}},
    {"Up from the top row", {{0xa9}, {0xb2}}, 0, {.menu_open = true}, {}},
    {"Down past Play",
     {{0xa9}, {0xb3}, {0xb3}, {0xb3}, {0xb3}},
     0,
     {.menu_open = true, .row = MenuRow::play},
     {}},
    {"Left on the date: a day back",
     {{0xa9}, {0xb3}, {0xb4}},
     0,
     {.menu_open = true, .row = MenuRow::date, .menu_from = "2026-12-24 09:00:00"},
     {"search: date 2026-12-24"}},
    {"nothing is recorded tomorrow",
     {{0xa9}, {0xb3}, {0xb5}},
     0,
     {.menu_open = true, .row = MenuRow::date},
     {}},
    {"Left on the time",
     {{0xa9}, {0xb3}, {0xb3}, {0xb4}},
     0,
     {.menu_open = true, .row = MenuRow::time, .menu_from = "2026-12-25 08:50:00"},
     {"search: time 08:50"}},
    {"Enter plays the chosen camera and time",
     {{0xa9}, {0xb5}, {0xb6}},
     10000,
     {.cameras = {2}, .menu_camera = 2, .playing = true, .position = "2026-12-25 09:00:10"},
     {"search menu closed", "view camera 2", "playback 1x from 2026-12-25 09:00:00"}},
    {"Enter with the menu closed", {{0xb6}}, 0, {}, {}},
    {"arrows with the menu closed", {{0xb2}, {0xb3}, {0xb4}, {0xb5}}, 0, {}, {}},
    // Playback.
    {"Play from live",
     {{0xaa}},
     5000,
     {.playing = true, .position = "2026-12-25 09:00:05"},
     {"playback 1x from 2026-12-25 09:00:00"}},
    {"Play while playing",
     {{0xaa}, {0xaa}},
     0,
     {.playing = true, .position = "2026-12-25 09:00:00"},
     {}},
    {"Forward 2x",
     {{0xaa}, {0xac, 2000}},
     1000,
     {.playing = true, .speed = 2, .position = "2026-12-25 09:00:04"},
     {"playback 2x from 2026-12-25 09:00:02"}},
    {"Forward up to 16x",
     {{0xaa}, {0xac}, {0xac}, {0xac}, {0xac}},
     0,
     {.playing = true, .speed = 16, .position = "2026-12-25 09:00:00"},
     {"playback 16x from 2026-12-25 09:00:00"}},
    {"Forward at 16x",
     {{0xaa}, {0xac}, {0xac}, {0xac}, {0xac}, {0xac}},
     0,
     {.playing = true, .speed = 16, .position = "2026-12-25 09:00:00"},
     {}},
    {"playback stops at now",
     {{0xaa}, {0xac}, {0xac}, {0xac}, {0xac}},
     400000,
     {.playing = true, .speed = 16, .position = "2026-12-25 10:36:40"},
     {"playback 16x from 2026-12-25 09:00:00"}},
    {"Rewind -2x",
     {{0xaa}, {0xad, 10000}},
     1000,
     {.playing = true, .speed = -2, .position = "2026-12-25 09:00:08"},
     {"playback -2x from 2026-12-25 09:00:10"}},
    {"Rewind down to -16x",
     {{0xaa}, {0xad}, {0xad}, {0xad}, {0xad}, {0xad}},
     0,
     {.playing = true, .speed = -16, .position = "2026-12-25 09:00:00"},
     {}},
    {"Pause",
     {{0xaa}, {0xae, 3000}},
     5000,
     {.playing = true, .paused = true, .position = "2026-12-25 09:00:03"},
     {"playback paused at 2026-12-25 09:00:03"}},
    {"Pause again resumes",
     {{0xaa}, {0xac}, {0xae, 3000}, {0xae, 5000}},
     1000,
     {.playing = true, .speed = 2, .position = "2026-12-25 09:00:08"},
     {"playback 2x from 2026-12-25 09:00:06"}},
    {"Back while paused",
     {{0xaa}, {0xae, 3000}, {0xab}},
     0,
     {.playing = true, .paused = true, .position = "2026-12-25 09:00:02"},
     {"playback paused at 2026-12-25 09:00:02"}},
    {"Back while playing",
     {{0xaa}, {0xab, 3000}},
     0,
     {.playing = true, .position = "2026-12-25 09:00:03"},
     {}},
    {"Stop returns to live", {{0xaa}, {0xac}, {0xb0}}, 0, {}, {"live view"}},
    {"playback keys live", {{0xab}, {0xac}, {0xad}, {0xae}, {0xb0}}, 0, {}, {}},
    // The recording mark, and a code the DVR does not know.
    {"DVR REC", {{0xaf}}, 0, {.recording = true}, {"recording on"}},
    {"DVR REC again", {{0xaf}, {0xaf}}, 0, {}, {"recording off"}},
    {"unknown code", {{0x42}}, 0, {}, {}},
};

} // namespace

TEST(DvrModel, KeysDriveTheState) {
    for (const Case& c : kCases) {
        // The checks below do not stop the loop, so a failure needs the name of its case to be
        // traced to a row.
        SCOPED_TRACE(c.name);
        DvrTime now = kStart;
        DvrModel model(now);
        std::vector<std::string> lines;
        for (const Press& p : c.keys) {
            now += milliseconds(p.after_ms);
            // Assigned, not appended: each key replaces the lines of the one before, so a row
            // lists only what its last key logged.
            lines = model.press(p.code, now);
        }
        now += milliseconds(c.then_ms);
        // Steps that fall due after the last key are reported here and go behind that key's own
        // lines. With then_ms at 0 the call is still made and must add nothing.
        for (std::string& line : model.advance(now))
            lines.push_back(std::move(line));
        // Read at the same instant the model was advanced to, so the playback position includes
        // the whole run after the last key.
        const DvrState s = model.state(now);
        const Expect& e = c.expect;

        // Compared by name so that a failure prints a readable mode instead of a bare enum value.
        EXPECT_EQ(view_mode_name(s.mode), view_mode_name(e.mode));
        EXPECT_EQ(s.cameras, e.cameras);
        EXPECT_EQ(s.sequence, e.sequence);
        EXPECT_EQ(s.menu.open, e.menu_open);
        EXPECT_EQ(menu_row_name(s.menu.row), menu_row_name(e.row));
        EXPECT_EQ(s.menu.camera, e.menu_camera);
        EXPECT_EQ(format_date_time(s.menu.from), e.menu_from);
        EXPECT_EQ(s.playback.active, e.playing);
        EXPECT_EQ(s.playback.speed, e.speed);
        EXPECT_EQ(s.playback.paused, e.paused);
        // Outside playback a row leaves its position empty, which is no date the formatter could
        // be expected to match.
        if (e.playing) {
            EXPECT_EQ(format_date_time(s.playback.position), e.position);
        }
        EXPECT_EQ(s.recording, e.recording);
        EXPECT_EQ(lines, c.lines);
    }
}

// Steps are due at 3 s and 6 s, so at 7 s cameras 2 and 3 must both be logged before the key acts.
// The key then ends the sequence, and the split opens on page 1 because camera 3, reached by the
// second step, lies there.
TEST(DvrModel, TheSequenceCatchesUpOnEveryStepThatFellDue) {
    DvrModel model(kStart);
    model.press(0x16, kStart);
    // A key after 7 s: the two steps come first, then the key's own change.
    EXPECT_THAT(model.press(0x0d, kStart + seconds(7)),
                ::testing::ElementsAre("view camera 2", "view camera 3", "sequence off",
                                       "view 4-split page 1"));
    // Had the sequence survived the key, many 3 s steps would be due by now; an empty result shows
    // that none were left pending.
    EXPECT_TRUE(model.advance(kStart + seconds(60)).empty());
}

/*
 * Turns key codes and clock readings into changes of view, menu and playback, and into the lines
 * that report them. press first lets advance run the sequence steps that are due, then handles the
 * code or passes it to the view, menu or playback handler. No timer runs: steps and the playback
 * position are worked out from the time passed in. The view is reported only when view_line gives
 * a different text after a change. Nothing here locks, so threads that share a model must take
 * turns.
 */
#include "dvrsim/dvr_model.h"

#include <algorithm>

namespace {

namespace key {
// The camera codes must stay consecutive, because view_key subtracts the first: 0xa3 gives camera
// 3. Cameras 9 to 16 have no key here and are reached by stepping or through the search menu.
constexpr std::uint8_t kCamera1 = 0xa1;
constexpr std::uint8_t kCamera8 = 0xa8;
constexpr std::uint8_t kSingle = 0x13;
constexpr std::uint8_t kSplit4 = 0x0d;
constexpr std::uint8_t kSplit9 = 0xb1;
constexpr std::uint8_t kNext = 0x10;
constexpr std::uint8_t kSequence = 0x16;
constexpr std::uint8_t kSearch = 0xa9;
// press tests kUp to kEnter as one range, so these five must stay together.
constexpr std::uint8_t kUp = 0xb2;
constexpr std::uint8_t kDown = 0xb3;
constexpr std::uint8_t kLeft = 0xb4;
constexpr std::uint8_t kRight = 0xb5;
constexpr std::uint8_t kEnter = 0xb6;
constexpr std::uint8_t kPlay = 0xaa;
constexpr std::uint8_t kBack = 0xab;
constexpr std::uint8_t kForward = 0xac;
constexpr std::uint8_t kRewind = 0xad;
constexpr std::uint8_t kPause = 0xae;
constexpr std::uint8_t kRecord = 0xaf;
constexpr std::uint8_t kStop = 0xb0;
} // namespace key

constexpr int kFastest = 16;

int pages_of(ViewMode mode) {
    const int tiles = tiles_of(mode);
    // Rounds up so that a partly filled last page counts: nine tiles for 16 channels give 24 / 9 =
    // 2 pages.
    return (DvrModel::kChannels + tiles - 1) / tiles;
}

std::string speed_text(int speed) {
    return std::to_string(speed) + "x";
}

} // namespace

DvrModel::DvrModel(DvrTime now) : next_step_(now), position_set_at_(now) {
    menu_.from = std::chrono::floor<std::chrono::hours>(now) - std::chrono::hours(1);
    playback_.position = now;
}

std::vector<std::string> DvrModel::press(std::uint8_t code, DvrTime now) {
    // Sequence steps that fell due before the key came happen first.
    Lines lines = advance(now);
    if ((code >= key::kCamera1 && code <= key::kCamera8) || code == key::kSingle ||
        code == key::kSplit4 || code == key::kSplit9 || code == key::kNext) {
        view_key(code, lines);
    } else if (code == key::kSequence) {
        if (sequence_) {
            stop_sequence(lines);
        } else {
            sequence_ = true;
            // Counted afresh from the key; a deadline left from an earlier run would make advance
            // catch up on all the time since.
            next_step_ = now + kSequenceStep;
            lines.push_back("sequence on");
        }
    } else if (code == key::kSearch) {
        menu_.open = !menu_.open;
        // Row and camera start afresh on opening, while the start time keeps its last setting.
        if (menu_.open) {
            menu_.row = MenuRow::camera;
            menu_.camera = camera_;
        }
        lines.push_back(menu_.open ? "search menu open" : "search menu closed");
    } else if (code >= key::kUp && code <= key::kEnter) {
        menu_key(code, now, lines);
    } else if (code == key::kRecord) {
        recording_ = !recording_;
        lines.push_back(recording_ ? "recording on" : "recording off");
    } else {
        // Unknown codes end up here too, match nothing and yield no line of their own.
        playback_key(code, now, lines);
    }
    return lines;
}

std::vector<std::string> DvrModel::advance(DvrTime now) {
    Lines lines;
    // A late call catches up: with a step due at second 3 and now at 10, it steps for 3, 6 and 9
    // and leaves 12 as the next.
    while (sequence_ && now >= next_step_) {
        const std::string before = view_line();
        next();
        next_step_ += kSequenceStep;
        if (view_line() != before)
            lines.push_back(view_line());
    }
    return lines;
}

DvrState DvrModel::state(DvrTime now) const {
    DvrState s;
    s.mode = mode_;
    s.camera = camera_;
    s.page = page_;
    const int tiles = tiles_of(mode_);
    const int first = mode_ == ViewMode::single ? camera_ : page_ * tiles + 1;
    // The last page may be short: with nine tiles, page_ 1 starts at camera 10 and ends at 16.
    for (int c = first; c < first + tiles && c <= kChannels; ++c)
        s.cameras.push_back(c);
    s.sequence = sequence_;
    s.menu = menu_;
    s.playback = playback_;
    s.playback.position = position(now);
    s.recording = recording_;
    s.now = now;
    return s;
}

void DvrModel::show_single(int camera) {
    mode_ = ViewMode::single;
    camera_ = camera;
    page_ = 0;
}

void DvrModel::show_split(ViewMode mode) {
    mode_ = mode;
    // Picks the page that holds the current camera: camera 11 with nine tiles gives 10 / 9 = page
    // 1, counted from 0. camera_ is kept, so Single can return to it.
    page_ = mode == ViewMode::split16 ? 0 : (camera_ - 1) / tiles_of(mode);
}

void DvrModel::next() {
    if (mode_ == ViewMode::single) {
        show_single(camera_ % kChannels + 1);
    } else if (mode_ != ViewMode::split16) {
        page_ = (page_ + 1) % pages_of(mode_);
        // The page's first camera becomes the current one, which Single or the search menu then
        // takes up.
        camera_ = page_ * tiles_of(mode_) + 1;
    }
}

void DvrModel::stop_sequence(Lines& lines) {
    if (!sequence_)
        return;
    sequence_ = false;
    lines.push_back("sequence off");
}

void DvrModel::view_key(std::uint8_t code, Lines& lines) {
    const std::string before = view_line();
    stop_sequence(lines);
    if (code >= key::kCamera1 && code <= key::kCamera8) {
        show_single(code - key::kCamera1 + 1);
    } else if (code == key::kSingle) {
        show_single(camera_);
    } else if (code == key::kSplit4) {
        show_split(ViewMode::split4);
    } else if (code == key::kSplit9) {
        // 9 Select again shows all sixteen, and once more the nine again.
        show_split(mode_ == ViewMode::split9 ? ViewMode::split16 : ViewMode::split9);
    } else {
        next();
    }
    if (view_line() != before)
        lines.push_back(view_line());
}

void DvrModel::menu_key(std::uint8_t code, DvrTime now, Lines& lines) {
    if (!menu_.open)
        return;
    const int row = static_cast<int>(menu_.row);
    if (code == key::kUp || code == key::kDown) {
        // The ends do not wrap, so Up on the top row changes nothing and gives no line.
        const int moved =
            std::clamp(row + (code == key::kUp ? -1 : 1), 0, static_cast<int>(MenuRow::play));
        if (moved != row) {
            menu_.row = static_cast<MenuRow>(moved);
            lines.push_back("search: row " + std::string(menu_row_name(menu_.row)));
        }
        return;
    }
    if (code == key::kEnter) {
        menu_.open = false;
        lines.push_back("search menu closed");
        const std::string before = view_line();
        // A sequence left running would soon move the view off the camera chosen for playback.
        stop_sequence(lines);
        show_single(menu_.camera);
        if (view_line() != before)
            lines.push_back(view_line());
        start_playback(menu_.from, now, lines);
        return;
    }
    const int direction = code == key::kLeft ? -1 : 1;
    if (menu_.row == MenuRow::camera) {
        // Adding kChannels keeps the remainder from going negative: Left on camera 1 gives (1 - 1
        // - 1 + 16) % 16 + 1 = 16.
        menu_.camera = (menu_.camera - 1 + direction + kChannels) % kChannels + 1;
        lines.push_back("search: camera " + std::to_string(menu_.camera));
        return;
    }
    if (menu_.row == MenuRow::play)
        return;
    const bool date = menu_.row == MenuRow::date;
    const DvrTime moved =
        menu_.from + direction * (date ? std::chrono::milliseconds(std::chrono::hours(24))
                                       : std::chrono::milliseconds(kTimeStep));
    // Nothing is recorded after now.
    if (moved > now)
        return;
    menu_.from = moved;
    lines.push_back(date ? "search: date " + format_date(moved)
                         : "search: time " + format_hour_minute(moved));
}

void DvrModel::playback_key(std::uint8_t code, DvrTime now, Lines& lines) {
    if (code == key::kPlay) {
        // Play during playback returns to 1x, even from a pause, whereas a second Pause resumes at
        // the speed held before.
        if (!playback_.active)
            start_playback(menu_.from, now, lines);
        else
            set_speed(1, now, lines);
        return;
    }
    if (!playback_.active)
        return;
    if (code == key::kPause) {
        if (playback_.paused) {
            set_speed(playback_.speed, now, lines);
            return;
        }
        // The position has to be computed before paused is set, since position() then returns the
        // stored value as it is.
        playback_.position = position(now);
        position_set_at_ = now;
        playback_.paused = true;
        lines.push_back("playback paused at " + format_date_time(playback_.position));
    } else if (code == key::kForward) {
        // Repeated presses give 2, 4, 8 and 16, then no further change; from 1x or any rewind
        // speed the first gives 2. Rewind mirrors this below zero, and both end a pause.
        set_speed(playback_.speed >= 2 ? std::min(playback_.speed * 2, kFastest) : 2, now, lines);
    } else if (code == key::kRewind) {
        set_speed(playback_.speed <= -2 ? std::max(playback_.speed * 2, -kFastest) : -2, now,
                  lines);
    } else if (code == key::kBack) {
        if (!playback_.paused)
            return;
        playback_.position -= kBackStep;
        position_set_at_ = now;
        lines.push_back("playback paused at " + format_date_time(playback_.position));
    } else if (code == key::kStop) {
        playback_.active = false;
        playback_.paused = false;
        playback_.speed = 1;
        lines.push_back("live view");
    }
}

void DvrModel::start_playback(DvrTime from, DvrTime now, Lines& lines) {
    playback_.active = true;
    playback_.speed = 1;
    playback_.paused = false;
    playback_.position = from;
    position_set_at_ = now;
    lines.push_back("playback 1x from " + format_date_time(from));
}

void DvrModel::set_speed(int speed, DvrTime now, Lines& lines) {
    if (speed == playback_.speed && !playback_.paused)
        return;
    // The old speed must still be in place here. Ten seconds at 2x from 12:00:00 reach 12:00:20;
    // with 4x already stored, the same seconds would count as forty.
    playback_.position = position(now);
    position_set_at_ = now;
    playback_.speed = speed;
    playback_.paused = false;
    lines.push_back("playback " + speed_text(speed) + " from " +
                    format_date_time(playback_.position));
}

// Derives the position from the last stored point, the speed and the time since: 5 s at -2x from
// 12:00:00 gives 11:59:50. Each change of speed or pause must therefore store a new point together
// with its clock time.
DvrTime DvrModel::position(DvrTime now) const {
    if (!playback_.active)
        return now;
    if (playback_.paused)
        return playback_.position;
    // Playback cannot run ahead of what has been recorded, which ends now.
    return std::min(playback_.position + playback_.speed * (now - position_set_at_), now);
}

// Handlers compare this text to detect a changed view, so it has to name whatever tells two views
// apart. Pages count from 1 here but from 0 in page_.
std::string DvrModel::view_line() const {
    switch (mode_) {
    case ViewMode::single:
        return "view camera " + std::to_string(camera_);
    case ViewMode::split4:
        return "view 4-split page " + std::to_string(page_ + 1);
    case ViewMode::split9:
        return "view 9-split page " + std::to_string(page_ + 1);
    case ViewMode::split16:
        return "view 16-split";
    }
    return {};
}

// A 16-channel DVR as its front-panel keys drive it: the live view modes, the sequence, the
// search menu, playback and the recording mark. No I/O: it is fed key codes and the clock, and
// says in one line for each change what it did.
#pragma once

#include "dvrsim/dvr_state.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class DvrModel {
public:
    static constexpr int kChannels = 16;
    // How long the sequence shows each camera or page.
    static constexpr std::chrono::seconds kSequenceStep{3};
    // How far Back moves a paused playback.
    static constexpr std::chrono::seconds kBackStep{1};
    // How far Left and Right move the search menu's time.
    static constexpr std::chrono::minutes kTimeStep{10};

    // Live, camera 1 full screen, the search menu's time an hour before the hour of now.
    explicit DvrModel(DvrTime now);

    // Applies one key at the given time and returns one line per change, in order; none for a
    // key that changes nothing in this state (or that the DVR does not know).
    std::vector<std::string> press(std::uint8_t code, DvrTime now);

    // Lets the clock run to now: the sequence's steps that fell due, one line each.
    std::vector<std::string> advance(DvrTime now);

    // The state at now; call advance first for the sequence to be current.
    DvrState state(DvrTime now) const;

private:
    using Lines = std::vector<std::string>;

    void show_single(int camera);
    void show_split(ViewMode mode);
    void next();
    void stop_sequence(Lines& lines);
    void view_key(std::uint8_t code, Lines& lines);
    void menu_key(std::uint8_t code, DvrTime now, Lines& lines);
    void playback_key(std::uint8_t code, DvrTime now, Lines& lines);
    void start_playback(DvrTime from, DvrTime now, Lines& lines);
    void set_speed(int speed, DvrTime now, Lines& lines);
    DvrTime position(DvrTime now) const;
    std::string view_line() const;

    ViewMode mode_ = ViewMode::single;
    int camera_ = 1;
    int page_ = 0;
    bool sequence_ = false;
    DvrTime next_step_;
    SearchMenu menu_;
    Playback playback_;
    // The clock's time at which playback_.position was shown; the position moves on from there
    // at the playback's speed.
    DvrTime position_set_at_;
    bool recording_ = false;
};

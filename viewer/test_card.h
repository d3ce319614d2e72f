// The viewer's test card: a dark grid with muted colour bars, the settings the viewer was given,
// the REC and PLAY marks and the last method it received.
#pragma once

#include "viewer/card_state.h"

#include "platform/sys/windef.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kCardWidth = 706;
inline constexpr int kCardHeight = 482;

// Where the marks sit on a card of the given bounds, so that a reader of the pixels knows where to
// look.
RECT test_card_rec_mark(const RECT& bounds);
RECT test_card_play_mark(const RECT& bounds);

// The name of a method by dispatch id, as the card shows it; "none" for 0, "method N" for others.
std::string test_card_method_name(int dispid);

// The lines of text in the middle of the card, top to bottom.
std::vector<std::string> test_card_lines(const CardState& state);

// Draws the whole card into bounds of dc.
void draw_test_card(HDC dc, const RECT& bounds, const CardState& state);

// Draws over a picture what the card would also show: the stream's status and the notice on
// dark bands, and the REC and PC marks.
void draw_card_overlay(HDC dc, const RECT& bounds, const CardState& state);

// Where the status line sits on a card of the given bounds.
RECT test_card_status_line(const RECT& bounds);

// The card drawn off screen at width x height, as 0x00RRGGBB pixels row after row; empty when
// the drawing surface cannot be made.
std::vector<uint32_t> render_test_card(const CardState& state, int width, int height);

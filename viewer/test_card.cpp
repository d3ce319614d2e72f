/*
 * Draws the card the viewer shows in place of a picture, and the smaller overlay of status, notice
 * and marks. draw_test_card() paints from back to front: background, grid, bars, then text and
 * marks. draw_card_overlay() shares the status and mark helpers but fills only the bands behind
 * its text. render_test_card() runs the full card through a memory bitmap and returns its pixels.
 * Positions are worked out from the bounds passed in, so the card follows the viewer's size.
 */
#include "viewer/test_card.h"

#include "viewer/viewer_ids.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr COLORREF kBackground = RGB(14, 17, 22);
constexpr COLORREF kGridLine = RGB(32, 38, 46);
constexpr COLORREF kText = RGB(224, 228, 232);
constexpr COLORREF kDimText = RGB(150, 158, 168);
constexpr COLORREF kRecord = RGB(192, 40, 40);
constexpr COLORREF kPlay = RGB(30, 150, 80);
constexpr int kGridStep = 32;

// The classic bar order at half intensity, so the card stays dark behind its text.
constexpr std::array<COLORREF, 7> kBars = {
    RGB(128, 128, 128), RGB(128, 128, 0), RGB(0, 128, 128), RGB(0, 128, 0),
    RGB(128, 0, 128),   RGB(128, 0, 0),   RGB(0, 0, 128),
};

// Makes and deletes a brush on each call, so no GDI object outlives it. If the brush cannot be
// made, the area is left as it was.
void fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    if (brush == nullptr)
        return;
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A font selected into a context for the lifetime of the object.
class SelectedFont {
public:
    SelectedFont(HDC dc, int height, bool bold) : dc_(dc) {
        LOGFONTA description{};
        // A negative height asks for the height of the characters themselves, without the internal
        // leading a positive one includes.
        description.lfHeight = -height;
        description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        // The description starts zeroed and the copy stops one short of the field, so the name
        // stays terminated.
        std::strncpy(description.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
        font_ = CreateFontIndirectA(&description);
        if (font_ != nullptr)
            previous_ = SelectObject(dc_, font_);
    }
    // The old font goes back first, because a font must not be deleted while a context has it
    // selected. Objects on one context must therefore end in the reverse order of their creation,
    // which block scopes ensure. If no font could be made, the context keeps the one it had.
    ~SelectedFont() {
        if (previous_ != nullptr)
            SelectObject(dc_, previous_);
        if (font_ != nullptr)
            DeleteObject(font_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// rect is a copy because DrawTextA takes a pointer it may write through. DT_SINGLELINE is what
// makes DT_VCENTER work, and DT_NOPREFIX keeps an ampersand in a name or path from turning into an
// underline.
void text(HDC dc, const std::string& line, RECT rect, COLORREF color, UINT format) {
    SetTextColor(dc, color);
    DrawTextA(dc, line.c_str(), static_cast<int>(line.size()), &rect,
              format | DT_SINGLELINE | DT_NOPREFIX);
}

// Lines start one step in, so none lies on the left or top edge. Each is a filled rectangle one
// pixel thick, as the right and bottom of a RECT are exclusive.
void draw_grid(HDC dc, const RECT& bounds) {
    for (int x = bounds.left + kGridStep; x < bounds.right; x += kGridStep)
        fill(dc, RECT{x, bounds.top, x + 1, bounds.bottom}, kGridLine);
    for (int y = bounds.top + kGridStep; y < bounds.bottom; y += kGridStep)
        fill(dc, RECT{bounds.left, y, bounds.right, y + 1}, kGridLine);
}

void draw_bars(HDC dc, const RECT& bounds) {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const int left = bounds.left + width / 10;
    const int span = width - 2 * (width / 10);
    const int top = bounds.top + height * 2 / 16;
    const int bottom = bounds.top + height * 5 / 16;
    const int count = static_cast<int>(kBars.size());
    // Multiplying before dividing gives neighbours the same edge, so rounding leaves no gap. For a
    // width of 352, left is 35 and span 282: the first bars run from 35 to 75 and 75 to 115, and
    // the last ends at 317, exactly left + span.
    for (int i = 0; i < count; ++i)
        fill(dc, RECT{left + span * i / count, top, left + span * (i + 1) / count, bottom},
             kBars[size_t(i)]);
}

void draw_mark(HDC dc, const RECT& rect, COLORREF color, const char* label) {
    fill(dc, rect, color);
    SelectedFont font(dc, 16, true);
    text(dc, label, rect, RGB(255, 255, 255), DT_CENTER | DT_VCENTER);
}

// The status in two lines when it says when the viewer tries again, so that it fits the card.
void draw_status(HDC dc, const RECT& rect, const std::string& status) {
    if (status.empty())
        return;
    SelectedFont font(dc, 17, true);
    const std::string dash = " \u2014 ";
    // "No video from cam: no answer — trying again in 4 s" becomes two lines, the second dimmer
    // and starting at "trying". The split is at the first such dash; a status without one is
    // centred over the whole height.
    const size_t split = status.find(dash);
    const int middle = (rect.top + rect.bottom) / 2;
    if (split == std::string::npos) {
        text(dc, status, rect, kText, DT_CENTER | DT_VCENTER);
        return;
    }
    text(dc, status.substr(0, split), RECT{rect.left, rect.top, rect.right, middle}, kText,
         DT_CENTER | DT_VCENTER);
    text(dc, status.substr(split + dash.size()), RECT{rect.left, middle, rect.right, rect.bottom},
         kDimText, DT_CENTER | DT_VCENTER);
}

void draw_marks(HDC dc, const RECT& bounds, const CardState& state) {
    if (state.recording)
        draw_mark(dc, test_card_rec_mark(bounds), kRecord, "\u25CF REC");
    if (state.playing)
        draw_mark(dc, test_card_play_mark(bounds), kPlay, "\u25B6 PC");
}

// Port 0 means none is set and shows as a dash.
std::string port_text(int32_t port) {
    return port != 0 ? std::to_string(port) : "-";
}

} // namespace

// The text lines start at 6/16 of the height, 32 pixels apart and 30 high, so a third one ends 94
// pixels below that start. The offset of 100 leaves 6 pixels spare; a fourth line, or a larger
// step in draw_test_card(), needs a larger offset here.
RECT test_card_status_line(const RECT& bounds) {
    // Below the settings' lines, clear of the bars.
    const int top = bounds.top + (bounds.bottom - bounds.top) * 6 / 16 + 100;
    return RECT{bounds.left + 8, top, bounds.right - 8, top + 48};
}

RECT test_card_rec_mark(const RECT& bounds) {
    return RECT{bounds.left + 16, bounds.top + 16, bounds.left + 86, bounds.top + 44};
}

// Mirrors the recording mark at the other edge, with the same 70 by 28 pixels, since both can show
// at once.
RECT test_card_play_mark(const RECT& bounds) {
    return RECT{bounds.right - 86, bounds.top + 16, bounds.right - 16, bounds.top + 44};
}

// 0 stands for no call yet, and an id without a name here still shows its number, such as "method
// 42".
std::string test_card_method_name(int dispid) {
    switch (dispid) {
    case 0:
        return "none";
    case DISPID_VIEWER_PC_PLAY:
        return "PC Play";
    case DISPID_VIEWER_CAPTURE:
        return "Capture";
    case DISPID_VIEWER_SAVE:
        return "Save";
    case DISPID_VIEWER_PC_RECORD:
        return "PC Recording";
    case DISPID_VIEWER_PC_STOP:
        return "PC Stop";
    case DISPID_VIEWER_ORIGINAL:
        return "Original";
    case DISPID_VIEWER_SPLIT_SELECT:
        return "Split select";
    default:
        return "method " + std::to_string(dispid);
    }
}

// Gives two lines, or three with a proxy; test_card_status_line() leaves room for no more.
std::vector<std::string> test_card_lines(const CardState& state) {
    std::vector<std::string> lines;
    lines.push_back("Host " + (state.host_name.empty() ? std::string("-") : state.host_name));
    lines.push_back("Port " + port_text(state.http_port) + "    Server " +
                    std::to_string(state.server_id));
    if (!state.proxy_address.empty())
        lines.push_back("Proxy " + state.proxy_address + ":" + port_text(state.proxy_port));
    return lines;
}

void draw_test_card(HDC dc, const RECT& bounds, const CardState& state) {
    fill(dc, bounds, kBackground);
    draw_grid(dc, bounds);
    draw_bars(dc, bounds);
    // Transparent mode lets the grid show between the letters. The caller's mode is put back at
    // the end.
    const int previous_mode = SetBkMode(dc, TRANSPARENT);

    const int height = bounds.bottom - bounds.top;
    {
        SelectedFont font(dc, 22, false);
        int y = bounds.top + height * 6 / 16;
        for (const std::string& line : test_card_lines(state)) {
            text(dc, line, RECT{bounds.left, y, bounds.right, y + 30}, kText, DT_CENTER);
            y += 32;
        }
    }
    {
        SelectedFont font(dc, 16, false);
        const RECT last{bounds.left + 16, bounds.bottom - 36, bounds.right - 16,
                        bounds.bottom - 12};
        text(dc, "Last call: " + test_card_method_name(state.last_method), last, kDimText,
             DT_LEFT | DT_VCENTER);
        if (!state.last_picture.empty()) {
            // The bottom rows are 24 pixels high with 2 between them: last call, picture, then
            // notice upwards. The notice keeps its place when there is no picture line.
            const RECT picture{last.left, last.top - 26, last.right, last.bottom - 26};
            text(dc, "Picture: " + state.last_picture, picture, kDimText, DT_LEFT | DT_VCENTER);
        }
    }
    draw_status(dc, test_card_status_line(bounds), state.status);
    if (!state.notice.empty()) {
        SelectedFont font(dc, 16, false);
        const RECT notice{bounds.left + 16, bounds.bottom - 88, bounds.right - 16,
                          bounds.bottom - 64};
        text(dc, state.notice, notice, kText, DT_LEFT | DT_VCENTER);
    }
    draw_marks(dc, bounds, state);
    SetBkMode(dc, previous_mode);
}

void draw_card_overlay(HDC dc, const RECT& bounds, const CardState& state) {
    const int previous_mode = SetBkMode(dc, TRANSPARENT);
    if (!state.status.empty()) {
        const RECT line = test_card_status_line(bounds);
        // Without this band the text would be drawn straight onto whatever the context already
        // shows. The rest of the context is left alone, apart from the notice band and the marks.
        fill(dc, line, kBackground);
        draw_status(dc, line, state.status);
    }
    if (!state.notice.empty()) {
        const RECT notice{bounds.left, bounds.bottom - 30, bounds.right, bounds.bottom - 4};
        fill(dc, notice, kBackground);
        SelectedFont font(dc, 16, false);
        text(dc, state.notice, RECT{notice.left + 12, notice.top, notice.right, notice.bottom},
             kText, DT_LEFT | DT_VCENTER);
    }
    draw_marks(dc, bounds, state);
    SetBkMode(dc, previous_mode);
}

// Returns width * height pixels row by row, or an empty vector for a size that is not positive or
// when a GDI step fails. Each handle is made only if the one before it exists, so a single
// clean-up path at the end serves every outcome.
std::vector<uint32_t> render_test_card(const CardState& state, int width, int height) {
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = dc != nullptr ? CreateCompatibleBitmap(dc, width, height) : nullptr;
    HGDIOBJ previous = bitmap != nullptr ? SelectObject(dc, bitmap) : nullptr;
    if (previous != nullptr) {
        draw_test_card(dc, RECT{0, 0, width, height}, state);
        // The bitmap must be out of the context before its bits are read and before it is deleted.
        SelectObject(dc, previous);
        pixels.resize(size_t(width) * size_t(height));
        const LONG size = static_cast<LONG>(pixels.size() * sizeof(uint32_t));
        // A short read would leave part of the buffer zero, so it counts as a failure: 320 by 240
        // must give exactly 307200 bytes.
        if (GetBitmapBits(bitmap, size, pixels.data()) != size)
            pixels.clear();
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    if (dc != nullptr)
        DeleteDC(dc);
    return pixels;
}

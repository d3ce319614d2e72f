// Every symbol is built from a few shapes around the face's centre. Sizes are chosen for the
// face sizes in use (24 to 40 pixels high), with strokes of 2 to 3 pixels so that they read at
// a glance and stay sharp.
#include "tools/artgen/face_glyphs.h"

#include <cmath>
#include <string>

namespace artgen {
namespace {

using S = Shape;

// Triangles are drawn a little inside their points and grown back, which rounds their corners
// just enough to look made rather than drawn.
S soft_triangle(Vec2 a, Vec2 b, Vec2 c) {
    // The corners are pulled towards the mean of the three points, so a corner 10 pixels away ends
    // up at 9.2 before the outline is grown by 0.7. The finished triangle therefore only roughly
    // fills the box its caller names.
    const Vec2 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
    auto in = [&](Vec2 p) { return centre + (p - centre) * 0.92f; };
    return S::polygon({in(a), in(b), in(c)}).grown(0.7f);
}

// Here and in the three siblings below, c is the middle of the bounding box, not the centre of
// mass, which lies a sixth of the length nearer the base.
S right_triangle(Vec2 c, float w, float h) {
    return soft_triangle({c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y},
                         {c.x - w / 2, c.y + h / 2});
}

S left_triangle(Vec2 c, float w, float h) {
    return soft_triangle({c.x + w / 2, c.y - h / 2}, {c.x - w / 2, c.y},
                         {c.x + w / 2, c.y + h / 2});
}

S up_triangle(Vec2 c, float w, float h) {
    return soft_triangle({c.x - w / 2, c.y + h / 2}, {c.x, c.y - h / 2},
                         {c.x + w / 2, c.y + h / 2});
}

S down_triangle(Vec2 c, float w, float h) {
    return soft_triangle({c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y - h / 2},
                         {c.x, c.y + h / 2});
}

S box(Vec2 c, float w, float h, float r = 1.0f) {
    return S::rounded_rect(c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2, r);
}

// A grid of n x n panes filling a w x h box, the screen splits of the select keys.
void panes(Mask& out, Vec2 c, int n, float w, float h, float gap) {
    // The gaps come off the box before it is shared out, so the outer edges stay put for every n.
    // With w = 22, n = 2 and a gap of 2, each pane is 10 wide and they start at c.x - 11 and c.x +
    // 1.
    const float pw = (w - gap * (n - 1)) / n;
    const float ph = (h - gap * (n - 1)) / n;
    for (int row = 0; row < n; ++row) {
        for (int col = 0; col < n; ++col) {
            const float x = c.x - w / 2 + col * (pw + gap);
            const float y = c.y - h / 2 + row * (ph + gap);
            out.add(S::rounded_rect(x, y, x + pw, y + ph, 0.8f));
        }
    }
}

// A window with a title bar, for the stacked windows of the sequence key.
S window(float left, float top, float w, float h) {
    // The bar starts at the frame's own top edge, so it thickens that edge inwards and the window
    // keeps its height.
    return S::frame(left, top, left + w, top + h, 1.2f, 1.7f)
        .unite(S::rect(left, top, left + w, top + 3.4f));
}

void camera(GlyphLayers& out, const FaceSpec& face, float h, const TextRenderer& text) {
    // A small cine camera, two reels over the body and the lens cone in front, leaving the
    // right-hand two thirds of the face to the number.
    const float cy = h / 2 + 1;
    // The x positions here are counted from the face's left edge, not from its centre, so a wider
    // face would not move the camera or the number. Only the vertical position follows the face's
    // height.
    out.white.add(S::rounded_rect(4.0f, cy - 3.0f, 13.5f, cy + 3.5f, 1.2f));
    out.white.add(S::circle({6.6f, cy - 5.4f}, 2.1f));
    out.white.add(S::circle({11.0f, cy - 5.4f}, 2.1f));
    out.white.add(S::polygon(
        {{13.0f, cy - 0.6f}, {17.2f, cy - 3.0f}, {17.2f, cy + 3.5f}, {13.0f, cy + 1.2f}}));
    const Mask number = text.render(std::to_string(face.number), 12, face.number > 9 ? -0.3f : 0);
    const float centre_x = 28.5f;
    // The number is already a grid of pixels, so it is moved by whole pixels to stay sharp. A
    // number 13 wide lands at 28.5 - 6.5 = 22; one 12 wide gives 22.5, which rounds to 23.
    const int dx = static_cast<int>(std::lround(centre_x - number.width() / 2.0f));
    const int dy = static_cast<int>(std::lround(h / 2 - number.height() / 2.0f));
    out.number.add(number, dx, dy);
}

void monitor(GlyphLayers& out, Vec2 c) {
    // The screen runs from c.y - 12 to c.y + 6, so its middle is at c.y - 3. The PC symbols place
    // their marks at that height and must move with it.
    out.white.add(S::frame(c.x - 13, c.y - 12, c.x + 13, c.y + 6, 2.0f, 2.2f));
    out.white.add(S::rect(c.x - 2, c.y + 6, c.x + 2, c.y + 9.5f));
    out.white.add(S::capsule({c.x - 7, c.y + 10.5f}, {c.x + 7, c.y + 10.5f}, 2.4f));
}

void wrench_and_screwdriver(GlyphLayers& out, Vec2 c) {
    const Vec2 head{c.x + 5.5f, c.y - 5.5f};
    // The order matters: handle and head are joined first, then a slot is cut from the middle of
    // the head outwards. The slot ends about 9 pixels out, past the head's rim, which leaves the
    // jaws open.
    S wrench = S::capsule({c.x - 8.5f, c.y + 8.5f}, {c.x + 3, c.y - 3}, 4.0f)
                   .unite(S::circle(head, 5.6f))
                   .subtract(S::capsule(head, {c.x + 12, c.y - 12}, 4.6f));
    // A thick handle at the lower right and a thin blade to the upper left, meeting at one shared
    // point so that no gap shows between them.
    S driver = S::capsule({c.x + 9.5f, c.y + 9.5f}, {c.x + 4.5f, c.y + 4.5f}, 5.6f)
                   .unite(S::capsule({c.x + 4.5f, c.y + 4.5f}, {c.x - 8, c.y - 8}, 2.2f));
    // The screwdriver lies over the wrench, with a thin gap so the two read apart.
    out.white.add(wrench.subtract(driver.grown(1.2f)));
    out.white.add(driver);
}

void diskette(GlyphLayers& out, Vec2 c) {
    // The upper right corner is cut off by 3.5 pixels each way.
    S body = S::polygon({{c.x - 10, c.y - 10},
                         {c.x + 6.5f, c.y - 10},
                         {c.x + 10, c.y - 6.5f},
                         {c.x + 10, c.y + 10},
                         {c.x - 10, c.y + 10}});
    // Begins one pixel above the body's top edge, so the cut opens the edge instead of leaving a
    // thin line across it.
    S shutter = S::rect(c.x - 5.5f, c.y - 11, c.x + 5, c.y - 3.5f);
    S label = S::rounded_rect(c.x - 6.5f, c.y + 1.5f, c.x + 6.5f, c.y + 8, 0.8f);
    out.white.add(body.subtract(shutter).subtract(label));
    // Added after the cuts and lying wholly inside the shutter's gap, so it stands there as a
    // separate white bar.
    out.white.add(S::rect(c.x + 1.2f, c.y - 8.8f, c.x + 3.4f, c.y - 5.2f));
}

void photo_camera(GlyphLayers& out, Vec2 c) {
    const Vec2 lens{c.x, c.y + 1.5f};
    // The hump's foot is one pixel below the body's top edge, and this overlap joins the two
    // without a seam.
    S body = S::rounded_rect(c.x - 12, c.y - 6, c.x + 12, c.y + 9, 2.8f)
                 .unite(S::polygon({{c.x - 5.5f, c.y - 5},
                                    {c.x - 3.5f, c.y - 9.5f},
                                    {c.x + 3.5f, c.y - 9.5f},
                                    {c.x + 5.5f, c.y - 5}}));
    out.white.add(body.subtract(S::circle(lens, 6.2f))
                      .subtract(S::rect(c.x + 7, c.y - 3.5f, c.x + 10, c.y - 1.5f)));
    // Smaller than the hole cut around the same centre, so an empty ring separates the lens from
    // the body.
    out.white.add(S::circle(lens, 3.9f));
}

void stacked_windows(GlyphLayers& out, Vec2 c) {
    const float w = 15;
    const float h = 11;
    // Each window sits 4 pixels right of and below the one behind. The group spans 11.5 pixels
    // either side of the centre and 9.5 above and below, so a change to w, h or the step needs new
    // offsets to stay centred.
    const Vec2 back{c.x - 11.5f, c.y - 9.5f};
    const Vec2 middle{c.x - 7.5f, c.y - 5.5f};
    const Vec2 front{c.x - 3.5f, c.y - 1.5f};
    // A window's whole area, a little enlarged. Cutting it from the windows behind hides their
    // lines inside the one in front and leaves a thin gap around it.
    auto cover = [&](Vec2 at) { return S::rect(at.x, at.y, at.x + w, at.y + h).grown(1.4f); };
    out.white.add(window(front.x, front.y, w, h));
    out.white.add(window(middle.x, middle.y, w, h).subtract(cover(front)));
    out.white.add(window(back.x, back.y, w, h).subtract(cover(middle)).subtract(cover(front)));
}

void return_arrow(GlyphLayers& out, Vec2 c) {
    out.white.add(S::capsule({c.x + 10, c.y - 9}, {c.x + 10, c.y + 3}, 3.2f));
    // Starts where the upright stroke ends, which makes the corner, and stops inside the
    // arrowhead, whose base is at c.x - 2.5.
    out.white.add(S::capsule({c.x + 10, c.y + 3}, {c.x - 4, c.y + 3}, 3.2f));
    out.white.add(left_triangle({c.x - 7, c.y + 3}, 9, 13));
}

} // namespace

// All three masks have the face's full size, so they share one set of coordinates. Only the camera
// fills the number mask, and only the two record symbols add to the red one; for the others these
// layers get nothing.
GlyphLayers draw_glyph(const FaceSpec& face, int width, int height, const TextRenderer& text) {
    GlyphLayers out{Mask(width, height), Mask(width, height), Mask(width, height)};
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // y grows downwards, so c.y - 3 lies above the centre.
    const Vec2 c{w / 2, h / 2};
    switch (face.glyph) {
    case Glyph::Camera:
        camera(out, face, h, text);
        break;
    case Glyph::Next:
        // The shaft runs one pixel past the arrowhead's base at c.x, so the two join.
        out.white.add(S::capsule({c.x - 9, c.y}, {c.x + 1, c.y}, 3.4f));
        out.white.add(right_triangle({c.x + 4.5f, c.y}, 9, 12));
        break;
    case Glyph::Search: {
        // Moved up and left to make room for the handle at the lower right.
        const Vec2 lens{c.x - 4, c.y - 3};
        out.white.add(S::ring(lens, 8.6f, 2.8f));
        out.white.add(S::capsule({c.x + 3, c.y + 4}, {c.x + 9.5f, c.y + 10.5f}, 4.4f));
        out.white.add(right_triangle({lens.x + 0.8f, lens.y}, 6.5f, 8));
        break;
    }
    case Glyph::Rewind:
        // Each triangle is 10 wide and centred 5 from the middle, so the tip of one meets the base
        // of the other at c.x.
        out.white.add(left_triangle({c.x - 5, c.y}, 10, 15));
        out.white.add(left_triangle({c.x + 5, c.y}, 10, 15));
        break;
    case Glyph::Forward:
        out.white.add(right_triangle({c.x - 5, c.y}, 10, 15));
        out.white.add(right_triangle({c.x + 5, c.y}, 10, 15));
        break;
    case Glyph::Back:
        // Shifted one pixel towards its tip, because a triangle's weight lies near its base: 13 /
        // 6, about 2.2 pixels, off the middle of its box. Play mirrors this.
        out.white.add(left_triangle({c.x - 1, c.y}, 13, 17));
        break;
    case Glyph::Play:
        out.white.add(right_triangle({c.x + 1, c.y}, 13, 17));
        break;
    case Glyph::Pause:
        // Bars 4.5 wide centred 4 either side leave a gap of 3.5 pixels.
        out.white.add(box({c.x - 4, c.y}, 4.5f, 15));
        out.white.add(box({c.x + 4, c.y}, 4.5f, 15));
        break;
    case Glyph::Rec:
        // The red disc is not cut out under the white dot, so the dot shows only when the white
        // layer is laid over the red one.
        out.red.add(S::circle(c, 10.5f));
        out.white.add(S::circle(c, 4.2f));
        break;
    case Glyph::Stop:
        out.white.add(box(c, 14, 14, 1.5f));
        break;
    case Glyph::PcRecording:
        monitor(out, c);
        out.red.add(S::circle({c.x, c.y - 3}, 4.2f));
        break;
    case Glyph::PcStop:
        monitor(out, c);
        out.white.add(box({c.x, c.y - 3}, 7.5f, 7.5f, 0.8f));
        break;
    case Glyph::PcPlay:
        monitor(out, c);
        out.white.add(right_triangle({c.x + 0.8f, c.y - 3}, 7.5f, 9));
        break;
    case Glyph::Select1:
        panes(out.white, c, 1, 22, 17, 0);
        break;
    case Glyph::Select4:
        panes(out.white, c, 2, 22, 17, 2);
        break;
    case Glyph::Select9:
        panes(out.white, c, 3, 22, 17, 1.6f);
        break;
    case Glyph::Sequence:
        stacked_windows(out, c);
        break;
    case Glyph::Original:
        out.white.add(S::frame(c.x - 12, c.y - 9, c.x + 12, c.y + 9, 1.5f, 2.0f));
        out.white.add(S::frame(c.x - 5.5f, c.y - 4, c.x + 5.5f, c.y + 4, 1.0f, 2.0f));
        break;
    case Glyph::Capture:
        photo_camera(out, c);
        break;
    case Glyph::Control:
        wrench_and_screwdriver(out, c);
        break;
    case Glyph::Save:
        diskette(out, c);
        break;
    case Glyph::Close:
        // Measured from the face's edges, so this cross grows with the face, and on a face that is
        // not square its strokes are not at 45 degrees.
        out.white.add(S::capsule({5, 5}, {w - 5, h - 5}, 2.0f));
        out.white.add(S::capsule({w - 5, 5}, {5, h - 5}, 2.0f));
        break;
    case Glyph::Up:
        // The four arrows are one shape turned: 17 across the base and 10 from base to tip, so
        // width and height swap for left and right.
        out.white.add(up_triangle(c, 17, 10));
        break;
    case Glyph::Down:
        out.white.add(down_triangle(c, 17, 10));
        break;
    case Glyph::Left:
        out.white.add(left_triangle(c, 10, 17));
        break;
    case Glyph::Right:
        out.white.add(right_triangle(c, 10, 17));
        break;
    case Glyph::Enter:
        return_arrow(out, c);
        break;
    }
    return out;
}

} // namespace artgen

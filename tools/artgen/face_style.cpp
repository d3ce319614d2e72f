// The four looks: normal blue, hover lighter, pressed darker with the gradient turned over (a
// key pushed in catches the light at its bottom), disabled grey. Camera numbers turn orange on
// hover and press, so the camera about to be chosen stands out.
#include "tools/artgen/face_style.h"

namespace artgen {

const FaceStyle& style_for(FaceState state) {
    static const FaceStyle disabled{
        {Color::rgb(132, 136, 144), Color::rgb(92, 95, 102), Color::rgb(52, 54, 60)},
        {Color::rgb(132, 136, 144), Color::rgb(92, 95, 102), Color::rgb(52, 54, 60)},
        0.10f,
        Color::rgb(182, 185, 191),
        0.0f,
        Color::rgb(182, 185, 191),
        Color::rgb(150, 152, 158),
        0};
    static const FaceStyle pressed{
        {Color::rgb(24, 46, 106), Color::rgb(44, 78, 152), Color::rgb(8, 18, 48)},
        {Color::rgb(110, 20, 20), Color::rgb(160, 36, 32), Color::rgb(50, 8, 8)},
        0.0f,
        Color::rgb(226, 233, 246),
        0.45f,
        Color::rgb(255, 168, 38),
        Color::rgb(196, 30, 30),
        1};
    static const FaceStyle hover{
        {Color::rgb(120, 164, 242), Color::rgb(56, 98, 192), Color::rgb(22, 46, 108)},
        {Color::rgb(238, 104, 92), Color::rgb(186, 48, 40), Color::rgb(78, 14, 12)},
        0.22f,
        Color::rgb(255, 255, 255),
        0.40f,
        Color::rgb(255, 178, 52),
        Color::rgb(255, 72, 60),
        0};
    static const FaceStyle normal{
        {Color::rgb(84, 126, 214), Color::rgb(34, 68, 150), Color::rgb(14, 30, 76)},
        {Color::rgb(206, 72, 64), Color::rgb(146, 30, 28), Color::rgb(60, 10, 10)},
        0.16f,
        Color::rgb(255, 255, 255),
        0.45f,
        Color::rgb(255, 255, 255),
        Color::rgb(232, 44, 40),
        0};
    switch (state) {
    case FaceState::Disabled:
        return disabled;
    case FaceState::Pressed:
        return pressed;
    case FaceState::Hover:
        return hover;
    case FaceState::Normal:
        break;
    }
    return normal;
}

} // namespace artgen

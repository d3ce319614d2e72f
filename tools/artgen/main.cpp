// nalv_artgen: draws the control's bitmaps and icon and writes them as the BMP and ICO files
// that res/ embeds; optionally also PNG previews to look at.
#include "tools/artgen/bitmap_files.h"
#include "tools/artgen/nav_background.h"
#include "tools/artgen/panel_background.h"
#include "tools/artgen/png_file.h"
#include "tools/artgen/preview.h"
#include "tools/artgen/small_icons.h"
#include "tools/artgen/strip_builder.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace artgen;

// Paints the artwork in memory from one font and two backgrounds, then encodes and writes it. The
// backgrounds come first because build_strip takes them to paint each state's strip. The strips
// then travel as a vector in FaceState order, through the output loop and on to the previews,
// which are made only when a preview directory is given. A failed write throws, and main turns a
// std::exception from this work into a message and exit code 1.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes the buffer, so the test below also catches an error that shows up only on
    // the last write, such as a full disk; a failed open is caught there too.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Blows the indexed pictures up for looking at them.
Image show_indexed(const IndexedImage& image) {
    // Transparent pixels are skipped below and keep this magenta ground.
    Image out(image.width(), image.height(), Color::rgb(255, 0, 255));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!image.transparent(x, y))
                out.set(x, y, image.palette()[image.index(x, y)]);
        }
    }
    return out;
}

void write_previews(const std::filesystem::path& dir, const Image& panel, const Image& nav,
                    const std::vector<Image>& strips) {
    std::filesystem::create_directories(dir);
    // Relies on strips being in FaceState order: Disabled is 0 and Normal is 3.
    const Image& normal = strips[static_cast<int>(FaceState::Normal)];
    const Image& disabled = strips[static_cast<int>(FaceState::Disabled)];
    const Image closed = compose_panel(panel, nav, normal, disabled, false);
    const Image open = compose_panel(panel, nav, normal, disabled, true);
    write_png((dir / "panel.png").string(), closed);
    write_png((dir / "panel_nav.png").string(), open);
    write_png((dir / "panel_right_x2.png").string(), open.crop({718, 0, 929, 576}), 2);
    write_png((dir / "panel_bottom_x2.png").string(), closed.crop({0, 480, 720, 576}), 2);
    // Four strips of 104 rows and three white gaps of 4 make 428 rows; the strips start at rows 0,
    // 108, 216 and 324.
    Image stacked(kStripWidth, kStripHeight * 4 + 12, Color::rgb(255, 255, 255));
    for (size_t i = 0; i < strips.size(); ++i)
        stacked.paste(strips[i], 0, static_cast<int>(i) * (kStripHeight + 4));
    write_png((dir / "strips.png").string(), stacked);
    write_png((dir / "strips_left_x3.png").string(), stacked.crop({0, 0, 346, stacked.height()}),
              3);
    write_png((dir / "strips_right_x3.png").string(),
              stacked.crop({346, 0, kStripWidth, stacked.height()}), 3);
    Image icons(80, 34, Color::rgb(255, 255, 255));
    std::vector<IndexedImage> icon_images = paint_icon_images();
    icons.paste(show_indexed(icon_images[0]), 1, 1);
    icons.paste(show_indexed(icon_images[1]), 40, 1);
    icons.paste(show_indexed(paint_toolbox_bitmap()), 60, 1);
    write_png((dir / "icons_x8.png").string(), icons, 8);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the control's state strips, backgrounds, toolbox bitmap and icon."};
    std::filesystem::path out_dir;
    std::filesystem::path preview_dir;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    app.add_option("--out", out_dir, "where to write the BMP and ICO files")->required();
    app.add_option("--preview", preview_dir, "where to write PNG previews");
    app.add_option("--font", font, "the TrueType font of the faces' numbers and the labels");
    // Leaves main at once on a bad or missing option, or after --help, before anything is painted.
    CLI11_PARSE(app, argc, argv);

    try {
        const TextRenderer text(font);
        const Image panel = paint_panel_background(text);
        const Image nav = paint_nav_background();
        std::vector<Image> strips;
        // The order must match both the enum's values, which write_previews uses as indexes, and
        // the file names in strip_files.
        for (FaceState state :
             {FaceState::Disabled, FaceState::Pressed, FaceState::Hover, FaceState::Normal})
            strips.push_back(build_strip(state, panel, nav, text));

        // The strips are finished by now, so an exception while painting them leaves the output
        // directory untouched.
        std::filesystem::create_directories(out_dir);
        const char* strip_files[] = {"strip_disabled.bmp", "strip_pressed.bmp", "strip_hover.bmp",
                                     "strip_normal.bmp"};
        for (size_t i = 0; i < strips.size(); ++i)
            write_file(out_dir / strip_files[i], encode_bmp24(strips[i]));
        write_file(out_dir / "nav_background.bmp", encode_bmp24(nav));
        write_file(out_dir / "panel_background.bmp", encode_bmp24(panel));
        write_file(out_dir / "toolbox.bmp", encode_bmp4(paint_toolbox_bitmap()));
        write_file(out_dir / "nalvweb.ico", encode_ico(paint_icon_images()));
        if (!preview_dir.empty())
            write_previews(preview_dir, panel, nav, strips);
    } catch (const std::exception& error) {
        std::cerr << "nalv_artgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

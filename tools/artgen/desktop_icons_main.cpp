// nalv_desktop_icons: draws the control's key-and-camera icon at the sizes a desktop's icon theme
// takes and writes them as SIZExSIZE/apps/nalvweb.png under the folder given.
#include "tools/artgen/png_file.h"
#include "tools/artgen/small_icons.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: nalv_desktop_icons FOLDER\n";
        return 2;
    }
    try {
        for (int size : {16, 32, 48, 256}) {
            const std::string edge = std::to_string(size);
            const std::filesystem::path dir =
                std::filesystem::path(argv[1]) / (edge + "x" + edge) / "apps";
            std::filesystem::create_directories(dir);
            artgen::Mask opacity(size, size);
            // The rim's own colour behind the key, so that its soft edge does not darken.
            const artgen::Image picture =
                artgen::paint_key(size, size, artgen::Color::rgb(14, 30, 76), &opacity);
            artgen::write_png((dir / "nalvweb.png").string(), picture, opacity);
        }
    } catch (const std::exception& error) {
        std::cerr << "nalv_desktop_icons: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

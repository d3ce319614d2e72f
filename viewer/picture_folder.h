// The folder where Capture and Save leave their pictures, and the writing of one picture into it
// under a name of our own that never replaces a file already there.
#pragma once

#include "platform/gdi/surface.h"

#include <ctime>
#include <filesystem>
#include <string_view>

class PictureFolder {
public:
    explicit PictureFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // NALVWEB_PICTURES as given, else the desktop's pictures folder ($XDG_PICTURES_DIR, else its
    // line in user-dirs.dirs, else $HOME/Pictures); an empty path when none of them is known.
    static PictureFolder from_environment();

    const std::filesystem::path& folder() const { return folder_; }

    // Writes the pixels as a PNG file named KIND-YYYYMMDD-HHMMSS-N.png, with when in local time
    // and N the lowest number from 1 whose file does not exist yet; the folder is created when
    // it is missing. The file's path, or an empty path when the folder is unknown or cannot be
    // made, or the file cannot be written. kind is one of the viewer's own words.
    std::filesystem::path write_png(std::string_view kind, const Surface& pixels,
                                    std::time_t when) const;

private:
    std::filesystem::path folder_;
};

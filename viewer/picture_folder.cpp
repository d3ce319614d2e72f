#include "viewer/picture_folder.h"

#include "viewer/desktop_folder.h"

#include "platform/gdi/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace {

// Enough for any burst of pictures within one second; past it the folder is surely not ours
// to fill.
constexpr int kMaxCounter = 10000;

} // namespace

PictureFolder PictureFolder::from_environment() {
    return PictureFolder(viewer_folder("NALVWEB_PICTURES", "XDG_PICTURES_DIR", "Pictures"));
}

std::filesystem::path PictureFolder::write_png(std::string_view kind, const Surface& pixels,
                                               std::time_t when) const {
    if (folder_.empty())
        return {};
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        return {};
    const std::string stem = std::string(kind) + "-" + file_name_time(when) + "-";
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        const std::filesystem::path file = folder_ / (stem + std::to_string(counter) + ".png");
        // Creating the file exclusively claims the name, so neither an earlier picture nor a
        // file someone else put there is ever replaced.
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        close(fd);
        if (!WriteSurfacePng(&pixels, file.c_str())) {
            std::filesystem::remove(file, error);
            return {};
        }
        return file;
    }
    return {};
}

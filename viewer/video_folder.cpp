/*
 * Names new recordings after their start time and finds the latest one by its write time. Both
 * directions share the prefix and suffix below, so a name made by new_recording is one that
 * newest_recording accepts. The object holds just the folder's path and looks at the disk anew on
 * each call.
 */
#include "viewer/video_folder.h"

#include "viewer/desktop_folder.h"

#include <system_error>

namespace {

constexpr char kPrefix[] = "NALVWEB-";
constexpr char kSuffix[] = ".mkv";
constexpr int kMaxCounter = 1000;

} // namespace

VideoFolder VideoFolder::from_environment() {
    return VideoFolder(viewer_folder("NALVWEB_VIDEOS", "XDG_VIDEOS_DIR", "Videos"));
}

std::filesystem::path VideoFolder::new_recording(std::time_t when, std::string& error) const {
    if (folder_.empty()) {
        error = "no videos folder (set NALVWEB_VIDEOS or HOME)";
        return {};
    }
    std::error_code failure;
    std::filesystem::create_directories(folder_, failure);
    if (failure) {
        error = "cannot make the videos folder: " + failure.message();
        return {};
    }
    const std::string stem = kPrefix + file_name_time(when);
    // The first try carries no number and the second gets "-2", so three recordings in one second
    // end in ".mkv", "-2.mkv" and "-3.mkv".
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        std::string name = stem;
        if (counter > 1)
            name.append("-").append(std::to_string(counter));
        name.append(kSuffix);
        const std::filesystem::path file = folder_ / name;
        if (!std::filesystem::exists(file, failure))
            return file;
    }
    error = "too many recordings in the same second";
    return {};
}

std::filesystem::path VideoFolder::newest_recording() const {
    std::error_code failure;
    std::filesystem::path newest;
    std::filesystem::file_time_type newest_time{};
    if (folder_.empty())
        return {};
    // A folder that cannot be opened yields an end iterator through the error code, so the result
    // is empty, as for a folder without recordings.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, failure)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix) ||
            !entry.is_regular_file(failure))
            continue;
        const auto time = entry.last_write_time(failure);
        if (failure)
            continue;
        if (newest.empty() || time > newest_time ||
            (time == newest_time && name > newest.filename().string())) {
            newest = entry.path();
            newest_time = time;
        }
    }
    return newest;
}

// The folder where PC Recording leaves its files, and finding the newest of them for PC Play.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

class VideoFolder {
public:
    explicit VideoFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // NALVWEB_VIDEOS as given, else the desktop's videos folder ($XDG_VIDEOS_DIR, else its line
    // in user-dirs.dirs, else $HOME/Videos); an empty path when none of them is known.
    static VideoFolder from_environment();

    const std::filesystem::path& folder() const { return folder_; }

    // A path NALVWEB-YYYYMMDD-HHMMSS.mkv (local time, "-N" added when that name is taken) for a
    // new recording, the folder created when missing; empty with the reason in error when the
    // folder is unknown or cannot be made.
    std::filesystem::path new_recording(std::time_t when, std::string& error) const;

    // The recording written last, or an empty path when there is none.
    std::filesystem::path newest_recording() const;

private:
    std::filesystem::path folder_;
};

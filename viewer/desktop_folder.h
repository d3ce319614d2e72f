// The desktop's own folders (pictures, videos) found the way the desktop finds them: the variable
// from the environment, else its line in user-dirs.dirs in the XDG configuration folder, else the
// usual folder in the home folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

// name is the variable, e.g. "XDG_PICTURES_DIR"; fallback the folder below $HOME, e.g.
// "Pictures". An empty path when neither the variable, nor the file, nor $HOME gives one.
std::filesystem::path desktop_folder(std::string_view name, std::string_view fallback);

// The folder that the viewer's own variable (e.g. "NALVWEB_PICTURES") names when it is set and
// not empty, else desktop_folder(name, fallback).
std::filesystem::path viewer_folder(std::string_view own, std::string_view name,
                                    std::string_view fallback);

// The value of name in the text of a user-dirs.dirs file: a line NAME="VALUE" where VALUE is
// "$HOME/below" or an absolute path; empty when the file has no such line. home replaces $HOME.
std::filesystem::path user_dirs_entry(std::string_view text, std::string_view name,
                                      const std::filesystem::path& home);

// when in local time as the viewer's file names write it: YYYYMMDD-HHMMSS.
std::string file_name_time(std::time_t when);

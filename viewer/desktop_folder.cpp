/*
 * Finds the folders for the viewer's files and formats the time used in their names. viewer_folder
 * tries the viewer's own variable and then desktop_folder, which goes from the environment to
 * user-dirs.dirs to the home folder. Each step signals "not found" by an empty value, which sends
 * the search on to the next.
 */
#include "viewer/desktop_folder.h"

#include "platform/sys/blank_trim.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string setting(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? value : "";
}

// The quoted value with the shell's backslash escapes undone; empty when the value is not one
// quoted string.
std::string unquoted(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return {};
    value = value.substr(1, value.size() - 2);
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

std::filesystem::path config_folder(const std::filesystem::path& home) {
    // A relative path is ignored here, as the XDG base directory rules ask.
    if (std::string config = setting("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/')
        return config;
    if (home.empty())
        return {};
    return home / ".config";
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::filesystem::path user_dirs_entry(std::string_view text, std::string_view name,
                                      const std::filesystem::path& home) {
    std::filesystem::path found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, end), kBlanks, kBlanksAndCr);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The '=' must follow at once, or XDG_PICTURES_DIR would also match a line for
        // XDG_PICTURES_DIR_OLD.
        if (!line.starts_with(name) || line.substr(name.size()).empty() || line[name.size()] != '=')
            continue;
        const std::string value = unquoted(line.substr(name.size() + 1));
        constexpr std::string_view kHome = "$HOME";
        // Only a whole $HOME counts: "$HOMEwork" matches neither branch and leaves an earlier find
        // in place.
        if (value.starts_with(kHome) &&
            (value.size() == kHome.size() || value[kHome.size()] == '/')) {
            if (home.empty())
                continue;
            const std::string below = value.substr(kHome.size());
            // The leading slash is dropped because joining an absolute path would discard home.
            // With home /home/u, "$HOME/Pictures" gives below "/Pictures" and the result
            // /home/u/Pictures.
            found = below.empty() || below == "/" ? home : home / below.substr(1);
        } else if (value.starts_with('/')) {
            found = value;
        }
        // A later line wins, as when the shell reads the file.
    }
    return found;
}

std::filesystem::path viewer_folder(std::string_view own, std::string_view name,
                                    std::string_view fallback) {
    if (std::string folder = setting(std::string(own)); !folder.empty())
        return folder;
    return desktop_folder(name, fallback);
}

std::filesystem::path desktop_folder(std::string_view name, std::string_view fallback) {
    if (std::string folder = setting(std::string(name)); !folder.empty())
        return folder;
    const std::filesystem::path home = setting("HOME");
    if (const std::filesystem::path config = config_folder(home); !config.empty()) {
        // A missing file reads as empty text, yields no entry and lets the fallback apply.
        const std::filesystem::path entry =
            user_dirs_entry(read_text(config / "user-dirs.dirs"), name, home);
        if (!entry.empty())
            return entry;
    }
    if (home.empty())
        return {};
    return home / fallback;
}

std::string file_name_time(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // A four-digit year makes 15 characters and the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

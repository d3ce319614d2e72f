// The two control modules that come with nalvweb and where they are: beside the program in a
// build tree, or in the module folder of an installed tree (lib/nalvweb next to bin/), which
// keeps working wherever the tree is unpacked.
#pragma once

#include "platform/com/guid.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The folder of the running program. Throws HostError when it cannot be found.
std::filesystem::path program_folder();

// The installed module folder, when both modules are in it.
std::optional<std::filesystem::path> installed_module_folder();

// The folder beside the program when both modules are there, else the installed module folder.
// Throws HostError when neither holds them.
std::filesystem::path own_module_folder();

// The absolute paths of the two modules in folder, the control's first.
std::vector<std::string> module_paths_in(const std::filesystem::path& folder);

// Registers each module of folder whose class the registry does not already serve from that
// file; the paths it registered. Throws HostError when a registration fails.
std::vector<std::string> register_modules_in(const std::filesystem::path& folder);

// A first run of an installed program: when the page's class or the viewer's has no server file
// in the registry and the installed modules are there, registers them and says so in one line on
// out.
void register_installed_when_missing(const CLSID& page_class, std::ostream& out);

// Why a page of the NALVWEB control cannot show its panel when the viewer the panel embeds has no
// usable registration (none, or a file that is gone): one line that names the viewer's module and
// class and the register command that mends it. Nothing for other pages or a usable viewer.
std::optional<std::string> missing_viewer_problem(const CLSID& page_class);

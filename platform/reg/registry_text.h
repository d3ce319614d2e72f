// The .reg text of the registry file: "REGEDIT4", then [key] sections holding "name"=data
// lines, read into a tree whole or not at all, and written back from a tree.
#pragma once

#include "platform/reg/registry_tree.h"

#include <string>
#include <string_view>

// 0 when the whole text was read into tree (an empty text is an empty registry); otherwise the
// 1-based number of the first faulty line, with what is wrong in *what. After a fault, tree
// holds part of the text and is to be thrown away.
int RegistryTextParse(std::string_view text, RegistryTree& tree, std::string* what);

// The text that RegistryTextParse reads back into the same tree.
std::string RegistryTextFormat(const RegistryTree& tree);

// nalvweb keys: every button of the panel with what identifies it, one row each, in columns
// taken from one table so that a column is added in one place.
#pragma once

#include <ostream>

// No result: writes the header and one row per button.
void print_key_listing(std::ostream& out);

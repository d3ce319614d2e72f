// The stand-in video viewer's module as the tests that host it register it.
#pragma once

#include <string>

namespace nalvtest {

// The viewer's module file, as the registry names it.
std::string ViewerModulePath();

} // namespace nalvtest

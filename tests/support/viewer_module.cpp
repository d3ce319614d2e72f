#include "tests/support/viewer_module.h"

#include <filesystem>

namespace nalvtest {

std::string ViewerModulePath() {
    return std::filesystem::canonical(K7TZ_VIEWER_PATH).string();
}

} // namespace nalvtest

/*
 * Uses one mutex for echo and list, so lines from several threads keep one order.
 */
#include "dvrsim/dvr_log.h"

void DvrLog::write(std::string line) {
    std::lock_guard lock(mutex_);
    if (echo_ != nullptr)
        *echo_ << line << std::endl;
    // The move comes last because the echo still needs the text.
    lines_.push_back(std::move(line));
}

std::vector<std::string> DvrLog::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void DvrLog::tell(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (echo_ != nullptr)
        *echo_ << line << std::endl;
}

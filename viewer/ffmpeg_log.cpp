/*
 * Formats FFmpeg's log lines for standard error, masking registered texts on the way.
 * ffmpeg_log_forbid fills a process-wide list that ffmpeg_log_clean searches for each line, both
 * under one mutex.
 */
#include "viewer/ffmpeg_log.h"

#include "viewer/stream_address.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// FFmpeg's level for the details of a connection; quieter levels have lower numbers.
constexpr int kVerboseLevel = 40;

struct Secrets {
    std::mutex mutex;
    std::vector<std::string> texts;
};

Secrets& secrets() {
    static Secrets kSecrets;
    return kSecrets;
}

// Read anew for each line that passes the level check; unset, empty and "0" all mean off.
bool tracing() {
    const char* trace = std::getenv("NALVWEB_TRACE");
    return trace != nullptr && *trace != '\0' && std::string_view(trace) != "0";
}

} // namespace

void ffmpeg_log_line(void*, int level, const char* format, va_list args) {
    if (level > kVerboseLevel || !tracing())
        return;
    char line[1024];
    // Formatting uses up a va_list, so it works on a copy and leaves the caller's args usable.
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    const std::string shown = ffmpeg_log_clean(line);
    std::fprintf(stderr, "viewer: ffmpeg: %s%s", shown.c_str(),
                 shown.empty() || shown.back() != '\n' ? "\n" : "");
}

void ffmpeg_log_forbid(const std::string& secret) {
    if (secret.empty())
        return;
    Secrets& all = secrets();
    std::lock_guard lock(all.mutex);
    for (const std::string& known : all.texts) {
        if (known == secret)
            return;
    }
    all.texts.push_back(secret);
}

std::string ffmpeg_log_clean(std::string_view line) {
    std::string text = hide_credentials(line);
    Secrets& all = secrets();
    std::lock_guard lock(all.mutex);
    for (const std::string& secret : all.texts) {
        // The search resumes after the three asterisks just written; otherwise a forbidden text of
        // "*" would match its own replacement forever.
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

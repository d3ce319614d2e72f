#include "viewer/ffmpeg_log.h"

#include "viewer/stream_address.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

std::mutex g_mutex;
std::vector<std::string> g_secrets;

bool tracing() {
    const char* trace = std::getenv("NALVWEB_TRACE");
    return trace != nullptr && *trace != '\0' && std::string_view(trace) != "0";
}

void viewer_log_callback(void* object, int level, const char* format, va_list args) {
    if (level > AV_LOG_VERBOSE || !tracing())
        return;
    char line[1024];
    int print_prefix = 1;
    va_list copy;
    va_copy(copy, args);
    av_log_format_line2(object, level, format, copy, line, sizeof line, &print_prefix);
    va_end(copy);
    const std::string shown = ffmpeg_log_clean(line);
    std::fprintf(stderr, "viewer: ffmpeg: %s%s", shown.c_str(),
                 shown.empty() || shown.back() != '\n' ? "\n" : "");
}

} // namespace

void ffmpeg_log_attach() {
    av_log_set_callback(viewer_log_callback);
}

void ffmpeg_log_forbid(const std::string& secret) {
    if (secret.empty())
        return;
    std::lock_guard lock(g_mutex);
    for (const std::string& known : g_secrets) {
        if (known == secret)
            return;
    }
    g_secrets.push_back(secret);
}

std::string ffmpeg_log_clean(std::string_view line) {
    std::string text = hide_credentials(line);
    std::lock_guard lock(g_mutex);
    for (const std::string& secret : g_secrets) {
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

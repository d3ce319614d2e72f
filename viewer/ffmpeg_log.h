// FFmpeg's log, led through the viewer: silent by default; with NALVWEB_TRACE set each line goes
// to standard error marked as the viewer's, with every address's password and every secret the
// viewer registered hidden.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

// FFmpeg's log callback as the viewer gives it to the stream module (the secrets live on the
// viewer's side, in memory the stream threads find set up before they start).
void ffmpeg_log_line(void* object, int level, const char* format, va_list args);

// A text that must never appear in a log line (a password, its encodings); kept until the
// module unloads. Empty texts are ignored.
void ffmpeg_log_forbid(const std::string& secret);

// The line with passwords in addresses and the forbidden texts replaced by "***".
std::string ffmpeg_log_clean(std::string_view line);

// FFmpeg's log, led through the viewer: silent by default; with NALVWEB_TRACE set each line goes
// to standard error marked as the viewer's, with every address's password and every secret the
// viewer registered hidden.
#pragma once

#include <string>
#include <string_view>

// Installs the viewer's log callback in FFmpeg. The stream module that holds it is never
// unloaded, so FFmpeg never calls into code that has gone.
void ffmpeg_log_attach();

// A text that must never appear in a log line (a password, its encodings); kept until the
// module unloads. Empty texts are ignored.
void ffmpeg_log_forbid(const std::string& secret);

// The line with passwords in addresses and the forbidden texts replaced by "***".
std::string ffmpeg_log_clean(std::string_view line);

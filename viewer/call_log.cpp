#include "viewer/call_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

CallLog CallLog::from_environment() {
    const char* path = std::getenv("NALVWEB_VIEWER_LOG");
    return CallLog(path != nullptr ? path : "");
}

void CallLog::put(int dispid, std::string_view value) const {
    append("put " + std::to_string(dispid) + " " + escape(value) + "\n");
}

void CallLog::put(int dispid, int32_t value) const {
    append("put " + std::to_string(dispid) + " " + std::to_string(value) + "\n");
}

void CallLog::call(int dispid) const {
    append("call " + std::to_string(dispid) + "\n");
}

std::string CallLog::escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

void CallLog::append(const std::string& line) const {
    if (path_.empty())
        return;
    // One write of the whole line to a file opened for appending keeps lines whole even when
    // several viewers in one process or in several report to the same file.
    const int fd = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

/*
 * Settles on one password or one refusal from the sources the caller has gathered. choose_password
 * rejects a conflict first, then looks at the file, the option and the environment value in that
 * order; the first one present decides, and an empty one is an error, not a reason to try the
 * next. The file route runs through from_file, which has read_first_line collect the bytes and
 * turns its LineResult into a message. Whatever the outcome, the caller gets a fresh
 * PasswordChoice by value.
 */
#include "dvrsim/password_choice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

enum class LineResult { ok, unreadable, too_long };

// Reads up to the first line end, or to the end when there is none. The descriptor may be a
// pipe, so it is read in pieces and nothing past the line end is kept.
LineResult read_first_line(int fd, std::string& line, bool& saw_any) {
    saw_any = false;
    char chunk[256];
    while (true) {
        // One read may take up to 256 bytes, so what follows the line end in a pipe can already be
        // consumed here; a later reader of the same descriptor would not see it.
        const ssize_t n = read(fd, chunk, sizeof chunk);
        // A signal arrived before any data did; nothing was consumed, so the read is simply
        // repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LineResult::unreadable;
        // The end of input also ends a line without a line end. Empty input comes out as ok too,
        // which is why saw_any is reported separately.
        if (n == 0)
            return LineResult::ok;
        saw_any = true;
        const char* begin = chunk;
        const char* end = static_cast<const char*>(std::memchr(chunk, '\n', n));
        line.append(begin, end != nullptr ? end : begin + n);
        // Checked after each piece, so the string holds at most 4096 + 256 bytes. A CR still
        // counts here: 4096 characters followed by CR LF are refused.
        if (line.size() > kMaxPasswordLine)
            return LineResult::too_long;
        if (end != nullptr)
            return LineResult::ok;
    }
}

PasswordChoice failure(std::string why) {
    PasswordChoice choice;
    choice.error = std::move(why);
    return choice;
}

PasswordChoice from_file(const std::string& path, int standard_input) {
    const bool from_input = path == "-";
    const std::string source = from_input ? "standard input" : "the password file '" + path + "'";
    const int fd = from_input ? standard_input : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure("cannot read " + source + ": " + std::strerror(errno));
    std::string line;
    bool saw_any = false;
    const LineResult result = read_first_line(fd, line, saw_any);
    // close may overwrite errno, so the reason for a failed read is saved before it.
    const int read_errno = errno;
    // Standard input belongs to the caller and stays open.
    if (!from_input)
        close(fd);
    // A line written on Windows ends in CR LF; the CR is part of the line end, not the password.
    if (result == LineResult::ok && !line.empty() && line.back() == '\r')
        line.pop_back();
    switch (result) {
    case LineResult::unreadable:
        return failure("cannot read " + source + ": " + std::strerror(read_errno));
    case LineResult::too_long:
        return failure("the first line of " + source + " is longer than " +
                       std::to_string(kMaxPasswordLine) + " bytes");
    case LineResult::ok:
        break;
    }
    // Tells no bytes at all from a blank first line: a lone line end sets saw_any but leaves the
    // line empty.
    if (!saw_any)
        return failure(source + " is empty");
    if (line.empty())
        return failure("the first line of " + source + " is empty");
    PasswordChoice choice;
    choice.password = std::move(line);
    return choice;
}

} // namespace

PasswordChoice choose_password(const PasswordSources& sources, int standard_input) {
    // Presence counts, not content: even an empty --password next to --password-file is a
    // conflict.
    if (sources.option && sources.file)
        return failure("give the password one way only, not both --password and --password-file");
    if (sources.file)
        return from_file(*sources.file, standard_input);
    if (sources.option) {
        if (sources.option->empty())
            return failure("--password is empty");
        PasswordChoice choice;
        choice.password = *sources.option;
        choice.warning = std::string("warning: a password given with --password is visible to "
                                     "every local user in the process list; use --password-file "
                                     "FILE or set ") +
                         kPasswordVariable + " instead";
        return choice;
    }
    if (sources.environment) {
        if (sources.environment->empty())
            return failure(std::string(kPasswordVariable) + " is set but empty");
        PasswordChoice choice;
        choice.password = *sources.environment;
        return choice;
    }
    return failure(std::string("no password given: put it in a file and pass --password-file "
                               "FILE (- reads standard input), or set ") +
                   kPasswordVariable);
}

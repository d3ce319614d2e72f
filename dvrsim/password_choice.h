// How nalvweb-dvr chooses the password it accepts: from a file or standard input, from the
// environment, or from its own command line, which every local user can read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The environment variable the simulator takes its password from when no option names one.
inline constexpr char kPasswordVariable[] = "NALVWEB_DVR_PASSWORD";

// The longest first line a password file may have; a longer one is refused rather than read on
// without end from something like a device.
inline constexpr std::size_t kMaxPasswordLine = 4096;

struct PasswordSources {
    // The value of --password.
    std::optional<std::string> option;
    // The path of --password-file; "-" reads standard input.
    std::optional<std::string> file;
    // The environment variable's value, or nothing when it is not set.
    std::optional<std::string> environment;
};

struct PasswordChoice {
    // Empty exactly when error is set.
    std::string password;
    // Why no password could be taken, as one line that never holds the password or the file's
    // content; empty on success.
    std::string error;
    // Set when the password came from the command line, where other users can see it.
    std::string warning;
};

// The password from exactly one source: --password or --password-file when one is given (both
// is an error), else the environment variable; standard_input is the descriptor "-" reads.
PasswordChoice choose_password(const PasswordSources& sources, int standard_input);

// nalvweb open: show the control that a page embeds, in a window or headless.
#pragma once

#include <string>

struct OpenOptions {
    // An http:// or file:// address, or a local path.
    std::string page;
    bool headless = false;
    // Whole-number zoom of the window for high-density screens.
    int zoom = 1;
    // A script file, "-" for standard input, or empty for none.
    std::string script;
    // Where to write the panel's picture at the end, or empty for nowhere.
    std::string screenshot;
    // A netrc file that holds the account of an http:// page's host, or empty for none.
    std::string netrc_file;
    // One line per key on standard error (the control's NALVWEB_TRACE).
    bool trace = false;
    // The DVR account, written into the page address as if typed there; the password from a
    // file ("-" for standard input) or NALVWEB_PASSWORD.
    std::string user;
    std::string password_file;
};

// The process's exit code.
int run_open(const OpenOptions& options);

// nalvweb key: the panel's keys sent from a shell or a script, through the panel's own command
// worker and HTTP client, one after the other; and nalvweb keys, their list.
#pragma once

#include <string>
#include <vector>

struct KeyOptions {
    // The DVR: "http://[user[:password]@]host[:port][/...]" or without the scheme; empty for
    // NALVWEB_DVR.
    std::string dvr;
    std::string user;
    // The password from this file, "-" for standard input; else NALVWEB_PASSWORD, else the
    // DVR address's own.
    std::string password_file;
    // "HOST:PORT" of an HTTP proxy, or empty for a direct connection.
    std::string proxy;
    // Also the address look-ups, and the settings used, on standard error.
    bool trace = false;
    std::vector<std::string> keys;
};

// The exit code: 0 when every key got a 2xx reply; 1 when the DVR answered one otherwise
// (refused it); 3 when one could not reach the DVR; 2 for unusable arguments. The worst wins.
int run_key(const KeyOptions& options);

// Lists every key on standard output; exit code 0.
int run_keys();

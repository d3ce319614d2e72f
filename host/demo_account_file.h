// The demo's made-up account in a file that only its user can read, so that other programs
// (curl --netrc-file, another nalvweb) can reach the demo's simulator while it runs without the
// password ever being printed or put on a command line.
#pragma once

#include <string>

class DemoAccountFile {
public:
    // Writes "machine HOST login USER password PASSWORD" (the netrc form) to a file of mode
    // 0600 in a new folder of mode 0700 under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
    // Throws HostError saying why when it cannot.
    DemoAccountFile(const std::string& host, const std::string& user, const std::string& password);
    // Removes the file and its folder: the account ends with the demo.
    ~DemoAccountFile();
    DemoAccountFile(const DemoAccountFile&) = delete;
    DemoAccountFile& operator=(const DemoAccountFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

// Leaks of the libraries the platform uses, which the leak checker of sanitizer builds is told
// to pass over. Fontconfig loses a few bytes while it parses the system's configuration, once per
// process; SDL's X11 driver opens a session-bus connection that libdbus never frees. Their frames
// carry no frame pointers, so the leaks are only known by their library, not by the function.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

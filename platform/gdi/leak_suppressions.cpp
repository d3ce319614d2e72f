// Leaks of the libraries the graphics layer uses, which the leak checker of sanitizer builds is
// told to pass over. Fontconfig loses a few bytes while it parses the system's configuration,
// once per process. Its frames carry no frame pointers, so the leak is only known by its
// library, not by the function.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

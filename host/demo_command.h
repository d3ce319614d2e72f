// nalvweb demo: the DVR simulator on loopback and the panel that its page embeds.
#pragma once

struct DemoOptions {
    bool headless = false;
    int zoom = 1; // of the window; the headless display has none
};

// The process's exit code.
int run_demo(const DemoOptions& options);

/*
 * Carries a signal from the handler through a pipe to a thread, which can make calls a handler may
 * not. The signal number travels as one byte, and zero is kept for ending the thread.
 */
#include "host/signal_watcher.h"

#include "host/host_error.h"
#include "platform/win/messages.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe of the one watcher that exists at a time; the handler can reach
// nothing else safely.
std::atomic<int> g_signal_pipe{-1};

void write_byte(int fd, unsigned char byte) {
    while (write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

void SignalWatcher::handle(int signal) {
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const int fd = g_signal_pipe.load();
    if (fd >= 0)
        write_byte(fd, static_cast<unsigned char>(signal));
    errno = saved;
}

SignalWatcher::SignalWatcher() {
    if (pipe2(pipe_, O_CLOEXEC) != 0)
        throw HostError("cannot make the signal pipe");
    // Set before the handlers go in, so the first signal already finds the pipe.
    g_signal_pipe = pipe_[1];
    struct sigaction action {};
    action.sa_handler = &SignalWatcher::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &previous_int_);
    sigaction(SIGTERM, &action, &previous_term_);
    try {
        thread_ = std::thread([this] { read_loop(); });
    } catch (const std::system_error&) {
        sigaction(SIGINT, &previous_int_, nullptr);
        sigaction(SIGTERM, &previous_term_, nullptr);
        g_signal_pipe = -1;
        close(pipe_[0]);
        close(pipe_[1]);
        throw HostError("cannot start the signal watcher");
    }
}

SignalWatcher::~SignalWatcher() {
    // The handlers go first, then the descriptor, and the pipe closes only after the thread has
    // ended.
    sigaction(SIGINT, &previous_int_, nullptr);
    sigaction(SIGTERM, &previous_term_, nullptr);
    g_signal_pipe = -1;
    // A zero byte is no signal: it tells the thread to end.
    write_byte(pipe_[1], 0);
    thread_.join();
    close(pipe_[0]);
    close(pipe_[1]);
}

void SignalWatcher::watch(HWND window) {
    // Stored before received_ is read, while read_loop() does the reverse. A signal arriving
    // meanwhile is therefore seen by at least one side; both may post WM_CLOSE.
    window_ = window;
    if (received_ != 0)
        PostMessageA(window, WM_CLOSE, 0, 0);
}

void SignalWatcher::read_loop() {
    for (;;) {
        unsigned char byte = 0;
        const ssize_t got = read(pipe_[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == 0)
            return;
        received_ = byte;
        if (HWND window = window_.load())
            PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

/*
 * Plays a camera on the loopback interface that sends a stream of single-colour JPEG pictures over
 * HTTP. Starting it opens the listener and a thread that accepts connections, and each connection
 * then runs on a thread of its own. That thread reads the request, checks the path and then the
 * login, and sends a new picture every 40 ms. The stream ends when the server stops, the
 * generation number changes or a send fails. The connection threads read the colour, the silence
 * switch and the generation from shared atomics, so a test can change them in mid-stream.
 */
#include "tests/viewer/mjpeg_server.h"

#include "tests/support/loopback_listener.h"

#include <turbojpeg.h>

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace viewertest {

namespace {

// Takes three bytes at a time as one 24-bit number and cuts it into four 6-bit digits. One or two
// bytes left over are padded with '=': "ab" gives "YWI=". The casts to uint8_t keep bytes above
// 0x7F from being sign-extended into their neighbours.
std::string base64(const std::string& text) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < text.size(); i += 3) {
        const uint32_t n = uint32_t(uint8_t(text[i])) << 16 | uint32_t(uint8_t(text[i + 1])) << 8 |
                           uint8_t(text[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += kDigits[n >> shift & 63];
    }
    if (i + 1 == text.size()) {
        const uint32_t n = uint32_t(uint8_t(text[i])) << 16;
        out += kDigits[n >> 18 & 63];
        out += kDigits[n >> 12 & 63];
        out += "==";
    } else if (i + 2 == text.size()) {
        const uint32_t n = uint32_t(uint8_t(text[i])) << 16 | uint32_t(uint8_t(text[i + 1])) << 8;
        out += kDigits[n >> 18 & 63];
        out += kDigits[n >> 12 & 63];
        out += kDigits[n >> 6 & 63];
        out += '=';
    }
    return out;
}

// Wall clock time in microseconds, which a reader in another process can compare with its own
// clock; a steady clock has no such common origin.
int64_t realtime_us() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

bool send_all(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return, where SIGPIPE would end the whole test process.
        const ssize_t sent = send(fd, at, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        at += sent;
        size -= size_t(sent);
    }
    return true;
}

bool send_text(int fd, const std::string& text) {
    return send_all(fd, text.data(), text.size());
}

} // namespace

MjpegServer::MjpegServer(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password)) {}

// The order matters. The flag is set first, then shutdown wakes the blocked accept. Once the
// acceptor is joined no client can be added, so the list can be walked without the mutex. The
// listener is closed last, so its number cannot be reused while accept still has it.
MjpegServer::~MjpegServer() {
    stop_.store(true);
    if (listener_ >= 0)
        shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable())
        acceptor_.join();
    for (std::thread& client : clients_)
        client.join();
    if (listener_ >= 0)
        close(listener_);
}

bool MjpegServer::start() {
    listener_ = nalvtest::ListenOnLoopback(16, &port_);
    if (listener_ < 0)
        return false;
    // Started only after the listener is open, because the thread reads listener_ without a lock.
    acceptor_ = std::thread([this] { accept_loop(); });
    return true;
}

// Encodes a plain picture and splices in a comment with the frame number and time, so that a
// reader can tell which frame it received and how old it is.
std::vector<uint8_t> MjpegServer::jpeg(uint32_t colour, int width, int height, int64_t frame,
                                       int64_t render_us) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = uint8_t(colour >> 16);
        rgb[i + 1] = uint8_t(colour >> 8);
        rgb[i + 2] = uint8_t(colour);
    }
    tjhandle handle = tjInitCompress();
    // A null pointer makes the library allocate the output, which is why it is released with
    // tjFree.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_420, 85,
                TJFLAG_FASTDCT);
    tjDestroy(handle);
    const std::string comment =
        "frame=" + std::to_string(frame) + " t=" + std::to_string(render_us);
    // The comment goes right after the start marker.
    const size_t length = comment.size() + 2;
    // The comment marker FF FE, then the length with the high byte first. The length counts its
    // own two bytes: "frame=7 t=5" has 11 characters, so 13 is written.
    const uint8_t marker[4] = {0xFF, 0xFE, uint8_t(length >> 8), uint8_t(length)};
    std::vector<uint8_t> data(size + sizeof marker + comment.size());
    std::memcpy(data.data(), out, 2);
    std::memcpy(data.data() + 2, marker, sizeof marker);
    std::memcpy(data.data() + 2 + sizeof marker, comment.data(), comment.size());
    std::memcpy(data.data() + 2 + sizeof marker + comment.size(), out + 2, size - 2);
    tjFree(out);
    return data;
}

void MjpegServer::accept_loop() {
    while (!stop_.load()) {
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        // Guards the list of client threads while a new one is added.
        std::lock_guard lock(mutex_);
        clients_.emplace_back([this, fd] {
            serve(fd);
            // serve returns from many places, so the descriptor is closed once, here.
            close(fd);
        });
    }
}

void MjpegServer::serve(int fd) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // The 100 ms limit lets the loop look at stop_ again even if the client sends nothing, so
        // the destructor's join does not hang.
        if (stop_.load() || poll(&p, 1, 100) < 0)
            return;
        if ((p.revents & POLLIN) == 0)
            continue;
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, size_t(got));
    }
    // The space after the path makes the match exact; a longer path gets the 404.
    const bool stream = request.starts_with("GET /video.mjpg ");
    if (!stream) {
        send_text(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    // Counted before the login is checked, so refused requests are included but those for other
    // paths are not.
    ++requests_;
    const std::string expected = "Authorization: Basic " + base64(user_ + ":" + password_) + "\r\n";
    if (request.find(expected) == std::string::npos) {
        send_text(fd, "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n"
                      "Content-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    send_text(fd, "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; "
                  "boundary=nalvwebframe\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n");
    // Remembered at the start of the stream: a later change of generation_ ends this stream, while
    // new connections begin with the new number.
    const int generation = generation_.load();
    auto next = std::chrono::steady_clock::now();
    while (!stop_.load() && generation == generation_.load()) {
        // Each deadline follows from the last one and not from the current time, so the time spent
        // encoding does not slow the rate of 25 pictures a second.
        next += std::chrono::milliseconds(40);
        std::this_thread::sleep_until(next);
        // The connection stays open with nothing sent, and no frame number is used up.
        if (silent_.load())
            continue;
        // The counter is shared by all connections, so with two clients each sees gaps in the
        // numbers.
        const int64_t number = ++frame_;
        const int64_t render = realtime_us();
        const std::vector<uint8_t> picture = jpeg(colour_.load(), kWidth, kHeight, number, render);
        const std::string head = "--nalvwebframe\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                                 std::to_string(picture.size()) +
                                 "\r\nX-Frame: " + std::to_string(number) +
                                 "\r\nX-Timestamp: " + std::to_string(render) + "\r\n\r\n";
        if (!send_text(fd, head) || !send_all(fd, picture.data(), picture.size()) ||
            !send_text(fd, "\r\n"))
            return;
        // Reached only after the head, the picture and the closing line break were all accepted by
        // the socket.
        ++sent_;
    }
}

} // namespace viewertest

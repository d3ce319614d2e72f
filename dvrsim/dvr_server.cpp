#include "dvrsim/dvr_server.h"

#include "dvrsim/basic_auth.h"
#include "dvrsim/control_page.h"
#include "dvrsim/dvr_log.h"
#include "dvrsim/dvr_routes.h"
#include "dvrsim/frame_feed.h"
#include "dvrsim/jpeg_encoder.h"
#include "dvrsim/live_dvr.h"
#include "dvrsim/screen_renderer.h"

#include <httplib.h>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace {

// The control closes its connection after each reply and writes its request at once. A short
// keep-alive bounds how long an idle connection holds a thread, and a short wait for each piece
// of a request how long a client that trickles or sends nothing does.
constexpr time_t kKeepAliveSeconds = 1;
constexpr time_t kReadTimeoutSeconds = 1;

// Every connection holds a thread while it is served: enough for the sixteen watchers of the
// stream and dozens of idle or slow clients at once, with threads left for the keys.
constexpr std::size_t kServingThreads = 128;

// What the system may hold for one connection on its way out, set on the listening socket and
// so taken by every connection. Without a bound the system lets it grow to megabytes, and a
// watcher that reads slowly would be sent frames seconds old instead of skipping to new ones.
constexpr int kSendBuffer = 128 * 1024;

// Connections the system keeps waiting for the accept loop.
constexpr int kAcceptQueue = 256;

constexpr int kMinWidth = 160;
constexpr int kMinHeight = 120;
constexpr int kMaxWidth = 3840;
constexpr int kMaxHeight = 2160;
constexpr int kMaxFps = 60;

std::string credentials_problem(const DvrServerOptions& options) {
    if (options.user.empty() || options.password.empty())
        return "the user name and the password must not be empty";
    // Basic credentials are "user:password"; a colon in the name would make them ambiguous.
    if (options.user.find(':') != std::string::npos)
        return "the user name must not contain ':'";
    return {};
}

} // namespace

std::string screen_problem(int width, int height, int fps) {
    if (width < kMinWidth || width > kMaxWidth || height < kMinHeight || height > kMaxHeight)
        return "the screen must be from " + std::to_string(kMinWidth) + "x" +
               std::to_string(kMinHeight) + " to " + std::to_string(kMaxWidth) + "x" +
               std::to_string(kMaxHeight);
    if (fps < 1 || fps > kMaxFps)
        return "the frame rate must be from 1 to " + std::to_string(kMaxFps);
    return {};
}

namespace {

// Why the address and port cannot be listened on, found by trying it once more: the HTTP library
// keeps the reason to itself.
std::string listen_problem(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int status = getaddrinfo(address.c_str(), service.c_str(), &hints, &found);
        status != 0)
        return gai_strerror(status);
    int error = 0;
    for (const addrinfo* a = found; a != nullptr && error != EADDRINUSE; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        error = bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 1) == 0 ? 0 : errno;
        close(fd);
    }
    freeaddrinfo(found);
    std::string reason = error != 0 ? std::strerror(error) : "the address cannot be used";
    // The system's texts start with a capital; this one follows a colon within a sentence.
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

std::string make_url(const std::string& address, int port) {
    const bool ipv6 = address.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + address + "]" : address) + ":" + std::to_string(port) + "/";
}

} // namespace

struct DvrServer::Impl {
    explicit Impl(DvrServerOptions opts)
        : options(std::move(opts)), log(options.echo), dvr(log),
          feed(
              options.fps,
              [this](std::uint64_t number, std::int64_t stamp) { return render(number, stamp); },
              [this] { dvr.state(); }),
          routes(
              BasicAuth(options.user, options.password),
              [this] {
                  const auto params = control_params(options.user, options.password);
                  return build_control_page(params);
              }(),
              log, dvr, feed) {}

    // Runs on the feed's thread only, which alone touches the renderer and the encoder.
    std::string render(std::uint64_t number, std::int64_t stamp) {
        if (!renderer)
            renderer = std::make_unique<ScreenRenderer>(options.width, options.height);
        const unsigned char* pixels = renderer->draw(dvr.state());
        return encoder.encode(pixels, renderer->width(), renderer->height(), renderer->stride(),
                              frame_comment(number, stamp));
    }

    DvrServerOptions options;
    DvrLog log;
    LiveDvr dvr;
    std::unique_ptr<ScreenRenderer> renderer;
    JpegEncoder encoder;
    FrameFeed feed;
    DvrRoutes routes;
    httplib::Server http;
    std::thread thread;
    std::atomic<bool> listen_returned{false};
    int port = -1;
    bool started = false;
    std::string error;
};

DvrServer::DvrServer(DvrServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

DvrServer::~DvrServer() {
    stop();
}

bool DvrServer::start() {
    Impl& s = *impl_;
    if (s.started) {
        s.error = "the server was already started";
        return false;
    }
    s.error = credentials_problem(s.options);
    if (s.error.empty())
        s.error = screen_problem(s.options.width, s.options.height, s.options.fps);
    if (!s.error.empty())
        return false;

    // The library writes to sockets without MSG_NOSIGNAL, so a client that goes away mid-reply
    // would otherwise end the whole process. Only an untouched default is changed.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);

    // The library's default also sets SO_REUSEPORT, which lets a second simulator bind the same
    // port and silently take half of the connections. SO_REUSEADDR alone still allows a restart
    // while old connections linger.
    int listening = -1;
    s.http.set_socket_options([&listening](socket_t sock) {
        listening = sock;
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        setsockopt(sock, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
    });
    s.http.set_keep_alive_timeout(kKeepAliveSeconds);
    s.http.set_read_timeout(kReadTimeoutSeconds, 0);
    s.http.new_task_queue = [] { return new httplib::ThreadPool(kServingThreads); };
    s.http.set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
        s.routes.handle(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });

    const std::string& address = s.options.bind_address;
    if (s.options.port == 0) {
        s.port = s.http.bind_to_any_port(address);
    } else {
        s.port = s.http.bind_to_port(address, s.options.port) ? s.options.port : -1;
    }
    // The library listens with a queue of 5, and connections beyond it are lost when sixteen
    // watchers or a burst of clients arrive at once; listen() again sets a longer queue.
    if (s.port >= 0)
        listen(listening, kAcceptQueue);
    if (s.port < 0) {
        s.error = "cannot listen on " + address + " port " + std::to_string(s.options.port) + ": " +
                  listen_problem(address, s.options.port);
        return false;
    }
    s.started = true;

    // Written before the first connection is accepted, so it is always the first line.
    s.log.write("listening on " + make_url(address, s.port));
    s.log.tell("video on " + make_url(address, s.port) + "video.mjpg (" +
               std::to_string(s.options.width) + "x" + std::to_string(s.options.height) + ", " +
               std::to_string(s.options.fps) + " fps)");
    s.feed.start();
    s.thread = std::thread([&s] {
        s.http.listen_after_bind();
        s.listen_returned = true;
    });
    // stop() is only heard once the accept loop runs; waiting for it here keeps a stop that
    // follows at once from being lost.
    while (!s.http.is_running() && !s.listen_returned)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (s.listen_returned) {
        s.thread.join();
        s.feed.stop();
        s.port = -1;
        s.error = "the server stopped as it started";
        return false;
    }
    return true;
}

void DvrServer::stop() {
    Impl& s = *impl_;
    if (!s.thread.joinable())
        return;
    // The streams end first: each watcher's wait returns nothing and its connection closes.
    s.feed.stop();
    s.http.stop();
    s.thread.join();
}

int DvrServer::port() const {
    return impl_->port;
}

std::string DvrServer::url() const {
    return impl_->port < 0 ? std::string() : make_url(impl_->options.bind_address, impl_->port);
}

std::string DvrServer::video_url() const {
    const std::string base = url();
    return base.empty() ? base : base + "video.mjpg";
}

std::uint64_t DvrServer::frames_rendered() const {
    return impl_->feed.frames_rendered();
}

std::vector<std::uint8_t> DvrServer::keys() const {
    return impl_->routes.keys();
}

std::vector<std::string> DvrServer::log_lines() const {
    return impl_->log.lines();
}

const std::string& DvrServer::error() const {
    return impl_->error;
}

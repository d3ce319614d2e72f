#include "host/http_page_fetch.h"

#include "host/byte_size_text.h"
#include "host/host_error.h"
#include "host/password_mask.h"
#include "host/watchdog.h"

#include <httplib.h>

#include <charconv>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kWaitMargin{500};

// A second descriptor of the exchange's socket, kept until the exchange is over.
class ConnectionHold {
public:
    ConnectionHold() = default;
    ~ConnectionHold() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

    void take(int socket) {
        std::lock_guard lock(mutex_);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    }

    // Ends every wait on the socket at once; the library then reports a failed read or write.
    void shut_down() {
        std::lock_guard lock(mutex_);
        if (fd_ >= 0)
            ::shutdown(fd_, SHUT_RDWR);
    }

private:
    std::mutex mutex_;
    int fd_ = -1;
};

// A server's reason phrase goes into a one-line message, so only a short printable part is kept.
std::string printable(std::string_view text) {
    constexpr std::size_t kMaxShown = 60;
    std::string shown;
    for (const char c : text.substr(0, kMaxShown))
        shown += c >= 0x20 && c < 0x7F ? c : '?';
    return shown;
}

std::string status_problem(int status, const std::string& reason, const HttpUrl& url) {
    std::string problem = "the server answered " + std::to_string(status);
    if (!reason.empty())
        problem += " " + printable(hide_credentials(reason, url.user, url.password));
    if (status == 401) {
        problem += url.has_credentials
                       ? " (the user name or password in the address is wrong)"
                       : " (the address needs a user name and password before the host)";
    } else if (status >= 300 && status < 400) {
        problem += " (redirects are not followed)";
    }
    return problem;
}

std::string transport_problem(httplib::Error error, const HttpUrl& url,
                              std::chrono::milliseconds timeout) {
    const std::string where = url.host_field;
    switch (error) {
    case httplib::Error::Connection:
        return "cannot connect to " + where;
    case httplib::Error::ConnectionTimeout:
        return "no connection to " + where + " within " + std::to_string(timeout.count()) + " ms";
    case httplib::Error::Write:
        return "the request to " + where + " could not be sent";
    case httplib::Error::Read:
        return "the connection to " + where + " broke before the answer was complete";
    default:
        return "the exchange with " + where + " failed (" + httplib::to_string(error) + ")";
    }
}

// The Content-Length of an answer, or -1 when it has none or it cannot be read.
long long declared_length(const httplib::Response& response) {
    if (!response.has_header("Content-Length"))
        return -1;
    const std::string text = response.get_header_value("Content-Length");
    long long length = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    return error == std::errc() && end == text.data() + text.size() ? length : -1;
}

} // namespace

std::string fetch_http_page(const HttpUrl& url, std::chrono::milliseconds timeout,
                            std::size_t max_bytes) {
    httplib::Client client(url.host, url.port);
    // The watchdog below ends a late exchange; the library's own waits are a little longer, so
    // that a stall is reported as the time-out it is rather than as a broken connection.
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout + kWaitMargin);
    client.set_write_timeout(timeout + kWaitMargin);
    client.set_keep_alive(false);
    client.set_follow_location(false);
    // The target is already escaped the way a browser sends it; the library's own escaping
    // would change the meaning of characters such as "+" and ",".
    client.set_url_encode(false);
    if (url.has_credentials)
        client.set_basic_auth(url.user, url.password);
    const httplib::Headers headers{{"Host", url.host_field}, {"Accept", "text/html"}};

    int status = 0;
    std::string reason;
    bool too_big = false;
    std::string body;
    const auto on_response = [&](const httplib::Response& response) {
        status = response.status;
        reason = response.reason;
        if (status != 200)
            return false;
        const long long length = declared_length(response);
        too_big = length >= 0 && static_cast<unsigned long long>(length) > max_bytes;
        return !too_big;
    };
    const auto on_content = [&](const char* data, std::size_t size) {
        too_big = body.size() + size > max_bytes;
        if (!too_big)
            body.append(data, size);
        return !too_big;
    };

    // The library's time-outs bound each wait, not the whole exchange, so a server that trickled
    // its answer could hold the container for as long as it liked. The watchdog ends the
    // exchange at the deadline by shutting the socket down through a descriptor of its own: it
    // never calls into the library from its thread, and it cannot hit a descriptor number that
    // the library has closed and the process has handed out again.
    ConnectionHold hold;
    client.set_socket_options([&hold](socket_t socket) { hold.take(socket); });
    const auto start = std::chrono::steady_clock::now();
    Watchdog watchdog(timeout, [&hold] { hold.shut_down(); });
    const httplib::Result result = client.Get(url.target, headers, on_response, on_content);
    watchdog.dismiss();
    const bool late = watchdog.expired() || std::chrono::steady_clock::now() - start >= timeout;

    if (status != 0 && status != 200)
        throw HostError(status_problem(status, reason, url));
    if (too_big)
        throw HostError("the page is larger than " + byte_size_text(max_bytes));
    if (!result && late) {
        throw HostError("no complete answer from " + url.host_field + " within " +
                        std::to_string(timeout.count()) + " ms");
    }
    if (!result)
        throw HostError(transport_problem(result.error(), url, timeout));
    return body;
}

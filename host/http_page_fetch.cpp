/*
 * Fetches one page over plain HTTP on a non-blocking socket. A PageConnection is built, connected
 * and given the request, in that order. read_header then cuts the header off the front of a buffer
 * and leaves the body's first bytes in it, and one of three body readers, chosen from the header,
 * goes on from there. Failures leave as HostError, and the connection's destructor closes the
 * socket. Waits on the socket share one deadline, so time spent connecting is taken from the time
 * left for the answer.
 */
#include "host/http_page_fetch.h"

#include "host/byte_size_text.h"
#include "host/host_error.h"
#include "host/http_reply_header.h"
#include "net/base64.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

ReplySecrets secrets_of(const HttpUrl& url) {
    return {url.user, url.password};
}

// The exchange's socket, and the one deadline that bounds the connection and every wait on it.
class PageConnection {
public:
    PageConnection(const HttpUrl& url, std::chrono::milliseconds timeout)
        : url_(url), timeout_(timeout), deadline_(Clock::now() + timeout) {}
    // A throw from send_all or from a reader unwinds through here, so the socket is closed on
    // failure too. connect puts fd_ back to -1 after closing a failed attempt, which prevents a
    // second close.
    ~PageConnection() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PageConnection(const PageConnection&) = delete;
    PageConnection& operator=(const PageConnection&) = delete;

    void connect();
    void send_all(const std::string& bytes);
    // Appends what arrives to buffer; false when the server has closed its side.
    bool receive_into(std::string& buffer);

    ReplySecrets secrets() const { return secrets_of(url_); }

    [[noreturn]] void late() const {
        throw HostError("no complete answer from " + url_.host_field + " within " +
                        std::to_string(timeout_.count()) + " ms");
    }
    [[noreturn]] void broke() const {
        throw HostError("the connection to " + url_.host_field +
                        " broke before the answer was complete");
    }

private:
    // Waits until the socket is ready for events; false at the deadline.
    bool wait(short events) const;

    // A reference, not a copy: the HttpUrl must outlive the connection and the views that
    // secrets() hands out.
    const HttpUrl& url_;
    std::chrono::milliseconds timeout_;
    Clock::time_point deadline_;
    int fd_ = -1;
};

// The time left is worked out afresh on each turn, so a poll cut short by a signal goes on with
// the remainder and not with the full timeout.
bool PageConnection::wait(short events) const {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{fd_, events, 0};
        // duration_cast drops the fraction: with 5.7 ms left it gives 5, and the added 1 makes
        // poll wait up to 6 ms instead of waking just short of the deadline.
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return true; // the next call on the socket says what is wrong
    }
}

// Tries the looked-up addresses in order until one connects, and keeps the last failure for the
// message. It must succeed before send_all or receive_into is called, since both work on the fd_
// it sets.
void PageConnection::connect() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(url_.port);
    const int lookup = ::getaddrinfo(url_.host.c_str(), port.c_str(), &hints, &found);
    if (lookup != 0)
        throw HostError("cannot connect to " + url_.host_field + ": " + ::gai_strerror(lookup));
    int error = ECONNREFUSED;
    bool timed_out = false;
    for (const addrinfo* address = found; address != nullptr && fd_ < 0;
         address = address->ai_next) {
        const int fd =
            ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            error = errno;
            continue;
        }
        if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
            fd_ = fd;
            break;
        }
        if (errno != EINPROGRESS) {
            error = errno;
            ::close(fd);
            continue;
        }
        fd_ = fd;
        // The addresses share the deadline, so once it has passed there is no time left to try
        // another.
        if (!wait(POLLOUT)) {
            timed_out = true;
            ::close(fd_);
            fd_ = -1;
            break;
        }
        // POLLOUT also comes when the attempt has failed, and SO_ERROR tells the two apart. Zero
        // leaves fd_ set, which ends the loop; an error such as ECONNREFUSED resets fd_ to -1, so
        // the next address gets its turn.
        socklen_t length = sizeof error;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ::freeaddrinfo(found);
    if (timed_out)
        throw HostError("no connection to " + url_.host_field + " within " +
                        std::to_string(timeout_.count()) + " ms");
    if (fd_ < 0)
        throw HostError("cannot connect to " + url_.host_field + ": " + std::strerror(error));
}

// send may take just part of the bytes: after 100 of 250, the next call starts at offset 100 with
// 150 to go. When the socket has no room, it waits for some until the deadline.
void PageConnection::send_all(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it,
        // SIGPIPE would by default end the process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait(POLLOUT))
                late();
            continue;
        }
        throw HostError("the request to " + url_.host_field +
                        " could not be sent: " + std::strerror(errno));
    }
}

bool PageConnection::receive_into(std::string& buffer) {
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!wait(POLLIN))
                late();
            continue;
        }
        broke();
    }
}

// "Connection: close" asks the server to close after its answer, which is what lets
// read_body_to_end take the end of the stream for the end of the body.
std::string request_for(const HttpUrl& url) {
    std::string request = "GET " + url.target + " HTTP/1.1\r\nHost: " + url.host_field +
                          "\r\nAccept: text/html\r\nConnection: close\r\n";
    if (url.has_credentials) {
        request +=
            "Authorization: Basic " + Base64EncodeString(url.user + ":" + url.password) + "\r\n";
    }
    return request + "\r\n";
}

std::string status_problem(const HttpReplyHeader& header, const HttpUrl& url) {
    std::string problem = "the server answered " + std::to_string(header.status);
    if (!header.reason.empty())
        problem += " " + printable_server_text(header.reason, secrets_of(url));
    if (header.status == 401) {
        problem += url.has_credentials
                       ? " (the user name or password in the address is wrong)"
                       : " (the address needs a user name and password before the host)";
    } else if (header.status >= 300 && header.status < 400) {
        problem += " (redirects are not followed)";
    }
    return problem;
}

[[noreturn]] void too_big(std::size_t max_bytes) {
    throw HostError("the page is larger than " + byte_size_text(max_bytes));
}

// Reads until the header's blank line; the header, with what came after it left in buffer.
HttpReplyHeader read_header(PageConnection& connection, std::string& buffer) {
    for (;;) {
        if (const std::optional<std::size_t> end = reply_header_end(buffer)) {
            // One read can carry the buffer past the limit and bring the blank line with it, so a
            // complete header is measured as well as an unfinished one.
            if (*end > kReplyHeaderMaxBytes)
                break;
            HttpReplyHeader header =
                parse_reply_header(std::string_view(buffer).substr(0, *end), connection.secrets());
            buffer.erase(0, *end);
            return header;
        }
        if (buffer.size() > kReplyHeaderMaxBytes)
            break;
        const std::size_t before = buffer.size();
        if (!connection.receive_into(buffer)) {
            if (before == 0)
                connection.broke();
            // A first line that is not HTTP is the better reason, when there is one.
            parse_reply_header(std::string_view(buffer).substr(0, buffer.find('\n')),
                               connection.secrets());
            throw HostError("the answer's header does not end: the connection closed before the "
                            "blank line after it");
        }
    }
    throw HostError("the answer's header is larger than " + byte_size_text(kReplyHeaderMaxBytes));
}

// The body after a header that declared its length.
std::string read_sized_body(PageConnection& connection, std::string& buffer, std::size_t length,
                            std::size_t max_bytes) {
    if (length > max_bytes)
        too_big(max_bytes);
    while (buffer.size() < length) {
        if (!connection.receive_into(buffer))
            connection.broke();
    }
    // Bytes past the declared length are not part of the body and are dropped.
    buffer.resize(length);
    return buffer;
}

// The body up to the end of the stream.
std::string read_body_to_end(PageConnection& connection, std::string& buffer,
                             std::size_t max_bytes) {
    // A body of exactly max_bytes is accepted: the loop still reads at that size, and one byte
    // more ends in too_big.
    while (buffer.size() <= max_bytes) {
        if (!connection.receive_into(buffer))
            return buffer;
    }
    too_big(max_bytes);
}

// The body sent in chunks: "SIZE[;ext]\r\n" and SIZE bytes and "\r\n", until a chunk of size 0.
std::string read_chunked_body(PageConnection& connection, std::string& buffer,
                              std::size_t max_bytes) {
    std::string body;
    std::size_t at = 0;
    // at is captured by reference, so the count runs from its current value: call this after at
    // has moved past the size line.
    const auto need = [&](std::size_t bytes) {
        while (buffer.size() < at + bytes) {
            if (!connection.receive_into(buffer))
                connection.broke();
        }
    };
    // For "5;x\r\nhello\r\n" the size line ends at index 4, one digit gives size 5, and at becomes
    // 5. need(7) makes sure of 12 bytes, "hello" is appended, at moves to 10 and then past "\r\n"
    // to 12, and those 12 bytes are erased.
    for (;;) {
        std::size_t line_end = buffer.find('\n', at);
        while (line_end == std::string::npos) {
            if (buffer.size() - at > 1024)
                throw HostError("the answer has a bad chunk size line");
            if (!connection.receive_into(buffer))
                connection.broke();
            line_end = buffer.find('\n', at);
        }
        std::string line = buffer.substr(at, line_end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t size = 0;
        std::size_t digits = 0;
        for (; digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits]));
             ++digits) {
            // Checked before the next digit is added, so a long run of digits stops early instead
            // of growing until size wraps. With max_bytes 1000, "FFFF" goes 15, 255, 4095 and is
            // refused at the fourth digit.
            if (size > max_bytes)
                too_big(max_bytes);
            const char c = line[digits];
            size = size * 16 + static_cast<std::size_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        if (digits == 0)
            throw HostError("the answer has a bad chunk size: \"" +
                            printable_server_text(line, connection.secrets()) + "\"");
        at = line_end + 1;
        if (size == 0)
            return body;
        if (body.size() + size > max_bytes)
            too_big(max_bytes);
        // Two bytes past the data are needed to compare with "\r\n". When the chunk ends with a
        // bare "\n", the second is already the first byte of the next size line, and it stays in
        // the buffer.
        need(size + 2);
        body.append(buffer, at, size);
        at += size;
        if (buffer.compare(at, 2, "\r\n") == 0)
            at += 2;
        else if (buffer[at] == '\n')
            at += 1;
        else
            throw HostError("the answer has a chunk that does not end its line");
        // What was taken goes, so that the buffer stays small.
        buffer.erase(0, at);
        at = 0;
    }
}

} // namespace

std::string fetch_http_page(const HttpUrl& url, std::chrono::milliseconds timeout,
                            std::size_t max_bytes) {
    PageConnection connection(url, timeout);
    connection.connect();
    connection.send_all(request_for(url));
    std::string buffer;
    HttpReplyHeader header = read_header(connection, buffer);
    // Interim answers ("100 Continue") come before the real one.
    while (header.status >= 100 && header.status < 200)
        header = read_header(connection, buffer);
    if (header.status != 200)
        throw HostError(status_problem(header, url));
    // Asked before Content-Length, so an answer that has both is read by its chunks and its
    // declared length is not looked at.
    if (chunked_transfer(header))
        return read_chunked_body(connection, buffer, max_bytes);
    if (const std::optional<std::size_t> length = declared_content_length(header, secrets_of(url)))
        return read_sized_body(connection, buffer, *length, max_bytes);
    return read_body_to_end(connection, buffer, max_bytes);
}

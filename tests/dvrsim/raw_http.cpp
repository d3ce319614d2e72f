/*
 * Builds GET requests, sends bytes over loopback TCP and splits what comes back into status,
 * header and body. raw_exchange connects and hands the descriptor to exchange_on, which owns it
 * from then on and closes it on every return. exchange_on stores the header first and then asks
 * header_field for the body length, so that order matters. Failures raise nothing; they show as a
 * status of 0.
 */
#include "raw_http.h"

#include "platform/sys/unique_fd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

// The result is as long as the input, which lets header_field use positions found in the lowered
// copy on the original header.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

int connect_loopback(int port, int receive_buffer) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before connecting, for the window offered to follow it.
    if (fd >= 0 && receive_buffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(port));
    peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        ::close(fd);
        return -1;
    }
    // Also reached with -1 when socket() failed, since the steps above test fd first.
    return fd;
}

RawReply raw_exchange(int port, std::string_view request) {
    const int fd = connect_loopback(port);
    return fd < 0 ? RawReply{} : exchange_on(fd, request);
}

RawReply exchange_on(int fd, std::string_view request) {
    RawReply reply;
    UniqueFd s(fd);
    timeval timeout{5, 0};
    setsockopt(s.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // MSG_NOSIGNAL turns a connection the peer has closed into an error return instead of a
    // SIGPIPE that would end the test program.
    if (::send(s.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return reply;

    std::string bytes;
    std::size_t header_end = std::string::npos;
    std::size_t wanted = 0;
    char chunk[4096];
    // Until the blank line is found there is no known total. After it, a 60-byte header announcing
    // 20 bytes keeps the loop reading until 80 have arrived.
    while (header_end == std::string::npos || bytes.size() < header_end + wanted) {
        const ssize_t n = ::recv(s.get(), chunk, sizeof chunk, 0);
        // Zero is the peer's close, a negative value an error or the time-out. What has arrived is
        // still parsed below, so the body can be shorter than announced.
        if (n <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (header_end == std::string::npos) {
            const std::size_t blank = bytes.find("\r\n\r\n");
            if (blank == std::string::npos)
                continue;
            // The 4 keeps the blank line in the header, so the last field also ends in the \r\n
            // that header_field looks for.
            header_end = blank + 4;
            reply.header = bytes.substr(0, header_end);
            const std::string length = header_field(reply, "Content-Length");
            wanted = length == "<absent>" ? 0 : std::strtoul(length.c_str(), nullptr, 10);
        }
    }
    // "HTTP/1.1 " is 9 characters long, so the status digits start at offset 9.
    if (header_end == std::string::npos || reply.header.compare(0, 9, "HTTP/1.1 ") != 0)
        return reply;
    reply.status = std::atoi(reply.header.c_str() + 9);
    reply.body = bytes.substr(header_end);
    return reply;
}

std::string header_field(const RawReply& reply, std::string_view name) {
    const std::string header = lower(reply.header);
    // The leading \r\n ties the match to the start of a line: asking for "Length" does not find
    // "Content-Length".
    const std::string key = "\r\n" + lower(name) + ":";
    const std::size_t at = header.find(key);
    if (at == std::string::npos)
        return "<absent>";
    std::size_t begin = at + key.size();
    const std::size_t end = reply.header.find("\r\n", begin);
    while (begin < end && reply.header[begin] == ' ')
        ++begin;
    return reply.header.substr(begin, end - begin);
}

std::string get_request(std::string_view target, std::string_view basic_token) {
    std::string request = "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!basic_token.empty())
        request += "Authorization: Basic " + std::string(basic_token) + "\r\n";
    return request + "\r\n";
}

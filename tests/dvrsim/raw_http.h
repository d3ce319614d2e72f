// Loopback HTTP exchanges written byte for byte, so tests can send exactly what the control
// sends, or what no client should.
#pragma once

#include <string>
#include <string_view>

struct RawReply {
    // 0 when no complete status line arrived.
    int status = 0;
    std::string header;
    std::string body;
};

// A socket connected to 127.0.0.1:port for the caller to close, or -1; a receive_buffer above 0
// sets the socket's receive buffer to that many bytes before it connects.
int connect_loopback(int port, int receive_buffer = 0);

// Sends the bytes to 127.0.0.1:port on a fresh connection and reads one reply: its header and the
// body its Content-Length announces, waiting at most 5 seconds for each part. The connection stays
// open until the reply is read, as the control keeps it.
RawReply raw_exchange(int port, std::string_view request);

// The same exchange on a socket already connected, which it closes.
RawReply exchange_on(int fd, std::string_view request);

// The value of a header field (name matched without regard to case), or "<absent>".
std::string header_field(const RawReply& reply, std::string_view name);

// "GET target HTTP/1.1" with a Host field and, when not empty, "Authorization: Basic token".
std::string get_request(std::string_view target, std::string_view basic_token);

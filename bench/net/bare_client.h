// The floor beside the key clients: plain blocking socket calls that connect, send the same
// request bytes and read the same reply, with nothing else around them.
#pragma once

#include <cstdint>
#include <string_view>

namespace bench {

enum class HeaderRead {
    bulk,     // as many bytes per receive as have arrived
    bytewise, // one select and one one-byte receive per header byte, as the key client reads
    peek,     // a look at what has arrived, then a receive of exactly the header's bytes
};

// Connects to 127.0.0.1:port and sends request: the connected socket, or -1.
int bare_connect_and_send(uint16_t port, std::string_view request);

// Closes its sending side, reads what the peer still sends until it closes, then closes.
void bare_finish(int sockfd);

// One whole exchange: connect, send, read the header as asked and then the rest of a reply of
// reply_length bytes, close. True when the whole reply arrived.
bool bare_exchange(uint16_t port, std::string_view request, int reply_length, HeaderRead mode);

} // namespace bench

#include "net/http_client.h"

#include "net/base64.h"
#include "net/http_cancel.h"
#include "net/socket_io.h"

#include <cassert>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWaitSeconds = 5;
constexpr int kRequestSize = 512;
constexpr unsigned kCredentialsSize = 100;
constexpr unsigned kAddressTextSize = 32;
// How much of the reply one look at the socket covers; a typical reply header fits in one.
constexpr unsigned kPeekSize = 1024;

constexpr char kLengthField[] = "Content-Length:";
constexpr int kLengthFieldSize = sizeof kLengthField - 1;

// The ports' low 16 bits are what goes on the wire and into the request line.
unsigned LowPort(int port) {
    return static_cast<unsigned>(port) & 0xFFFFu;
}

// Withdraws the socket from the cancel slot, then closes it: 1 if the request was cancelled.
int ReleaseSocket(SOCKET sockfd, HttpCancel* cancel) {
    const int cancelled = HttpCancelDetach(cancel);
    CloseGracefully(sockfd);
    return cancelled;
}

// Reads the announced length as atoi would, from begin up to end and never beyond, because the
// header in the buffer has no terminating NUL. Values beyond int stop just past INT_MAX, which no
// buffer can hold, instead of overflowing.
long long ParseLength(const char* begin, const char* end) {
    const char* p = begin;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    return negative ? -value : value;
}

// Owns a request's socket while the request is being opened. Every step that fails leaves
// through the guard, which withdraws the socket from the cancel slot and closes it; the one
// that succeeds hands the socket on with Release.
class RequestSocket {
public:
    RequestSocket(SOCKET sockfd, HttpCancel* cancel) : m_sockfd(sockfd), m_cancel(cancel) {}
    // The failed step's errno outlives the close, for the caller's failure record.
    ~RequestSocket() {
        if (m_sockfd == INVALID_SOCKET)
            return;
        const int error = errno;
        ReleaseSocket(m_sockfd, m_cancel);
        errno = error;
    }
    RequestSocket(const RequestSocket&) = delete;
    RequestSocket& operator=(const RequestSocket&) = delete;

    SOCKET Get() const { return m_sockfd; }
    SOCKET Release() {
        const SOCKET sockfd = m_sockfd;
        m_sockfd = INVALID_SOCKET;
        return sockfd;
    }

private:
    SOCKET m_sockfd;
    HttpCancel* m_cancel;
};

void Report(const char* failure) {
    std::fputs(failure, stdout);
    std::fflush(stdout);
}

void NoteFailure(HttpFailure* failure, HttpFailureStep step, int error, bool tooLarge) {
    if (failure != nullptr)
        *failure = HttpFailure{step, error, tooLarge};
}

SOCKET OpenRequest(uint32_t address, int port, const char* user, const char* password,
                   const char* path, int seconds, uint32_t proxyAddress, int proxyPort,
                   HttpCancel* cancel) {
    user = user != nullptr ? user : "";
    password = password != nullptr ? password : "";
    RequestSocket sock(socket(AF_INET, SOCK_STREAM, 0), cancel);
    if (sock.Get() == INVALID_SOCKET) {
        Report("socket error");
        return INVALID_SOCKET;
    }
    if (HttpCancelAttach(cancel, sock.Get()) != 0)
        return INVALID_SOCKET;

    // Through a proxy only the connection changes; the request text still names the DVR.
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = proxyAddress != 0 ? proxyAddress : address;
    peer.sin_port = htons(static_cast<uint16_t>(LowPort(proxyAddress != 0 ? proxyPort : port)));
    if (ConnectWithTimeoutKeepOpen(sock.Get(), &peer, seconds) != 0) {
        Report("connect error");
        return INVALID_SOCKET;
    }
    if (HttpCancelIsSet(cancel))
        return INVALID_SOCKET;

    char credentials[kCredentialsSize] = "";
    if ((*user != '\0' || *password != '\0') &&
        MakeBasicAuthHeader(user, password, "Authorization", credentials, sizeof credentials) < 0)
        return INVALID_SOCKET;

    // The DVR's address back in text form, as HttpGetEx had it before inet_addr.
    char addressText[kAddressTextSize];
    FormatDottedQuad(address, addressText, sizeof addressText);

    // The absolute target lets a proxy forward the request; the DVR accepts it as well.
    char request[kRequestSize];
    const int length =
        std::snprintf(request, sizeof request,
                      "GET http://%s:%u%s HTTP/1.1\r\nHost: %s\r\nConnection: Keep-Alive\r\n%s\r\n",
                      addressText, LowPort(port), path, addressText, credentials);
    // A request cut off at the buffer's end would still look whole to the DVR: send none.
    if (length < 0 || length >= kRequestSize || SendAll(sock.Get(), request, length, 0) != length)
        return INVALID_SOCKET;
    return sock.Release();
}

} // namespace

int HttpGetEx(const char* path, const char* address, int port, const char* user,
              const char* password, char* buffer, unsigned size, const char* proxyAddress,
              int proxyPort, HttpCancel* cancel, HttpFailure* failure) {
    assert(path != nullptr && address != nullptr);
    if (buffer == nullptr)
        return -6;
    if (HttpCancelIsSet(cancel))
        return -2;
    // The address arrives as text and goes out as text, in the request line and the Host field,
    // yet travels in between as a number: the request opening takes the numbers the socket
    // connects to, the one form that serves both the DVR and a proxy. So the text is converted
    // here and formatted again (FormatDottedQuad) where the request is written; a text that is
    // not a dotted address comes out as the number inet_addr makes of it.
    const uint32_t dvr = inet_addr(address);
    const uint32_t proxy = proxyAddress != nullptr ? inet_addr(proxyAddress) : 0;
    errno = 0;
    const SOCKET sockfd =
        OpenRequest(dvr, port, user, password, path, kWaitSeconds, proxy, proxyPort, cancel);
    if (sockfd == INVALID_SOCKET) {
        NoteFailure(failure, HTTP_FAILED_OPENING, errno, false);
        return -2;
    }
    errno = 0;
    const int result = HttpReadReply(sockfd, buffer, size);
    const int readError = errno;
    // A cancelled read may have stopped early but still look whole: it is not a reply.
    if (ReleaseSocket(sockfd, cancel) != 0 || result < 0) {
        NoteFailure(failure, HTTP_FAILED_REPLY, result < 0 ? readError : 0, result == -5);
        return -2;
    }
    return result;
}

int HttpGet(const char* path, const char* address, int port, const char* user, const char* password,
            char* buffer, unsigned size, const char* proxyAddress, int proxyPort) {
    return HttpGetEx(path, address, port, user, password, buffer, size, proxyAddress, proxyPort,
                     nullptr);
}

SOCKET HttpOpenRequest(uint32_t address, int port, const char* user, const char* password,
                       const char* path, int seconds, uint32_t proxyAddress, int proxyPort) {
    assert(path != nullptr);
    return OpenRequest(address, port, user, password, path, seconds, proxyAddress, proxyPort,
                       nullptr);
}

int HttpReadReply(SOCKET sockfd, char* buffer, unsigned size) {
    const int headerLength = HttpReadHeader(sockfd, buffer, size);
    if (headerLength <= 0)
        return headerLength;
    const char* field = FindBytes(buffer, headerLength, kLengthField, kLengthFieldSize);
    if (field == nullptr)
        return headerLength;
    const long long announced = ParseLength(field + kLengthFieldSize, buffer + headerLength);
    // The header arrived whole, so this is an answer; a negative length announces no body.
    if (announced < 0)
        return headerLength;
    const unsigned long long total =
        static_cast<unsigned long long>(headerLength) + static_cast<unsigned long long>(announced);
    if (total > size || total > INT_MAX)
        return -5;
    const int bodyLength = static_cast<int>(announced);
    if (RecvAll(sockfd, buffer + headerLength, bodyLength, 0, kWaitSeconds) < 0)
        return -2;
    return headerLength + bodyLength;
}

int HttpReadHeader(SOCKET sockfd, char* buffer, unsigned size) {
    // The count is returned as an int, so a larger buffer is used only up to INT_MAX bytes.
    const unsigned limit = size > INT_MAX ? INT_MAX : size;
    unsigned count = 0;
    int state = 0;
    while (count < limit) {
        // Look at what has arrived without taking it, then take exactly the bytes up to the
        // header's end: the body stays in the socket for the reader that follows, and the
        // caller's buffer past the header is not touched. Each look is one bounded wait, so a
        // peer that trickles bytes gets the same waits as with one receive per byte.
        char seen[kPeekSize];
        const unsigned want = limit - count < kPeekSize ? limit - count : kPeekSize;
        int got;
        do {
            got = RecvWithTimeout(sockfd, seen, static_cast<int>(want), MSG_PEEK, kWaitSeconds);
        } while (got < 0 && errno == EINTR);
        if (got <= 0)
            return -2;
        int take = 0;
        while (take < got && state != 4)
            state = HeaderEndStep(state, static_cast<unsigned char>(seen[take++]));
        if (RecvAll(sockfd, buffer + count, take, 0, kWaitSeconds) != take)
            return -2;
        count += static_cast<unsigned>(take);
        if (state == 4)
            break;
    }
    return static_cast<int>(count);
}

int HeaderEndStep(int state, unsigned char byte) {
    // Rows are states 0..3, columns CR, LF and any other byte.
    static constexpr int kNext[4][3] = {{1, 2, 0}, {0, 2, 0}, {3, 4, 0}, {0, 4, 0}};
    assert(state >= 0 && state <= 3);
    const int column = byte == '\r' ? 0 : byte == '\n' ? 1 : 2;
    return kNext[state][column];
}

const char* FindBytes(const char* text, int n, const char* pattern, int m) {
    if (text == nullptr || pattern == nullptr || m < 0 || n < m)
        return nullptr;
    for (int i = 0; i + m <= n; ++i) {
        if (std::memcmp(text + i, pattern, static_cast<size_t>(m)) == 0)
            return text + i;
    }
    return nullptr;
}

char* FormatDottedQuad(uint32_t address, char* buffer, unsigned size) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
    char text[16];
    const int length =
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    if (buffer == nullptr || length < 0 || static_cast<unsigned>(length) >= size)
        return nullptr;
    std::memcpy(buffer, text, static_cast<size_t>(length) + 1);
    return buffer;
}

int MakeBasicAuthHeader(const char* user, const char* password, const char* fieldName, char* buffer,
                        unsigned size) {
    const size_t joinedLength = std::strlen(user) + 1 + std::strlen(password);
    const size_t encodedLength = 4 * ((joinedLength + 2) / 3);
    // ": Basic ", CR, LF and the NUL come on top of the field name and the encoded text.
    if (std::strlen(fieldName) + encodedLength + 11 > size) {
        if (size != 0)
            buffer[0] = '\0';
        return -1;
    }
    std::string joined = user;
    joined += ':';
    joined += password;
    return std::snprintf(buffer, size, "%s: Basic %s\r\n", fieldName,
                         Base64EncodeString(joined).c_str());
}

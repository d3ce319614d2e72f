// The DVR key-command client: one HTTP/1.1 GET with Basic credentials per call, over a fresh
// connection to the DVR or to a proxy, with the reply's header and announced body read into the
// caller's buffer. Every wait is bounded by 5 seconds. HttpGetEx (http_cancel.h) adds a cancel
// slot.
#pragma once

#include "platform/sys/winsock.h"

#include <cstdint>

// >0: the reply length (header bytes plus announced body); -2: no connection, sending or reading
// failed, or the reply does not fit; -6: no buffer; 0 only for a size of 0. A proxyAddress that is
// null or converts to 0 means a direct connection.
int HttpGet(const char* path, const char* address, int port, const char* user, const char* password,
            char* buffer, unsigned size, const char* proxyAddress, int proxyPort);

// The connected socket with the whole request sent, or -1 (nothing left open). Addresses are
// IPv4 in network byte order; a proxyAddress of 0 connects straight to the DVR.
SOCKET HttpOpenRequest(uint32_t address, int port, const char* user, const char* password,
                       const char* path, int seconds, uint32_t proxyAddress, int proxyPort);

// The reply length; -2: a read failed, the peer closed inside the header, or the announced length
// is negative; -5: header plus announced body exceed size (the body is not read).
int HttpReadReply(SOCKET sockfd, char* buffer, unsigned size);

// Header bytes read, the line ending the header included (size when it has not ended within
// size bytes); -2 on a failed read.
int HttpReadHeader(SOCKET sockfd, char* buffer, unsigned size);

// The next state (0..4) of the header-end automaton after byte; 4 means the header has ended.
int HeaderEndStep(int state, unsigned char byte);

// The first occurrence of the m-byte pattern lying within the first n bytes of text; null when
// there is none, when text or pattern is null, or when n < m.
const char* FindBytes(const char* text, int n, const char* pattern, int m);

// buffer holding the address (network byte order) as "%u.%u.%u.%u"; null when the text and its
// NUL do not fit size, and buffer is then left alone.
char* FormatDottedQuad(uint32_t address, char* buffer, unsigned size);

// Length of the line "<fieldName>: Basic <base64 of user:password>\r\n" written to buffer; -1
// when it does not fit size, and buffer then holds "" (if size is not 0).
int MakeBasicAuthHeader(const char* user, const char* password, const char* fieldName, char* buffer,
                        unsigned size);

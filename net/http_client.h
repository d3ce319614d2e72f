// The DVR key-command client: one HTTP/1.1 GET with Basic credentials per call, over a fresh
// connection to the DVR or to a proxy, with every wait bounded by 5 seconds.
#pragma once

#include "platform/sys/winsock.h"

#include <cstdint>

// The reply's header and the body its Content-Length announces are read into buffer. A
// proxyAddress that is null or converts to 0 means a direct connection. HttpGetEx
// (http_cancel.h) is the same call with a cancel slot.
// >0 reply length (header plus announced body); -2 any failure; -6 no buffer; 0 for size 0.
int HttpGet(const char* path, const char* address, int port, const char* user, const char* password,
            char* buffer, unsigned size, const char* proxyAddress, int proxyPort);

// Addresses are IPv4 in network byte order; a proxyAddress of 0 connects straight to the DVR.
// The connected socket with the whole request sent; -1 on failure, with nothing left open.
SOCKET HttpOpenRequest(uint32_t address, int port, const char* user, const char* password,
                       const char* path, int seconds, uint32_t proxyAddress, int proxyPort);

// A negative Content-Length announces no body.
// Reply length; -2 failed read or close inside the header; -5 does not fit.
int HttpReadReply(SOCKET sockfd, char* buffer, unsigned size);

// Looks at what has arrived and takes exactly the header's bytes, so the body stays unread.
// Header bytes read, its closing empty line included (size if it never ends); -2 failed read.
int HttpReadHeader(SOCKET sockfd, char* buffer, unsigned size);

// The header-end automaton's next state (0..4) after byte; 4 means the header has ended.
int HeaderEndStep(int state, unsigned char byte);

// First m-byte pattern within the first n bytes of text; null if none, null input or n < m.
const char* FindBytes(const char* text, int n, const char* pattern, int m);

// The address (network byte order) is written as "%u.%u.%u.%u".
// buffer; null, with buffer left alone, when the text and its NUL do not fit size.
char* FormatDottedQuad(uint32_t address, char* buffer, unsigned size);

// Writes "<fieldName>: Basic <Base64 of user:password>\r\n".
// Length of the line written; -1 when it does not fit size, buffer then "" (if size > 0).
int MakeBasicAuthHeader(const char* user, const char* password, const char* fieldName, char* buffer,
                        unsigned size);

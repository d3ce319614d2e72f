// The peer client of the network benchmarks: libcurl sending the key request with Basic
// credentials over HTTP/1.1, a fresh connection for every request as the key client makes it.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

class CurlKeyClient {
public:
    // One easy handle, reused for every request; throws std::runtime_error without one.
    CurlKeyClient(uint16_t port, const char* path, const char* user, const char* password);
    ~CurlKeyClient();
    CurlKeyClient(const CurlKeyClient&) = delete;
    CurlKeyClient& operator=(const CurlKeyClient&) = delete;

    // One GET on a new connection, closed after the reply: true when the reply's body arrived
    // whole.
    bool get();

private:
    static size_t keep_body(char* data, size_t size, size_t count, void* self);

    CURL* easy_ = nullptr;
    curl_slist* fields_ = nullptr;
    std::string url_;
    // The reply buffer has the key client's size, so neither side allocates for the body.
    char body_[2048];
    size_t body_length_ = 0;
};

} // namespace bench

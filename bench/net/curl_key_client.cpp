#include "bench/net/curl_key_client.h"

#include <cstring>
#include <stdexcept>

namespace bench {

CurlKeyClient::CurlKeyClient(uint16_t port, const char* path, const char* user,
                             const char* password)
    : easy_(curl_easy_init()) {
    if (easy_ == nullptr)
        throw std::runtime_error("curl: no easy handle");
    url_ = "http://127.0.0.1:" + std::to_string(port) + path;
    // The same fields as the key client's request: the absolute target, a Host field without
    // the port, Keep-Alive, and no Accept field, which libcurl would otherwise add.
    fields_ = curl_slist_append(fields_, "Host: 127.0.0.1");
    fields_ = curl_slist_append(fields_, "Connection: Keep-Alive");
    fields_ = curl_slist_append(fields_, "Accept:");
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_REQUEST_TARGET, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, fields_);
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(easy_, CURLOPT_USERNAME, user);
    curl_easy_setopt(easy_, CURLOPT_PASSWORD, password);
    curl_easy_setopt(easy_, CURLOPT_PROXY, "");
    curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlKeyClient::keep_body);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
}

CurlKeyClient::~CurlKeyClient() {
    curl_easy_cleanup(easy_);
    curl_slist_free_all(fields_);
}

bool CurlKeyClient::get() {
    body_length_ = 0;
    return curl_easy_perform(easy_) == CURLE_OK;
}

size_t CurlKeyClient::keep_body(char* data, size_t size, size_t count, void* self) {
    auto* client = static_cast<CurlKeyClient*>(self);
    const size_t length = size * count;
    // Returning less than was given makes libcurl fail the transfer, as a full buffer should.
    if (length > sizeof client->body_ - client->body_length_)
        return 0;
    std::memcpy(client->body_ + client->body_length_, data, length);
    client->body_length_ += length;
    return length;
}

} // namespace bench

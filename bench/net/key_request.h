// The one key request and reply that every client in the network benchmarks exchanges with the
// loopback peer: "Camera 1" with the demo's credentials, answered by a short 200.
#pragma once

namespace bench {

inline constexpr char kLoopbackAddress[] = "127.0.0.1";
inline constexpr char kKeyPath[] = "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=0xa1";
inline constexpr char kUser[] = "admin";
inline constexpr char kPassword[] = "1234";

// What a small embedded web server answers to a key: a status, a few fields and a short body
// whose length is announced.
inline constexpr char kKeyReply[] = "HTTP/1.1 200 OK\r\n"
                                    "Server: nalvweb-dvr\r\n"
                                    "Content-Type: text/plain\r\n"
                                    "Content-Length: 3\r\n"
                                    "\r\n"
                                    "OK\n";
inline constexpr int kKeyReplyLength = sizeof kKeyReply - 1;

} // namespace bench

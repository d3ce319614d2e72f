// The one-line texts of the key trace, as a person reads them on standard error.
#pragma once

#include "command/key_trace.h"

#include <string>

// "key 0xa3 Camera 3 -> 127.0.0.1:8000 via 127.0.0.1:3128: 200 OK in 0.8 ms" and its kin; no
// line end.
std::string KeyTraceLine(const KeyTraceRecord& record);

// "address of dvr.example looked up again: 192.168.1.21"; no line end.
std::string AddressTraceLine(const char* hostName, const char* address);

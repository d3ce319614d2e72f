// Host-name lookup in the shape of gethostbyname, safe to call from several threads at once.
#pragma once

#include <netdb.h>

namespace winsock {

// Looks an IPv4 host name up. The result lives in storage of the calling thread and stays valid
// until that thread's next lookup; callers copy what they need out at once. Null when the name
// is not found or the name service fails.
hostent* gethostbyname(const char* name);

// Replaces the name service for the calling process (tests); null restores the real one. The
// resolver writes the first IPv4 address of name in network order and returns true if found.
using HostResolver = bool (*)(const char* name, in_addr* address);
void SetHostResolver(HostResolver resolver);

} // namespace winsock

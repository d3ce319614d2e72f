/*
 * Turns a host name into one IPv4 address and presents it as a hostent. A lookup asks the override
 * if one is set, otherwise getaddrinfo, and writes the answer into the calling thread's own
 * record, whose pointers lead back into that same record. The override is shared by all threads,
 * hence atomic.
 */
#include "platform/sys/host_lookup.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <sys/socket.h>

namespace winsock {
namespace {

std::atomic<HostResolver> resolverOverride{nullptr};

bool ResolveWithSystem(const char* name, in_addr* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0 || list == nullptr)
        return false;
    *address = reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr;
    // Only the first address is used, and it has to be copied out before the list is freed.
    freeaddrinfo(list);
    return true;
}

// One result per thread, laid out as the classic structure: one name, no aliases, one address.
struct LookupResult {
    hostent entry;
    char name[256];
    char* aliases[1];
    in_addr address;
    char* addresses[2];
};
thread_local LookupResult result;

} // namespace

void SetHostResolver(HostResolver resolver) {
    resolverOverride.store(resolver);
}

hostent* gethostbyname(const char* name) {
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    in_addr address{};
    HostResolver resolver = resolverOverride.load();
    const bool found =
        resolver != nullptr ? resolver(name, &address) : ResolveWithSystem(name, &address);
    if (!found)
        return nullptr;
    LookupResult& r = result;
    // A name of 256 or more characters is cut to 255; strncpy adds no terminator then, so the next
    // line does.
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.name[sizeof r.name - 1] = '\0';
    r.aliases[0] = nullptr;
    r.address = address;
    r.addresses[0] = reinterpret_cast<char*>(&r.address);
    r.addresses[1] = nullptr;
    r.entry.h_name = r.name;
    r.entry.h_aliases = r.aliases;
    r.entry.h_addrtype = AF_INET;
    r.entry.h_length = sizeof(in_addr);
    r.entry.h_addr_list = r.addresses;
    return &r.entry;
}

} // namespace winsock

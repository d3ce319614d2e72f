// The one kind of failure the container reports to its user: something outside it (a page, a
// script, the registry, the network) was not as expected. The text is one line, ready to print,
// with the password of any address in it hidden.
#pragma once

#include "host/password_mask.h"

#include <stdexcept>
#include <string>

class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& message) : std::runtime_error(hide_passwords(message)) {}
};

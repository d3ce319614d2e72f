// A command line that cannot be used as given: the command says why in one line and ends with
// exit status 2, before anything is fetched, shown or sent.
#pragma once

#include "host/host_error.h"

class UsageError : public HostError {
public:
    using HostError::HostError;
};

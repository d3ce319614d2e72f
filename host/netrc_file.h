// Accounts kept in a netrc file ("machine HOST login USER password PASSWORD", the form curl and
// other programs read), so that a password need not be written on a command line.
#pragma once

#include <string>
#include <string_view>

struct NetrcAccount {
    std::string user;
    std::string password;
};

// The account of the first "machine host" entry of the file (host compared without regard to
// case), else of its "default" entry. Throws HostError when the file cannot be read or holds no
// account for host.
NetrcAccount netrc_account(const std::string& path, std::string_view host);

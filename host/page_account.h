// The DVR account given beside a page address instead of inside it, so that the password stays
// out of the process list: --user, and the password from a file, standard input or
// NALVWEB_PASSWORD, written into the page address exactly as a user would have typed it there.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

struct AccountSources {
    std::string user;                   // --user, or empty
    std::string password_file;          // --password-file: a file, "-" for standard input, or empty
    const char* password_env = nullptr; // NALVWEB_PASSWORD, or null when it is not set
};

struct PageAccount {
    std::string user;
    std::string password;
};

// The account the sources give, or nothing when they give none. The file's first line is the
// password (its line end dropped); a file beats the environment. Throws UsageError for a file
// that cannot be read or is empty, a password without a user name, or a user name without a
// password.
std::optional<PageAccount> read_account(const AccountSources& sources, std::istream& in);

// address (an http:// address) with "user:password@" before its host, in place of any account
// it had. Throws UsageError for another kind of address, or for an account with characters
// that the address cannot carry to the control as typed (':' in the user name, '@', '/', '?',
// '#', '%', blanks and control characters in either).
std::string address_with_account(std::string_view address, const PageAccount& account);

// The user name an http:// address carries before its host, or empty.
std::string user_in_address(std::string_view address);

// True when the address, as given on the command line, carries a password before its host.
bool address_has_password(std::string_view address);

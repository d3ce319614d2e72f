#include "host/page_account.h"

#include "host/http_url.h"
#include "host/usage_error.h"

#include <fstream>
#include <iterator>

namespace {

// One carriage return before the line end goes too, so "secret\r\nnote" gives "secret". Blanks
// stay, and check_carried refuses them later.
std::string first_line(std::string text) {
    const size_t end = text.find('\n');
    if (end != std::string::npos)
        text.erase(end);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

std::string read_password(const std::string& file, std::istream& in) {
    std::string text;
    if (file == "-") {
        // Standard input is consumed to its end although only its first line counts, so nothing is
        // left there for a later reader.
        text.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        std::ifstream stream(file, std::ios::binary);
        if (!stream)
            throw UsageError("cannot read the password file " + file);
        text.assign(std::istreambuf_iterator<char>(stream), {});
    }
    text = first_line(std::move(text));
    if (text.empty())
        throw UsageError("the password file " +
                         std::string(file == "-" ? "(standard input)" : file) +
                         " holds no password");
    return text;
}

// The character of text that the address cannot carry, or 0.
char unusable_character(std::string_view text, std::string_view also) {
    for (char c : text) {
        // Plain char may be signed, and a UTF-8 byte from 0x80 up would then compare as less than
        // a blank and be refused.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f || also.find(c) != std::string_view::npos ||
            std::string_view("@/?#%").find(c) != std::string_view::npos)
            return c;
    }
    return 0;
}

void check_carried(std::string_view text, std::string_view also, const char* what) {
    const char c = unusable_character(text, also);
    if (c == 0)
        return;
    const auto byte = static_cast<unsigned char>(c);
    const std::string shown = byte > ' ' && byte != 0x7f
                                  ? std::string("'") + c + "'"
                                  : std::string("a blank or control character");
    throw UsageError(std::string("the ") + what + " holds " + shown +
                     ", which the page address cannot carry to the control");
}

} // namespace

// A named password file that cannot be read throws instead of falling back to the environment, and
// an empty environment value counts as not set.
std::optional<PageAccount> read_account(const AccountSources& sources, std::istream& in) {
    std::optional<std::string> password;
    if (!sources.password_file.empty())
        password = read_password(sources.password_file, in);
    else if (sources.password_env != nullptr && *sources.password_env != '\0')
        password = std::string(sources.password_env);
    if (sources.user.empty() && !password)
        return std::nullopt;
    if (sources.user.empty())
        throw UsageError("a password needs a user name: give --user USER");
    if (!password)
        throw UsageError("--user needs a password: give --password-file FILE (- for standard "
                         "input) or set NALVWEB_PASSWORD");
    return PageAccount{sources.user, *password};
}

std::string address_with_account(std::string_view address, const PageAccount& account) {
    if (!is_http_address(address))
        throw UsageError("--user and the password need an http:// page address, whose host the "
                         "control takes the account from");
    // The colon is refused in the user name alone, because user_in_address splits at the first
    // one: "admin:a:b" is the user admin with the password "a:b".
    check_carried(account.user, ":", "user name");
    check_carried(account.password, "", "password");
    return with_account_written(address, account.user + ":" + account.password);
}

bool address_has_password(std::string_view address) {
    const std::string_view account = account_in_address(address);
    const size_t colon = account.find(':');
    // A colon with nothing after it is no password: "admin:" compares 6 < 6 and gives false,
    // "admin:x" compares 6 < 7 and gives true.
    return colon != std::string_view::npos && colon + 1 < account.size();
}

std::string user_in_address(std::string_view address) {
    const std::string_view account = account_in_address(address);
    // Without a colon find gives npos, and substr then takes the whole account as the user name.
    return std::string(account.substr(0, account.find(':')));
}

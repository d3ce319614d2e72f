// Messages may quote addresses a user typed, and those may carry a password. Every text that
// reaches a message passes through here first.
#pragma once

#include <string>
#include <string_view>

// text with the password of every address-like part replaced by "***": the part between the
// ':' that follows a user name and the last '@' before the next blank. It covers well-formed
// addresses ("http://user:pw@host/"), mistyped ones ("http:/user:pw@host/"), passwords that hold
// '/' or '@', and bare "user:pw@host" as a host name quoted alone. A ':' after the first '/'
// of a path is not a password ("http://host/a:b@c" stays as it is).
std::string hide_passwords(std::string_view text);

// text with every copy of the password, of its Base64 form and of the Base64 form of
// "user:password" (what Basic authentication sends) replaced by "***": for text a server chose,
// which may echo what it was sent.
std::string hide_credentials(std::string_view text, std::string_view user,
                             std::string_view password);

// The page that nalvweb start opens for the address it is given, as a desktop entry or a user
// hands it over.
#pragma once

#include <string>

// An address with a scheme and an existing file stay as they are; a bare host (with a port, an
// account or a path if need be) is served by http: "192.168.1.20" becomes
// "http://192.168.1.20/", "dvr:8080/index.html" becomes "http://dvr:8080/index.html".
std::string start_page(const std::string& address);

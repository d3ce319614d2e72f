// Escaping of text for HTML element content and quoted attribute values.
#pragma once

#include <string>
#include <string_view>

// The text with &, <, >, " and ' replaced by character references.
std::string html_escape(std::string_view text);

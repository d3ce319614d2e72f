// The container's warnings about a page whose keys cannot work: it says so once on standard
// error, whatever the trace says, since the control itself stays silent.
#pragma once

#include "host/embedded_control.h"
#include "host/page_parser.h"

#include <ostream>
#include <string>

// When the control will take its account from the page address (the page sets no strIpAddr):
// a user name or password longer than the control keeps.
void warn_about_page_account(const std::string& location_url, const PageObject& object,
                             std::ostream& err);

// After start-up: a control left without a DVR address.
void warn_if_no_dvr_address(EmbeddedControl& control, std::ostream& err);

// A password written into the page address on the command line.
void warn_about_password_in_arguments(std::ostream& err);

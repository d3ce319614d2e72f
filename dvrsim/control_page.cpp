/*
 * Pairs the account and fixed settings with property names, then writes each pair as a param
 * element inside one object element. Values stay raw until build_control_page escapes them, so
 * escaping them earlier would turn & into &amp;amp;.
 */
#include "dvrsim/control_page.h"

#include "control/nalvweb_ids.h"
#include "dvrsim/html_escape.h"

std::vector<PageParam> control_params(std::string_view user, std::string_view password) {
    return {
        {"strIpAddr", ""},
        {"iHttpPort", "80"},
        {"iHttpPortProxy", "8080"},
        {"strIpAddrProxy", ""},
        {"strUserID", std::string(user)},
        {"strUserPWD", std::string(password)},
        {"iSvrID", "0"},
    };
}

std::string build_control_page(std::span<const PageParam> params) {
    // NALVWEB_CLSID_TEXT must expand to a string literal, since it is joined to the literals on
    // either side at compile time.
    std::string page = "<!DOCTYPE html>\n"
                       "<html>\n"
                       "<head>\n"
                       "<meta charset=\"utf-8\">\n"
                       "<title>NALVWEB</title>\n"
                       "</head>\n"
                       "<body>\n"
                       "<object id=\"NALVWEB\" classid=\"clsid:" NALVWEB_CLSID_TEXT "\" "
                       "width=\"929\" height=\"576\">\n";
    for (const PageParam& param : params) {
        page += "<param name=\"" + html_escape(param.name) + "\" value=\"" +
                html_escape(param.value) + "\">\n";
    }
    page += "</object>\n"
            "</body>\n"
            "</html>\n";
    return page;
}

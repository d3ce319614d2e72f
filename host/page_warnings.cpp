#include "host/page_warnings.h"

#include "net/server_address.h"
#include "platform/com/bstr.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// What the control keeps of each: its buffers less the terminator.
constexpr size_t kKeptUser = SERVER_USER_SIZE - 1;
constexpr size_t kKeptPassword = SERVER_PWD_SIZE - 1;
// The control reads no more of the page address than this.
constexpr size_t kReadOfAddress = 128;

bool page_sets_address(const PageObject& object) {
    return std::any_of(object.params.begin(), object.params.end(), [](const ObjectParam& param) {
        return OleNamesEqual(param.name, "strIpAddr") && !param.value.empty();
    });
}

void warn_kept(std::ostream& err, size_t kept, const char* what) {
    err << "nalvweb: warning: the control keeps " << kept << " characters of the " << what
        << "; keys will be refused\n";
}

} // namespace

void warn_about_page_account(const std::string& location_url, const PageObject& object,
                             std::ostream& err) {
    // The control's own reading: the text between "http://" and the next "/", and in it the
    // account before the first "@", split at its first ":".
    constexpr std::string_view kScheme = "http://";
    const std::string_view url = std::string_view(location_url).substr(0, kReadOfAddress);
    if (page_sets_address(object) || url.substr(0, kScheme.size()) != kScheme)
        return;
    std::string_view host = url.substr(kScheme.size());
    host = host.substr(0, host.find('/'));
    const size_t at = host.find('@');
    const size_t colon = host.find(':');
    if (at == std::string_view::npos || colon == std::string_view::npos || colon > at)
        return;
    if (colon > kKeptUser)
        warn_kept(err, kKeptUser, "user name");
    if (at - colon - 1 > kKeptPassword)
        warn_kept(err, kKeptPassword, "password");
}

void warn_if_no_dvr_address(EmbeddedControl& control, std::ostream& err) {
    const std::optional<std::string> address = control.get_property("strIpAddr");
    if (address && address->empty())
        err << "nalvweb: warning: no DVR address: keys will not be sent; open the DVR's own page "
               "by http:// or set strIpAddr\n";
}

void warn_about_password_in_arguments(std::ostream& err) {
    err << "nalvweb: warning: the password in the page address shows in the process list; give "
           "it with --user USER --password-file FILE (- for standard input) or NALVWEB_PASSWORD "
           "instead\n";
}

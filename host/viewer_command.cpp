#include "host/viewer_command.h"

#include "viewer/picture_folder.h"
#include "viewer/stream_address.h"
#include "viewer/video_folder.h"

namespace {

// The template as it may be shown: a password written into it is hidden, the {password} field
// is not a secret and stays.
std::string shown_template(const std::string& address) {
    return hide_credentials(address, "{password}");
}

std::string folder_text(const std::filesystem::path& folder) {
    return folder.empty() ? std::string("(none: set HOME)") : folder.string();
}

} // namespace

int run_viewer_show(std::ostream& out, std::ostream&) {
    const std::string address = read_stream_address_template();
    // A template may hold a password of its own; it is never shown.
    out << "StreamAddress: " << shown_template(address)
        << (address == kDefaultStreamAddress ? " (the default)" : "") << '\n'
        << "Fields: {host} {port} {server} {user} {password}\n"
        << "Pictures: " << folder_text(PictureFolder::from_environment().folder()) << '\n'
        << "Videos: " << folder_text(VideoFolder::from_environment().folder()) << '\n';
    return 0;
}

int run_viewer_stream_address(const std::string& address, std::ostream& out, std::ostream& err) {
    if (const auto problem = stream_address_template_problem(address)) {
        err << "nalvweb: cannot use the stream address " << shown_template(address) << ": "
            << *problem << '\n';
        return 2;
    }
    if (const long status = write_stream_address_template(address); status != 0) {
        err << "nalvweb: cannot store the stream address in the registry (error " << status
            << ")\n";
        return 1;
    }
    if (shown_template(address) != address)
        err << "nalvweb: warning: the registry keeps a password written into the address in the "
               "clear; write {password} to use the page's password instead\n";
    out << "StreamAddress: " << shown_template(address) << '\n';
    return 0;
}

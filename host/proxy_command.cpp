/*
 * Carries out the proxy subcommands through InternetSettings. Results go to out, while warnings
 * and errors go to err; a HostError becomes one line there and exit code 1. Warnings leave the
 * exit code alone.
 */
#include "host/proxy_command.h"

#include "host/host_error.h"
#include "host/internet_settings.h"

namespace {

// The control reads ProxyServer into a buffer of this many bytes, its terminator included, and
// takes no proxy at all from a longer value.
constexpr std::size_t kControlProxyBuffer = 128;

// The two checks are independent, so one text can draw both warnings.
void warn_about(const std::string& server, std::ostream& err) {
    // 127 characters and the terminator just fill the buffer; 128 characters draw the warning.
    if (server.size() >= kControlProxyBuffer) {
        err << "nalvweb: warning: the control reads at most " << kControlProxyBuffer - 1
            << " characters of ProxyServer, so it will use no proxy\n";
    }
    // The search is case-sensitive. Neither "HOST:PORT" nor "https=HOST:PORT" contains "http=", so
    // both are warned about.
    if (server.find("http=") == std::string::npos) {
        err << "nalvweb: warning: the control takes only an \"http=\" entry from ProxyServer, "
               "so it will use no proxy (write for example http=HOST:PORT)\n";
    }
}

} // namespace

int run_proxy_show(std::ostream& out, std::ostream& err) {
    try {
        const ProxySetting setting = InternetSettings::read_proxy();
        out << "ProxyEnable: ";
        // Tested first, so that a value of the wrong type is not shown as one that is not set.
        if (!setting.enable_is_number)
            out << "(not a 32-bit number)";
        else if (setting.enable)
            out << *setting.enable;
        else
            out << "(not set)";
        out << "\nProxyServer: " << setting.server.value_or("(not set)") << '\n';
        return 0;
    } catch (const HostError& error) {
        err << "nalvweb: " << error.what() << '\n';
        return 1;
    }
}

int run_proxy_set(const std::string& server, std::ostream& out, std::ostream& err) {
    // Refused before the settings are touched, so the previous proxy stays.
    if (server.empty()) {
        err << "nalvweb: proxy set needs a proxy text; \"nalvweb proxy off\" switches the proxy "
               "off\n";
        return 2;
    }
    try {
        InternetSettings::set_proxy(server);
        // Runs after the write: a text that draws a warning is stored all the same, and a failed
        // write gives only its error.
        warn_about(server, err);
        out << "ProxyEnable: 1\nProxyServer: " << server << '\n';
        return 0;
    } catch (const HostError& error) {
        err << "nalvweb: " << error.what() << '\n';
        return 1;
    }
}

int run_proxy_off(std::ostream& out, std::ostream& err) {
    try {
        InternetSettings::switch_proxy_off();
        out << "ProxyEnable: 0\n";
        return 0;
    } catch (const HostError& error) {
        err << "nalvweb: " << error.what() << '\n';
        return 1;
    }
}

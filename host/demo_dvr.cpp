#include "host/demo_dvr.h"

#include "host/host_error.h"

#include <random>
#include <string_view>

namespace {

std::string random_text(std::random_device& source, std::size_t length) {
    static constexpr std::string_view kAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += kAlphabet[pick(source)];
    return text;
}

DvrServerOptions options_for(const DemoAccount& account, std::ostream* echo) {
    DvrServerOptions options;
    options.bind_address = "127.0.0.1";
    options.port = 0;
    options.user = account.user;
    options.password = account.password;
    options.echo = echo;
    return options;
}

} // namespace

DemoAccount make_demo_account() {
    // Every draw comes straight from the device: the password guards the simulator's keys for
    // as long as the demo runs, so it must not be guessable from an earlier one. The control
    // takes at most 11 characters of a user or password from an address, so both stay within
    // that; 11 of 62 letters and digits still give 65 bits.
    std::random_device source;
    return {"demo-" + random_text(source, 6), random_text(source, kDemoPasswordLength)};
}

DemoDvr::DemoDvr(std::ostream* echo)
    : account_(make_demo_account()), server_(options_for(account_, echo)) {}

void DemoDvr::start() {
    if (!server_.start())
        throw HostError("cannot start the DVR simulator: " + server_.error());
}

std::string DemoDvr::page_url() const {
    const std::string url = server_.url();
    constexpr std::string_view kScheme = "http://";
    if (url.empty())
        return url;
    return std::string(kScheme) + account_.user + ":" + account_.password + "@" +
           url.substr(kScheme.size());
}

std::string DemoDvr::announcement() const {
    return "DVR simulator on " + server_.url() + " as user " + account_.user;
}

// The DVR that the demo embeds: the simulator on a free loopback port with an account made up
// for this run, and the address of its control page with that account in it, as a DVR's own
// page would be opened.
#pragma once

#include "dvrsim/dvr_server.h"

#include <cstddef>
#include <ostream>
#include <string>

struct DemoAccount {
    std::string user;
    std::string password;
};

// The longest user or password the control takes from an address.
inline constexpr std::size_t kDemoPasswordLength = 11;

// A fresh account from std::random_device: "demo-" and six letters or digits, and a password
// of kDemoPasswordLength. Both use only characters that an address carries without escapes.
DemoAccount make_demo_account();

class DemoDvr {
public:
    // A simulator with a fresh account; log lines also go to echo when it is given.
    explicit DemoDvr(std::ostream* echo = nullptr);

    // Starts the simulator. Throws HostError with the simulator's reason when it cannot.
    void start();

    // "http://USER:PASSWORD@127.0.0.1:PORT/" once started: the page that embeds the control.
    // The password is in it because the control takes the DVR's account from the page's
    // address; never print it.
    std::string page_url() const;

    // "DVR simulator on http://127.0.0.1:PORT/ as user USER", for the user to read; without the
    // password.
    std::string announcement() const;

    const std::string& user() const { return account_.user; }
    // For the account file alone; never print it.
    const std::string& password() const { return account_.password; }
    DvrServer& server() { return server_; }

private:
    DemoAccount account_;
    DvrServer server_;
};

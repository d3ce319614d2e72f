// Answers the simulator's requests: the page that embeds the control, the key-control CGI, the
// list of keys received so far, the DVR's state, its video stream and a snapshot, all behind the
// DVR's Basic credentials.
#pragma once

#include "dvrsim/basic_auth.h"
#include "dvrsim/dvr_log.h"
#include "dvrsim/frame_feed.h"
#include "dvrsim/live_dvr.h"

#include <httplib.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class DvrRoutes {
public:
    static constexpr std::string_view kKeyPath = "/cgi-bin/admin/k7tzkeyctrl.cgi";

    DvrRoutes(BasicAuth auth, std::string page, DvrLog& log, LiveDvr& dvr, FrameFeed& feed);

    // Fills the response for any request: the origin and the absolute form of a target reach the
    // same answer, and unknown paths get 404 here rather than in the library's routing.
    void handle(const httplib::Request& req, httplib::Response& res);

    // The codes of the accepted key requests, in the order they arrived.
    std::vector<std::uint8_t> keys() const;

private:
    void answer_key(const httplib::Request& req, httplib::Response& res);
    void answer_keys(httplib::Response& res) const;
    void answer_stream(httplib::Response& res);
    void answer_snapshot(httplib::Response& res);

    BasicAuth auth_;
    std::string page_;
    DvrLog& log_;
    LiveDvr& dvr_;
    FrameFeed& feed_;
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> keys_;
};

#include "dvrsim/dvr_routes.h"

#include "dvrsim/key_table.h"
#include "dvrsim/request_target.h"

#include "dvrsim/state_json.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace {

void answer_text(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain; charset=utf-8");
}

// A name from a request in double quotes, with quotes, backslashes and every byte outside
// printable ASCII escaped, so that no request can write a line of its own into the log.
std::string log_quoted(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte > 0x7e) {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0f];
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string refusal_reason(const AuthCheck& check) {
    switch (check.outcome) {
    case AuthOutcome::missing:
        return "no credentials";
    case AuthOutcome::malformed:
        return "malformed credentials";
    case AuthOutcome::wrong:
    case AuthOutcome::accepted:
        break;
    }
    return "wrong credentials for user " + log_quoted(check.user);
}

std::optional<std::uint8_t> requested_key(const httplib::Request& req) {
    // Two KeyValue fields would leave it open which key was meant.
    if (req.get_param_value_count("KeyValue") != 1)
        return std::nullopt;
    return parse_key_value(req.get_param_value("KeyValue"));
}

std::string key_text(std::uint8_t code) {
    return format_key_code(code) + " " + std::string(key_name(code).value_or("unknown"));
}

// What a refused request asked for, as the log names it.
std::string refused_request(std::string_view path, const httplib::Request& req) {
    if (path == DvrRoutes::kKeyPath) {
        const std::optional<std::uint8_t> code = requested_key(req);
        return code ? "key " + key_text(*code) : "key request";
    }
    if (path == "/")
        return "page request";
    return "request for " + std::string(path);
}

constexpr std::string_view kPaths[] = {"/",      DvrRoutes::kKeyPath, "/keys",
                                       "/state", "/video.mjpg",       "/snapshot.jpg"};

} // namespace

DvrRoutes::DvrRoutes(BasicAuth auth, std::string page, DvrLog& log, LiveDvr& dvr, FrameFeed& feed)
    : auth_(std::move(auth)), page_(std::move(page)), log_(log), dvr_(dvr), feed_(feed) {}

void DvrRoutes::handle(const httplib::Request& req, httplib::Response& res) {
    const std::string_view path = origin_path(req.path);
    if (std::find(std::begin(kPaths), std::end(kPaths), path) == std::end(kPaths)) {
        answer_text(res, 404, "Not Found\n");
        return;
    }
    if (req.method != "GET") {
        res.set_header("Allow", "GET");
        answer_text(res, 405, "Method Not Allowed\n");
        return;
    }
    // The page carries the password for the control, so it is no less protected than the keys.
    const AuthCheck check = auth_.check(req.get_header_value("Authorization"));
    if (check.outcome != AuthOutcome::accepted) {
        // The reason names at most the user tried: never the password, never the field.
        log_.write("refused " + refused_request(path, req) + ": " + refusal_reason(check));
        res.set_header("WWW-Authenticate", std::string(BasicAuth::kChallenge));
        answer_text(res, 401, "Unauthorized\n");
        return;
    }
    if (path == kKeyPath) {
        answer_key(req, res);
    } else if (path == "/keys") {
        answer_keys(res);
    } else if (path == "/state") {
        res.set_header("Cache-Control", "no-store");
        res.set_content(state_json(dvr_.state()), "application/json");
    } else if (path == "/video.mjpg") {
        answer_stream(res);
    } else if (path == "/snapshot.jpg") {
        answer_snapshot(res);
    } else {
        // Nothing may keep a copy of a page that holds the password.
        res.set_header("Cache-Control", "no-store");
        res.set_content(page_, "text/html; charset=utf-8");
    }
}

std::vector<std::uint8_t> DvrRoutes::keys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

void DvrRoutes::answer_key(const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::uint8_t> code = requested_key(req);
    if (!code) {
        answer_text(res, 400, "Bad KeyValue\n");
        return;
    }
    {
        // One lock for both, so that the log and the key list agree on the order of arrival.
        std::lock_guard lock(mutex_);
        keys_.push_back(*code);
        log_.write("key " + key_text(*code) + " user " + auth_.user());
        // The changes the key makes follow its own line.
        dvr_.press(*code);
    }
    answer_text(res, 200, "OK\n");
}

void DvrRoutes::answer_keys(httplib::Response& res) const {
    std::string body;
    for (std::uint8_t code : keys())
        body += format_key_code(code) + "\n";
    res.set_header("Cache-Control", "no-store");
    answer_text(res, 200, body);
}

void DvrRoutes::answer_stream(httplib::Response& res) {
    // Made now, so that rendering starts before the first part is asked for; it lives as long
    // as the connection's reply.
    auto watcher = std::make_shared<FrameFeed::Watcher>(feed_);
    res.set_header("Cache-Control", "no-cache");
    res.set_content_provider("multipart/x-mixed-replace; boundary=" + std::string(kFrameBoundary),
                             [watcher](std::size_t, httplib::DataSink& sink) {
                                 const std::shared_ptr<const VideoFrame> frame = watcher->next();
                                 return frame != nullptr &&
                                        sink.write(frame->part.data(), frame->part.size());
                             });
}

void DvrRoutes::answer_snapshot(httplib::Response& res) {
    FrameFeed::Watcher watcher(feed_);
    const std::shared_ptr<const VideoFrame> frame = watcher.next();
    if (frame == nullptr) {
        answer_text(res, 503, "Service Unavailable\n");
        return;
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_content(std::string(frame->jpeg()), "image/jpeg");
}

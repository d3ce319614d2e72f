#include "dvrsim/dvr_routes.h"

#include "dvrsim/key_table.h"
#include "dvrsim/request_target.h"

#include <optional>
#include <utility>

namespace {

void answer_text(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain; charset=utf-8");
}

} // namespace

DvrRoutes::DvrRoutes(BasicAuth auth, std::string page, DvrLog& log)
    : auth_(std::move(auth)), page_(std::move(page)), log_(log) {}

void DvrRoutes::handle(const httplib::Request& req, httplib::Response& res) {
    const std::string_view path = origin_path(req.path);
    if (path != "/" && path != kKeyPath && path != "/keys") {
        answer_text(res, 404, "Not Found\n");
        return;
    }
    if (req.method != "GET") {
        res.set_header("Allow", "GET");
        answer_text(res, 405, "Method Not Allowed\n");
        return;
    }
    // The page carries the password for the control, so it is no less protected than the keys.
    if (!auth_.accepts(req.get_header_value("Authorization"))) {
        res.set_header("WWW-Authenticate", std::string(BasicAuth::kChallenge));
        answer_text(res, 401, "Unauthorized\n");
        return;
    }
    if (path == kKeyPath) {
        answer_key(req, res);
    } else if (path == "/keys") {
        answer_keys(res);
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
    // Two KeyValue fields would leave it open which key was meant.
    const std::optional<std::uint8_t> code = req.get_param_value_count("KeyValue") == 1
                                                 ? parse_key_value(req.get_param_value("KeyValue"))
                                                 : std::nullopt;
    if (!code) {
        answer_text(res, 400, "Bad KeyValue\n");
        return;
    }
    const std::optional<std::string_view> name = key_name(*code);
    {
        // One lock for both, so that the log and the key list agree on the order of arrival.
        std::lock_guard lock(mutex_);
        keys_.push_back(*code);
        log_.write("key " + format_key_code(*code) + " " + std::string(name.value_or("unknown")) +
                   " user " + auth_.user());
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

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

// The DVR's one account, checked against the Basic credentials of a request's Authorization
// field.
#pragma once

#include <string>
#include <string_view>

class BasicAuth {
public:
    // The challenge a refused request gets in its WWW-Authenticate field.
    static constexpr std::string_view kChallenge = "Basic realm=\"DVR\"";

    BasicAuth(std::string user, std::string password);

    // True only when the field value is the Basic scheme with exactly this user and password.
    bool accepts(std::string_view authorization) const;

    const std::string& user() const { return user_; }

private:
    std::string user_;
    // "user:password", the form Basic credentials take before they are encoded.
    std::string expected_;
};

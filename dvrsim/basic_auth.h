// The DVR's one account, checked against the Basic credentials of a request's Authorization
// field.
#pragma once

#include <string>
#include <string_view>

// What a request's Authorization field amounted to.
enum class AuthOutcome { accepted, missing, malformed, wrong };

struct AuthCheck {
    AuthOutcome outcome = AuthOutcome::missing;
    // The user name the request gave, for accepted and wrong credentials; empty otherwise.
    std::string user;
};

class BasicAuth {
public:
    // The challenge a refused request gets in its WWW-Authenticate field.
    static constexpr std::string_view kChallenge = "Basic realm=\"DVR\"";

    BasicAuth(std::string user, std::string password);

    // Accepted only when the field value is the Basic scheme with exactly this user and
    // password; missing for an empty field; malformed when it is not Basic "user:password".
    AuthCheck check(std::string_view authorization) const;

    bool accepts(std::string_view authorization) const {
        return check(authorization).outcome == AuthOutcome::accepted;
    }

    const std::string& user() const { return user_; }

private:
    std::string user_;
    // "user:password", the form Basic credentials take before they are encoded.
    std::string expected_;
};

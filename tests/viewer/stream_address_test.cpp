#include "viewer/ffmpeg_log.h"
#include "viewer/stream_address.h"
#include "viewer/stream_status.h"

extern "C" {
#include <libavutil/error.h>
}

#include <gtest/gtest.h>

#include <cerrno>

namespace {

StreamSettings settings() {
    StreamSettings s;
    s.server_id = 3;
    s.host_name = "dvr.local";
    s.http_port = 8080;
    s.user = "ad min";
    s.password = "p@ss:w/rd";
    return s;
}

TEST(StreamAddress, FieldsAreFilledInSoThatNoneCanChangeWhatTheAddressMeans) {
    const struct {
        const char* text;
        const char* host;
        const char* address; // nullptr: refused
    } cases[] = {
        {"http://{host}:{port}/video.mjpg", "dvr.local", "http://dvr.local:8080/video.mjpg"},
        {"rtsp://{user}:{password}@{host}:554/ch{server}", "dvr.local",
         "rtsp://ad%20min:p%40ss%3Aw%2Frd@dvr.local:554/ch3"},
        {"http://{host}:{port}/", "fe80::1", "http://[fe80::1]:8080/"},
        {"http://{host}/{host}", "10.0.0.2", "http://10.0.0.2/10.0.0.2"},
        {"http://{host}/", "", nullptr},
        {"http://{host}/", "evil.com/x?", nullptr},
        {"http://{host}/", "a@b", nullptr},
        {"http://{host}/", "a b", nullptr},
        {"http://{host}/{nope}", "dvr.local", nullptr},
        {"http://{host}/{port", "dvr.local", nullptr},
    };
    for (const auto& c : cases) {
        StreamSettings s = settings();
        s.host_name = c.host;
        const auto address = expand_stream_address(c.text, s);
        if (c.address == nullptr)
            EXPECT_FALSE(address) << c.text << " " << c.host;
        else
            EXPECT_EQ(address.value_or("<refused>"), c.address) << c.text;
    }
    StreamSettings no_port = settings();
    no_port.http_port = 0;
    EXPECT_EQ(expand_stream_address(kDefaultStreamAddress, no_port),
              "http://dvr.local:80/video.mjpg");
}

TEST(StreamAddress, OnlyUsableTemplatesAreTaken) {
    const struct {
        const char* text;
        const char* problem; // the start of the message; nullptr: usable
    } cases[] = {
        {kDefaultStreamAddress, nullptr},
        {"RTSP://{host}/ch{server}", nullptr},
        {"https://{user}:{password}@{host}/x", nullptr},
        {"ftp://{host}/", "the address must start with"},
        {"{host}/video", "the address must start with"},
        {"http://{host}/{camera}", "unknown field {camera}"},
        {"http://{host}/{}", "unknown field {}"},
        {"http://{host/", "a { is not closed"},
        {"http://{host}/a b", "the address may not hold spaces"},
        {"http://{host}/\n", "the address may not hold spaces"},
    };
    for (const auto& c : cases) {
        const auto problem = stream_address_template_problem(c.text);
        if (c.problem == nullptr)
            EXPECT_FALSE(problem) << c.text << ": " << problem.value_or("");
        else
            EXPECT_EQ(problem.value_or("").rfind(c.problem, 0), 0u)
                << c.text << ": " << problem.value_or("<usable>");
    }
}

TEST(StreamAddress, PasswordsInAnyTextAreHidden) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"rtsp://admin:pw@host:554/x", "rtsp://admin:***@host:554/x"},
        {"opening 'http://u:p%40ss@h/v' failed", "opening 'http://u:***@h/v' failed"},
        {"a http://u:1@h b rtsp://v:2@i/c", "a http://u:***@h b rtsp://v:***@i/c"},
        {"http://u@h/ and http://h/", "http://u@h/ and http://h/"},
        {"http://h/p?x=a:b@c", "http://h/p?x=a:b@c"},
        {"no address", "no address"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hide_credentials(c.text), c.shown) << c.text;
    EXPECT_EQ(hide_credentials("rtsp://{user}:{password}@{host}/", "{password}"),
              "rtsp://{user}:{password}@{host}/");
}

TEST(StreamStatusText, NamesTheCauseTheUserCanActOn) {
    const std::string address = "http://dvr.local:80/video.mjpg";
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {AVERROR_HTTP_UNAUTHORIZED, "wrong user or password (401)"},
        {AVERROR_HTTP_NOT_FOUND, "no stream at /video.mjpg (404)"},
        {AVERROR(ECONNREFUSED), "connection refused"},
        {kNoPictureError, "no picture for 5 s"},
        {AVERROR(ETIMEDOUT), "no answer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure_reason(address, c.error), c.reason);
    EXPECT_EQ(failure_text("dvr.local", address, kNoPictureError, 8),
              "No video from dvr.local: no picture for 5 s \u2014 trying again in 8 s");
    EXPECT_EQ(connecting_text("dvr.local"), "Connecting to dvr.local\u2026");
    std::vector<int> delays;
    for (int attempt = 0; attempt < 8; ++attempt)
        delays.push_back(retry_delay_seconds(attempt));
    EXPECT_EQ(delays, (std::vector<int>{1, 2, 4, 8, 16, 30, 30, 30}));
}

} // namespace

namespace {

TEST(FfmpegLog, TracedLinesLoseEveryCredential) {
    ffmpeg_log_forbid("YWRtaW46czNjcmV0"); // admin:s3cret in Base64, as the request sends it
    ffmpeg_log_forbid("s3cret");
    ffmpeg_log_forbid("");
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"Opening 'rtsp://admin:s3cret@cam:554/ch1' for reading",
         "Opening 'rtsp://admin:***@cam:554/ch1' for reading"},
        {"request: GET /video.mjpg\r\nAuthorization: Basic YWRtaW46czNjcmV0\r\n",
         "request: GET /video.mjpg\r\nAuthorization: Basic ***\r\n"},
        {"password s3cret s3cret", "password *** ***"},
        {"nothing secret", "nothing secret"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ffmpeg_log_clean(c.line), c.shown);
}

} // namespace

/*
 * Turns error codes from opening or reading a stream into the words shown to the user, and sets
 * the pause before the next attempt. failure_text() wraps the phrase from failure_reason() with
 * the host and the retry time.
 */
#include "viewer/stream_status.h"

#include "viewer/stream_address.h"

extern "C" {
#include <libavutil/error.h>
}

#include <algorithm>
#include <cerrno>

// Codes with a known meaning get a fixed phrase; address is used only for the 404 text. Any other
// code gets FFmpeg's own description, its first letter lowered because the phrase follows a colon.
std::string failure_reason(const std::string& address, int error) {
    switch (error) {
    case kNoPictureError:
        return "no picture for " + std::to_string(kNoPictureSeconds) + " s";
    case AVERROR_HTTP_UNAUTHORIZED:
        return "wrong user or password (401)";
    case AVERROR_HTTP_FORBIDDEN:
        return "access refused (403)";
    case AVERROR_HTTP_NOT_FOUND:
        return "no stream at " + address_path(address) + " (404)";
    case AVERROR_HTTP_BAD_REQUEST:
        return "the request was refused (400)";
    case AVERROR_HTTP_OTHER_4XX:
        return "the request was refused (4xx)";
    case AVERROR_HTTP_SERVER_ERROR:
        return "the server failed (5xx)";
    case AVERROR(ECONNREFUSED):
        return "connection refused";
    case AVERROR(ETIMEDOUT):
        return "no answer";
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH):
        return "host unreachable";
    case AVERROR_EOF:
        return "the stream ended";
    case AVERROR_INVALIDDATA:
        return "the stream is not video the viewer can read";
    case AVERROR_DECODER_NOT_FOUND:
        return "no decoder for the stream's codec";
    case AVERROR_PROTOCOL_NOT_FOUND:
        return "the address's protocol is not supported";
    default:
        break;
    }
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    std::string reason = text;
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

std::string failure_text(const std::string& host, const std::string& address, int error,
                         int retry_seconds) {
    std::string text = "No video from " + host + ": " + failure_reason(address, error);
    // draw_status() in viewer/test_card.cpp breaks the line at this exact dash with its spaces, so
    // the two must change together.
    if (retry_seconds > 0)
        text += " \u2014 trying again in " + std::to_string(retry_seconds) + " s";
    return text;
}

int retry_delay_seconds(int attempt) {
    constexpr int kLongest = 30;
    // Attempts 0 to 4 give 1, 2, 4, 8 and 16 s, and from 5 on it is 30 s. Testing for 5 first
    // keeps a large attempt from shifting out of range, and the max does the same for a negative
    // one.
    return attempt >= 5 ? kLongest : std::min(kLongest, 1 << std::max(attempt, 0));
}

// What a key reply's header says about the key: its status code and reason phrase, and the
// challenge of a DVR that asks for credentials.
#pragma once

#include <string>

struct ReplyStatus {
    int iStatus = 0; // 0 when the reply does not begin with an HTTP status line
    std::string strReason;
    std::string strChallenge; // the WWW-Authenticate field's value, or empty
};

// Reads the header at the start of the length bytes of reply (a header without a status line
// gives status 0). The texts are taken as they are; the caller cleans them for display.
ReplyStatus ReadReplyStatus(const char* reply, int length);

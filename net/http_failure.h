// What became of a key request that failed, as far as a diagnostic line needs it. The exchange
// never reads it back: it only records the step that failed and the system's error there.
#pragma once

enum HttpFailureStep {
    HTTP_FAILED_NOWHERE, // the request got its reply, or never began (no buffer, cancelled)
    HTTP_FAILED_OPENING, // the socket, the connection, the credentials line or the send
    HTTP_FAILED_REPLY,   // waiting for or reading the reply
};

struct HttpFailure {
    HttpFailureStep step = HTTP_FAILED_NOWHERE;
    int iError = 0;         // errno at the failure; 0 when the peer closed inside the header
    bool bTooLarge = false; // header and announced body exceed the buffer
};

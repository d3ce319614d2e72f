// The viewer's report of every property put and method call it receives, one line per call,
// appended to a file an observer (a test, a person trying the demo) can read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CallLog {
public:
    // No path: a log that records nothing.
    explicit CallLog(std::string path) : path_(std::move(path)) {}

    // The file named by NALVWEB_VIEWER_LOG, read at each call so that the setting may change
    // while the viewer runs; none when it is unset or empty.
    static CallLog from_environment();

    // Appends "put ID VALUE" or "call ID". Failures to write are ignored: the observer is a
    // convenience and must never change what the viewer does.
    void put(int dispid, std::string_view value) const;
    void put(int dispid, int32_t value) const;
    void call(int dispid) const;

    // The value with backslashes and control characters written as \\ and \xHH, so that a value
    // can never end its line or pose as another one.
    static std::string escape(std::string_view value);

private:
    void append(const std::string& line) const;

    std::string path_;
};

// The DVR's clock: wall time as its screen shows it (local time, no zone attached), to the
// millisecond, and the texts it writes that time in.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

using DvrTime = std::chrono::sys_time<std::chrono::milliseconds>;

// The local time now, as the DVR's clock reads it.
DvrTime local_now();

// Microseconds of the realtime clock now, as frames are stamped.
std::int64_t realtime_microseconds();

// "2026-12-25 10:00:00".
std::string format_date_time(DvrTime time);

// "2026-12-25".
std::string format_date(DvrTime time);

// "10:00".
std::string format_hour_minute(DvrTime time);

// "10:00:00".
std::string format_clock(DvrTime time);

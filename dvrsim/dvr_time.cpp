/*
 * Reads the system clock and writes times as text. Local wall time is made once, by adding the
 * zone's offset to the UTC count, so the formatters split a DvrTime by plain calendar arithmetic
 * and must not convert it again. Frame stamps keep plain UTC and are not comparable with a
 * DvrTime.
 */
#include "dvrsim/dvr_time.h"

#include <cstdio>
#include <ctime>

namespace {

struct Fields {
    int year;
    unsigned month, day;
    long hour, minute, second;
};

Fields fields_of(DvrTime time) {
    using namespace std::chrono;
    // Flooring picks the earlier midnight even before 1970, so the remainder is never negative.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    // Milliseconds are dropped, not rounded. 36061 seconds into the day give 36061 / 3600 = 10,
    // 601 % 60 = 1 and 36061 % 60 = 1, which is 10:01:01.
    const long seconds = static_cast<long>(floor<std::chrono::seconds>(time - day).count());
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            seconds / 3600,
            seconds / 60 % 60,
            seconds % 60};
}

} // namespace

DvrTime local_now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset counts seconds east of UTC, daylight saving included: at +02:00 it adds 7200, so
    // 08:00 UTC reads 10:00.
    return std::chrono::floor<std::chrono::milliseconds>(now) +
           std::chrono::seconds(local.tm_gmtoff);
}

std::int64_t realtime_microseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

std::string format_date_time(DvrTime time) {
    return format_date(time) + " " + format_clock(time);
}

std::string format_date(DvrTime time) {
    const Fields f = fields_of(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", f.year, f.month, f.day);
    return text;
}

std::string format_hour_minute(DvrTime time) {
    const Fields f = fields_of(time);
    char text[48]; // room for any two longs, so that the optimiser sees no truncation
    std::snprintf(text, sizeof text, "%02ld:%02ld", f.hour, f.minute);
    return text;
}

std::string format_clock(DvrTime time) {
    const Fields f = fields_of(time);
    char text[64]; // room for any three longs, so that the optimiser sees no truncation
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", f.hour, f.minute, f.second);
    return text;
}

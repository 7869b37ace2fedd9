#include "misc/TimeStamp.h"

#include <cstdio>
#include <ctime>

#include "platform/Clock.h"

namespace misc {

namespace {

String widenText(const char* text) {
    String result;
    for (const char* p = text; *p; ++p) result.concat(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    result.text();   // an empty result still has storage
    return result;
}

}  // namespace

bool localTime(std::int64_t calendarSeconds, std::tm& out) {
    const std::time_t seconds = static_cast<std::time_t>(calendarSeconds);
    // localtime (rather than localtime_r) follows a change of the time zone
    // setting; the program is single-threaded.
    const std::tm* local = std::localtime(&seconds);
    if (!local) return false;
    out = *local;
    return true;
}

String timeStamp(const std::tm& time) {
    static const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (time.tm_wday < 0 || time.tm_wday > 6 || time.tm_mon < 0 || time.tm_mon > 11) return widenText("");
    // The same layout as the C library's asctime, without the line feed.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", weekdays[time.tm_wday],
                  months[time.tm_mon], time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec,
                  1900 + time.tm_year);
    return widenText(buffer);
}

String timeStamp() {
    std::tm now{};
    if (!localTime(platform::calendarSeconds(), now)) return widenText("");
    return timeStamp(now);
}

String buildDate() { return widenText(__DATE__); }

String buildDateAndTime() { return widenText(__DATE__ " " __TIME__); }

}  // namespace misc

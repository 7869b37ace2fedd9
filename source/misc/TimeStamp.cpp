#include "misc/TimeStamp.h"

#include <cstdio>
#include <ctime>

namespace misc {

namespace {

String widen(const char* text) {
    String result;
    for (const char* p = text; *p; ++p) result.concat(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    result.text();   // an empty result still has storage
    return result;
}

}  // namespace

String timeStamp() {
    static const char* const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local || local->tm_wday < 0 || local->tm_wday > 6 || local->tm_mon < 0 || local->tm_mon > 11) {
        return widen("");
    }
    // The same layout as the C library's asctime, without the line feed.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", weekdays[local->tm_wday],
                  months[local->tm_mon], local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec,
                  1900 + local->tm_year);
    return widen(buffer);
}

String buildDate() { return widen(__DATE__); }

String buildDateAndTime() { return widen(__DATE__ " " __TIME__); }

}  // namespace misc

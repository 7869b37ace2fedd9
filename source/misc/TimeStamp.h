#pragma once
// Time stamps of the log, the local date and time, and the date the program was
// built.

#include <cstdint>
#include <ctime>

#include "string/XString.h"

namespace misc {

// The local broken-down time of a calendar time (seconds since 1970, as
// platform::calendarSeconds gives it), the C library's fields as they are;
// false when the time cannot be represented.
bool localTime(std::int64_t calendarSeconds, std::tm& out);

// A broken-down time in the classic C form without its line feed, 24
// characters: "Mon Jan  4 10:44:01 2010". Empty when a weekday or month is out
// of range.
String timeStamp(const std::tm& time);
// The current local time in that form.
String timeStamp();

// The build date in the compiler's form: "Jan  4 2010".
String buildDate();
// The build date, a blank and the build time: "Jan  4 2010 10:44:01".
String buildDateAndTime();

}  // namespace misc

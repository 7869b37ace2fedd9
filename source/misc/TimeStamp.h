#pragma once
// Time stamps of the log and the date the program was built.

#include "string/XString.h"

namespace misc {

// The current local time in the classic C form without its line feed, 24
// characters: "Mon Jan  4 10:44:01 2010".
String timeStamp();

// The build date in the compiler's form: "Jan  4 2010".
String buildDate();
// The build date, a blank and the build time: "Jan  4 2010 10:44:01".
String buildDateAndTime();

}  // namespace misc

#pragma once
// Lets gtest show String and Symbol values in failure messages.

#include <ostream>

#include "misc/Symbol.h"
#include "platform/Text.h"
#include "string/XString.h"

inline void PrintTo(const String& s, std::ostream* os) {
    if (s.capacity() == 0)
        *os << "(unallocated)";
    else
        *os << '"' << s.toUtf8() << '"';
}

inline void PrintTo(const Symbol& s, std::ostream* os) {
    if (!s.text())
        *os << "(no symbol)";
    else
        *os << '\'' << platform::toUtf8(s.text());
}

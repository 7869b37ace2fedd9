#pragma once
// What the animal code shares for names and reports: whether a name is empty
// (never given a text, or the empty text), a name's text for messages, and
// the warnings the animals write (title "WARNING", no message box).

#include "misc/Symbol.h"
#include "string/XString.h"

namespace animal {

inline bool isBlank(Symbol name) { return !name.text() || !name.text()[0]; }

// The name's text; "" for a name never given one.
inline String nameText(Symbol name) { return String(name.text() ? name.text() : u""); }

void animalWarning(const char16_t* file, int line, const char* function, const String& message);

}  // namespace animal

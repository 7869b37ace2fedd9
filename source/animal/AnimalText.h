#pragma once
// What the animal code shares for names, reports and its data: whether a
// name is empty (never given a text, or the empty text), a name's text for
// messages, the warnings the animals write (title "WARNING", no message box),
// and the walk over the dictionaries a definition procedure leaves.

#include <functional>

#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}

namespace animal {

inline bool isBlank(Symbol name) { return !name.text() || !name.text()[0]; }

// The name's text; "" for a name never given one.
inline String nameText(Symbol name) { return String(name.text() ? name.text() : u""); }

void animalWarning(const char16_t* file, int line, const char* function, const String& message);

// Runs the procedure of the framework's script manager to its end and gives
// each dictionary of the array it leaves, with its index, to `each`. No array,
// or an element that is no dictionary (one of `what`), is logged for `user`
// and passed over.
void forEachDefinition(Symbol procedure, const char16_t* user, const char16_t* what,
                       const std::function<void(unsigned index, const bang::Dictionary& element)>& each);

}  // namespace animal

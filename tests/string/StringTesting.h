#pragma once
// Texts between the tests' standard strings and the String and Symbol types:
// the paths the temporary folders hand out, the names the tests give.

#include <string>

#include "misc/Symbol.h"
#include "string/XString.h"

namespace string_testing {

inline String text(const std::string& utf8) { return string::fromUtf8(utf8); }

// A symbol's text; empty for a symbol that was never given one.
inline std::u16string symbolText(Symbol symbol) {
    return symbol.text() ? std::u16string(symbol.text()) : std::u16string();
}
inline std::string utf8Text(Symbol symbol) { return symbol.toString().toUtf8(); }

}  // namespace string_testing

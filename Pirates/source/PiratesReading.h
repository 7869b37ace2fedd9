#pragma once
// A helper shared by the readers of the minigame's data.

#include <vector>

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}  // namespace bang

namespace pirates {

// The symbols of the array under the key, in place of the list, when the key
// holds an array; elements that are no symbols are left out with one log line.
void readSymbolList(const bang::Dictionary& dictionary, Symbol key, std::vector<Symbol>& list,
                    const char16_t* reader);

}  // namespace pirates

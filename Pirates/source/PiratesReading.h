#pragma once
// Small helpers shared by the readers of the minigame's data.

#include <functional>
#include <vector>

#include "misc/Symbol.h"

namespace bang {
class Array;
class Dictionary;
}  // namespace bang

namespace pirates {

// Calls `read` with each element of the array that is a dictionary, in
// order; any other element is left out with one log line naming the reader.
void forEachDictionary(const bang::Array& elements, const char16_t* reader,
                       const std::function<void(const bang::Dictionary&)>& read);

// The symbols of the array under the key, in place of the list, when the key
// holds an array; elements that are no symbols are left out with one log line.
void readSymbolList(const bang::Dictionary& dictionary, Symbol key, std::vector<Symbol>& list,
                    const char16_t* reader);

}  // namespace pirates

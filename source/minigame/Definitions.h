#pragma once
// minigame::forEachDefinition: the walk every minigame makes over what a
// definition procedure of its scripts ("defineMinigameObjects", a game's
// "defineCustomers" ...) leaves: an array of dictionaries, one a definition;
// minigame::forEachDictionary: the same walk over an array its data gives
// (a level's "objects", a definition's shapes ...).
//
// `visit` is called with each element that is a dictionary, in order. A
// result that is no array gives one log line, "<reader>: <procedure> leaves
// type '<type>', should leave an array of dictionaries; nothing is defined",
// and no call; an element that is no dictionary gives one line, "<reader>:
// element <index> of <what> is type '<type>', should be type 'dictionary'",
// <what> being the procedure's name or what the array holds, and the walk
// goes on with the next. The array is held for the walk: a visit may not
// change it under the walker.

#include <functional>

#include "misc/Symbol.h"

namespace bang {
class Array;
class Dictionary;
class Token;
}  // namespace bang

namespace minigame {

void forEachDefinition(const bang::Token& result, const char16_t* reader, Symbol procedure,
                       const std::function<void(const bang::Dictionary&)>& visit);
void forEachDictionary(const bang::Array& elements, const char16_t* reader, const char16_t* what,
                       const std::function<void(const bang::Dictionary&)>& visit);

// The definition under its name in a table of owned definitions, deleting
// one of the same name that was there: the later definition wins.
template <class Table, class Definition>
void replaceDefinition(Table& table, Symbol name, Definition* definition) {
    if (Definition* old = table.findPointer(name)) delete old;
    table.insert(name, definition);
}

}  // namespace minigame

#pragma once
// What the readers and writers of skeletons, their nodes, channels and events
// share: the dictionary keys, the two lenient key forms (a truth value from any
// token, a name from any token), the data warnings on standard error, and the
// bound on how deep node records and node dictionaries may nest.

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "misc/Symbol.h"

namespace animation {

namespace keys {
const Symbol& name();
const Symbol& root();
const Symbol& boundsHint();
const Symbol& renderList();
const Symbol& children();
const Symbol& billboardChannel();
const Symbol& skeletonChannel();
const Symbol& eventChannel();
const Symbol& animation();
const Symbol& loop();
const Symbol& frames();
const Symbol& events();
const Symbol& time();
const Symbol& billboard();
const Symbol& skeleton();
const Symbol& skeletonAge();
const Symbol& continueAge();
const Symbol& type();
}  // namespace keys

// The deepest a node tree may nest in either form (the root is level 1).
constexpr int MAX_NODE_DEPTH = 128;
// The most nodes one node dictionary may give (dictionaries can hold themselves).
constexpr unsigned MAX_DICTIONARY_NODES = 65536;

// A truth value from any token under the key: true unless it is the symbol
// false. False (and `out` unchanged) when the key is absent.
bool readFlag(const bang::Dictionary& dictionary, Symbol key, bool& out);
// A name from the token under the key: a symbol as it is, a string by its
// text, a number by its printed form. False when the key is absent; false with
// a log line for any other value (a list or a dictionary names nothing).
bool readName(const bang::Dictionary& dictionary, Symbol key, Symbol& out);

// The array under the key, or null (a value of another type with a log line).
const bang::Array* dictionaryArray(const bang::Dictionary& dictionary, Symbol key, const char16_t* reader);
// Whether the element is a dictionary; a log line when not.
bool isDictionaryElement(const bang::Token& element, unsigned index, const char16_t* reader);

// Calls read(element) for each dictionary of the array, in order; an element
// of another type is left out with a log line naming the reader.
template <class Read>
void forEachDictionary(const bang::Array& elements, const char16_t* reader, Read read) {
    for (unsigned i = 0; i < elements.size(); ++i)
        if (isDictionaryElement(elements.get(i), i, reader)) read(elements.get(i).dictionary());
}
// Writes "loop" when set and, when there are items, the array of the items'
// own dictionaries (item->write) under the key.
template <class Items>
void writeChannel(bang::Dictionary& dictionary, bool loop, Symbol key, const Items& items) {
    if (loop) dictionary.insert(keys::loop(), bang::Token::fromBool(true));
    if (items.isEmpty()) return;
    bang::Array forms;
    for (const auto* item : items) {
        bang::Dictionary form;
        item->write(form);
        forms.append(bang::Token(form));
    }
    dictionary.insert(key, bang::Token(forms));
}

// Writes "WARNING - <text>\n" to standard error.
void dataWarning(const char* text);

}  // namespace animation

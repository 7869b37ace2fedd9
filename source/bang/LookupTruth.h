#pragma once
// bang::lookupTruth: the truth of a key whose value may be of any type (true
// unless it is the symbol false), without the type check and log line of
// bang::lookup. False when the key is absent, and `out` is left alone.

#include "misc/Symbol.h"

namespace bang {

class Dictionary;

bool lookupTruth(const Dictionary& dictionary, Symbol key, bool& out);

}  // namespace bang

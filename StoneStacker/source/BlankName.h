#pragma once
// Whether a name is blank: never given a text, or the empty text. Data and
// defaults give both, and neither names an asset.

#include "misc/Symbol.h"

namespace stoneStacker {

inline bool isBlank(Symbol name) { return !name.text() || !*name.text(); }

}  // namespace stoneStacker

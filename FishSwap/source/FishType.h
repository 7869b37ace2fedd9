#pragma once
// The thirteen fish types of the swap level and the names by which level data
// and scripts refer to them: 0 to 7 the species fish "species0" to
// "species7", then the special fish 8 "puffer", 9 "crown", 10 "bombRow",
// 11 "bombColumn" and 12 "shuffle". 13 means no type.

#include "math/Color.h"

class Symbol;

namespace fishSwap {

enum FishType : int {
    FISH_SPECIES_FIRST = 0,
    FISH_SPECIES_LAST = 7,
    FISH_PUFFER = 8,
    FISH_CROWN = 9,
    FISH_BOMB_ROW = 10,
    FISH_BOMB_COLUMN = 11,
    FISH_SHUFFLE = 12,
    FISH_TYPE_COUNT = 13,
    FISH_NONE = 13,
};

inline bool isSpeciesType(int type) { return type >= FISH_SPECIES_FIRST && type <= FISH_SPECIES_LAST; }
inline bool isSpecialType(int type) { return type > FISH_SPECIES_LAST && type < FISH_TYPE_COUNT; }

// The index of the name in the table; FISH_NONE when it names no type.
int fishTypeFromName(Symbol name);
// The name of a type; the empty symbol outside 0 to 12.
Symbol fishTypeName(int type);
// The type's outline colour: a colour per species, opaque white for the
// special fish and anything else.
Color fishTypeColor(int type);

}  // namespace fishSwap

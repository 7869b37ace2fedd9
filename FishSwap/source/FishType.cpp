/*
 * Maps fish type numbers to their level-data names and outline colours. The names become symbols
 * once, on first use, and both name lookups go through that cached array.
 */
#include "FishSwap/source/FishType.h"

#include "misc/Symbol.h"

namespace fishSwap {

namespace {

// Entries follow the enum's values: entry 9 is "crown" because FISH_CROWN is 9.
const char16_t* const TYPE_NAMES[FISH_TYPE_COUNT] = {
    u"species0", u"species1", u"species2", u"species3", u"species4",   u"species5",  u"species6",
    u"species7", u"puffer",   u"crown",    u"bombRow",  u"bombColumn", u"shuffle",
};

constexpr Color SPECIES_COLORS[FISH_SPECIES_LAST + 1] = {
    Color(0.0f, 0.7f, 1.0f, 1.0f), Color(1.0f, 1.0f, 0.0f, 1.0f), Color(1.0f, 0.0f, 1.0f, 1.0f),
    Color(0.0f, 1.0f, 0.0f, 1.0f), Color(1.0f, 0.7f, 0.2f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f),
    Color(1.0f, 0.4f, 0.0f, 1.0f), Color(0.0f, 1.0f, 1.0f, 1.0f),
};

// The names as symbols, built once.
const Symbol* typeSymbols() {
    // Wrapping the array in a struct lets the lambda return it by value and fill the static once.
    static const auto table = [] {
        struct Names {
            Symbol name[FISH_TYPE_COUNT];
        } made;
        for (int type = 0; type < FISH_TYPE_COUNT; ++type) made.name[type] = Symbol(TYPE_NAMES[type]);
        return made;
    }();
    return table.name;
}

}  // namespace

int fishTypeFromName(Symbol name) {
    const Symbol* names = typeSymbols();
    // A linear scan over the thirteen names; no match gives FISH_NONE, which is 13, one past the
    // last index.
    for (int type = 0; type < FISH_TYPE_COUNT; ++type)
        if (names[type] == name) return type;
    return FISH_NONE;
}

Symbol fishTypeName(int type) {
    return type >= 0 && type < FISH_TYPE_COUNT ? typeSymbols()[type] : Symbol::empty();
}

Color fishTypeColor(int type) { return isSpeciesType(type) ? SPECIES_COLORS[type] : OPAQUE_WHITE; }

}  // namespace fishSwap

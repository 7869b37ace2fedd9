/*
 * Maps colour and pickup-kind numbers to their names, fruit names, tints and tutorial events, and
 * maps names back to numbers. Each name table becomes a SymbolTable held in a function-local
 * static and built on first use, so its symbols are interned once. Lookups by number check the
 * range and give the empty symbol outside it. Lookups by name scan the table and give a fallback
 * value when the name is absent.
 */
#include "Cascade/source/PieceKinds.h"

namespace cascade {

namespace {

constexpr int NAMED_COLOURS = 9;
constexpr int NAMED_KINDS = 10;

// Indexed by colour 0 to 8. The order must match the colour numbers in PieceKinds.h and the tints
// below.
const char16_t* const COLOUR_NAMES[NAMED_COLOURS] = {u"red",  u"green",   u"blue",  u"yellow",    u"teal",
                                                     u"magenta", u"white", u"black", u"sandDollar"};
const char16_t* const FRUIT_NAMES[NAMED_COLOURS] = {u"strawberry", u"watermelon", u"berryBlue",
                                                    u"bananas",    u"starfruit",  u"pomegranate",
                                                    u"coconut",    u"papaya",     u"sandDollar"};
const Color COLOUR_VALUES[NAMED_COLOURS] = {
    Color(1.0f, 0.2f, 0.2f, 1.0f), Color(0.5f, 1.0f, 0.5f, 1.0f), Color(0.5f, 0.5f, 1.0f, 1.0f),
    Color(1.0f, 1.0f, 0.5f, 1.0f), Color(1.0f, 1.0f, 0.0f, 1.0f), Color(1.0f, 0.5f, 1.0f, 1.0f),
    Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 0.7f, 0.0f, 1.0f), Color(1.0f, 1.0f, 0.0f, 1.0f),
};
// Indexed by pickup kind 0 to 9, in the order of the PICKUP_ constants.
const char16_t* const KIND_NAMES[NAMED_KINDS] = {u"normal",  u"fire",     u"colorBomb",   u"areaBomb", u"shake",
                                                 u"bouncer", u"heatWave", u"hummingbird", u"flower",   u"cannon"};
const char16_t* const SPECIAL_EVENTS[NAMED_KINDS] = {
    u"",                 u"specialFire",     u"specialColorBomb",   u"specialAreaBomb", u"specialShake",
    u"specialBouncer",   u"specialHeatWave", u"specialHummingbird", u"specialFlower",   u"specialCannon"};

// The symbols of a table of names, interned on first use.
template <int N>
struct SymbolTable {
    explicit SymbolTable(const char16_t* const (&names)[N]) {
        for (int i = 0; i < N; ++i) symbols[i] = Symbol(names[i]);
    }
    // The symbol at i; the empty symbol outside the table.
    Symbol at(int i) const { return i >= 0 && i < N ? symbols[i] : Symbol::empty(); }
    // The index of the name; `absent` when the table lacks it.
    int indexOf(Symbol name, int absent) const {
        // A linear scan that returns the first equal symbol, so a repeated name would always give
        // its first index.
        for (int i = 0; i < N; ++i)
            if (symbols[i] == name) return i;
        return absent;
    }
    Symbol symbols[N];
};

const SymbolTable<NAMED_COLOURS>& colourNames() {
    static const SymbolTable<NAMED_COLOURS> table(COLOUR_NAMES);
    return table;
}
const SymbolTable<NAMED_COLOURS>& fruitNames() {
    static const SymbolTable<NAMED_COLOURS> table(FRUIT_NAMES);
    return table;
}
const SymbolTable<NAMED_KINDS>& kindNames() {
    static const SymbolTable<NAMED_KINDS> table(KIND_NAMES);
    return table;
}
const SymbolTable<NAMED_KINDS>& specialEvents() {
    static const SymbolTable<NAMED_KINDS> table(SPECIAL_EVENTS);
    return table;
}

}  // namespace

Symbol colourName(int colour) { return colourNames().at(colour); }

Symbol fruitName(int colour) { return fruitNames().at(colour); }

Color colourValue(int colour) {
    return colour >= 0 && colour < NAMED_COLOURS ? COLOUR_VALUES[colour] : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// Only the colour names are searched. A fruit name such as "strawberry" gives NO_COLOUR (9), like
// any unknown name.
int colourFromName(Symbol name) { return colourNames().indexOf(name, NO_COLOUR); }

Symbol pickupKindName(int kind) { return kindNames().at(kind); }

int pickupKindFromName(Symbol name) { return kindNames().indexOf(name, PICKUP_NONE); }

// Kind 0 has a slot in the table, but carriesPickup sends it to the empty symbol, along with every
// kind outside 1 to 9.
Symbol specialPieceEvent(int kind) { return carriesPickup(kind) ? specialEvents().at(kind) : Symbol::empty(); }

}  // namespace cascade

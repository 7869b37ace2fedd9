#pragma once
// The colours and pickup kinds of the cascade pieces, with their names.
//
// Colours 0 to 7 are fruit (red strawberry, green watermelon, blue berry,
// yellow bananas, teal starfruit, magenta pomegranate, white coconut, black
// papaya); 8 is the sand dollar, which matches like a fruit but is no fruit;
// 9 is no colour. Pickup kinds: 0 "normal" (a plain piece), 1 "fire",
// 2 "colorBomb", 3 "areaBomb", 4 "shake", 5 "bouncer", 6 "heatWave",
// 7 "hummingbird", 8 "flower", 9 "cannon"; 10 is the kind of a reset piece
// and of any name not in that list.

#include "math/Color.h"
#include "misc/Symbol.h"

namespace cascade {

constexpr int FRUIT_COLOURS = 8;
constexpr int SAND_DOLLAR = 8;
constexpr int NO_COLOUR = 9;

constexpr int PICKUP_NORMAL = 0;
constexpr int PICKUP_FIRE = 1;
constexpr int PICKUP_COLOR_BOMB = 2;
constexpr int PICKUP_AREA_BOMB = 3;
constexpr int PICKUP_SHAKE = 4;
constexpr int PICKUP_BOUNCER = 5;
constexpr int PICKUP_HEAT_WAVE = 6;
constexpr int PICKUP_HUMMINGBIRD = 7;
constexpr int PICKUP_FLOWER = 8;
constexpr int PICKUP_CANNON = 9;
constexpr int PICKUP_NONE = 10;

// The colour's name ("red" ... "black", "sandDollar"); the empty symbol for 9
// and any value outside 0 to 8.
Symbol colourName(int colour);
// The name of the colour's fruit ("strawberry" ... "papaya", "sandDollar");
// the empty symbol for 9 and any value outside 0 to 8.
Symbol fruitName(int colour);
// The colour's tint; white for 9 and any value outside 0 to 8.
Color colourValue(int colour);
// The colour of a name; 9 for a name not in the table.
int colourFromName(Symbol name);

// True for the kinds that carry a pickup (1 to 9).
inline bool carriesPickup(int kind) { return kind >= PICKUP_FIRE && kind <= PICKUP_CANNON; }
// The kind's name ("normal" ... "cannon"); the empty symbol for any other value.
Symbol pickupKindName(int kind);
// The kind of a name; 10 for a name not in the list.
int pickupKindFromName(Symbol name);
// The tutorial event that announces a special piece of the kind
// ("specialFire" ... "specialCannon"); the empty symbol for kinds outside 1 to 9.
Symbol specialPieceEvent(int kind);

}  // namespace cascade

#pragma once
// fishSwap::BorderSet: how the frame around the swap level's grid looks: the
// frame's thickness across the grid's edge (in cells: x for the east and west
// pieces, y for the north and south pieces) and, for each of the 17 piece
// kinds, the name of the billboard it is drawn with. The engine's scripts
// define the sets ("defineBorderSets").
//
// Script keys: "name" (symbol), "thickness" (two numbers), "prototypes" (a
// dictionary from piece name to billboard name). Missing keys keep their
// values; a kind without a prototype keeps the empty name.

#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace fishSwap {

class BorderSet {
public:
    enum Kind : int {
        STRAIGHT_N = 0,
        STRAIGHT_S,
        STRAIGHT_E,
        STRAIGHT_W,
        CORNER_OUTSIDE_NE,
        CORNER_OUTSIDE_NW,
        CORNER_OUTSIDE_SE,
        CORNER_OUTSIDE_SW,
        CORNER_INSIDE_NE,
        CORNER_INSIDE_NW,
        CORNER_INSIDE_SE,
        CORNER_INSIDE_SW,
        U_N,
        U_S,
        U_E,
        U_W,
        BLOCK,
        KIND_COUNT,   // also: no kind
    };

    // No name, thickness (0.375, 0.5), every prototype empty.
    BorderSet();

    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    const math::Vector2D& thickness() const { return m_thickness; }
    // The billboard name of a kind; empty outside the kinds.
    Symbol prototype(int kind) const;
    // The key under which a kind's prototype is read ("straightN" ...).
    static const char16_t* kindName(int kind);

private:
    Symbol m_name = Symbol::empty();
    math::Vector2D m_thickness{0.375f, 0.5f};
    Symbol m_prototypes[KIND_COUNT];
};

}  // namespace fishSwap

#pragma once
// pirates::BuildPickup: a prize lying on free cells of the build area (a sand
// dollar, a monkey cannon, a crab cannon or extra pieces) that the player
// collects by covering it with raft tiles. A sand dollar covers its centre
// cell; the other kinds cover the 2-by-2 square whose largest cell is the
// centre.

#include <cstdint>

#include "math/GridAddress.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace pirates {

class BuildPickup {
public:
    enum Kind : std::int32_t {
        KIND_SAND_DOLLAR = 0,
        KIND_CANNON_MONKEY = 1,
        KIND_CANNON_CRAB = 2,
        KIND_EXTRA_PIECES = 3,
        KIND_NONE = 4,   // a new pickup, or one whose "type" names no kind
    };

    // "sandDollar", "extraCannonMonkey", "extraCannonCrab", "extraPieces";
    // the empty symbol for any other value.
    static Symbol kindName(std::int32_t kind);

    BuildPickup() = default;
    BuildPickup(std::int32_t kind, const math::GridAddress& center) : m_kind(kind), m_center(center) {}
    // "type" (the kind's name) and "center" (a grid address), each when present.
    void read(const bang::Dictionary& dictionary);
    BuildPickup* copy() const;

    std::int32_t kind() const { return m_kind; }
    const math::GridAddress& center() const { return m_center; }
    bool hasKind() const { return m_kind >= KIND_SAND_DOLLAR && m_kind < KIND_NONE; }

    // 1 for a sand dollar, 4 otherwise.
    unsigned cellCount() const { return m_kind == KIND_SAND_DOLLAR ? 1u : 4u; }
    // The covered cells: (cx - 1, cy - 1), (cx, cy - 1), (cx - 1, cy), (cx, cy)
    // for the four-cell kinds. Each coordinate may be -1 (off the grid).
    void cell(unsigned index, std::int64_t& x, std::int64_t& y) const;
    bool coversCell(const math::GridAddress& address) const;
    // Every covered cell lies in a grid of the size.
    bool liesInside(const math::GridAddress& gridSize) const;
    // Some covered cell holds a tile of the level's raft.
    bool isCovered() const;
    // The mean of the covered cells' positions in the level's grid.
    math::Vector3D worldPosition() const;

    // A placed piece covered it: a cannon pickup adds a cannon manned by a
    // monkey or a crab to the raft at the centre, extra pieces are dealt;
    // then the engine script "buildPickupGrabbed" runs with the kind's name,
    // the world position and its screen point.
    void grant();
    // The outline on every covered cell, then the prize: the spinning sand
    // dollar or the picture of its kind, all facing the camera.
    void render(video::Canvas& canvas);

private:
    std::int32_t m_kind = KIND_NONE;
    math::GridAddress m_center;
};

}  // namespace pirates

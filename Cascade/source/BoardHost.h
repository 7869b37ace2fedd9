#pragma once
// What the board and its pieces need of the level that holds them: its
// scripts, its camera, the colours and pickups of its refills, and word of the
// pieces that finish popping. The level answers for all of it.

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace math {
class Random;
}

namespace cascade {

class Piece;

class BoardHost {
public:
    virtual ~BoardHost() = default;

    // Starts the level's script procedure with the dictionary as its one
    // argument: run to completion at once when `runNow`, else as a process.
    virtual void startScript(Symbol procedure, const bang::Dictionary& arguments, bool runNow) = 0;
    // The window pixel the level's camera shows the world point at.
    virtual math::Vector2D projectToScreen(const math::Vector3D& point) = 0;
    // A piece finished popping (it is empty now, its colour and place kept).
    virtual void piecePopped(const Piece& piece) = 0;
    // Popping pieces shrink in a level with a pirate tower.
    virtual bool hasPirateTower() const = 0;

    // Whether empty source cells get new pieces: not while the level
    // completes or is over, nor without colours.
    virtual bool refillsPieces() const = 0;
    // A colour of the level's colour set, drawn with the generator.
    virtual int randomColour(math::Random& generator) = 0;
    virtual bool includesGoldSandDollars() const = 0;
    virtual bool hasPickupTable() const = 0;
    // A pickup kind of the level's table (only asked when it has one); `big`
    // prefers the kinds that a long line earns.
    virtual int choosePickupType(bool big) = 0;
    virtual float pickupFrequency() const = 0;
    virtual int maxPickups() const = 0;

    // What the running pickups ask of the level: a special piece struck by
    // one is set off; the engine's score grows; a procedure runs to its end at
    // once with the screen point of a world point pushed as [x y].
    virtual void activatePowerup(int column, int row) = 0;
    virtual void addScore(int points) = 0;
    virtual void runScriptAtScreenPoint(Symbol procedure, const math::Vector3D& point) = 0;
};

}  // namespace cascade

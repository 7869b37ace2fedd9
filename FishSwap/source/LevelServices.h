#pragma once
// fishSwap::LevelServices: what the pieces of the swap level (its grid and
// slots, its fish and their set) ask of the level that holds them. The swap
// level gives itself to its pieces when it makes them; the pieces keep the
// reference and never outlive the level.

#include "math/GridAddress.h"
#include "math/Vector3D.h"

namespace video {
class Camera;
}

namespace fishSwap {

class BorderSet;
class Fish;
class Grid;

class LevelServices {
public:
    // The level's states, as the pieces test them.
    enum State : int { SETTLING = 0, PLAYING = 1, MOVING_ROOMS = 2, DISCARDING = 3, COMPLETING = 4, COMPLETE = 5 };

    virtual ~LevelServices() = default;

    virtual int state() const = 0;
    // The columns of the current room, both included.
    virtual unsigned firstColumn() const = 0;
    virtual unsigned lastColumn() const = 0;
    bool inCurrentRoom(const math::GridAddress& address) const {
        return firstColumn() <= address.x && address.x <= lastColumn();
    }
    // Every existing slot in the columns left of the current room is settled.
    virtual bool leftSideSettled() const = 0;
    // A new fish of the level's supply, already in the level's fish set; null
    // when the supply makes none.
    virtual Fish* createRandomFish() = 0;
    // Some active special keeps the board dimmed.
    virtual bool specialDimsBoard() const = 0;

    // The player's hand: whether it holds a fish and where it is on the game plane.
    virtual bool selectorHoldsFish() const = 0;
    virtual math::Vector3D selectorPosition() const = 0;
    // Where the mermaid holds the fish she offers.
    virtual math::Vector3D mermaidSwapPoint() = 0;

    // The pickups the fish touches are grabbed.
    virtual void collectPickups(Fish& fish) = 0;
    // The level's camera; null before it has one.
    virtual video::Camera* camera() = 0;
    // The level's grid; null before it has read one.
    virtual Grid* grid() = 0;
    // The border set the level's grid is framed with; null when the engine has
    // none of the name the level gives.
    virtual const BorderSet* borderSet() const = 0;
    // Where the pearl lies: the point schools of a completed level wander about.
    virtual math::Vector3D pearlPosition() const = 0;
};

}  // namespace fishSwap

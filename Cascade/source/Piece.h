#pragma once
// cascade::Piece: what one cell of the board holds: a fruit of a colour, a sand
// dollar, or a special piece that carries a pickup. A plain record that the
// board owns, one per cell; it cycles through resting, popping (for its pop
// delay) and empty, and the refill or a fall gives an empty cell a piece again.
//
// A piece keeps its drawn position apart from its target (its cell's centre):
// when two pieces swap contents each keeps where it is drawn and slides to its
// new cell at 0.35 units per update.

#include <memory>

#include "Cascade/source/Pickup.h"
#include "math/Vector3D.h"

namespace video {
class Canvas;
}

namespace cascade {

class BoardHost;

class Piece {
public:
    enum State { RESTING = 0, POPPING = 1, EMPTY = 2 };

    // What popped a piece: a match; the pickups use the others.
    static constexpr int POPPED_BY_MATCH = 0;

    // Reset, with no pop delay, no shake and no pickup.
    Piece();
    ~Piece();
    Piece(Piece&&) noexcept;
    Piece& operator=(Piece&&) noexcept;
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    // Empty, kind 10, no colour, pop cause 10, not frozen, not encased; the
    // position, target, shake, pickup and shrink-on-pop stay.
    void reset();
    // A new state restarts the state time.
    void setState(int newState);
    // Kind 0 deletes the carried pickup; any other kind replaces it with the
    // pickup of the kind (kinds 1 to 9; others give none).
    void setPickupKind(int kind);
    // Also tells the carried pickup.
    void setColour(int newColour);
    // A change restarts the freeze time; never above "fullFreeze".
    void setFreezeLevel(int level);
    void startShake(float magnitude);
    // "unfreezePiece" with the levels removed, then no ice at all.
    void unfreeze(BoardHost& host);
    // Removes up to `amount` levels and reports them with "unfreezePiece".
    void unfreezeBy(int amount, BoardHost& host);
    // Popping for the delay; in a level with a pirate tower it shrinks while it pops.
    void pop(int cause, float delay, BoardHost& host);
    // Exchanges everything but the target and shrink-on-pop.
    void swapContents(Piece& other);
    // The carried pickup, which the piece no longer holds (its kind stays).
    std::unique_ptr<Pickup> takePickup();

    // One frame: clocks, shake, the slide to the target, the end of a pop.
    void update(float step, BoardHost& host);
    // Draws the piece (nothing when empty).
    void render(video::Canvas& canvas) const;

    // Resting, below "fullFreeze" and not encased.
    bool canMove() const;
    // Resting or popping, below "fullFreeze", not encased, no pickup (kind 0).
    bool isMatchable() const;
    bool matchesColour(int wanted) const { return isMatchable() && colour == wanted; }
    bool isFrozen() const { return freezeLevel > 0; }
    bool isFullyFrozen() const;
    bool isSpecial() const { return pickupKind != 0; }
    Pickup* pickup() const { return m_pickup.get(); }

    int state = EMPTY;
    float stateTime = 0.0f;
    int pickupKind = 10;
    int colour = 9;
    int popCause = 10;
    float popDelay = 0.0f;
    int freezeLevel = 0;
    float freezeTime = 0.0f;
    bool encased = false;
    math::Vector3D position;
    math::Vector3D target;
    float shakeMagnitude = 0.0f;
    float shakeTime = 0.0f;
    bool shrinkOnPop = false;

private:
    // Starts "unfreezePiece" for `removed` levels.
    void reportUnfreezing(int removed, BoardHost& host) const;

    std::unique_ptr<Pickup> m_pickup;
};

}  // namespace cascade

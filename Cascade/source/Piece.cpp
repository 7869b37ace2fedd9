/*
 * Holds one board cell's piece: its state and timers, colour, freeze level, casing, shake,
 * position and any special pickup it carries. update moves it towards its target while resting,
 * and once a pop's delay has passed it plays the pop script, clears freezing and casing, empties
 * the cell and tells the host. Freeze changes go through setFreezeLevel, which clamps to the
 * engine's full freeze and starts the unfreezePiece script with the levels removed.
 */
#include "Cascade/source/Piece.h"

#include <utility>

#include "Cascade/source/BoardHost.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/PieceKinds.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"

namespace cascade {

namespace {

// Units a resting piece slides towards its target per update.
constexpr float SLIDE_STEP = 0.35f;

const Symbol& unfreezePieceProcedure() {
    static const Symbol name(u"unfreezePiece");
    return name;
}

}  // namespace

Piece::Piece() = default;
Piece::~Piece() = default;
Piece::Piece(Piece&&) noexcept = default;
Piece& Piece::operator=(Piece&&) noexcept = default;

// Position, target, shake, popDelay, shrinkOnPop and any held pickup object are left as they were.
void Piece::reset() {
    state = EMPTY;
    stateTime = 0.0f;
    pickupKind = PICKUP_NONE;
    colour = NO_COLOUR;
    popCause = 10;
    freezeLevel = 0;
    freezeTime = 0.0f;
    encased = false;
}

// The state clock restarts only on a real change; the POPPING delay in update is measured on it.
void Piece::setState(int newState) {
    if (newState == state) return;
    state = newState;
    stateTime = 0.0f;
}

// Any earlier pickup is dropped first. Every kind but PICKUP_NORMAL goes through makePickup with
// the piece's current colour and position.
void Piece::setPickupKind(int kind) {
    pickupKind = kind;
    m_pickup.reset();
    if (kind != PICKUP_NORMAL) m_pickup = makePickup(kind, colour, math::Vector2D(position.x, position.y));
}

void Piece::setColour(int newColour) {
    colour = newColour;
    if (m_pickup) m_pickup->setColor(newColour);
}

// Levels above fullFreeze are clamped: with fullFreeze 3, level 5 stores 3. There is no lower
// clamp.
void Piece::setFreezeLevel(int level) {
    if (level != freezeLevel) freezeTime = 0.0f;
    const int fullFreeze = engineOptions().fullFreeze;
    freezeLevel = level > fullFreeze ? fullFreeze : level;
}

void Piece::startShake(float magnitude) {
    shakeMagnitude = magnitude;
    shakeTime = 0.0f;
}

void Piece::reportUnfreezing(int removed, BoardHost& host) const {
    static const Symbol FULL_FREEZE(u"fullFreeze");
    static const Symbol FROZEN(u"frozen");
    static const Symbol X(u"x");
    static const Symbol Y(u"y");
    bang::Dictionary arguments;
    arguments.insert(FULL_FREEZE, bang::Token(static_cast<float>(engineOptions().fullFreeze)));
    arguments.insert(FROZEN, bang::Token(static_cast<float>(removed)));
    arguments.insert(X, bang::Token(position.x));
    arguments.insert(Y, bang::Token(position.y));
    host.startScript(unfreezePieceProcedure(), arguments, false);
}

// The report comes before the clear, so the script receives the levels that were removed.
void Piece::unfreeze(BoardHost& host) {
    reportUnfreezing(freezeLevel, host);
    setFreezeLevel(0);
}

// No more than the present level is removed: level 2 thawed by 5 removes and reports 2. A removal
// of 0 is still reported.
void Piece::unfreezeBy(int amount, BoardHost& host) {
    const int removed = amount < freezeLevel ? amount : freezeLevel;
    setFreezeLevel(freezeLevel - removed);
    reportUnfreezing(removed, host);
}

void Piece::pop(int cause, float delay, BoardHost& host) {
    popCause = cause;
    popDelay = delay;
    // shrinkOnPop is only set here, never cleared.
    if (host.hasPirateTower()) shrinkOnPop = true;
    setState(POPPING);
}

// target and shrinkOnPop are not swapped. Each piece keeps its cell's target while taking the
// other's position, so resting pieces slide back into place.
void Piece::swapContents(Piece& other) {
    std::swap(state, other.state);
    std::swap(stateTime, other.stateTime);
    std::swap(pickupKind, other.pickupKind);
    std::swap(colour, other.colour);
    std::swap(popCause, other.popCause);
    std::swap(popDelay, other.popDelay);
    std::swap(freezeLevel, other.freezeLevel);
    std::swap(freezeTime, other.freezeTime);
    std::swap(encased, other.encased);
    std::swap(position, other.position);
    std::swap(shakeMagnitude, other.shakeMagnitude);
    std::swap(shakeTime, other.shakeTime);
    std::swap(m_pickup, other.m_pickup);
}

// pickupKind is left unchanged, so the kind stays set while the piece no longer holds the pickup.
std::unique_ptr<Pickup> Piece::takePickup() { return std::move(m_pickup); }

void Piece::update(float step, BoardHost& host) {
    stateTime += step;
    freezeTime += step;
    // The shake shrinks linearly by pieceShakeDecay per second down to 0, and shakeTime runs only
    // while shaking.
    if (shakeMagnitude > 0.0f) {
        shakeMagnitude -= step * engineOptions().pieceShakeDecay;
        if (shakeMagnitude < 0.0f) shakeMagnitude = 0.0f;
        shakeTime += step;
    }
    switch (state) {
    case RESTING:
        if (position != target) {
            math::Vector3D towards = target - position;
            const float distance = towards.length();
            // The slide is a fixed distance per update, not per second: a gap of 1.0 closes in
            // three updates of 0.35, 0.35 and then a snap over the last 0.3.
            if (distance <= SLIDE_STEP) {
                position = target;
            } else {
                towards *= SLIDE_STEP / distance;
                position += towards;
            }
        }
        break;
    case POPPING:
        // The comparison is strict, so a zero delay pops at the first update with a positive step.
        if (popDelay < stateTime) {
            static const Symbol PIECE_POP(u"piecePop");
            static const Symbol COLOR_NAME(u"colorName");
            static const Symbol X(u"x");
            static const Symbol Y(u"y");
            bang::Dictionary arguments;
            arguments.insert(COLOR_NAME, bang::Token(fruitName(colour)));
            arguments.insert(X, bang::Token(position.x));
            arguments.insert(Y, bang::Token(position.y));
            host.startScript(PIECE_POP, arguments, true);
            if (isFrozen()) unfreeze(host);
            encased = false;
            setState(EMPTY);
            host.piecePopped(*this);
        }
        break;
    // In every state other than RESTING and POPPING the position jumps straight to the target.
    default:
        position = target;
        break;
    }
}

bool Piece::isFullyFrozen() const { return freezeLevel >= engineOptions().fullFreeze; }

bool Piece::canMove() const { return state == RESTING && !isFullyFrozen() && !encased; }

// A popping piece still counts as matchable, as long as it is a plain piece that is not fully
// frozen or encased.
bool Piece::isMatchable() const {
    return (state == RESTING || state == POPPING) && !isFullyFrozen() && !encased && pickupKind == PICKUP_NORMAL;
}

}  // namespace cascade

// The first battle's ship set: its fixed scene of three ships.

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipMover.h"
#include "Pirates/source/ShipSet.h"
#include "math/GridAddress.h"
#include "math/Random.h"

namespace pirates {

namespace {

// A shot of the ship at one of the cells (none: beside the raft); nothing
// without the ship.
void fireAt(Ship* ship, std::initializer_list<math::GridAddress> cells) {
    if (ship) ship->fireCannon(new std::vector<math::GridAddress>(cells));
}

}  // namespace

// Starts in ENTERING, the phase in which shipEntered watches for the last arrival before it moves
// on to VOLLEY.
ShipSetTutorial::ShipSetTutorial() { setPhase(ENTERING); }

void ShipSetTutorial::launch() {
    static const Symbol chickName(u"chick");
    static const Symbol twoSail(u"shipTwoSail");
    struct Entrance {
        Symbol name;
        math::Vector3D at;
        Ship** held;
    };
    // Each entrance pairs a ship name and a target point with the address of the member that will
    // hold the ship: the chick ahead at z -200, and two two-sail ships further back on the left
    // and right.
    for (const Entrance& entrance : {Entrance{chickName, math::Vector3D(0.0f, 0.0f, -200.0f), &m_chick},
                                     Entrance{twoSail, math::Vector3D(-200.0f, 0.0f, -300.0f), &m_leftShip},
                                     Entrance{twoSail, math::Vector3D(100.0f, 0.0f, -350.0f), &m_rightShip}}) {
        Ship* made = makeBareShip(entrance.name);
        // A name that makeBareShip cannot make is skipped, and this loop then leaves its member
        // untouched.
        if (!made) continue;
        // The entering mover is attached before addShip and enter(), so it is in place when the
        // approach to the target point starts.
        made->setMover(new ShipMoverEnter(made));
        addShip(made);
        made->enter(entrance.at);
        made->setActive(false);
        *entrance.held = made;
    }
}

void ShipSetTutorial::shipEntered(Ship* ship) {
    // Pins the ship where its entry ended and swaps in a still mover that keeps the entering
    // mover's heading.
    ship->place(ship->worldPosition());
    auto* still = new ShipMoverStill(ship);
    if (const ShipMover* entrance = ship->mover()) still->setDirection(entrance->direction());
    ship->setMover(still);
    // Only the ENTERING phase advances here, and only once no ship in the set is still
    // STATE_ENTERING, so the volley waits for the last arrival.
    if (m_phase != ENTERING) return;
    for (const auto& sailing : m_ships)
        if (sailing->state() == STATE_ENTERING) return;
    setPhase(VOLLEY);
}

void ShipSetTutorial::update(float step) {
    ShipSet::update(step);
    if (isFinished()) return;
    m_phaseTime += step;
    // VOLLEY lasts a single update: the chick fires at column 10, rows 3 to 6, the left ship at
    // four cells around (5..6, 4..6), and the right ship beside the raft; then WAITING holds until
    // the chick is hit.
    if (m_phase == VOLLEY) {
        fireAt(m_chick, {{10, 3}, {10, 4}, {10, 5}, {10, 6}});
        fireAt(m_leftShip, {{5, 5}, {5, 6}, {6, 4}, {6, 5}});
        fireAt(m_rightShip, {});
        setPhase(WAITING);
    } else if (m_phase == SKIRMISH) {
        if (m_ships.empty()) {
            setPhase(FINISHED);
            return;
        }
        m_fireTimer -= step;
        // While the timer stays above zero, no ship fires.
        if (m_fireTimer > 0.0f) return;
        Level* level = currentLevel();
        // Every ship in STATE_DEFAULT tries in turn; a rise in the level's shot count proves a
        // shot left, and each such shot re-arms the timer to a random 0.5 to 1.5 seconds.
        for (std::size_t i = 0; i < m_ships.size() && level; ++i) {
            if (m_ships[i]->state() != STATE_DEFAULT) continue;
            // A ship without cannons fires nothing and leaves the timer run down.
            const unsigned shots = level->pirateShotCount();
            fireAt(m_ships[i].get(), {});
            if (level->pirateShotCount() > shots) m_fireTimer = math::randomFloat(0.5f, 1.5f);
        }
    }
}

void ShipSetTutorial::onShipHit(Ship* ship) {
    // Only a hit on the chick during WAITING starts the skirmish; other hits and other phases
    // change nothing.
    if (m_phase == WAITING && ship == m_chick) setPhase(SKIRMISH);
}

void ShipSetTutorial::setPhase(std::int32_t phase) {
    // Asking for the current phase again keeps the phase clock running.
    if (phase == m_phase) return;
    m_phase = phase;
    m_phaseTime = 0.0f;
    if (phase != SKIRMISH) return;
    // The ships still there pace about.
    for (Ship* sailing : {m_chick, m_leftShip, m_rightShip}) {
        if (!sailing) continue;
        auto* pacing = new ShipMoverPace(sailing);
        if (const ShipMover* before = sailing->mover()) pacing->setDirection(before->direction());
        sailing->setMover(pacing);
    }
    // On entering the skirmish, the right ship opens with four cells around (8, 8), and the next
    // shots wait one second.
    fireAt(m_rightShip, {{7, 8}, {8, 8}, {9, 8}, {8, 7}});
    m_fireTimer = 1.0f;
}

void ShipSetTutorial::removeShip(Ship* ship) {
    ShipSet::removeShip(ship);
    // Nulling the matching member lets fireAt and setPhase skip a ship that has been removed.
    for (Ship** held : {&m_chick, &m_leftShip, &m_rightShip})
        if (*held == ship) *held = nullptr;
}

}  // namespace pirates

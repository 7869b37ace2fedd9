/*
 * Keeps a two-way link between a grid cell and the fish in it, so that a fish is only ever linked
 * to one slot: setFish unlinks the old fish and pulls the new one out of its previous slot, and
 * the other fish operations build on it. replaceFish and moveFishFrom add placement and a state,
 * while matchFish and popFish only change the fish's state, and popping also breaks a cage through
 * a script. isSettled tells the level whether the cell can still change by itself. update, called
 * each frame, spawns fish into feeding cells, runs down timed locks and eases the glow toward its
 * target.
 */
#include "FishSwap/source/Slot.h"

#include <algorithm>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/LevelServices.h"
#include "misc/Symbol.h"

namespace fishSwap {

Slot::Slot(Grid& grid, const math::GridAddress& address, int flags)
    : m_grid(grid),
      m_feeder((flags & FLAG_FEEDER) != 0),
      m_address(address),
      m_caged((flags & FLAG_CAGED) != 0),
      m_sandDollar((flags & FLAG_SAND_DOLLAR) != 0) {
    // The world position is fixed at construction from the grid cell; fish are placed on it or
    // sent home to it.
    m_position = grid.cellPosition(address);
}

Slot::~Slot() { clearFish(); }

// ---- the fish ----------------------------------------------------------------------------

void Slot::setFish(Fish* fish) {
    if (fish == m_fish) return;
    clearFish();
    if (!fish) return;
    // Unlinking the fish from its previous slot keeps the link one-to-one; without it that slot
    // would still report the fish.
    if (fish->m_slot) fish->m_slot->clearFish();
    m_fish = fish;
    fish->m_slot = this;
}

void Slot::clearFish() {
    if (!m_fish) return;
    m_fish->m_slot = nullptr;
    m_fish = nullptr;
}

Fish* Slot::replaceFish(Fish* fish) {
    Fish* old = m_fish;
    // Clearing first means that passing the current fish unlinks and relinks it instead of hitting
    // setFish's early return, so it is still snapped into place and set idle.
    clearFish();
    setFish(fish);
    if (fish) {
        fish->setPosition(m_position);
        fish->setState(Fish::IDLE);
    }
    return old;
}

void Slot::moveFishFrom(Slot& other) {
    Fish* fish = other.m_fish;
    // A move onto itself is ignored, so the fish is never sent home to the cell it already holds.
    if (!fish || &other == this) return;
    // setFish clears the other slot's link, so the other slot is left empty.
    setFish(fish);
    // Only the home changes, not the position, so the fish swims from where it is now.
    fish->setHome(m_position);
    fish->setState(Fish::MOVING_IN);
}

void Slot::matchFish() {
    if (m_fish) m_fish->setState(Fish::MATCHED);
}

void Slot::popFish() {
    if (m_fish) m_fish->setState(Fish::POPPED);
    if (m_caged) breakCage();
}

void Slot::breakCageFromNeighbour() {
    if (m_caged && options().neighborsBreakCages) breakCage();
}

void Slot::breakCage() {
    static const Symbol BREAK_CAGE(u"breakCage");
    if (FishSwap* engine = currentEngine()) engine->callScriptAtWorldPosition(BREAK_CAGE, m_position, true);
    m_caged = false;
}

bool Slot::canGiveFish() const {
    return !m_locked && !m_caged && !m_blocked && m_fish && m_fish->state() == Fish::IDLE;
}

bool Slot::isEmptyOpen() const { return !m_fish && !m_locked && !m_caged && !m_feeder && !m_blocked; }

bool Slot::isSettled() const {
    // A fish that is still moving, matched or popped means the cell is still changing.
    if (m_fish && m_fish->state() != Fish::IDLE) return false;
    if (m_locked) return false;
    // A fish that can flow is unsettled while any of the three cells to its right is empty and
    // open, since it would move there.
    if (canGiveFish()) {
        for (int direction : {Grid::RIGHT, Grid::UP_RIGHT, Grid::DOWN_RIGHT}) {
            const Slot* next = m_grid.neighbour(*this, direction);
            if (next && next->isEmptyOpen()) return false;
        }
        return true;
    }
    // Any other cell is settled, except a feeder in the current room, which is still waiting to
    // receive fish.
    return !m_feeder || !m_grid.level().inCurrentRoom(m_address);
}

// ---- locks -------------------------------------------------------------------------------

void Slot::lock() {
    m_locked = true;
    m_lockTimed = false;
}

void Slot::lockFor(float delay) {
    if (delay > 0.0f) {
        m_locked = true;
        m_lockTimed = true;
        m_lockTimer = delay;
    } else {
        unlock();
    }
}

void Slot::unlock() {
    m_locked = false;
    m_lockTimed = false;
}

// ---- update ------------------------------------------------------------------------------

void Slot::update(float step) {
    LevelServices& level = m_grid.level();
    // Every cell of the level's first column feeds, as well as the slots flagged as feeders.
    const bool feeds = m_feeder || m_address.x == level.firstColumn();
    if (feeds && !m_fish && !m_locked && level.inCurrentRoom(m_address) && level.leftSideSettled() &&
        level.state() < LevelServices::COMPLETING) {
        if (Fish* fish = level.createRandomFish()) {
            // The new fish appears two cell widths to the left of the slot and swims to its home
            // here.
            fish->setPosition(m_position - math::Vector3D(2.0f * CELL_WIDTH, 0.0f, 0.0f));
            fish->setHome(m_position);
            setFish(fish);
        }
    }
    if (m_lockTimed) {
        m_lockTimer -= step;
        // The lock is released once the timer reaches zero. For example, lockFor(0.3) with 0.1 s
        // steps unlocks on the third update.
        if (m_lockTimer <= 0.0f) unlock();
    }
    // The glow rises at 10 per second and falls at 5 per second, clamped to 0..1. From 0 it
    // reaches full in 0.1 s, and from 1 it fades out in 0.2 s.
    m_glow = std::clamp(m_glow + (m_glowTarget ? 10.0f * step : -5.0f * step), 0.0f, 1.0f);
}

}  // namespace fishSwap

#pragma once
// fishSwap::Slot: one cell of the swap level's grid that can hold a fish. It
// carries the flags that shape play (feeder, caged, sand dollar, blocked by a
// closed door, locked for a while) and the drop preview's glow, mark and
// outline. The slot and its fish link each other: every change of the slot's
// fish sets or clears the fish's link back.
//
// The grid owns its slots; the level's fish set owns the fish.

#include "FishSwap/source/FishType.h"
#include "math/GridAddress.h"
#include "math/Spatial3D.h"

namespace fishSwap {

class Fish;
class Grid;

class Slot : public math::Spatial3D {
public:
    // Grid flags of a slot in level data.
    static constexpr int FLAG_FEEDER = 1;
    static constexpr int FLAG_CAGED = 4;
    static constexpr int FLAG_SAND_DOLLAR = 8;

    // Outline edges.
    enum Edge : int { EDGE_TOP = 0, EDGE_RIGHT = 1, EDGE_BOTTOM = 2, EDGE_LEFT = 3 };

    Slot(Grid& grid, const math::GridAddress& address, int flags);
    // Clears its fish's link to it.
    ~Slot() override;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    const math::GridAddress& address() const { return m_address; }

    // ---- the fish ------------------------------------------------------------------------
    Fish* fish() const { return m_fish; }
    // Links the fish (taking it from the slot it was in) and unlinks the old one.
    void setFish(Fish* fish);
    void clearFish();
    // The old fish, unlinked; the new one linked, placed on the slot and idle.
    Fish* replaceFish(Fish* fish);
    // Takes the other slot's fish, which swims here (state 1).
    void moveFishFrom(Slot& other);
    // Matched: the fish's state 2.
    void matchFish();
    // Popped: the fish's state 3; a cage breaks ("breakCage" at the slot).
    void popFish();
    // A fish popped beside the slot breaks its cage when the options say so.
    void breakCageFromNeighbour();

    // Not locked, caged or blocked, and holding an idle fish.
    bool canGiveFish() const;
    // Holding no fish, and neither locked, caged, a feeder nor blocked.
    bool isEmptyOpen() const;
    // Nothing more will move into or out of the slot by itself.
    bool isSettled() const;

    // ---- flags ---------------------------------------------------------------------------
    bool isFeeder() const { return m_feeder; }
    bool isCaged() const { return m_caged; }
    void setCaged(bool caged) { m_caged = caged; }
    bool hasSandDollar() const { return m_sandDollar; }
    bool isBlocked() const { return m_blocked; }
    void setBlocked(bool blocked) { m_blocked = blocked; }
    bool isLocked() const { return m_locked; }
    float lockTimer() const { return m_lockTimer; }
    // Locked for a while (lockFor), not until unlocked.
    bool isLockTimed() const { return m_lockTimed; }
    // Locked until unlocked.
    void lock();
    // Locked for the delay when it is above 0; otherwise unlocked at once.
    void lockFor(float delay);
    void unlock();

    // ---- the drop preview ---------------------------------------------------------------------
    bool isGlowTarget() const { return m_glowTarget; }
    void setGlowTarget(bool on) { m_glowTarget = on; }
    float glow() const { return m_glow; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool on) { m_marked = on; }
    int outlineType() const { return m_outlineType; }
    void setOutlineType(int type) { m_outlineType = type; }
    bool edge(int i) const { return i >= 0 && i < 4 && m_edges[i]; }
    void setEdge(int i, bool on) {
        if (i >= 0 && i < 4) m_edges[i] = on;
    }

    // A feeding slot receives new fish, a timed lock runs out, the glow follows
    // its target.
    void update(float step);

private:
    void breakCage();

    Grid& m_grid;
    bool m_feeder = false;
    math::GridAddress m_address;
    Fish* m_fish = nullptr;
    bool m_glowTarget = false;
    float m_glow = 0.0f;
    int m_outlineType = FISH_NONE;
    bool m_edges[4] = {false, false, false, false};
    bool m_marked = false;
    bool m_locked = false;
    bool m_lockTimed = false;
    float m_lockTimer = -1.0f;
    bool m_caged = false;
    bool m_sandDollar = false;
    bool m_blocked = false;
};

}  // namespace fishSwap

#pragma once
// item::ItemHermitCrab: a hermit crab that hides in its shell until the
// player clicks it; then it comes out, wanders about inside the island region
// "hermitCrab" for 4 to 10 seconds, withdraws, and from then on comes out by
// itself after 4 to 10 seconds in its shell. At the region's edge it turns
// along the edge; heading straight out of a corner it turns round. Nothing of
// its own is saved.
//
// Definition keys after the common ones: "skeletonInShell", "skeletonEmerge",
// "skeletonWander", "skeletonRetract" (symbols: the animations of the four
// states) and "wanderSpeed" (number, world units per second, 100).

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Vector3D.h"

namespace item {

class ItemHermitCrabDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemHermitCrabDefinition(); }

    Symbol skeletonInShell() const { return m_skeletonInShell; }
    Symbol skeletonEmerge() const { return m_skeletonEmerge; }
    Symbol skeletonWander() const { return m_skeletonWander; }
    Symbol skeletonRetract() const { return m_skeletonRetract; }
    float wanderSpeed() const { return m_wanderSpeed; }

private:
    Symbol m_skeletonInShell = Symbol::empty();
    Symbol m_skeletonEmerge = Symbol::empty();
    Symbol m_skeletonWander = Symbol::empty();
    Symbol m_skeletonRetract = Symbol::empty();
    float m_wanderSpeed = 100.0f;
};

class ItemHermitCrab : public Item {
public:
    enum State : std::int32_t { IN_SHELL = 0, EMERGING = 1, WANDERING = 2, RETRACTING = 3, NO_STATE = 4 };

    explicit ItemHermitCrab(ItemHermitCrabDefinition* definition);

    // Nothing when unchanged; else the state's animation and how long it lasts
    // (in the shell: forever until the first click, then 4 to 10 s; emerging
    // and retracting: their animation; wandering: 4 to 10 s, with a new
    // heading kept for 1 to 4 s).
    void setState(std::int32_t state);
    // In the shell: comes out (and from now on comes out by itself); taken.
    // Otherwise not taken.
    bool onClick(const math::Vector2D& screenPoint) override;
    void update(float dt) override;
    // One step of wandering: along the heading at the kind's speed, kept
    // inside the region "hermitCrab", on the terrain and clear of the other
    // objects; withdraws when the time is up.
    void updateWander(float dt);

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float stateDuration() const { return m_stateDuration; }
    bool clickedOnce() const { return m_clickedOnce; }
    const math::Vector3D& heading() const { return m_heading; }
    void setHeading(const math::Vector3D& heading) { m_heading = heading; }
    float headingTimer() const { return m_headingTimer; }
    void setHeadingTimer(float seconds) { m_headingTimer = seconds; }

private:
    const ItemHermitCrabDefinition& crabDefinition() const;
    void newHeading();

    std::int32_t m_state = NO_STATE;
    float m_stateTime = 0.0f;
    float m_stateDuration = 0.0f;
    bool m_clickedOnce = false;
    math::Vector3D m_heading;
    float m_headingTimer = 0.0f;
};

}  // namespace item

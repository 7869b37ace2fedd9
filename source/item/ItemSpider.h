#pragma once
// item::ItemSpider: a spider hanging from a fixed point on a thread that it
// reels up and lets down again in a fixed rhythm. When the monkey, shot
// through the air, passes through a dangling thread, the thread snaps into two
// loose pieces, the spider falls, and on touching anything (the sea too) it plays its
// vanishing animation and is gone (neither updated nor drawn any more).
//
// The thread is a small physics structure whose last atom is the spider's
// body: while dangling two atoms, a pin at the top and a rope whose length
// follows the reel cycle; once snapped twenty atoms in two ropes, kept out of
// the island by the island constraint.
//
// Kind keys: "threadPosition" (three numbers, where the thread hangs from),
// "threadLength" (number, the full length; missing counts as 0),
// "plotTimeOffset" (number, 0: an offset into the reel cycle) and
// "waitDuration" (number, 1: seconds the thread stays fully down, and fully
// up, in each cycle). Nothing of its own is saved.

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/ContactListener.h"
#include "math/Structure3D.h"
#include "math/Vector3D.h"

namespace physics {
class Constraint3DPin;
class Constraint3DRope;
}  // namespace physics

namespace item {

class ItemSpiderDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemSpiderDefinition(); }

    const math::Vector3D& threadPosition() const { return m_threadPosition; }
    float threadLength() const { return m_threadLength; }
    float plotTimeOffset() const { return m_plotTimeOffset; }
    float waitDuration() const { return m_waitDuration; }

    // The reel cycle: the thread's length at the time (seconds). The thread
    // moves at 100 units per second; one period is down for "waitDuration",
    // reeling up, up for "waitDuration", letting down (both eased in and out).
    // A period of 0 or less is never reduced by.
    float threadLengthAt(float time) const;

private:
    math::Vector3D m_threadPosition;
    float m_threadLength = 0.0f;
    float m_plotTimeOffset = 0.0f;
    float m_waitDuration = 1.0f;
};

class ItemSpider : public Item, public physics::ContactListener {
public:
    enum State : std::int32_t { STATE_NONE = -1, DANGLING = 0, FALLING = 2, VANISHING = 3, GONE = 4 };
    // The atoms of a snapped thread; the last is the body.
    static constexpr unsigned SNAPPED_ATOMS = 20;

    explicit ItemSpider(ItemSpiderDefinition* definition);
    ~ItemSpider() override;

    // Nothing once gone; otherwise the item's update, then the state's step
    // and the structure's step, the item following the body atom.
    void update(float dt) override;
    // Nothing once gone, else the item's.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void renderShadow(video::Canvas& canvas) override;
    // The thread (or its two pieces) in white, then the spider.
    void draw2D(video::Canvas& canvas) override;
    // The body atom touching something while falling starts the vanishing.
    void contact(physics::WorldGeometry& geometry, physics::Structure3D& structure, unsigned atomIndex) override;

    // A dangling thread of the cycle's length at time 0 and the spider dangling.
    void reset();
    // Whether a segment of the thread comes nearer to the sphere's centre than its radius.
    bool threadHitBy(const math::Sphere& sphere) const;
    // Snaps the thread at its atom nearest to the point: two pieces of at least
    // one segment each spring apart and the spider falls; runs the island's
    // "spiderThreadSnapped" where it broke.
    void snapThread(const math::Vector3D& point);

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_time; }
    bool isDangling() const { return m_state == DANGLING; }
    const physics::Structure3D& thread() const { return m_thread; }
    // The first atom of the lower piece of a snapped thread (0 while whole).
    unsigned snapIndex() const { return m_snapIndex; }
    const math::Vector3D& bodyPosition() const;

private:
    void setState(std::int32_t state);
    void stepThread(float dt);
    // Whether the body atom dips below the current island's sea level.
    bool bodyInSea() const;
    // The structure's gravity at sea with the current island's values.
    void setSeaGravity();

    ItemSpiderDefinition* m_spiderDefinition;
    std::int32_t m_state = STATE_NONE;
    float m_time = 0.0f;
    physics::Structure3D m_thread;
    // The dangling thread's constraints (owned by the structure); null once snapped.
    physics::Constraint3DPin* m_pin = nullptr;
    physics::Constraint3DRope* m_rope = nullptr;
    unsigned m_snapIndex = 0;
    // Registered as the structure's contact listener (once, at the first snap).
    bool m_listening = false;
};

}  // namespace item

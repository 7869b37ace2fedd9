#pragma once
// video::Spark and video::SparkSystem: small glowing projectiles that home in
// on their system's position, leaving a tapering trail, and settle into their
// head once they arrive. The system spawns its sparks, steers them, tells its
// listeners when one arrives and deletes the sparks that are done. Sparks are
// drawn as a line strip through their trail with, while flying, a small
// skeleton animation at the head.

#include <cstdint>

#include "container/Ring.h"
#include "container/Vector.h"
#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/LineStyle.h"
#include "video/Renderable3D.h"

namespace video {

class Spark;
class SparkSystem;

// Told when a spark of a system it listens to arrives.
class SparkListener {
public:
    virtual ~SparkListener() = default;
    virtual void sparkArrived(Spark& spark) {}
};

class Spark : public math::Spatial3D, public Renderable3D {
public:
    // A random unit heading, or the given one (not normalised).
    explicit Spark(SparkSystem* system);
    Spark(SparkSystem* system, const math::Vector3D& direction);
    Spark(const Spark&) = delete;
    Spark& operator=(const Spark&) = delete;

    // Homing flight towards the target; once arrived, the trail shrinks into
    // the head until the spark is done.
    void update(float step, const math::Vector3D& target);
    // For sparks their owner moves: the head goes to the point.
    void follow(float step, const math::Vector3D& point);
    // Arrives where it is.
    void finish() { m_arrived = true; }
    bool isArrived() const { return m_arrived; }
    bool isDone() const { return m_done; }

    math::Vector3D position() const override { return m_position; }
    void render3D(Canvas& canvas, Symbol pass) override;
    void render2D(Canvas& canvas);

    float age() const { return m_age; }
    const math::Vector3D& direction() const { return m_direction; }
    const container::Ring<math::Vector3D>& trail() const { return m_trail; }

private:
    // The head's trail grows by the current position; settling counts.
    void settle();

    SparkSystem* m_system;
    float m_age = 0.0f;
    math::Vector3D m_direction;
    container::Ring<math::Vector3D> m_trail;
    bool m_arrived = false;
    std::uint32_t m_settleCount = 0;
    bool m_done = false;
};

class SparkSystem : public math::Spatial3D, public Renderable3D {
public:
    SparkSystem();
    ~SparkSystem() override;
    SparkSystem(const SparkSystem&) = delete;
    SparkSystem& operator=(const SparkSystem&) = delete;

    void spawn(unsigned count, const math::Vector3D& position);
    void spawn(unsigned count, const math::Vector3D& position, const math::Vector3D& direction);
    // Every spark flies towards the system's position; the listeners hear of
    // each arrival once; sparks that are done are deleted.
    void update(float step);
    math::Vector3D position() const override { return m_position; }
    void render3D(Canvas& canvas, Symbol pass) override;
    void render2D(Canvas& canvas);
    void clear();
    void addListener(SparkListener* listener) { m_listeners.put(listener); }

    unsigned sparkCount() const { return m_sparks.size(); }
    Spark* spark(unsigned index) const { return index < m_sparks.size() ? m_sparks.get(index) : nullptr; }
    float turnRate() const { return m_turnRate; }
    float turnAcceleration() const { return m_turnAcceleration; }
    float wobble() const { return m_wobble; }
    float acceleration() const { return m_acceleration; }
    Symbol skeletonName() const { return m_skeletonName; }

    // Set by the owners after construction.
    float m_skeletonScale = 1.0f;
    Symbol m_skeletonName{u"spark"};
    float m_speed = 100.0f;
    float m_acceleration = 10.0f;
    std::int32_t m_trailLength = 10;
    LineStyle m_lineStyle;
    float m_turnRate = 100.0f;
    float m_turnAcceleration = 100.0f;
    float m_wobble = 10.0f;

private:
    container::Vector<Spark*> m_sparks;
    container::Vector<SparkListener*> m_listeners;
};

}  // namespace video

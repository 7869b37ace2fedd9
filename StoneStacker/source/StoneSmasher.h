#pragma once
// stoneStacker::StoneSmasher: the crab the player steers in the stream
// challenge. It follows the aim point, is pushed toward the falls by the
// current, swings its hammer on a click (leaving a SmashRing that breaks the
// floating objects it reaches) and is swept over the falls when the current
// carries it past the edge. Sticky burrs cling to it (StuckBurr) and slow it
// until a swing shakes them off. Its hammer power (0 to 9) widens the rings
// and speeds the river.
//
// States: 0 idle, 1 swinging, 2 hit something, 3 hit nothing, 4 finishing,
// 5 complete, 6 flailing over the falls, 7 gone.

#include <cstdint>
#include <memory>

#include "StoneStacker/source/Character.h"
#include "container/Vector.h"
#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "sceneItems/Spark.h"
#include "video/Renderable3D.h"

class ParticleSystem;

namespace stoneStacker {

class StickyBurr;
class StuckBurr;

class StoneSmasher : public Character, public video::SparkListener {
public:
    enum State : std::int32_t {
        IDLE = 0, SWINGING = 1, HIT = 2, MISSED = 3, FINISHING = 4, COMPLETE = 5, FLAILING = 6, GONE = 7, CONSTRUCTED = 8
    };
    static constexpr std::uint32_t MOST_POWER = 9;

    explicit StoneSmasher(const CharacterDefinition* definition);
    // The particle system goes.
    ~StoneSmasher() override;

    void update(float step);
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return Character::position(); }
    using math::Spatial3D::setPosition;
    // The burrs and sparks follow.
    void setPosition(const math::Vector3D& position) override;

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    bool isIdle() const { return m_state == IDLE; }
    void startSwing() { setState(SWINGING); }
    math::Vector3D hammerPoint() const;
    std::uint32_t power() const { return m_power; }
    void setPower(std::uint32_t power) { m_power = power; }
    float powerFraction() const;
    void emitSparks(unsigned count, const math::Vector3D& from);
    // The burr clings; the sticky burr is gone.
    void attachBurr(StickyBurr& burr);
    unsigned stuckBurrCount() const { return m_stuckBurrs.size(); }
    StuckBurr* stuckBurr(unsigned index) const { return m_stuckBurrs.get(index); }
    video::SparkSystem& sparks() { return m_sparks; }
    // The continuous sparks about the hammer; null without a database.
    ParticleSystem* hammerSparks() const { return m_hammerSparks.get(); }
    const math::Vector3D& target() const { return m_target; }
    std::uint32_t glowCount() const { return m_glowCount; }
    float glowTime() const { return m_glowTime; }
    // Half the definition's width (0 without one).
    float radius() const;

    void sparkArrived(video::Spark& spark) override;

private:
    void steer(float step);
    void collide();
    void swingCheck();
    void fall(float step);

    std::int32_t m_state = CONSTRUCTED;
    float m_stateTime = 0.0f;
    math::Vector3D m_target;
    math::Vector3D m_fallVelocity;
    std::uint32_t m_power = 0;
    container::Vector<StuckBurr*> m_stuckBurrs;
    video::SparkSystem m_sparks;
    std::unique_ptr<ParticleSystem> m_hammerSparks;
    float m_glowTime = 0.0f;
    std::uint32_t m_glowCount = 0;
};

// The ring a swing leaves in the river: it grows from 16 units to its
// largest (32 to 64 by the power) over the smash lifespan, breaking the
// floating objects it reaches, then fades for 0.2 s.
class SmashRing : public video::Renderable3D, public math::Spatial3D {
public:
    enum State : std::int32_t { EXPANDING = 0, FADING = 1, FINISHED = 2 };

    explicit SmashRing(std::uint32_t power);
    float radius() const;
    void update(float step);
    // The floating objects it reaches are smashed; how many.
    unsigned hitTest();
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return math::Spatial3D::position(); }
    bool isFinished() const { return m_state == FINISHED; }
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    std::int32_t id() const { return m_id; }
    float maxRadius() const { return m_maxRadius; }

private:
    std::int32_t m_id;
    std::int32_t m_state = EXPANDING;
    float m_time = 0.0f;
    std::uint32_t m_power;
    float m_lifespan;
    float m_startRadius = 16.0f;
    float m_maxRadius;
};

// A sticky burr clinging to the smasher.
class StuckBurr : public video::Renderable3D, public math::Spatial3D {
public:
    StuckBurr(const math::Vector3D& position, float clock, const math::Vector3D& offset, float angle);
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return math::Spatial3D::position(); }
    const math::Vector3D& offset() const { return m_offset; }
    float angle() const { return m_angle; }

private:
    float m_clock;
    math::Vector3D m_offset;
    float m_angle;
};

}  // namespace stoneStacker

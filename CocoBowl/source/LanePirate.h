#pragma once
// cocoBowl::LanePirate ("pirate"): a lane on a pirate ship's deck. Its
// scenery is a fixed set of collision shapes (the ship's rails, hold and
// cargo), a kill area in the hold, two cannons and a rooster. Each frame may
// bring a chick (its place, idle pause and facing from "chickConfigurations":
// up to ten entries, one per frame) that raises its sword, slices, gets its
// sword stuck and pulls it out again, over and over; a coconut that touches
// the sword while it slices is cut ("coconutSliced") and leaves play.
// Strikes fire both cannons ("cannonFire") and now and then bonk the rooster
// out of the hold ("dodgerBonked"); spares fire one cannon.

#include <array>
#include <cstdint>
#include <memory>

#include "CocoBowl/source/Character.h"
#include "CocoBowl/source/Lane.h"
#include "math/ContactListener.h"
#include "math/Range.h"
#include "math/Spatial3D.h"
#include "video/Renderable3D.h"

namespace physics {
class Capsule;
}

namespace cocoBowl {

struct ChickConfiguration : public math::Spatial3D {
    // "active", "idleDurationRange", "facesRight", "position"; absent keys keep theirs.
    void read(const bang::Dictionary& dictionary);

    bool m_active = true;
    math::FloatRange m_idleDurationRange;
    bool m_facesRight = true;
};

class Chick : public video::Renderable3D, public math::Spatial3D, public physics::ContactListener {
public:
    enum State : std::int32_t { IDLE = 0, RAISE = 1, SLICE = 2, STUCK_MISSED = 3, STUCK_HIT = 4, RETRIEVE = 5 };

    Chick(Level& level, const ChickConfiguration& configuration);
    ~Chick() override;

    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }
    void setPosition(const math::Vector3D& position) override;
    void setPosition(float x, float y, float z) override { setPosition(math::Vector3D(x, y, z)); }
    // The sword slices the coconut while the chick is in its slice.
    void contact(physics::WorldGeometry& geometry, physics::Structure3D& structure, unsigned atomIndex) override;

    void update(float step);
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    Symbol animation() const { return m_animation; }
    float idleDuration() const { return m_idleDuration; }
    void createSword();
    void updateSword();
    void removeSword();
    physics::Capsule* sword() const { return m_sword.get(); }

private:
    void setAnimation(Symbol name);
    // The current animation has run its length.
    bool animationOver() const;

    Level& m_level;
    std::int32_t m_state = 6;
    float m_stateTime = 0.0f;
    const ChickConfiguration& m_configuration;
    Symbol m_animation;
    float m_animationTime = 0.0f;
    float m_idleDuration = 0.0f;
    std::unique_ptr<physics::Capsule> m_sword;
};

class LanePirate : public Lane {
public:
    static constexpr unsigned FRAME_CONFIGURATIONS = 10;

    explicit LanePirate(Level& level);
    ~LanePirate() override;

    Symbol typeName() const override;
    void update(float step) override;
    void queueRenderables() override;
    void read(const bang::Dictionary& dictionary) override;
    // The base; the frame's chick.
    void resetForFrame() override;
    void clearObjects() override;
    void onStrike() override;
    void onSpare() override;
    int sandDollarBonus() const override { return 50; }
    void createScenery() override;
    // The floor block.
    void resetGeometry() override;

    const ChickConfiguration& chickConfiguration(unsigned frame) const {
        return m_configurations[frame < FRAME_CONFIGURATIONS ? frame : 0];
    }
    Chick* chick() const { return m_chick.get(); }
    Character& leftCannon() { return m_leftCannon; }
    Character& rightCannon() { return m_rightCannon; }
    Character& rooster() { return m_rooster; }

private:
    void fire(Character& cannon, const char16_t* animation);
    void dropChick();

    std::array<ChickConfiguration, FRAME_CONFIGURATIONS> m_configurations{};
    std::unique_ptr<Chick> m_chick;
    Character m_leftCannon;
    Character m_rightCannon;
    Character m_rooster;
};

}  // namespace cocoBowl

#pragma once
// The dock lane's octopus: cocoBowl::OctopusSettings, what one bowling frame's
// octopus does, and cocoBowl::CocoBowlOctopus, an octopus of eight arms that
// waits at the start of its path, glides to its end (easing in and out),
// waits there and glides back, over and over, bobbing up and down and
// reaching some of its arms towards a target.
//
// Settings keys (each read when present, the value kept otherwise):
// "active" (a symbol; anything but false is true), "bobFrequency" (1),
// "bobMagnitude" (0), "moveDuration" (1 s), "waitDuration" (1 s),
// "pathStart", "pathEnd", "reachTarget" (three numbers each, the origin) and
// "numReachingArms" (0; at most the eight arms there are, with one log line
// above).

#include <cstdint>
#include <memory>

#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace bang {
class Dictionary;
}
namespace game {
class Octopus;
}
namespace physics {
class StructureWorld;
}

namespace cocoBowl {

struct OctopusSettings {
    static constexpr std::int32_t MOST_REACHING_ARMS = 8;

    void read(const bang::Dictionary& dictionary);

    bool m_active = true;
    float m_bobFrequency = 1.0f;
    float m_bobMagnitude = 0.0f;
    float m_moveDuration = 1.0f;
    float m_waitDuration = 1.0f;
    math::Vector3D m_pathStart;
    math::Vector3D m_pathEnd;
    std::int32_t m_numReachingArms = 0;
    math::Vector3D m_reachTarget;
};

class CocoBowlOctopus : public video::Renderable3D {
public:
    enum State : std::int32_t { WAIT_AT_START = 0, MOVE_TO_END = 1, WAIT_AT_END = 2, MOVE_TO_START = 3, NONE = 4 };
    static constexpr int ARM_COUNT = 8;

    // At the path's start; its reaching arms drawn at random.
    CocoBowlOctopus(const OctopusSettings& settings, float scale);
    ~CocoBowlOctopus() override;

    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override;

    // The state's clock; the state changes in the first update in which its
    // clock exceeds its duration.
    void update(float step);
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    void setPosition(const math::Vector3D& point);
    void addToWorld(physics::StructureWorld& world);
    void removeFromWorld(physics::StructureWorld& world);
    // The arms that reach the height, then the body.
    void renderArms(video::Canvas& canvas, float height);
    game::Octopus& octopus() const { return *m_octopus; }
    // The arms in reaching mode.
    unsigned reachingArmCount() const;

private:
    std::int32_t m_state = NONE;
    float m_stateTime = 0.0f;
    const OctopusSettings& m_settings;
    std::unique_ptr<game::Octopus> m_octopus;
};

}  // namespace cocoBowl

#pragma once
// game::Octopus: a body drawn as a skeleton animation ("octopusBody" by
// default) and a row of soft arms (game::OctopusArm) hanging from the body's
// node "arms" (from the octopus position when there is none), 10 x scale
// apart and centred on it. The arms start curling, each with a random look
// (front, back, side or mirrored side) and a base angle fanning out from
// (n - 1) x 10 degrees down in steps of 20. Needs a 3D camera: without one it
// draws nothing and warns once per run.
//
// With collision on, the body is a sphere (half the width of the body
// skeleton's bounds hint across, centred 60 x scale above the position) and
// each arm a chain of capsules, all in the owner's collision list. The owner
// turns collision off before it lets the octopus go.

#include <cstdint>

#include "container/Vector.h"
#include "math/ContactListener.h"
#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace physics {
class Sphere;
class StructureWorld;
}  // namespace physics

namespace game {

class OctopusArm;

class Octopus : public video::Renderable3D, public math::Spatial3D, public physics::ContactListener {
public:
    Octopus(int armCount, float armLength, float baseWidth, float tipWidth, float scale);
    Octopus(const Octopus&) = delete;
    Octopus& operator=(const Octopus&) = delete;
    // Deletes the arms and the body sphere.
    ~Octopus() override;

    // A new name restarts the body animation.
    void setBody(Symbol name);
    Symbol body() const { return m_body; }
    float time() const { return m_time; }
    // The clock of the body animation; the arms keep their own motion.
    void setTime(float time) { m_time = time; }
    void advance(float dt);

    void setPosition(float x, float y, float z) override { setPosition(math::Vector3D(x, y, z)); }
    void setPosition(const math::Vector3D& position) override;
    math::Vector3D position() const override { return m_position; }
    // Hangs the arm roots from the posed body.
    void layoutArms();
    // The width of the body skeleton's bounds hint; 0 without skeletons.
    float bodyRadius();

    void enableCollision(physics::StructureWorld& list);
    void disableCollision(physics::StructureWorld& list);
    physics::Sphere* bodySphere() const { return m_bodySphere; }

    void render3D(video::Canvas& canvas, Symbol pass) override;
    // The arms whose bounds reach the height, then the body; no camera check.
    void renderAbove(video::Canvas& canvas, float height);

    unsigned armCount() const { return m_arms.size(); }
    // Null outside the row.
    OctopusArm* arm(unsigned index) const { return index < m_arms.size() ? m_arms.get(index) : nullptr; }
    float armDepthLimit() const { return m_armDepthLimit; }
    void setArmDepthLimit(float limit) { m_armDepthLimit = limit; }
    float scale() const { return m_scale; }

    void setTextures(Symbol front, Symbol frontTip, Symbol back, Symbol backTip, Symbol side, Symbol sideTip);
    Symbol armFrontTexture() const { return m_armFrontTexture; }
    Symbol armFrontTipTexture() const { return m_armFrontTipTexture; }
    Symbol armBackTexture() const { return m_armBackTexture; }
    Symbol armBackTipTexture() const { return m_armBackTipTexture; }
    Symbol armSideTexture() const { return m_armSideTexture; }
    Symbol armSideTipTexture() const { return m_armSideTipTexture; }

private:
    void renderBody(video::Canvas& canvas);

    float m_scale;
    Symbol m_body{u"octopusBody"};
    float m_time = 0.0f;
    Symbol m_armFrontTexture{u"octopusArmFront"};
    Symbol m_armFrontTipTexture{u"octopusArmFrontTip"};
    Symbol m_armBackTexture{u"octopusArmBack"};
    Symbol m_armBackTipTexture{u"octopusArmBackTip"};
    Symbol m_armSideTexture{u"octopusArmSide"};
    Symbol m_armSideTipTexture{u"octopusArmSideTip"};
    container::Vector<OctopusArm*> m_arms;
    physics::Sphere* m_bodySphere = nullptr;
    float m_armDepthLimit = 0.0f;
};

}  // namespace game

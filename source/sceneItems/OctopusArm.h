#pragma once
// game::OctopusArm: one soft arm of an octopus (game::Octopus): a chain of 10
// physics atoms, atom 0 pinned at the root, drawn as a tapering textured strip
// along a smooth curve through the atoms with a tip picture at the end.
//
// Mode 1 (curl, the default) bends the arm joint by joint by one of four
// patterns, chosen anew every 4 to 12 seconds: 0 curls up, 1 an S wave, 2 a
// travelling wave, 3 smooth noise; the atoms move 5% of the way to the pose
// at each update. Mode 0 (reach) hangs the arm as a weighted rope whose tip is
// pulled to a point swaying around the rest point. After each update no atom
// lies deeper in z than the root less the octopus's arm depth limit.
//
// Joint angles are degrees, each the turn of its segment from straight down
// about (0, 0, -1).

#include <cstdint>

#include "math/Box.h"
#include "math/CatmullRomSpline3D.h"
#include "math/ContactListener.h"
#include "math/Noise.h"
#include "math/Spatial3D.h"
#include "math/Structure3D.h"
#include "math/Vector3D.h"
#include "video/Renderable3D.h"

namespace physics {
class Constraint3DPin;
class StructureWorld;
}  // namespace physics

namespace game {

class Octopus;
class OctopusArmGeometry;

class OctopusArm : public video::Renderable3D, public math::Spatial3D, public physics::ContactListener {
public:
    enum Mode : std::int32_t { MODE_REACH = 0, MODE_CURL = 1 };
    static constexpr unsigned ATOM_COUNT = 10;
    static constexpr unsigned JOINT_COUNT = 9;

    OctopusArm(Octopus* octopus, float length, float baseWidth, float tipWidth, float scale, float textureLength);
    OctopusArm(const OctopusArm&) = delete;
    OctopusArm& operator=(const OctopusArm&) = delete;
    // Deletes the collision shape when the owner has not taken it away.
    ~OctopusArm() override;

    void update(float dt);
    // Lays the arm out afresh: reach mode in a line from the root to the sway
    // point, curl mode in the current pose.
    void reset();
    void setPattern(std::int32_t pattern);

    // The root: the position, atom 0 and the pin.
    void setPosition(float x, float y, float z) override { setPosition(math::Vector3D(x, y, z)); }
    void setPosition(const math::Vector3D& root) override;
    math::Vector3D position() const override { return m_position; }
    math::Vector3D rootPosition() const;
    math::Vector3D tipPosition() const;

    void setRestPoint(const math::Vector3D& point) { m_restPoint = point; }
    void setSwayAmplitude(const math::Vector3D& amplitude) { m_swayAmplitude = amplitude; }
    void setSwayFrequency(const math::Vector3D& frequency) { m_swayFrequency = frequency; }
    void setSwayPhase(const math::Vector3D& phase) { m_swayPhase = phase; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t mode() const { return m_mode; }
    void setKind(std::int32_t kind) { m_kind = kind; }
    std::int32_t kind() const { return m_kind; }
    void setBaseAngle(float degrees) { m_baseAngle = degrees; }
    float baseAngle() const { return m_baseAngle; }
    std::int32_t pattern() const { return m_pattern; }
    // Joint 1 to 9 as last computed (curl mode).
    float jointAngle(unsigned joint) const {
        return joint >= 1 && joint <= JOINT_COUNT ? m_jointAngles[joint - 1] : 0.0f;
    }
    // The point the tip is pulled to in reach mode at the arm's time.
    math::Vector3D swayPoint() const;

    // The box around the curve, grown by half the larger width on every side.
    math::Box bounds() const;
    const math::CatmullRomSpline3D& curve() const { return m_curve; }
    physics::Structure3D& structure() { return m_body; }
    OctopusArmGeometry* geometry() const { return m_geometry; }

    // Makes the collision shape and appends it to the list / takes it out and deletes it.
    void addGeometry(physics::StructureWorld& list);
    void removeGeometry(physics::StructureWorld& list);

    void render3D(video::Canvas& canvas, Symbol pass) override;

    float length() const { return m_length; }
    float baseWidth() const { return m_baseWidth; }
    float tipWidth() const { return m_tipWidth; }
    float scale() const { return m_scale; }

private:
    void computeJointAngles();
    void applyPose(float k);
    void updateCurve();
    void renderTip(video::Canvas& canvas, bool mirrored, Symbol texture);

    Octopus* m_octopus;
    std::int32_t m_mode = MODE_CURL;
    float m_time = 0.0f;
    physics::Structure3D m_body;
    physics::Constraint3DPin* m_pin = nullptr;
    math::CatmullRomSpline3D m_curve;
    OctopusArmGeometry* m_geometry = nullptr;
    std::int32_t m_kind = 0;
    float m_length;
    float m_baseWidth;
    float m_tipWidth;
    float m_scale;
    float m_textureLength;
    math::Vector3D m_restPoint;
    math::Vector3D m_swayAmplitude{100.0f, 60.0f, 0.0f};
    math::Vector3D m_swayFrequency{1.0f, 0.8f, 0.0f};
    math::Vector3D m_swayPhase;
    std::int32_t m_pattern = 3;
    float m_patternTime = 0.0f;
    float m_baseAngle = 0.0f;
    float m_patternTimer;
    math::NoiseField m_noise;
    math::Vector3D m_noiseDirection;
    float m_jointAngles[JOINT_COUNT] = {};
};

}  // namespace game

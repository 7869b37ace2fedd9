#pragma once
// animal::Tail: the monkey's tail, a chain of twelve physics atoms hung from a
// root on the monkey's skeleton and drawn as a textured strip along a
// Catmull-Rom curve through the atoms as they appear on the screen.
//
// Every update pulls the chain a tenth of the way towards a procedural pose
// while the physics keeps the links no longer than their length. The pose
// starts at the root and turns each link further from the curl angle
// (sin(running time) x 10 + 45 degrees): a curl (mode 0), a wave (1) or a
// travelling wave (2); the mode is drawn at random after one second, then every
// 4 to 12 seconds (the run-time generator). The pose is mirrored in x when the
// tail faces left.
//
// While the tip follows the mouse (a director turns it on), the last atom is
// pinned to where the mouse points at the root's depth, at most the tail's
// length from the root.
//
// The chain holds, in this order, the rope (atoms 0 to 11, links at most
// length / 11 long), the root pin (atom 0) and the tip pin (atom 11, off until
// asked for); 10 constraint passes per step.
//
// The owner gives the root (setPosition), the facing and the scale every
// frame, updates the tail and draws it in screen coordinates (the canvas's 2D
// frame), where its skeleton's "tail" node is drawn. Drawing and the mouse use
// the current island's camera; without an island the tail draws nothing and
// its tip does not follow the mouse.

#include <cstdint>

#include "math/CatmullRomSpline2D.h"
#include "math/Spatial3D.h"
#include "math/Structure3D.h"
#include "math/Vector3D.h"
#include "video/LineStyle.h"
#include "video/Renderable.h"

namespace physics {
class Constraint3DPin;
class Constraint3DRope;
}  // namespace physics

namespace animal {

class Tail : public video::Renderable, public math::Spatial3D {
public:
    static constexpr unsigned ATOM_COUNT = 12;
    enum Mode : std::int32_t { CURL = 0, WAVE = 1, TRAVELLING_WAVE = 2 };

    // The chain with its three constraints, every atom at the origin.
    Tail(float length, float width);
    ~Tail() override;
    Tail(const Tail&) = delete;
    Tail& operator=(const Tail&) = delete;

    // The monkey definition's "scale": the pose's links and the strip's width
    // grow with it (the physics links keep the length given at construction).
    void setScale(float scale) { m_scale = scale; }
    float scale() const { return m_scale; }
    // 0 right, 1 left.
    void setFacing(std::int32_t facing) { m_facing = facing; }
    std::int32_t facing() const { return m_facing; }

    // The root; the root pin moves with it.
    using math::Spatial3D::setPosition;
    void setPosition(const math::Vector3D& root) override;
    void setPosition(float x, float y, float z) override { setPosition(math::Vector3D(x, y, z)); }

    // The mode and its timer, the curl angle, the tip pin (while it follows
    // the mouse), one physics step, then the pull towards the pose.
    void update(float dt) override;
    // The strip of the texture "monkeyTail" along the curve through the atoms
    // as the island's camera shows them; nothing when the curve has no length.
    void render(video::Canvas& canvas) override;

    // Every atom into its pose point at once, at rest (a reset monkey's tail
    // hangs in its pose without swinging into it).
    void snapToPose();

    void setTipFollowsMouse(bool follows);
    bool tipFollowsMouse() const;
    // Where the last atom is.
    math::Vector3D tipPosition() const;
    // 1 once the tip has been dipped in paint (the director that paints with
    // the tail sets it).
    float painted() const { return m_painted; }
    void setPainted(float painted) { m_painted = painted; }

    float length() const { return m_length; }
    float width() const { return m_width; }
    std::int32_t mode() const { return m_mode; }
    float modeTime() const { return m_modeTime; }
    float modeTimer() const { return m_modeTimer; }
    float curlAngle() const { return m_curlAngle; }
    const physics::Structure3D& chain() const { return m_chain; }
    physics::Structure3D& chain() { return m_chain; }
    // The curve and the strip settings of the last drawing.
    const math::CatmullRomSpline2D& spline() const { return m_spline; }
    const video::LineStyle& stripStyle() const { return m_stripStyle; }

private:
    // Moves every atom by factor x (its pose point - its position).
    void pullTowardsPose(float factor, bool atRest);
    void moveTipPinToMouse();

    physics::Structure3D m_chain;
    float m_length;
    float m_width;
    float m_scale = 1.0f;
    std::int32_t m_mode = CURL;
    float m_modeTime = 0.0f;
    physics::Constraint3DPin* m_rootPin = nullptr;   // owned by the chain
    physics::Constraint3DRope* m_rope = nullptr;     // owned by the chain
    physics::Constraint3DPin* m_tipPin = nullptr;    // owned by the chain
    math::CatmullRomSpline2D m_spline;
    std::int32_t m_facing = 0;
    float m_curlAngle = 0.0f;
    float m_modeTimer = 1.0f;
    float m_painted = 0.0f;
    video::LineStyle m_stripStyle;
};

}  // namespace animal

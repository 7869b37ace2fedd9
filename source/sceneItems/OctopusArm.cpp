/*
 * Simulates and draws one arm. The constructor builds a 10-atom structure with downward gravity, a
 * rope constraint between the first and last atoms and a pin at atom 0, then makes the curve. In
 * curl mode each update picks patterns, computes joint angles and pulls the atoms part of the way
 * to that pose after the physics step. In reach mode the tip is set to the sway point and physics
 * moves the rest. Every update then clamps z and rebuilds the curve that bounds and drawing read.
 */
#include "sceneItems/OctopusArm.h"

#include <algorithm>
#include <cmath>

#include "bang/KorveldDatabase.h"
#include "billboard/Quad3D.h"
#include "math/Atom3D.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "physics/Acceleration3DVector.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "physics/StructureWorld.h"
#include "sceneItems/CreatureSupport.h"
#include "sceneItems/Octopus.h"
#include "sceneItems/OctopusArmGeometry.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/LineStyle.h"

namespace game {

namespace {

// v turned by the angle (degrees) about the axis, as the canvas turns.
math::Vector3D armTurned(const math::Vector3D& v, const math::Vector3D& axis, float degrees) {
    if (degrees == 0.0f) return v;
    math::Quaternion q;
    q.setAxisAngle(axis, degrees);
    return q.rotate(v);
}

Texture* armTexture(Symbol name) {
    KorveldDatabase* database = db();
    return database ? database->textureManager()->texture(name) : nullptr;
}

}  // namespace

OctopusArm::OctopusArm(Octopus* octopus, float length, float baseWidth, float tipWidth, float scale,
                       float textureLength)
    : m_octopus(octopus),
      m_length(length),
      m_baseWidth(baseWidth),
      m_tipWidth(tipWidth),
      m_scale(scale),
      m_textureLength(textureLength),
      m_patternTimer(math::randomFloat(3.0f, 6.0f)) {
    m_noise.m_speed = math::randomFloat(0.1f, 0.4f);
    m_noiseDirection.setRandomDirection();

    m_body.setNumAtoms(ATOM_COUNT);
    m_body.addAcceleration(new physics::Acceleration3DVector(math::Vector3D(0.0f, -500.0f * scale, 0.0f)));
    m_body.addConstraint(new physics::Constraint3DRope(0, ATOM_COUNT - 1, length * scale / (ATOM_COUNT - 1),
                                                       physics::DistanceMode::atMost));
    // The pin holds atom 0 at the root; setPosition moves the pin point and atom 0 together so the
    // two agree.
    m_pin = new physics::Constraint3DPin(0, m_position);
    m_body.addConstraint(m_pin);
    // No motion carries over from one step to the next.
    for (unsigned i = 0; i < ATOM_COUNT; ++i) m_body.atom(i)->damping = 0.0f;

    updateCurve();
}

OctopusArm::~OctopusArm() { delete m_geometry; }

void OctopusArm::setPattern(std::int32_t pattern) {
    if (pattern == m_pattern) return;
    m_pattern = pattern;
    // Restarting the pattern clock matters only to pattern 2, whose wave travels with that clock.
    m_patternTime = 0.0f;
}

void OctopusArm::setPosition(const math::Vector3D& root) {
    m_position = root;
    m_body.atom(0)->position = root;
    m_pin->point = root;
}

math::Vector3D OctopusArm::rootPosition() const { return m_body.atom(0)->position; }

math::Vector3D OctopusArm::tipPosition() const { return m_body.atom(ATOM_COUNT - 1)->position; }

math::Vector3D OctopusArm::swayPoint() const {
    const math::Vector3D sway(m_swayAmplitude.x * std::sin(m_time * m_swayFrequency.x + m_swayPhase.x),
                              m_swayAmplitude.y * std::sin(m_time * m_swayFrequency.y + m_swayPhase.y),
                              m_swayAmplitude.z * std::sin(m_time * m_swayFrequency.z + m_swayPhase.z));
    // The sway is scaled with the arm but the rest point is not; with amplitude (100, 60, 0) and
    // scale 0.5 the point swings up to 50 sideways and 30 up and down.
    return m_restPoint + scaledBy(sway, m_scale);
}

void OctopusArm::computeJointAngles() {
    // Angles are cumulative: each joint adds its turn to the one before. With pattern 0 and base 0
    // the turns are 9, 13, 17, ..., capped at 35, giving angles 0, 9, 22, 39 degrees.
    m_jointAngles[0] = m_baseAngle;
    for (unsigned i = 1; i < JOINT_COUNT; ++i) {
        const float fi = static_cast<float>(i);
        float d = 0.0f;
        switch (m_pattern) {
            case 0: d = 5.0f + std::min(4.0f * fi, 30.0f); break;
            case 1: d = 15.0f * std::sin(0.5f * fi); break;
            case 2: d = 10.0f * std::sin(0.5f * fi - 2.0f * m_patternTime); break;
            // Noise is sampled along one fixed random direction, one ninth further per joint, and
            // its time moves in update, so the whole arm drifts.
            default: d = 90.0f * m_noise.sample(scaledBy(m_noiseDirection, fi / 9.0f)); break;
        }
        m_jointAngles[i] = m_jointAngles[i - 1] + d;
    }
}

void OctopusArm::applyPose(float k) {
    const float segment = m_length * m_scale / static_cast<float>(JOINT_COUNT);
    const math::Vector3D down(0.0f, -segment, 0.0f);
    const math::Vector3D axis(0.0f, 0.0f, -1.0f);
    math::Vector3D p = m_position;
    m_body.atom(0)->position = p;
    for (unsigned i = 1; i < ATOM_COUNT; ++i) {
        // Atom i lies one segment past atom i - 1, turned by angle i - 1; with every angle at 0
        // the arm hangs straight down, length x scale long.
        p += armTurned(down, axis, m_jointAngles[i - 1]);
        physics::Atom3D& atom = *m_body.atom(i);
        // k blends: 1 puts the atom on the pose, while 0.05 closes 5% of the remaining gap, so
        // after 20 updates about 64% of a fixed gap is closed.
        atom.position += scaledBy(p - atom.position, k);
    }
}

void OctopusArm::reset() {
    if (m_mode == MODE_REACH) {
        const math::Vector3D root = rootPosition();
        // Nine equal steps from the root put atom 9 on the sway point, with atom 0 staying at the
        // root.
        const math::Vector3D step = scaledBy(swayPoint() - root, 1.0f / static_cast<float>(JOINT_COUNT));
        for (unsigned i = 0; i < ATOM_COUNT; ++i)
            m_body.atom(i)->placeAt(root + scaledBy(step, static_cast<float>(i)));
    } else {
        computeJointAngles();
        applyPose(1.0f);
    }
    updateCurve();
}

void OctopusArm::update(float dt) {
    m_time += dt;
    if (m_mode == MODE_REACH) {
        m_body.atom(ATOM_COUNT - 1)->position = swayPoint();
        m_body.update(CREATURE_REFERENCE_STEP, dt);
    } else if (m_mode == MODE_CURL) {
        m_patternTime += dt;
        m_noise.m_time += dt;
        m_patternTimer -= dt;
        if (m_patternTimer <= 0.0f) {
            m_patternTimer = math::randomFloat(4.0f, 12.0f);
            setPattern(math::randomInt(0, 3));
        }
        computeJointAngles();
        m_body.update(CREATURE_REFERENCE_STEP, dt);
        // The pose is applied after the physics step, so in each frame the 5% pull acts after
        // gravity and the constraints.
        applyPose(0.05f);
    }
    // No deeper than the root less the depth limit.
    const float deepest = m_body.atom(0)->position.z - (m_octopus ? m_octopus->armDepthLimit() : 0.0f);
    for (unsigned i = 0; i < ATOM_COUNT; ++i) {
        physics::Atom3D& atom = *m_body.atom(i);
        atom.position.z = std::min(atom.position.z, deepest);
    }
    updateCurve();
}

void OctopusArm::updateCurve() { setCurveThroughAtoms(m_curve, m_body); }

math::Box OctopusArm::bounds() const {
    // The box starts at the root with no extent; a curve of 3 or fewer points adds nothing,
    // leaving only the margin.
    math::Box box(m_body.atom(0)->position, math::Vector3D());
    // Records 2 to n - 2 hold the curve; the others are empty.
    for (unsigned k = 2; k + 1 < m_curve.numPoints(); ++k)
        box.include(m_curve.segment(static_cast<std::int32_t>(k)).bounds);
    // The margin covers the strip's width: base width 20, tip width 8 and scale 2 add 20 on each
    // axis.
    const float margin = 0.5f * std::max(m_baseWidth, m_tipWidth) * m_scale;
    box.extents += math::Vector3D(margin, margin, margin);
    return box;
}

void OctopusArm::addGeometry(physics::StructureWorld& list) {
    if (m_geometry) return;
    m_geometry = new OctopusArmGeometry(this);
    list.addGeometry(m_geometry);
}

void OctopusArm::removeGeometry(physics::StructureWorld& list) {
    if (!m_geometry) return;
    list.removeGeometry(m_geometry);
    delete m_geometry;
    m_geometry = nullptr;
}

void OctopusArm::render3D(video::Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty() || !m_octopus) return;
    // Kind 0 takes the front textures, 1 the back ones and anything else the side ones; only kind
    // 2 also flips them left to right.
    const bool front = m_kind == 0, back = m_kind == 1;
    const bool mirrored = m_kind == 2;
    const Symbol stripName = front ? m_octopus->armFrontTexture()
                                   : (back ? m_octopus->armBackTexture() : m_octopus->armSideTexture());
    const Symbol tipName = front ? m_octopus->armFrontTipTexture()
                                 : (back ? m_octopus->armBackTipTexture() : m_octopus->armSideTipTexture());

    video::LineStyle style;
    style.m_texture = armTexture(stripName);
    style.m_lineWidthStart = m_scale * m_baseWidth;
    style.m_lineWidthEnd = m_scale * m_tipWidth;
    const float curveLength = m_curve.length();
    // tScale fits the texture to the curve: arm length 100, texture length 4 and a curve 200 long
    // give 2; a zero-length curve falls back to 1.
    style.m_tScale = curveLength > 0.0f ? m_length * m_textureLength / curveLength : 1.0f;
    if (mirrored) {
        style.m_sLeft = 1.0f;
        style.m_sRight = 0.0f;
    }
    style.m_steps = 3;
    style.m_alignment = video::LineStyle::ALIGN_FACE_CAMERA;
    style.m_lit = false;
    style.m_cull = false;
    style.m_depthTest = true;
    style.m_depthWrite = false;
    canvas.drawCurve(m_curve, style);
    renderTip(canvas, mirrored, tipName);
}

void OctopusArm::renderTip(video::Canvas& canvas, bool mirrored, Symbol texture) {
    video::Camera* camera = canvas.camera();
    if (!camera) return;
    const math::Vector3D tip = tipPosition();
    const math::Vector3D before = m_body.atom(ATOM_COUNT - 2)->position;
    const math::Vector3D forward = tip - before;
    const math::Vector2D onScreen = camera->project(tip) - camera->project(before);
    // The tip picture is turned in the screen plane by the angle between the last segment on
    // screen and straight down.
    const float angle = onScreen.angleTo(math::Vector2D(0.0f, -1.0f));
    // across is half the tip width along the camera's sideways axis; turning it about the forward
    // axis lays it across the last segment.
    const math::Vector3D across = scaledBy(camera->up().cross(camera->forward()), -0.5f * m_scale * m_tipWidth);
    const math::Vector3D side = armTurned(across, camera->forward(), angle);

    Quad3D quad;
    quad.vertex(0) = tip + side + forward;
    quad.vertex(1) = tip + side;
    quad.vertex(3) = tip - side + forward;
    quad.vertex(2) = tip - side;
    if (mirrored) {
        quad.texCoord(0) = math::Vector2D(1.0f, 0.0f);
        quad.texCoord(1) = math::Vector2D(1.0f, 1.0f);
        quad.texCoord(2) = math::Vector2D(0.0f, 1.0f);
        quad.texCoord(3) = math::Vector2D(0.0f, 0.0f);
    }
    video::RenderSettings& settings = quad.renderSettings();
    settings.m_texture = armTexture(texture);
    settings.m_lit = false;
    settings.m_cull = false;
    settings.m_depthTest = true;
    settings.m_depthWrite = false;
    quad.render(canvas);
}

}  // namespace game

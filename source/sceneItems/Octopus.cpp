/*
 * Builds the octopus from its arms and poses the body skeleton on its own clock. Each advance
 * moves that clock, rehangs the arm roots from the posed "arms" node and then steps every arm.
 * setPosition does the same hanging and also moves the body sphere when collision is on. Collision
 * shapes are made lazily by enableCollision and taken out by disableCollision. Drawing puts the
 * arms first and the body last, so the body lies over them.
 */
#include "sceneItems/Octopus.h"

#include "animation/Skeleton.h"
#include "error/ErrorReport.h"
#include "math/Random.h"
#include "physics/Sphere.h"
#include "physics/StructureWorld.h"
#include "sceneItems/CreatureSupport.h"
#include "sceneItems/OctopusArm.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace game {

Octopus::Octopus(int armCount, float armLength, float baseWidth, float tipWidth, float scale) : m_scale(scale) {
    for (int i = 0; i < armCount; ++i) {
        auto* arm = new OctopusArm(this, armLength, baseWidth, tipWidth, scale, 4.0f);
        arm->setKind(math::randomInt(0, 3));
        m_arms.put(arm);
    }
    // For 3 arms the angles are 20, 0 and -20: the first is (n - 1) x 10 and each next one is 20
    // lower, so the fan is centred on 0.
    float angle = static_cast<float>(armCount - 1) * 10.0f;
    for (unsigned i = 0; i < m_arms.size(); ++i, angle -= 20.0f) m_arms.get(i)->setBaseAngle(angle);
    for (unsigned i = 0; i < m_arms.size(); ++i) {
        // The mode is set before reset, so each arm is laid out in its curl pose at once rather
        // than as a reaching rope.
        m_arms.get(i)->setMode(OctopusArm::MODE_CURL);
        m_arms.get(i)->reset();
    }
}

Octopus::~Octopus() {
    delete m_bodySphere;
    for (unsigned i = 0; i < m_arms.size(); ++i) delete m_arms.get(i);
}

void Octopus::setBody(Symbol name) {
    if (name == m_body) return;
    m_body = name;
    m_time = 0.0f;
}

void Octopus::advance(float dt) {
    m_time += dt;
    // The roots are laid out before the arms step, so each arm is pinned to where the body's node
    // lies at the new time.
    layoutArms();
    for (unsigned i = 0; i < m_arms.size(); ++i) m_arms.get(i)->update(dt);
}

void Octopus::setPosition(const math::Vector3D& position) {
    m_position = position;
    layoutArms();
    if (m_bodySphere) m_bodySphere->sphere.center = position + math::Vector3D(0.0f, 60.0f * m_scale, 0.0f);
}

void Octopus::layoutArms() {
    math::Vector3D anchor = m_position;
    math::Vector3D node;
    animation::Skeleton* skeleton = creatureSkeleton(m_body);
    static const Symbol armsNode(u"arms");
    if (skeleton && posedNodeOrigin(*skeleton, m_time, armsNode, node)) anchor += node;
    const float spacing = 10.0f * m_scale;
    // The row is centred on the anchor: with 4 arms and scale 1 the offsets are -15, -5, 5 and 15;
    // an empty row gives first 0 and places nothing.
    const float first = -static_cast<float>(m_arms.size() > 0 ? m_arms.size() - 1 : 0) * spacing / 2.0f;
    for (unsigned i = 0; i < m_arms.size(); ++i)
        m_arms.get(i)->setPosition(anchor + math::Vector3D(first + static_cast<float>(i) * spacing, 0.0f, 0.0f));
}

float Octopus::bodyRadius() {
    animation::Skeleton* skeleton = creatureSkeleton(m_body);
    return skeleton ? skeleton->boundsHint().m_w : 0.0f;
}

void Octopus::enableCollision(physics::StructureWorld& list) {
    if (!m_bodySphere) {
        // The sphere starts at the position; the setPosition call below lifts its centre by 60 x
        // scale.
        m_bodySphere = new physics::Sphere(m_position, bodyRadius() * m_scale * 0.5f);
        m_bodySphere->addListener(this);
        list.addGeometry(m_bodySphere);
    }
    for (unsigned i = 0; i < m_arms.size(); ++i) m_arms.get(i)->addGeometry(list);
    setPosition(m_position);
}

void Octopus::disableCollision(physics::StructureWorld& list) {
    if (m_bodySphere) {
        list.removeGeometry(m_bodySphere);
        delete m_bodySphere;
        m_bodySphere = nullptr;
    }
    for (unsigned i = 0; i < m_arms.size(); ++i) m_arms.get(i)->removeGeometry(list);
}

void Octopus::setTextures(Symbol front, Symbol frontTip, Symbol back, Symbol backTip, Symbol side, Symbol sideTip) {
    m_armFrontTexture = front;
    m_armFrontTipTexture = frontTip;
    m_armBackTexture = back;
    m_armBackTipTexture = backTip;
    m_armSideTexture = side;
    m_armSideTipTexture = sideTip;
}

void Octopus::renderBody(video::Canvas& canvas) {
    animation::Skeleton* skeleton = creatureSkeleton(m_body);
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(m_scale, m_scale, 1.0f);
    skeleton->pose(m_time);
    skeleton->render(canvas);
    canvas.popMatrix();
}

void Octopus::render3D(video::Canvas& canvas, Symbol pass) {
    if (!canvas.camera()) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            error::warning(u"source/sceneItems/Octopus.cpp", __LINE__, "game::Octopus::render3D",
                           u"Octopus requires 3D camera");
        }
        return;
    }
    // Only the unnamed pass draws; for any named pass the octopus draws nothing.
    if (pass != Symbol::empty()) return;
    for (unsigned i = 0; i < m_arms.size(); ++i) m_arms.get(i)->render3D(canvas, pass);
    renderBody(canvas);
}

void Octopus::renderAbove(video::Canvas& canvas, float height) {
    for (unsigned i = 0; i < m_arms.size(); ++i) {
        OctopusArm& arm = *m_arms.get(i);
        // An arm counts once any part of its grown bounds reaches the height, and then it is drawn
        // whole.
        if (arm.bounds().maximum().y >= height) arm.render3D(canvas, Symbol::empty());
    }
    renderBody(canvas);
}

}  // namespace game

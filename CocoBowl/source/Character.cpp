/*
 * Advances a character's animation time each frame and draws its skeleton, looked up by name, as a
 * camera-facing flat figure.
 */
#include "CocoBowl/source/Character.h"

#include "CocoBowl/source/CocoBowl.h"
#include "animation/Skeleton.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace cocoBowl {

void Character::update(float step) {
    if (m_active) m_time += step;
}

void Character::setAnimation(Symbol name) {
    // Asking again for the current name keeps the time running instead of restarting it.
    if (name == m_skeletonName) return;
    m_skeletonName = name;
    m_time = 0.0f;
}

void Character::raiseEvent(Symbol procedureName, bool now) {
    m_engine.callScriptAtWorldPosition(procedureName, m_position, now);
}

void Character::render3D(video::Canvas& canvas, Symbol pass) {
    if (!m_active || pass != Symbol::empty()) return;
    // The skeleton is looked up by name on each draw; an unknown name draws nothing.
    animation::Skeleton* skeleton = game::creatureSkeleton(m_skeletonName);
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    // The camera's rotation is applied after the translation, so the figure turns to the camera
    // about its own position. The scale leaves z at 1, and the mirror flips x only.
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(m_scale, m_scale, 1.0f);
    if (!m_facing) canvas.scale(-1.0f, 1.0f, 1.0f);
    // Posed at the character's time just before drawing.
    skeleton->pose(m_time);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace cocoBowl

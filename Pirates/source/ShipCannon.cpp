/*
 * Pairs a cannon with an optional crew animal. On each update the cannon advances first; the
 * animal is then placed beside it, given the animation for the cannon's state, and updated.
 * Drawing the cannon and drawing the animal are separate calls. A hit animal also gets a small
 * skeleton over it, posed by the state clock.
 */
#include "Pirates/source/ShipCannon.h"

#include "Pirates/source/Animal.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "video/Canvas.h"

namespace pirates {

ShipCannon::ShipCannon(Animal* animal) : m_animal(animal) {
    static const Symbol behindCannon(u"behindCannon");
    if (m_animal) m_animal->setAnimation(behindCannon);
}

ShipCannon::~ShipCannon() { m_animal.reset(); }

void ShipCannon::setState(std::int32_t state) {
    // Setting the same state again keeps the clock running, so the hit overlay does not restart.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void ShipCannon::update(float step) {
    m_stateTime += step;
    m_cannon.update(step);
    if (!m_animal) return;
    // Placing comes before the animal's update, so it updates with this frame's position and
    // animation.
    placeAnimal();
    m_animal->update(step);
}

void ShipCannon::render3D(video::Canvas& canvas, Symbol pass) { m_cannon.render3D(canvas, pass); }

void ShipCannon::renderAnimal(video::Canvas& canvas, Symbol pass) {
    static const Symbol littleBirdies(u"littleBirdies");
    if (!m_animal) return;
    m_animal->render3D(canvas, pass);
    KorveldDatabase* database = db();
    // The overlay is drawn only in the hit state and only when a database exists.
    if (m_state != STATE_HIT || !database) return;
    animation::Skeleton* birdies = database->skeletonManager()->skeleton(littleBirdies);
    if (!birdies) return;
    birdies->pose(m_stateTime);
    canvas.pushMatrix();
    canvas.translateVector3D(m_animal->worldPosition() + math::Vector3D(0.0f, 10.0f, 0.0f));
    canvas.scale(0.4f, 0.4f, 1.0f);
    birdies->render(canvas);
    canvas.popMatrix();
}

void ShipCannon::placeAnimal() {
    static const Symbol behindCannon(u"behindCannon");
    static const Symbol hit(u"hit");
    if (!m_animal) return;
    const math::Vector3D d = m_cannon.awayFromAim(math::Vector3D(0.0f, 0.0f, -1.0f));
    // In any other state the animal keeps its current animation.
    if (m_state == STATE_MANNED)
        m_animal->setAnimation(behindCannon);
    else if (m_state == STATE_HIT)
        m_animal->setAnimation(hit);
    // The animal takes the cannon's parent, so the cannon's translation and d place it in the same
    // space.
    m_animal->setParent(m_cannon.parent());
    m_animal->setPosition(m_cannon.transform().translation() + d);
}

}  // namespace pirates

/*
 * A raft cannon with an animal crewing it. Rendering and updating go to the cannon first, then to
 * the animal if there is one. placeAnimal picks the animal's pose from the level phase, from
 * freezing, and from the side the cannon points away to. The cell helpers treat the cannon as a
 * 2-by-2 block whose largest x and y corner is its address.
 */
#include "Pirates/source/RaftCannon.h"

#include "Pirates/source/Animal.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"

namespace pirates {

RaftCannon::RaftCannon(Symbol controller, Animal* animal, const math::GridAddress& address)
    : m_animal(animal), m_controller(controller), m_address(address) {
    static const Symbol behindCannon(u"behindCannon");
    if (m_animal) m_animal->setAnimation(behindCannon);
}

// Releases the animal in the destructor body, so before any member is destroyed.
RaftCannon::~RaftCannon() { m_animal.reset(); }

void RaftCannon::render3D(video::Canvas& canvas, Symbol pass) {
    m_cannon.render3D(canvas, pass);
    if (m_animal) m_animal->render3D(canvas, pass);
}

void RaftCannon::update(float step) {
    m_cannon.update(step);
    if (m_animal) m_animal->update(step);
}

void RaftCannon::placeAnimal(float deckHeight) {
    static const Symbol win(u"win");
    static const Symbol lose(u"lose");
    static const Symbol frozen(u"frozen");
    static const Symbol besideLeft(u"besideCannonLeft");
    static const Symbol besideRight(u"besideCannonRight");
    static const Symbol behind(u"behindCannon");
    if (!m_animal) return;
    const math::Vector3D d = m_cannon.awayFromAim(math::Vector3D(0.0f, 0.0f, 1.0f));
    const Level* level = currentLevel();
    const std::int32_t phase = level ? level->phase() : Level::PHASE_NONE;
    // The level outcome outranks freezing, which outranks the side. While d.x stays within
    // BESIDE_THRESHOLD either way, the animal stays behind.
    Symbol action = behind;
    if (phase == Level::PHASE_COMPLETE)
        action = win;
    else if (phase == Level::PHASE_FAILED)
        action = lose;
    else if (m_frozen)
        action = frozen;
    else if (d.x < -BESIDE_THRESHOLD)
        action = besideLeft;
    else if (d.x > BESIDE_THRESHOLD)
        action = besideRight;
    m_animal->setAnimation(action);
    // The animal stands ANIMAL_DISTANCE along d from the cannon, with its height replaced by the
    // deck height.
    const math::Vector3D at = m_cannon.transform().translation() + math::scaled(d, ANIMAL_DISTANCE);
    m_animal->setPosition(math::Vector3D(at.x, deckHeight, at.z));
}

// Cells run row by row: for address (5,7), k 0 is (4,6), 1 is (5,6), 2 is (4,7) and 3 is (5,7).
// Any other k gives (0,0).
math::GridAddress RaftCannon::cellAddress(unsigned k) const {
    switch (k) {
    case 0: return math::GridAddress(m_address.x - 1, m_address.y - 1);
    case 1: return math::GridAddress(m_address.x, m_address.y - 1);
    case 2: return math::GridAddress(m_address.x - 1, m_address.y);
    case 3: return m_address;
    default: return math::GridAddress(0, 0);
    }
}

// This is the same block as cellAddress 0 to 3: each coordinate equals the address's or is one
// less.
bool RaftCannon::occupies(const math::GridAddress& address) const {
    return (address.x + 1 == m_address.x || address.x == m_address.x) &&
           (address.y + 1 == m_address.y || address.y == m_address.y);
}

}  // namespace pirates

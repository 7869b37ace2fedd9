#pragma once
// pirates::ShipCannon: a cannon carried by a ship, with the animal that mans
// it (none for an unmanned cannon). The ship moves it to a node of its
// skeleton, fires it and tells it when the ship is hit: the crew is then
// dazed (state 1) and birdies circle its head. The animal stands in the
// frame of the cannon's place, one unit behind the cannon.

#include <cstdint>
#include <memory>

#include "Pirates/source/Cannon.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace pirates {

class Animal;

class ShipCannon {
public:
    enum State : std::int32_t { STATE_MANNED = 0, STATE_HIT = 1 };

    // Takes the animal (null: unmanned); it starts behind the cannon.
    explicit ShipCannon(Animal* animal);
    // Deletes the animal, then the cannon.
    ~ShipCannon();
    ShipCannon(const ShipCannon&) = delete;
    ShipCannon& operator=(const ShipCannon&) = delete;

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // The state clock and the cannon run; the animal is placed and updated.
    void update(float step);
    // The cannon's drawing.
    void render3D(video::Canvas& canvas, Symbol pass);
    // The animal's drawing, and the birdies over it while the crew is dazed.
    void renderAnimal(video::Canvas& canvas, Symbol pass);
    // Poses the animal ("behindCannon", or "hit" while dazed) and places it.
    void placeAnimal();

    Cannon& cannon() { return m_cannon; }
    const Cannon& cannon() const { return m_cannon; }
    Animal* animal() const { return m_animal.get(); }
    bool hasAnimal() const { return m_animal != nullptr; }

private:
    std::int32_t m_state = STATE_MANNED;
    float m_stateTime = 0.0f;
    Cannon m_cannon;
    std::unique_ptr<Animal> m_animal;
};

}  // namespace pirates

#pragma once
// pirates::RaftCannon: a cannon standing on the player's raft over a square
// of 2 by 2 cells, with the animal that mans it. The cannon at address (x, y)
// covers the cells (x - 1, y - 1), (x, y - 1), (x - 1, y) and (x, y). Saved
// rafts keep it by its controller, the name of the animal asked for (kept
// even when the engine has no such animal and the cannon stands unmanned).

#include <memory>

#include "Pirates/source/Cannon.h"
#include "math/GridAddress.h"
#include "video/Renderable3D.h"

namespace pirates {

class Animal;

class RaftCannon : public video::Renderable3D {
public:
    static constexpr unsigned CELL_COUNT = 4;
    // How far the animal stands from the cannon, away from its aim.
    static constexpr float ANIMAL_DISTANCE = 5.0f;
    // Beyond this share of sideways aim the animal stands beside the cannon.
    static constexpr float BESIDE_THRESHOLD = 0.3f;

    // Takes the animal (null: unmanned); it starts behind the cannon.
    RaftCannon(Symbol controller, Animal* animal, const math::GridAddress& address);
    // Deletes the animal, then the cannon.
    ~RaftCannon() override;
    RaftCannon(const RaftCannon&) = delete;
    RaftCannon& operator=(const RaftCannon&) = delete;

    // The cannon's drawing, then the animal's.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_cannon.worldPosition(); }

    void update(float step);
    // Poses the animal for the level's phase, the frozen flag and the side
    // of the aim, and stands it on the deck behind the cannon.
    void placeAnimal(float deckHeight);

    Cannon& cannon() { return m_cannon; }
    const Cannon& cannon() const { return m_cannon; }
    Animal* animal() const { return m_animal.get(); }
    Symbol controllerName() const { return m_controller; }
    const math::GridAddress& address() const { return m_address; }
    // The covered cells, k = 0 to 3; (0, 0) for any other k.
    math::GridAddress cellAddress(unsigned k) const;
    bool occupies(const math::GridAddress& address) const;
    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool frozen) { m_frozen = frozen; }

private:
    Cannon m_cannon;
    std::unique_ptr<Animal> m_animal;
    Symbol m_controller;
    math::GridAddress m_address;
    bool m_frozen = false;
};

}  // namespace pirates

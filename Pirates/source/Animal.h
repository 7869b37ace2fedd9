#pragma once
// pirates::Animal: an animal manning a cannon of the raft or of a ship, drawn
// as the skeleton of its current action, always facing the camera. Its kind
// (an AnimalDefinition of the engine) maps actions to skeletons and gives the
// drawn scale. Raft cannons give their animal the raft as its parent.

#include "math/SpatialNode3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace pirates {

class AnimalDefinition;

class Animal : public video::Renderable3D, public game::SpatialNode3D {
public:
    explicit Animal(AnimalDefinition* definition);
    ~Animal() override;
    Animal(const Animal&) = delete;
    Animal& operator=(const Animal&) = delete;

    // Only in the main pass: the skeleton posed at the animal's time, placed by
    // the world transform, turned to the camera, scaled by the kind's artScale.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return worldPosition(); }

    virtual void update(float step) { m_time += step; }
    // The kind's skeleton for the action (an action it lacks falls back to
    // another with a warning), then setSkeleton.
    void setAnimation(Symbol action);
    // A new skeleton restarts the time; the same one keeps it.
    void setSkeleton(Symbol name);
    Symbol skeletonName() const { return m_skeletonName; }
    float time() const { return m_time; }
    AnimalDefinition* definition() const { return m_definition; }

private:
    AnimalDefinition* m_definition;   // not owned
    Symbol m_skeletonName = Symbol::empty();
    float m_time = 0.0f;
};

// A new animal of the engine's kind of the name (Horatio for "horatio"); the
// caller owns it. Null, with one log line, when the engine has no such kind.
Animal* createAnimal(Symbol name);

}  // namespace pirates

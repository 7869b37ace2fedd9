#pragma once
// Helpers for the physics tests: atoms placed in a structure, and listeners
// and owners that record what they are told.

#include <string>
#include <vector>

#include "math/Atom2D.h"
#include "math/Atom3D.h"
#include "math/Bounce.h"
#include "math/ContactListener.h"
#include "math/GeometryOwner.h"
#include "math/GeometryTestSupport.h"
#include "math/Structure3D.h"
#include "math/WorldGeometry.h"

namespace physics_test {

// One frame's time step.
inline constexpr float STEP = 0.033f;

using math::Vector3D;

inline float distance(const physics::Atom2D& a, const physics::Atom2D& b) { return (b.position - a.position).length(); }
inline float distance(const physics::Atom3D& a, const physics::Atom3D& b) { return (b.position - a.position).length(); }

inline Vector3D velocityOf(const physics::Atom3D& atom) { return atom.position - atom.previousPosition; }

// Appends an atom at rest at `position` (moving by `velocity` per step) and
// answers it.
inline physics::Atom3D& addAtom(physics::Structure3D& structure, const Vector3D& position,
                                const Vector3D& velocity = Vector3D()) {
    structure.appendAtoms(1);
    physics::Atom3D& atom = *structure.atom(structure.numAtoms() - 1);
    atom.placeAt(position);
    atom.setVelocity(velocity);
    return atom;
}

// Writes "<tag>:<atom>" for every contact into a shared log.
class ContactLog : public physics::ContactListener {
public:
    ContactLog(std::vector<std::string>& log_, std::string tag_) : log(log_), tag(std::move(tag_)) {}
    void contact(physics::WorldGeometry& geometry, physics::Structure3D& structure, unsigned atomIndex) override {
        log.push_back(tag + ":" + std::to_string(atomIndex));
        lastGeometry = &geometry;
        lastStructure = &structure;
    }
    std::vector<std::string>& log;
    std::string tag;
    physics::WorldGeometry* lastGeometry = nullptr;
    physics::Structure3D* lastStructure = nullptr;
};

class BounceLog : public physics::BounceListener {
public:
    void bounced(physics::Bounce& bounce) override { bounces.push_back(bounce); }
    std::vector<physics::Bounce> bounces;
};

// Allows or refuses contact and response as told, and counts the questions.
class Owner : public physics::GeometryOwner {
public:
    bool allowsContact(physics::WorldGeometry&, physics::Structure3D&) override {
        ++contactQuestions;
        return contact;
    }
    bool allowsResponse(physics::WorldGeometry&, physics::Structure3D&) override {
        ++responseQuestions;
        return response;
    }
    bool contact = true;
    bool response = true;
    int contactQuestions = 0;
    int responseQuestions = 0;
};

}  // namespace physics_test

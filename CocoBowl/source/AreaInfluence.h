#pragma once
// cocoBowl::AreaInfluence: a region of a lane that acts on every coconut or
// pin atom inside it. The area is a collision shape of category 4 in the
// level's physics world: the level's atoms report contacts with it but pass
// through (their bounce and response masks are 3), and the physics tells the
// area about each atom it touches in a step.
//
// Kinds: water (the step's displacement scaled by the drag, then moved by the
// current, then the body told it is in water), wind (moved by the wind), drag
// (the displacement scaled by the drag), kill (the body leaves play) and lava
// (the body told it is in lava, then it leaves play). A disabled area does
// nothing. The lanes set the kinds' values directly after construction.

#include <memory>

#include "math/ContactListener.h"
#include "math/Vector3D.h"

namespace physics {
class Atom3D;
class StructureWorld;
class WorldGeometry;
}  // namespace physics

namespace cocoBowl {

class Atomic;
class Level;

class AreaInfluence : public physics::ContactListener {
public:
    // The category of every area's shape.
    static constexpr unsigned AREA_CATEGORY = 4;

    // Takes the shape, listens to it, gives it the area category and puts it
    // into the level's collision list.
    AreaInfluence(Level& level, physics::WorldGeometry* geometry);
    // Takes the shape out of the list and deletes it.
    ~AreaInfluence() override;
    AreaInfluence(const AreaInfluence&) = delete;
    AreaInfluence& operator=(const AreaInfluence&) = delete;

    // Nothing while disabled; otherwise the kind's effect on the atom.
    void contact(physics::WorldGeometry& geometry, physics::Structure3D& structure, unsigned atomIndex) override;

    physics::WorldGeometry& geometry() const { return *m_geometry; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    virtual void influence(physics::Atom3D& atom, Atomic* body) = 0;
    // The atom keeps its position; its velocity is scaled by the factor.
    static void scaleStep(physics::Atom3D& atom, float factor);

private:
    Level& m_level;
    std::unique_ptr<physics::WorldGeometry> m_geometry;
    bool m_enabled = true;
};

class WaterAreaInfluence : public AreaInfluence {
public:
    using AreaInfluence::AreaInfluence;
    float m_drag = 1.0f;
    math::Vector3D m_current;

protected:
    void influence(physics::Atom3D& atom, Atomic* body) override;
};

class WindAreaInfluence : public AreaInfluence {
public:
    using AreaInfluence::AreaInfluence;
    math::Vector3D m_wind;

protected:
    void influence(physics::Atom3D& atom, Atomic* body) override;
};

class DragAreaInfluence : public AreaInfluence {
public:
    using AreaInfluence::AreaInfluence;
    float m_drag = 0.0f;

protected:
    void influence(physics::Atom3D& atom, Atomic* body) override;
};

class KillAreaInfluence : public AreaInfluence {
public:
    using AreaInfluence::AreaInfluence;

protected:
    void influence(physics::Atom3D& atom, Atomic* body) override;
};

class LavaAreaInfluence : public AreaInfluence {
public:
    using AreaInfluence::AreaInfluence;

protected:
    void influence(physics::Atom3D& atom, Atomic* body) override;
};

}  // namespace cocoBowl

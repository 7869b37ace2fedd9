#pragma once
// cocoBowl::Atomic: a body of the bowling level's physics structure, the base
// of the coconut (one atom, index 0) and the pins (two atoms: the base at an
// odd index and the top after it). It reaches the structure and the engine's
// scripts through the level it belongs to.
//
// A body that is not active takes no part in the game: the pin constraints
// skip it, a pin that is not active counts as down, and an inactive coconut
// ends its roll. The water and lava flags are set by the areas that report
// them.

#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace physics {
class Atom3D;
}

namespace cocoBowl {

class Level;

class Atomic : public video::Renderable3D {
public:
    Atomic(Level& level, unsigned atomIndex) : m_level(level), m_atomIndex(atomIndex) {}
    ~Atomic() override = default;

    // ---- virtual operations, in slot order ------------------------------------------------
    // Nothing in the base.
    void render3D(video::Canvas& canvas, Symbol pass) override {}
    // The position of the body's first atom.
    math::Vector3D position() const override;
    // "coconut" or "pin".
    virtual Symbol typeName() const = 0;
    // One frame; nothing in the base.
    virtual void update(float step) {}
    // This body and `other` were pushed apart at `point` (the pin spacing
    // tells both); nothing in the base.
    virtual void contactAtomic(Atomic& other, const math::Vector3D& point) {}
    virtual void contactWater() { m_inWater = true; }
    virtual void contactLava() { m_inLava = true; }
    // Active, out of the water and the lava.
    virtual void reset();
    // The first atom rests at the point.
    virtual void setPosition(const math::Vector3D& point);
    virtual void raiseEvent(Symbol procedureName, bool now);
    // Starts the engine's procedure with the argument dictionary of its world
    // position hooks ("worldPosition" the point; "screenPosition" where the
    // level's camera shows it), run to its end at once when `now` is set.
    virtual void raiseEventAt(Symbol procedureName, const math::Vector3D& point, bool now);

    // ---- the rest ----------------------------------------------------------------------------
    // The atom k places after the body's first one.
    physics::Atom3D* atom(unsigned k) const;
    unsigned atomIndex() const { return m_atomIndex; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isInWater() const { return m_inWater; }
    bool isInLava() const { return m_inLava; }
    Level& level() const { return m_level; }

protected:
    // The procedure (run at once) and the flag, the first time since the reset
    // that the body is in the water or the lava.
    void reportWater(Symbol procedureName);
    void reportLava(Symbol procedureName);

    Level& m_level;

private:
    unsigned m_atomIndex;
    bool m_active = true;
    bool m_inWater = false;
    bool m_inLava = false;
};

}  // namespace cocoBowl

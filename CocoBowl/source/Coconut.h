#pragma once
// cocoBowl::Coconut: the bowling ball, atom 0 of the level's structure. The
// level places it, winds it up and releases it; then it rolls under the
// physics, curves with the player's spin once the lane lets the spin act,
// reports its first pin of each throw ("coconutContactedFirstPin", started)
// and the water and the lava once per reset ("coconutContactedWater" and
// "coconutContactedLava", run at once), and sinks out of play below the
// level's water level.
//
// Its size, weight, bounce and skin come from its definition (the level
// chooses it). Without a definition the coconut is not in play: it neither
// moves, rolls nor draws.
//
// Drawing: in the "shadow" pass a dark disc on the lane under it; otherwise
// the spin arrow while the spin acts (unless a modal page is open), the ball
// turned by its orientation under a light of its own, and a halo while it is
// wound up.

#include <cstdint>

#include "CocoBowl/source/Atomic.h"
#include "math/Quaternion.h"

namespace cocoBowl {

class CoconutDefinition;

class Coconut : public Atomic {
public:
    enum ThrowState : std::int32_t { POSITIONING = 0, WINDUP = 1, RELEASED = 2 };

    explicit Coconut(Level& level) : Atomic(level, 0) {}
    ~Coconut() override = default;

    // ---- Atomic ------------------------------------------------------------------------------
    void render3D(video::Canvas& canvas, Symbol pass) override;
    Symbol typeName() const override;
    void update(float step) override;
    void contactAtomic(Atomic& other, const math::Vector3D& point) override;
    void contactWater() override;
    void contactLava() override;
    // Active, out of the water and the lava, positioning without spin; the
    // atom takes the definition's radius, mass and bounce and rests on the
    // foul line's middle, (0, radius, 0).
    void reset() override;

    // ---- the coconut ----------------------------------------------------------------------------
    CoconutDefinition* definition() const { return m_definition; }
    void setDefinition(CoconutDefinition* definition) { m_definition = definition; }
    // Released (2) allows the first-pin report again.
    void setThrowState(std::int32_t state);
    std::int32_t throwState() const { return m_throwState; }
    float spin() const { return m_spin; }
    bool hasTouchedPin() const { return m_touchedPin; }
    const math::Quaternion& orientation() const { return m_orientation; }
    void setOrientation(const math::Quaternion& orientation) { m_orientation = orientation; }
    // Turns the drawn ball as a ball of its radius rolling from one point to
    // the other on the ground; nothing when they coincide in x and z.
    void roll(const math::Vector3D& from, const math::Vector3D& to);

private:
    CoconutDefinition* m_definition = nullptr;
    std::int32_t m_throwState = POSITIONING;
    float m_spin = 0.0f;
    bool m_touchedPin = false;
    math::Quaternion m_orientation;
};

}  // namespace cocoBowl

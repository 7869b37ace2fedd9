#pragma once
// cocoBowl::Pickup: a floating sand-dollar coin over a lane. The lane places
// its pickups for every fresh rack, keeps them floating "pickupRadius" + 5
// over its surface, tests them against the coconut and the pins every frame
// and drops the ones collected. Touched the first time, a pickup raises
// "pickupContacted" (its world position and kind name "type") at once; it
// raises nothing after that.
//
// Drawn as a coin of twice "pickupRadius" turning once a second (each coin
// from its own random phase); in the "shadow" pass as its own shadow, a
// flattened black coin at 30 % under it. Kind 0, the sand dollar, is the only
// kind: any other is neither drawn nor named.

#include <cstdint>

#include "math/Spatial3D.h"
#include "math/Sphere.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace cocoBowl {

class Atomic;
class Lane;

class Pickup : public video::Renderable3D, public math::Spatial3D {
public:
    enum Kind : std::int32_t { SAND_DOLLAR = 0 };

    Pickup(Lane& lane, std::int32_t kind);

    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // "sandDollar" for kind 0; the empty symbol for any other.
    static Symbol kindName(std::int32_t kind);
    std::int32_t kind() const { return m_kind; }
    float phase() const { return m_phase; }
    // The coin's turn: the bowling engine's running time plus the phase.
    float turn() const;
    // Floats over the lane's surface at its x and z.
    void update(float step);
    math::Sphere sphere() const;
    // The first time: "pickupContacted" at once, and collected.
    void contacted(Atomic& body);
    bool isCollected() const { return m_collected; }
    void raiseEvent(Symbol procedureName, bool now);
    void raiseEventAt(Symbol procedureName, const math::Vector3D& point, bool now);

private:
    Lane& m_lane;
    std::int32_t m_kind;
    float m_phase;
    bool m_collected = false;
};

}  // namespace cocoBowl

#pragma once
// pirates::AmmoMoverBananaRang: flies a projectile along a Catmull-Rom curve
// that starts at the cannon, passes through up to three targets (each the
// nearest to the point before, within 600 units), follows them while they
// move and ends diving into the water 200 units beyond the last. The targets
// are chosen once, at the launch, among the ammunition barrels floating then.

#include <cstdint>
#include <vector>

#include "Pirates/source/AmmoMover.h"
#include "math/CatmullRomSpline3D.h"

namespace pirates {

class AmmoMoverBananaRang : public AmmoMover {
public:
    // The most targets one path passes through.
    static constexpr unsigned MAX_TARGETS = 3;
    // How far a target may lie from the point before it.
    static constexpr float REACH = 600.0f;
    // The run before the first target and after the last.
    static constexpr float LEG = 200.0f;

    explicit AmmoMoverBananaRang(Ammo& ammo);
    ~AmmoMoverBananaRang() override;

    // Builds the path from the start along the direction.
    void launch(const math::Vector3D& start, const math::Vector3D& direction, float speed) override;
    // On along the path at the launch speed, its targets' points moved with them.
    void update(float step) override;
    bool movesAway() const override { return false; }
    // The target's point stays where it last was.
    void forgetTarget(const Target* target) override;

    const math::CatmullRomSpline3D& path() const { return m_spline; }
    unsigned targetCount() const { return static_cast<unsigned>(m_targets.size()); }
    const Target* target(unsigned index) const { return m_targets[index].target; }
    float distance() const { return m_distance; }

private:
    struct Entry {
        const Target* target;
        math::Vector3D offset;   // from the target's centre to its point
        unsigned point;          // the index of its point on the path
    };

    math::CatmullRomSpline3D m_spline;
    std::vector<Entry> m_targets;
    float m_distance = 0.0f;
    float m_speed = 0.0f;
};

}  // namespace pirates

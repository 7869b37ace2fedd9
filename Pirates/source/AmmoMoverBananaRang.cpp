/*
 * Builds and follows a homing path for a projectile. launch lays out the control points in order:
 * a point behind the start, the start, a straight leg ahead, up to MAX_TARGETS aim points chosen
 * one after another, then two points that take the path below the water. update advances a
 * distance along the spline at the launch speed and carries each known target's point with its
 * target before it places the projectile. forgetTarget nulls a target so its point stays put.
 */
#include "Pirates/source/AmmoMoverBananaRang.h"

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipSet.h"

namespace pirates {

namespace {

// A possible target, with the point the path would pass through on it.
struct Candidate {
    const Target* target;
    math::Vector3D aim;
};

// What the path may pass through, in order: the targetable ships (at their
// first sphere's centre, else their first capsule's middle, else their
// position), then the barrels afloat now.
std::vector<Candidate> pathCandidates() {
    std::vector<Candidate> candidates;
    const Level* level = currentLevel();
    if (!level) return candidates;
    for (unsigned s = 0; s < level->shipSetCount(); ++s) {
        const ShipSet* set = level->shipSet(s);
        for (unsigned i = 0; i < set->shipCount(); ++i) {
            const Ship* ship = set->ship(i);
            if (!ship->isTargetable()) continue;
            math::Vector3D aim = ship->worldPosition();
            if (ship->sphereCount() > 0) {
                aim = ship->sphere(0).center;
            } else if (ship->capsuleCount() > 0) {
                const math::Capsule first = ship->capsule(0);
                aim = math::scaled(first.start + first.end, 0.5f);
            }
            candidates.push_back(Candidate{ship, aim});
        }
    }
    for (unsigned i = 0; i < level->ammoBarrelCount(); ++i) {
        const AmmoBarrel* barrel = level->ammoBarrel(i);
        candidates.push_back(Candidate{barrel, barrel->center()});
    }
    return candidates;
}

}  // namespace

AmmoMoverBananaRang::AmmoMoverBananaRang(Ammo& ammo) : AmmoMover(ammo) {}

AmmoMoverBananaRang::~AmmoMoverBananaRang() = default;

void AmmoMoverBananaRang::launch(const math::Vector3D& start, const math::Vector3D& direction, float speed) {
    m_speed = speed;
    m_spline.m_point.clear();
    m_targets.clear();
    container::Vector<math::Vector3D>& points = m_spline.m_point;
    // The point 20 units behind gives the curve a control point before the start.
    points.put(start - math::scaled(direction, 20.0f));
    points.put(start);
    points.put(start + math::scaled(direction, LEG));

    std::vector<Candidate> candidates = pathCandidates();
    // Greedy chain: each pick is the candidate nearest the last point placed, so the second target
    // is measured from the first, not from the cannon.
    while (m_targets.size() < MAX_TARGETS && !candidates.empty()) {
        const math::Vector3D from = points.back();
        std::size_t nearest = candidates.size();
        // Starting the best at REACH squared admits only candidates within 600 units; the equality
        // clause lets one at exactly 600 count while none has been found this round.
        float best = REACH * REACH;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const float squared = (candidates[i].aim - from).lengthSquared();
            if (squared < best || (squared == best && nearest == candidates.size())) {
                best = squared;
                nearest = i;
            }
        }
        if (nearest == candidates.size()) break;
        const Candidate taken = candidates[nearest];
        // Swap-and-pop removes the chosen candidate so it cannot be chosen twice; the order of the
        // rest changes, which can matter only for ties.
        candidates[nearest] = candidates.back();
        candidates.pop_back();
        // The index recorded is points.size() before the put, which is the index of the aim point
        // added next, so update can move that point with the target.
        m_targets.push_back(Entry{taken.target, taken.aim - taken.target->center(), points.size()});
        points.put(taken.aim);
    }

    const math::Vector3D last = points.back();
    // The final heading runs from the second-to-last point to the last; with no targets, that is
    // the straight leg along the launch direction.
    math::Vector3D onward = last - points.get(points.size() - 2);
    onward.normalize();
    math::Vector3D end = last + math::scaled(onward, LEG);
    const Level* level = currentLevel();
    const float water = level ? level->levelDefinition().waterHeight() : 0.0f;
    // Only the height is replaced: the end sits beneath the water by two projectile radii, e.g.
    // water at 0 and radius 1 put it at y = -2.
    end.y = water - 2.0f * ammo().definition()->radius;
    points.put(end);
    // Repeating the last step beyond the end gives the curve a control point after its end.
    points.put(end + (end - last));
    m_spline.rebuild();
}

void AmmoMoverBananaRang::update(float step) {
    // The distance accumulates; at speed 100 and step 0.02, the projectile moves 2 units along the
    // path.
    m_distance += m_speed * step;
    bool moved = false;
    for (const Entry& entry : m_targets) {
        if (!entry.target) continue;
        // A forgotten target is null and is skipped, so its point keeps its last place.
        m_spline.m_point.setAt(entry.point, entry.target->center() + entry.offset);
        moved = true;
    }
    // The spline is rebuilt only when at least one point was moved.
    if (moved) m_spline.rebuild();
    ammo().setWorldPosition(m_spline.pointAtDistance(m_distance));
}

void AmmoMoverBananaRang::forgetTarget(const Target* target) {
    for (Entry& entry : m_targets)
        if (entry.target == target) entry.target = nullptr;
}

}  // namespace pirates

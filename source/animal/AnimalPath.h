#pragma once
// animal::AnimalPath: an animal's route to a target, made from the chain of
// links that the world path search found (island/WorldPathSearch.h) and
// followed frame by frame. The route is a queue of legs, each one motion
// (animal/Motion.h): walking or swimming across the area, walking along an
// attach line, jumping between lines or onto and off them, or being put
// somewhere at once. Following it, the animal makes the motion of each leg in
// turn and becomes an occupant of each node it reaches; the route stops early
// when the animal already meets the target on its last leg, says when it has
// become stale (the animal then plans it anew), and repairs itself when an
// attach line on the way goes.
//
// The targets (animal::AnimalPathTarget) say where a route ends and when the
// animal has arrived.

#include <cstdint>
#include <memory>
#include <vector>

#include "animal/Motion.h"
#include "item/LinePosition.h"
#include "math/Vector3D.h"

namespace island {
class Object;
class WorldPathNode;
struct WorldPathLink;
}  // namespace island

namespace animal {

class Animal;

// Where a route must end.
class AnimalPathTarget {
public:
    AnimalPathTarget() = default;
    virtual ~AnimalPathTarget() = default;
    AnimalPathTarget(const AnimalPathTarget&) = delete;
    AnimalPathTarget& operator=(const AnimalPathTarget&) = delete;

    // The node the target lies on, and the point.
    virtual island::WorldPathNode* node() const = 0;
    virtual math::Vector3D position() const = 0;
    // Whether an animal at the node and the point has arrived.
    virtual bool isReachedAt(const island::WorldPathNode* node, const math::Vector3D& point) const = 0;
    // Whether the target needs the node to be there.
    virtual bool dependsOnNode(const island::WorldPathNode* node) const {
        (void)node;
        return false;
    }
};

// An object to go to, on the current island's area: its position and the
// offset, kept between the ground and the surface (ground or sea) there.
// Reached on the area within the vertical tolerance of the target's height
// and within the radius across (x and z).
class AnimalPathTargetObject : public AnimalPathTarget {
public:
    AnimalPathTargetObject(island::Object* object, const math::Vector3D& offset, float verticalTolerance,
                           float radius)
        : m_object(object), m_offset(offset), m_verticalTolerance(verticalTolerance), m_radius(radius) {}
    island::WorldPathNode* node() const override;
    math::Vector3D position() const override;
    bool isReachedAt(const island::WorldPathNode* node, const math::Vector3D& point) const override;
    // The node is one of the object's attach lines (when it is an item).
    bool dependsOnNode(const island::WorldPathNode* node) const override;

    island::Object* object() const { return m_object; }

private:
    island::Object* m_object;
    math::Vector3D m_offset;
    float m_verticalTolerance;
    float m_radius;
};

// A point on a node, reached on that node within the radius (in all three
// axes).
class AnimalPathTargetNode : public AnimalPathTarget {
public:
    AnimalPathTargetNode(island::WorldPathNode* node, const math::Vector3D& position, float radius)
        : m_node(node), m_position(position), m_radius(radius) {}
    island::WorldPathNode* node() const override { return m_node; }
    math::Vector3D position() const override { return m_position; }
    bool isReachedAt(const island::WorldPathNode* node, const math::Vector3D& point) const override;
    bool dependsOnNode(const island::WorldPathNode* node) const override { return node == m_node; }

private:
    island::WorldPathNode* m_node;
    math::Vector3D m_position;
    float m_radius;
};

// How a leg is travelled, and so which motion it becomes.
enum LegKind : std::int32_t {
    LEG_WALK = 0,         // over the ground, from point to point
    LEG_ATTACH_LINE = 1,  // along the from-node's attach line, between the line positions
    LEG_SWIM = 2,         // under water, from point to point
    LEG_JUMP = 3,         // through the air
    LEG_PLACE = 4,        // at the to-point at once (and any other number)
};

// One end of a leg: the node it lies on, the world point and, on an attach
// line, the place on the line ((0, 0) elsewhere).
struct AnimalPathPoint {
    island::WorldPathNode* node = nullptr;
    math::Vector3D point;
    item::LinePosition linePosition;
};

struct AnimalPathStep {
    AnimalPathPoint from;
    AnimalPathPoint to;
    std::int32_t kind = LEG_WALK;
};

class AnimalPath {
public:
    // An empty route of the animal to the target.
    AnimalPath(Animal& animal, std::unique_ptr<AnimalPathTarget> target);
    // Deletes the target (unless taken), the motion (without ending it) and
    // the legs.
    ~AnimalPath();
    AnimalPath(const AnimalPath&) = delete;
    AnimalPath& operator=(const AnimalPath&) = delete;

    // The route from the node and point along the links to the target: at
    // least one leg. Attach lines under the sea on the way are swum past;
    // between lines the animal takes off where it can jump to the next one
    // and lands as near as it can (lines are tried every 10.0 along their
    // length); across the area it walks or swims along the area's search,
    // one leg for each stretch that it can go straight in one way.
    static std::unique_ptr<AnimalPath> build(Animal& animal, island::WorldPathNode* startNode,
                                             const math::Vector3D& startPoint,
                                             std::unique_ptr<AnimalPathTarget> target,
                                             const std::vector<island::WorldPathLink*>& links);

    // Appends a leg.
    void addStep(const AnimalPathStep& step) { m_steps.push_back(step); }

    // Begins the first leg and goes on through every leg that finishes as
    // it begins.
    void start();
    // One frame: the motion goes on; a finished leg puts the animal on its
    // to-node and the next leg begins (at most one per frame).
    void update(float dt);
    // No motion, and every leg begun.
    bool isDone() const;
    // When the animal already meets the target during the last leg (and is
    // not in the air): the leg's node takes it and the motion ends; whether
    // it did.
    bool arriveEarly();
    // Whether the route can no longer bring the animal to its target: never
    // while it is in the air; always once stopped; not while the last leg
    // ends where the target is reached; always when it ends on an attach
    // line; else only not while the animal has yet to reach the target's node
    // by the last leg.
    bool needsReplan() const;

    AnimalPathTarget* target() const { return m_target.get(); }
    std::unique_ptr<AnimalPathTarget> takeTarget() { return std::move(m_target); }
    // A jump in flight.
    bool isMidJump() const;
    Motion* motion() const { return m_motion.get(); }
    std::unique_ptr<Motion> takeMotion() { return std::move(m_motion); }
    // The to-node and to-point of the leg in progress (of the first leg
    // before it begins); the animal's own without legs.
    island::WorldPathNode* currentDestinationNode() const;
    math::Vector3D currentDestinationPoint() const;

    // An attach line went (or changed): 2 when the target needs it (nothing
    // else is done); 0 when the route does not use it, or used it only on
    // legs already behind (those are dropped); else 1: the route stops (the
    // animal goes onto the ground when it was on the line, walking along it
    // or on the way to it, else onto the node it was going to; a jump in
    // flight lands still) and needs to be planned anew.
    int handleNodeRemoved(island::WorldPathNode* node);
    // Whether a leg starts or ends on one of the object's attach lines.
    bool usesNodesOf(island::Object* object) const;

    const std::vector<AnimalPathStep>& steps() const { return m_steps; }
    // The number of legs begun; the leg in progress is steps()[next() - 1].
    unsigned next() const { return m_next; }
    bool isStopped() const { return m_stopped; }

private:
    void beginNextLeg();
    // The animal onto the finished leg's to-node; the motion ends and goes.
    void finishLeg();
    void endMotion();
    const AnimalPathStep* legInProgress() const;

    Animal& m_animal;
    std::unique_ptr<AnimalPathTarget> m_target;
    std::vector<AnimalPathStep> m_steps;
    unsigned m_next = 0;
    std::unique_ptr<Motion> m_motion;
    bool m_stopped = false;
};

}  // namespace animal

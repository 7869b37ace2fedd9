/*
 * Builds and follows an animal's route through the world path graph. build turns a chain of links
 * into legs (walk or swim across areas, jumps, moves along attach lines, places), with a planner
 * that tracks the current point and appends each leg to the path. Following runs one Motion per
 * leg: start and update create the next leg's motion, and finishing a leg records the animal as an
 * occupant of that leg's end node. Targets decide when a point counts as reached and which nodes
 * they depend on. needsReplan and handleNodeRemoved let the owner keep, trim or stop the path as
 * the world changes; handleNodeRemoved returns 2 when the target depends on the removed node, 1
 * when the path is stopped, and 0 when it carries on.
 */
#include "animal/AnimalPath.h"

#include <algorithm>
#include <cmath>

#include "animal/Animal.h"
#include "animal/Motion.h"
#include "island/Area.h"
#include "island/AreaPathSearch.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/WorldPath.h"
#include "item/AttachLine.h"
#include "item/Item.h"

namespace animal {

namespace {

// Island, sea level and object target nodes all come from the current island at the time of the
// call.
island::Island* routeIsland() { return island::Islands::instance().currentIsland(); }

float routeSeaLevel() {
    const island::Island* island = routeIsland();
    // Without an island or its definition, sea level is 0, so points below y = 0 count as under
    // the sea.
    return island && island->definition() ? island->definition()->seaLevel() : 0.0f;
}

// Both helpers accept null, which plan receives as the node after the final point.
bool isRouteLineNode(const island::WorldPathNode* node) {
    return node && node->kind() == island::WorldPathNode::ATTACH_LINE;
}
bool isRouteAreaNode(const island::WorldPathNode* node) { return node && node->kind() == island::WorldPathNode::AREA; }

// Lines are tried every 10.0 along their length, from 0 up to and including
// the length; a line too long for that is tried over its first stretch only.
constexpr float ROUTE_SAMPLE_STEP = 10.0f;
// Caps the sample count so a huge length cannot make the loops run without bound; 4096 samples
// reach distance 40950.
constexpr unsigned ROUTE_MAX_SAMPLES = 4096;

unsigned routeSampleCount(float length) {
    // The negated test also catches NaN, giving a single sample at distance 0.
    if (!(length >= 0.0f)) return 1;
    const float steps = std::floor(length / ROUTE_SAMPLE_STEP);
    // Written this way so an infinite step count also hits the cap. Length 25 gives steps 2 and so
    // 3 samples at 0, 10 and 20; length 30 gives 4, reaching 30 exactly.
    if (!(steps < static_cast<float>(ROUTE_MAX_SAMPLES - 1))) return ROUTE_MAX_SAMPLES;
    return static_cast<unsigned>(steps) + 1;
}

float routeSampleDistance(unsigned index) { return static_cast<float>(index) * ROUTE_SAMPLE_STEP; }

// Turns a chain of links into legs (see AnimalPath::build).
class AnimalRoutePlanner {
public:
    // Sea level is read once here, so every leg of one build uses the same value.
    AnimalRoutePlanner(Animal& animal, AnimalPath& path, const AnimalPathPoint& start)
        : m_animal(animal), m_path(path), m_current(start), m_seaLevel(routeSeaLevel()) {}

    const AnimalPathPoint& current() const { return m_current; }
    void setCurrentNode(island::WorldPathNode* node) { m_current.node = node; }
    float seaLevel() const { return m_seaLevel; }

    // The legs from a to b, knowing the node after b (null when b is the end).
    void plan(AnimalPathPoint a, AnimalPathPoint b, island::WorldPathNode* next);

private:
    // m_current moves to the leg's end, which the caller passes as the start of its next plan
    // call.
    void addLeg(const AnimalPathPoint& from, const AnimalPathPoint& to, std::int32_t kind) {
        m_path.addStep(AnimalPathStep{from, to, kind});
        m_current = to;
    }
    static AnimalPathPoint placeOn(island::WorldPathNode* node, const item::AttachLine& line,
                                   const item::LinePosition& position) {
        return AnimalPathPoint{node, line.pointAt(position), position};
    }
    // Walking or swimming across the area from a to b.
    void planAcrossArea(AnimalPathPoint a, AnimalPathPoint b, island::WorldPathNode* next);
    // The place on the line nearest to the point that the animal can jump to from it.
    bool findLanding(const math::Vector3D& from, const item::AttachLine& line, item::LinePosition& out) const;
    // Where along the line, from the place outwards both ways, the animal can
    // jump to the other line / get down into the area.
    bool findTakeOffTowardsLine(const item::AttachLine& line, const item::LinePosition& from,
                                const item::AttachLine& other, item::LinePosition& out) const;
    bool findTakeOffTowardsArea(const item::AttachLine& line, const item::LinePosition& from, island::Area& area,
                                item::LinePosition& out) const;
    // Calls test(forward place, backward place) for offsets 0, 10, 20 ...
    // until it answers true or both places have passed the line's ends.
    template <class Test>
    bool searchBothWays(const item::AttachLine& line, const item::LinePosition& from, Test test) const;

    Animal& m_animal;
    AnimalPath& m_path;
    AnimalPathPoint m_current;
    float m_seaLevel;
};

template <class Test>
bool AnimalRoutePlanner::searchBothWays(const item::AttachLine& line, const item::LinePosition& from,
                                        Test test) const {
    // Offsets grow by 10 around the start's distance, bounded by the line's sample count. Start 15
    // on a 30 line tests 15/15, then 25/5, and at offset 20 both sides (35 and -5) are out, so it
    // stops. One side alone may pass an end while the other is still tested.
    const float start = line.distanceTo(from);
    const float length = line.length();
    const unsigned tries = routeSampleCount(length);
    for (unsigned i = 0; i < tries; ++i) {
        const float offset = routeSampleDistance(i);
        if (start - offset < 0.0f && start + offset > length) return false;
        if (test(line.positionAtDistance(start + offset), line.positionAtDistance(start - offset))) return true;
    }
    return false;
}

bool AnimalRoutePlanner::findLanding(const math::Vector3D& from, const item::AttachLine& line,
                                     item::LinePosition& out) const {
    // Scans the whole line from its start rather than from any given place, keeping the reachable
    // sample with the smallest squared distance; the strict < keeps the earlier sample on a tie.
    bool found = false;
    float nearest = 0.0f;
    const unsigned samples = routeSampleCount(line.length());
    for (unsigned i = 0; i < samples; ++i) {
        const item::LinePosition place = line.positionAtDistance(routeSampleDistance(i));
        const math::Vector3D point = line.pointAt(place);
        if (!m_animal.canJump(from, point)) continue;
        const float distance = (point - from).lengthSquared();
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            out = place;
        }
    }
    return found;
}

bool AnimalRoutePlanner::findTakeOffTowardsLine(const item::AttachLine& line, const item::LinePosition& from,
                                                const item::AttachLine& other, item::LinePosition& out) const {
    // Landing samples are counted once; every take-off pair is then tested against every one of
    // them, so cost grows with both lines' sample counts.
    const unsigned samples = routeSampleCount(other.length());
    return searchBothWays(line, from, [&](const item::LinePosition& forward, const item::LinePosition& backward) {
        const math::Vector3D ahead = line.pointAt(forward);
        const math::Vector3D behind = line.pointAt(backward);
        for (unsigned i = 0; i < samples; ++i) {
            const math::Vector3D landing = other.pointAt(other.positionAtDistance(routeSampleDistance(i)));
            const bool fromAhead = m_animal.canJump(ahead, landing);
            const bool fromBehind = m_animal.canJump(behind, landing);
            if (!fromAhead && !fromBehind) continue;
            // From both: the higher place, ahead when they are as high.
            out = fromAhead && (!fromBehind || ahead.y >= behind.y) ? forward : backward;
            return true;
        }
        return false;
    });
}

bool AnimalRoutePlanner::findTakeOffTowardsArea(const item::AttachLine& line, const item::LinePosition& from,
                                                island::Area& area, item::LinePosition& out) const {
    return searchBothWays(line, from, [&](const item::LinePosition& forward, const item::LinePosition& backward) {
        const math::Vector3D ahead = line.pointAt(forward);
        const math::Vector3D behind = line.pointAt(backward);
        const island::AreaCell* belowAhead = area.cellAt(ahead);
        const island::AreaCell* belowBehind = area.cellAt(behind);
        // A place below sea level is taken at once, forward before backward, with no jump check.
        // Otherwise a place needs an area cell under it and a jump down to that cell's position.
        if (m_seaLevel > ahead.y)
            out = forward;
        else if (m_seaLevel > behind.y)
            out = backward;
        else if (belowAhead && m_animal.canJump(ahead, belowAhead->position))
            out = forward;
        else if (belowBehind && m_animal.canJump(behind, belowBehind->position))
            out = backward;
        else
            return false;
        return true;
    });
}

// Chooses by the node kinds of a and b: a different line means a jump, the same line means moving
// to a take-off, line to area means letting go or jumping down, two non-lines cross the area, and
// area to line means swimming or jumping.
void AnimalRoutePlanner::plan(AnimalPathPoint a, AnimalPathPoint b, island::WorldPathNode* next) {
    item::AttachLine* fromLine = isRouteLineNode(a.node) ? a.node->asAttachLine() : nullptr;
    item::AttachLine* toLine = isRouteLineNode(b.node) ? b.node->asAttachLine() : nullptr;
    if (fromLine && toLine && fromLine != toLine) {
        item::LinePosition landing;
        // When no sampled place on the target line is within jump reach, the jump still goes to b
        // unchanged.
        if (findLanding(a.point, *toLine, landing))
            addLeg(a, placeOn(b.node, *toLine, landing), LEG_JUMP);
        else
            addLeg(a, b, LEG_JUMP);
    } else if (fromLine && toLine) {
        item::LinePosition takeOff;
        bool found = false;
        // The take-off depends on what follows b; with no next node, or one that is neither a line
        // nor an area, the leg runs straight to b.
        if (isRouteLineNode(next) && next->asAttachLine())
            found = findTakeOffTowardsLine(*fromLine, a.linePosition, *next->asAttachLine(), takeOff);
        else if (isRouteAreaNode(next) && next->asArea())
            found = findTakeOffTowardsArea(*fromLine, a.linePosition, *next->asArea(), takeOff);
        // The leg ends at the take-off, not at b, so the following plan call starts from there.
        addLeg(a, found ? placeOn(a.node, *fromLine, takeOff) : b, LEG_ATTACH_LINE);
    } else if (fromLine) {
        // Over the water it lets go where it is; else it jumps down.
        if (m_seaLevel > a.point.y)
            addLeg(a, AnimalPathPoint{b.node, a.point, item::LinePosition{}}, LEG_PLACE);
        else
            addLeg(a, b, LEG_JUMP);
    } else if (!toLine) {
        // Neither end is a line; planAcrossArea falls back to one direct leg when a's node is not
        // an area.
        planAcrossArea(a, b, next);
    } else if (m_seaLevel > a.point.y || m_seaLevel > b.point.y) {
        // Under water, or to a spot under the sea, it goes through the water
        // to the spot and takes hold of the line: nothing measured a jump
        // from where it is to a line swum past on the way.
        planAcrossArea(a, AnimalPathPoint{a.node, b.point, item::LinePosition{}}, nullptr);
        // This place leg starts at b.point itself, so taking hold of the line moves no distance.
        addLeg(AnimalPathPoint{a.node, b.point, item::LinePosition{}}, b, LEG_PLACE);
    } else {
        // Both points are at or above sea level, so it jumps straight onto the line without
        // checking reach.
        addLeg(a, b, LEG_JUMP);
    }
}

void AnimalRoutePlanner::planAcrossArea(AnimalPathPoint a, AnimalPathPoint b, island::WorldPathNode* next) {
    island::Area* area = a.node ? a.node->asArea() : nullptr;
    std::unique_ptr<island::AreaPath> found;
    // The search runs to completion in this call, stepping until it leaves SEARCHING; the cells
    // come from the two points, and their heights are passed alongside.
    if (area) {
        island::AreaPathSearch search(&m_animal, *area, area->cellAt(a.point), area->cellAt(b.point), a.point.y,
                                      b.point.y);
        search.start();
        while (search.state() == island::AreaPathSearch::SEARCHING) search.step();
        found = search.takePath();
    }
    const AnimalPathPoint areaEnd{a.node, b.point, item::LinePosition{}};
    // With no area, no path or an empty one, a single direct leg is added, its kind chosen by
    // areaLegKind from the two points.
    if (!found || found->steps.empty()) {
        addLeg(AnimalPathPoint{a.node, a.point, item::LinePosition{}}, areaEnd, m_animal.areaLegKind(a.point, b.point));
        return;
    }
    const std::vector<island::AreaPathStep>& edges = found->steps;
    item::AttachLine* nextLine = isRouteLineNode(next) ? next->asAttachLine() : nullptr;
    // Consecutive edges merge into one leg while their kind stays the same and the area reports a
    // clear line from the run's first cell to the edge's end cell; these variables hold the open
    // run's kind, first cell, start point and latest end.
    bool pending = false;
    std::int32_t pendingKind = LEG_WALK;
    const island::AreaCell* pendingCell = nullptr;
    math::Vector3D pendingStart;
    math::Vector3D previousEnd;
    const auto cellPoint = [](const island::AreaCell* cell, float height) {
        return math::Vector3D(cell->position.x, height, cell->position.z);
    };
    const auto addPending = [&] {
        addLeg(AnimalPathPoint{a.node, pendingStart, item::LinePosition{}},
               AnimalPathPoint{a.node, previousEnd, item::LinePosition{}}, pendingKind);
    };
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const island::AreaPathStep& edge = edges[k];
        // Inner points use cell x and z with the edge's own heights; the first start and the last
        // end are the exact points a and b.
        const math::Vector3D start = k == 0 ? a.point : cellPoint(edge.fromCell, edge.fromHeight);
        const math::Vector3D end = k + 1 == edges.size() ? b.point : cellPoint(edge.toCell, edge.toHeight);
        // Checked only once a run is open, so never on the first edge. When a jump from this
        // edge's start reaches the nearest place on the next line and both are above sea level,
        // the run so far closes and the remaining edges are dropped.
        if (nextLine && pending) {
            // It leaves the area here when it can jump onto the next line.
            const math::Vector3D onLine = nextLine->pointAt(nextLine->nearestPosition(start));
            if (m_seaLevel < start.y && m_seaLevel < onLine.y && m_animal.canJump(start, onLine)) {
                addPending();
                return;
            }
        }
        const std::int32_t kind = m_animal.areaLegKind(start, end);
        if (!pending) {
            pending = true;
        } else if (kind != pendingKind ||
                   !area->lineClear(*pendingCell, *edge.toCell, pendingStart.y, previousEnd.y)) {
            addPending();
        } else {
            previousEnd = end;
            continue;
        }
        pendingKind = kind;
        pendingCell = edge.fromCell;
        pendingStart = start;
        previousEnd = end;
    }
    // Closes the last run, which ends at b.point because the last edge's end is b.
    addPending();
}

}  // namespace

// ---- targets --------------------------------------------------------------------------------------

island::WorldPathNode* AnimalPathTargetObject::node() const {
    // Object targets sit on the current island's area node, or on none without an island.
    island::Island* island = routeIsland();
    return island ? island->area() : nullptr;
}

math::Vector3D AnimalPathTargetObject::position() const {
    // Without an object, the offset is used as an absolute position.
    math::Vector3D at = m_object ? m_object->position() + m_offset : m_offset;
    const island::Island* island = routeIsland();
    // The height is clamped between the island's ground height and surface height at that x and z.
    if (const island::IslandDefinition* ground = island ? island->definition() : nullptr)
        at.y = std::clamp(at.y, ground->height(at), ground->surfaceHeight(at));
    return at;
}

bool AnimalPathTargetObject::isReachedAt(const island::WorldPathNode* node, const math::Vector3D& point) const {
    if (!node || node != this->node()) return false;
    const math::Vector3D target = position();
    // Reached means inside a vertical cylinder: height within the tolerance and horizontal
    // distance within the radius. Radius 2 with dx 1 and dz 1 gives 2 <= 4.
    if (std::fabs(point.y - target.y) > m_verticalTolerance) return false;
    const float dx = point.x - target.x;
    const float dz = point.z - target.z;
    return dx * dx + dz * dz <= m_radius * m_radius;
}

// Only an item's own attach lines count, so removing one makes handleNodeRemoved return 2.
bool AnimalPathTargetObject::dependsOnNode(const island::WorldPathNode* node) const {
    const item::Item* item = m_object ? m_object->asItem() : nullptr;
    return item && item->isOwnAttachLine(node);
}

bool AnimalPathTargetNode::isReachedAt(const island::WorldPathNode* node, const math::Vector3D& point) const {
    // Node targets use a sphere instead: the same node and the full 3D distance within the radius.
    return node == m_node && (point - m_position).lengthSquared() <= m_radius * m_radius;
}

// ---- building ---------------------------------------------------------------------------------------

AnimalPath::AnimalPath(Animal& animal, std::unique_ptr<AnimalPathTarget> target)
    : m_animal(animal), m_target(std::move(target)) {}

AnimalPath::~AnimalPath() = default;

std::unique_ptr<AnimalPath> AnimalPath::build(Animal& animal, island::WorldPathNode* startNode,
                                              const math::Vector3D& startPoint,
                                              std::unique_ptr<AnimalPathTarget> target,
                                              const std::vector<island::WorldPathLink*>& links) {
    auto path = std::make_unique<AnimalPath>(animal, std::move(target));
    AnimalPathPoint start{startNode, startPoint, item::LinePosition{}};
    // A start on a line gets the line position nearest the start point; any other start keeps the
    // default position.
    if (isRouteLineNode(startNode) && startNode->asAttachLine())
        start.linePosition = startNode->asAttachLine()->nearestPosition(startPoint);
    AnimalRoutePlanner planner(animal, *path, start);
    AnimalPathTarget* goal = path->target();
    // Without a target, the goal is the start point.
    const math::Vector3D goalPoint = goal ? goal->position() : startPoint;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const island::WorldPathLink& link = *links[i];
        const bool last = i + 1 == links.size();
        const math::Vector3D afterwards = last ? goalPoint : links[i + 1]->leavePoint;
        // A line under the sea on the way is swum past.
        if (isRouteAreaNode(link.from) && isRouteLineNode(link.to) && planner.seaLevel() > link.enterPoint.y &&
            planner.seaLevel() > afterwards.y)
            continue;
        // A leg to the leave point is planned only when the current point is not already there.
        if (planner.current().point != link.leavePoint)
            planner.plan(planner.current(), AnimalPathPoint{link.from, link.leavePoint, link.leavePosition}, link.to);
        // The node after link.to is passed along so that a leg on a line can pick its take-off.
        planner.plan(planner.current(), AnimalPathPoint{link.to, link.enterPoint, link.enterPosition},
                     last ? nullptr : links[i + 1]->to);
        // Whichever leg ended last, planning of the next link starts from link.to.
        planner.setCurrentNode(link.to);
    }
    // No final leg when the chain already ends at the goal and made at least one leg; an empty
    // chain always gets a final leg, even one of zero length.
    if (planner.current().point == goalPoint && !path->steps().empty()) return path;
    // The final leg goes to the target's node, or stays on the current node when there is no
    // target.
    AnimalPathPoint end{goal ? goal->node() : planner.current().node, goalPoint, item::LinePosition{}};
    if (isRouteLineNode(end.node) && end.node->asAttachLine())
        end.linePosition = end.node->asAttachLine()->nearestPosition(goalPoint);
    planner.plan(planner.current(), end, nullptr);
    return path;
}

// ---- following --------------------------------------------------------------------------------------

const AnimalPathStep* AnimalPath::legInProgress() const {
    if (m_steps.empty()) return nullptr;
    // m_next counts legs begun, so the leg in progress is m_next - 1, clamped to the last leg;
    // before any leg begins, it is the first leg.
    return &m_steps[m_next == 0 ? 0 : std::min<std::size_t>(m_next - 1, m_steps.size() - 1)];
}

void AnimalPath::beginNextLeg() {
    // m_next is advanced before begin() is called on the new motion.
    m_motion = m_animal.createMotion(m_steps[m_next]);
    ++m_next;
    m_motion->begin();
}

void AnimalPath::endMotion() {
    if (!m_motion) return;
    m_motion->end();
    m_motion.reset();
}

void AnimalPath::finishLeg() {
    // Occupancy of the leg's end node is recorded before the motion ends.
    if (const AnimalPathStep* leg = legInProgress())
        if (leg->to.node) leg->to.node->addOccupant(&m_animal);
    endMotion();
}

void AnimalPath::start() {
    // Does nothing while a motion runs or when no legs remain.
    if (m_motion || m_next >= m_steps.size()) return;
    beginNextLeg();
    // Legs that finish as soon as they begin are completed here, so one call may run several legs
    // or the whole path.
    while (m_motion && m_motion->isFinished()) {
        finishLeg();
        if (m_next >= m_steps.size()) break;
        beginNextLeg();
    }
}

void AnimalPath::update(float dt) {
    if (!m_motion) return;
    // A motion that finishes during this update is handled in the same call.
    if (!m_motion->isFinished()) m_motion->update(dt);
    if (!m_motion->isFinished()) return;
    // A stopped path ends its motion without finishing the leg, so no occupant is added and no
    // further leg begins.
    if (m_stopped) {
        endMotion();
        return;
    }
    finishLeg();
    // At most one new leg per update; one that finishes on begin is handled on the next update.
    if (m_next < m_steps.size()) beginNextLeg();
}

// Also true for an empty path that never started.
bool AnimalPath::isDone() const { return !m_motion && m_next == m_steps.size(); }

bool AnimalPath::arriveEarly() {
    if (isDone() || needsReplan()) return false;
    // Early arrival applies only on the last leg, on the ground, and with a target.
    if (!m_motion || m_next != m_steps.size() || m_motion->isAirborne() || !m_target) return false;
    if (!m_target->isReachedAt(m_animal.currentNode(), m_animal.position())) return false;
    // m_next already equals the leg count, so once the motion is released the path is done.
    finishLeg();
    return true;
}

bool AnimalPath::needsReplan() const {
    // A path is never replanned mid-jump; it waits for the landing.
    if (isMidJump()) return false;
    if (m_stopped || m_steps.empty() || !m_target) return true;
    const AnimalPathPoint& end = m_steps.back().to;
    if (m_target->isReachedAt(end.node, end.point)) return false;
    // A path ending on a line that misses the target always needs replanning.
    if (isRouteLineNode(end.node)) return true;
    // Otherwise the path is kept only when its end is the target's own non-null node and the
    // animal is not already an occupant of it.
    return !(m_target->node() == end.node && end.node && !island::hasOccupant(*end.node, &m_animal));
}

bool AnimalPath::isMidJump() const { return m_motion && m_motion->isAirborne() && !m_motion->isFinished(); }

island::WorldPathNode* AnimalPath::currentDestinationNode() const {
    const AnimalPathStep* leg = legInProgress();
    return leg ? leg->to.node : m_animal.currentNode();
}

math::Vector3D AnimalPath::currentDestinationPoint() const {
    const AnimalPathStep* leg = legInProgress();
    return leg ? leg->to.point : m_animal.position();
}

// ---- repair -----------------------------------------------------------------------------------------

int AnimalPath::handleNodeRemoved(island::WorldPathNode* node) {
    // Checked before anything else, so a target that depends on the node wins over every other
    // case.
    if (m_target && m_target->dependsOnNode(node)) return 2;
    if (m_stopped) {
        // A stopped path only puts the animal on the ground when it stood on the removed node.
        if (node && node == m_animal.currentNode()) m_animal.standOnGround();
        return 1;
    }
    std::size_t found = m_steps.size();
    // Searches backwards, so found is the last leg touching the node.
    for (std::size_t i = m_steps.size(); i-- > 0;) {
        if (m_steps[i].from.node == node || m_steps[i].to.node == node) {
            found = i;
            break;
        }
    }
    if (found == m_steps.size()) return 0;
    // That leg lies before the one in progress, so legs up to it are dropped and the path carries
    // on. With the node in leg 1 and m_next 4, legs 0 and 1 go and m_next becomes 2.
    if (found + 1 < m_next) {
        m_steps.erase(m_steps.begin(), m_steps.begin() + static_cast<std::ptrdiff_t>(found + 1));
        m_next -= static_cast<unsigned>(found + 1);
        return 0;
    }
    island::WorldPathNode* going = currentDestinationNode();
    const item::AttachLine* line = node ? node->asAttachLine() : nullptr;
    // An animal on, heading to or moving along the removed node is put on the ground; otherwise it
    // is recorded as an occupant of the node it was heading to.
    if (node == m_animal.currentNode() || node == going || (m_motion && line && m_motion->usesAttachLine(line)))
        m_animal.standOnGround();
    else if (going)
        going->addOccupant(&m_animal);
    m_steps.clear();
    m_next = 0;
    // A jump in the air keeps its motion; update then ends it on landing because the path is
    // stopped.
    if (!isMidJump()) endMotion();
    m_stopped = true;
    return 1;
}

bool AnimalPath::usesNodesOf(island::Object* object) const {
    // Only an item's own attach lines count; any other object gives false.
    const item::Item* item = object ? object->asItem() : nullptr;
    if (!item) return false;
    return std::any_of(m_steps.begin(), m_steps.end(), [item](const AnimalPathStep& step) {
        return item->isOwnAttachLine(step.from.node) || item->isOwnAttachLine(step.to.node);
    });
}

}  // namespace animal

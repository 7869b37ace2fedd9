#pragma once
// item::AttachLine: a line of an item along which animals sit, hang, cling,
// stand or recline and along which they walk or swing hand over hand (a
// branch, the rim of a hammock, the edge of a raft). Each item definition
// describes its lines (item::AttachLineDefinition, in the item's own frame);
// each live item makes one live line per description, placed in the world
// wherever the item stands. A live line is a node of the island's path graph
// (kind 1): animals find their way onto it, enter it, move along it in line
// positions (item/LinePosition.h) and leave it.
//
// Postures, movements and sides are bit sets read from arrays of names; "all"
// sets every bit and a name outside the table counts as none (0):
//   postures  "hang" 1, "hangUpsideDown" 2, "cling" 4, "stand" 8, "sit" 16, "recline" 32
//   movements "walk" 1, "brachiate" 2
//   sides     "right" 1, "left" 2
//
// A line of fewer than two points has no segments: its length is 0, every
// position on it is (0, 0) and its point is its only point (or the origin).

#include <cstdint>
#include <vector>

#include "container/HashTable.h"
#include "island/WorldPath.h"
#include "item/LinePosition.h"
#include "math/Vector3D.h"
#include "misc/MissingNames.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace island {
class Area;
class AreaCell;
class Object;
}

namespace item {

class Item;

// Every bit of a flag set.
constexpr std::int32_t ALL_FLAGS = -1;

// The bit of a posture, movement or side name; ALL_FLAGS for "all"; 0 for any other name.
std::int32_t postureFlag(Symbol name);
std::int32_t movementFlag(Symbol name);
std::int32_t sideFlag(Symbol name);
// The name of a single posture or movement bit, "all" for ALL_FLAGS, the empty
// symbol for any other value.
Symbol postureName(std::int32_t bit);
Symbol movementName(std::int32_t bit);

// The names an animal supports on lines (postures and movements), used as a set.
using SupportedLineBehaviors = container::HashTable<Symbol, bool, container::Hash<Symbol>>;

// One line of an item definition's "attachLines".
class AttachLineDefinition {
public:
    // Keys, in this order, each optional: "stillBehaviors", "moveBehaviors",
    // "sides" (arrays of names: a present key starts from no bit), "points"
    // (an array of points of three numbers, in the item's frame; replaces the
    // points and their segment lengths), "name", "front", "singleOccupancy".
    void read(const bang::Dictionary& dictionary);

    std::int32_t stillBehaviors() const { return m_stillBehaviors; }
    std::int32_t moveBehaviors() const { return m_moveBehaviors; }
    std::int32_t sides() const { return m_sides; }
    const std::vector<math::Vector3D>& points() const { return m_points; }
    // The length of each of the n - 1 segments between the points.
    const std::vector<float>& segmentLengths() const { return m_segmentLengths; }
    Symbol name() const { return m_name; }
    // Occupants are drawn in front of the item (else behind it).
    bool isFront() const { return m_front; }
    // At most one animal at a time.
    bool isSingleOccupancy() const { return m_singleOccupancy; }
    // The postures and movements this line names (a set of "all" names none)
    // that are not in the supported set, in bit order: what an animal on the
    // line has no action for.
    void unsupportedBehaviors(const SupportedLineBehaviors& supported, std::vector<Symbol>& out) const;
    // Reports each of the names once per line definition, as lacked by the
    // animal of that name on this line of the item of that name.
    void reportUnsupported(const std::vector<Symbol>& names, Symbol animal, Symbol item) const;

private:
    std::int32_t m_stillBehaviors = ALL_FLAGS;
    std::int32_t m_moveBehaviors = ALL_FLAGS;
    std::int32_t m_sides = ALL_FLAGS;
    std::vector<math::Vector3D> m_points;
    std::vector<float> m_segmentLengths;
    Symbol m_name = Symbol::empty();
    bool m_front = true;
    bool m_singleOccupancy = false;
    mutable misc::MissingNames m_missingActions;
};

class AttachLine : public island::WorldPathNode {
public:
    // The line of the definition on the item (either may be null: a line of
    // no item, its points set in the world directly, allows everything).
    AttachLine(const AttachLineDefinition* definition, Item* item);

    // ---- the path node ----------------------------------------------------------------------
    std::int32_t kind() const override { return ATTACH_LINE; }
    AttachLine* asAttachLine() override { return this; }
    // The path node's addition (the walker is told its node); for an animal
    // its line seat takes the nearest place on the line and one posture and
    // one way of moving, each drawn at random among those the line allows and
    // the animal's type supports (none when there are none; a posture or
    // movement that the line names and no kind of animal has an action for
    // is reported), then the item's
    // onOccupantAdded; on a single-occupancy line the island's interaction
    // manager hears that the line is taken.
    void addOccupant(island::WorldPathWalker* walker) override;
    // The path node's removal, then its item's onOccupantRemoved.
    void removeOccupant(island::WorldPathWalker* walker) override;
    // False while disabled, or while a single-occupancy line has an occupant.
    bool isEnterable() const override;

    const AttachLineDefinition* definition() const { return m_definition; }
    Item* item() const { return m_item; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    Symbol name() const;

    // ---- geometry -----------------------------------------------------------------------------
    // The definition's points in the world: translated to the item's position,
    // turned by its rotation about (0, 0, -1), scaled by its kind's "scale" (x
    // and y) and mirrored in x when it faces left.
    void place(const Item& item);
    // The points directly (a line of no item), with their segment lengths.
    void setWorldPoints(std::vector<math::Vector3D> points);
    const std::vector<math::Vector3D>& worldPoints() const { return m_worldPoints; }

    // One fewer than the points; 0 without two points.
    unsigned segmentCount() const;
    // False (outputs unchanged) for a segment the line does not have.
    bool segment(unsigned index, math::Vector3D& start, math::Vector3D& end, float& length) const;
    // 0 for a segment the line does not have.
    float segmentLength(unsigned index) const;
    // The sum of the segment lengths.
    float length() const;

    // The place nearest the point: the first segment of the smallest squared distance.
    LinePosition nearestPosition(const math::Vector3D& point) const;
    // The point at the place (the place taken onto the line).
    math::Vector3D pointAt(const LinePosition& position) const;
    // The length from the line's start to the place.
    float distanceTo(const LinePosition& position) const;
    float distanceBetween(const LinePosition& a, const LinePosition& b) const;
    // The place at the length from the start: (0, 0) for 0 or less, the last
    // segment at 1 beyond the end; a boundary belongs to the earlier segment.
    LinePosition positionAtDistance(float distance) const;
    // The place the distance away from `from`, forward (to higher segments)
    // unless `toward` lies before `from`; the move does not stop at `toward`
    // but at either end of the line.
    LinePosition advance(const LinePosition& from, const LinePosition& toward, float distance) const;
    // A random point: a random segment, then a random fraction along it.
    math::Vector3D randomPosition() const;

    // Where the line joins the walking area: at its first point under the
    // water level, which is then the area's point as well (with the cell that
    // holds it); else at its point whose nearest free cell lies nearest (the
    // first of equal ones), that cell's position being the area's point. False
    // for a line without points or when the area has no cell to offer.
    bool areaConnection(island::Area& area, float waterLevel, LinePosition& position, island::AreaCell*& cell,
                        math::Vector3D& point) const;
    // The closest points of the parts of the two lines above the water level,
    // as places on each (the first pair of segments wins among equally close
    // ones); false when either line has no part above the water.
    bool closestPositionsAboveWater(const AttachLine& other, float waterLevel, LinePosition& mine,
                                    LinePosition& theirs) const;

    // ---- animals on the line ----------------------------------------------------------------------
    // Faces and turns an animal at the place on the line, on the side (1 right,
    // 2 left), going forward (to higher segments) or back: the rotation follows
    // the segment's direction in the screen plane when the segment is longer
    // than 1 (180 more going back, 180 more on the right side); going forward
    // it faces left unless on the left side, going back it faces left only on
    // the left side.
    void orientAnimal(island::Object& animal, const LinePosition& position, std::int32_t side, bool forward) const;
    // The facing (island::Object::LEFT or RIGHT) of an animal on the side going
    // forward or back, as orientAnimal sets it.
    static std::int32_t facing(std::int32_t side, bool forward);
    // The posture bits (in bit order) and movement bits the line allows and
    // the animal supports by name.
    void stillBehaviorsFor(const SupportedLineBehaviors& supported, std::vector<std::int32_t>& out) const;
    void moveBehaviorsFor(const SupportedLineBehaviors& supported, std::vector<std::int32_t>& out) const;

private:
    // The place of point i: (i, 0), the last point (last segment, 1).
    LinePosition pointPosition(unsigned index) const;
    // The segment of the place, taken onto the line (the line has segments).
    unsigned segmentOf(const LinePosition& position) const;
    void measureSegments();

    const AttachLineDefinition* m_definition;
    Item* m_item;
    bool m_enabled = true;
    std::vector<math::Vector3D> m_worldPoints;
    std::vector<float> m_segmentLengths;
};

}  // namespace item

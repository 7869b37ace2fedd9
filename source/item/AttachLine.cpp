/*
 * Maps posture, movement and side names to bits, reads a line's description from a dictionary, and
 * runs live lines that animals occupy as path nodes. A live line keeps its world points and a
 * parallel list of segment lengths; place, setWorldPoints and measureSegments fill them, and every
 * geometric query indexes both together. Places on a line are (segment, fraction) pairs, taken
 * onto the line by segmentOf and by clamping the fraction before use. When an animal enters, its
 * seat takes the nearest place and a posture and movement drawn from what both the line and the
 * animal's kind allow.
 */
#include "item/AttachLine.h"

#include <algorithm>
#include <cmath>

#include "animal/Animal.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "island/Area.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/MatrixStack.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "misc/Log.h"

namespace item {

namespace {

// Passed to every lookup and log report so the messages name the reading method.
const char16_t* const ATTACH_LINE_READER = u"item::AttachLineDefinition::read";

// Each table below pairs a name with a distinct power of two, so a set of names ORs into one
// value.
struct NamedFlag {
    const char16_t* name;
    std::int32_t bit;
};

// In bit order; "none" and "all" are handled apart.
constexpr NamedFlag POSTURES[] = {{u"hang", 1},  {u"hangUpsideDown", 2}, {u"cling", 4},
                                  {u"stand", 8}, {u"sit", 16},           {u"recline", 32}};
constexpr NamedFlag MOVEMENTS[] = {{u"walk", 1}, {u"brachiate", 2}};
constexpr NamedFlag SIDES[] = {{u"right", 1}, {u"left", 2}};

// "all" is checked before the table; any name the table lacks gives 0, which readers treat as
// none.
template <std::size_t N>
std::int32_t flagOf(const NamedFlag (&table)[N], Symbol name) {
    static const Symbol all(u"all");
    if (name == all) return ALL_FLAGS;
    for (const NamedFlag& entry : table)
        if (name == Symbol(entry.name)) return entry.bit;
    return 0;
}

// Matches only a single exact bit: a combined value such as 3 (hang and hangUpsideDown) gives the
// empty symbol.
template <std::size_t N>
Symbol nameOf(const NamedFlag (&table)[N], std::int32_t bit) {
    if (bit == ALL_FLAGS) return Symbol(u"all");
    for (const NamedFlag& entry : table)
        if (entry.bit == bit) return Symbol(entry.name);
    return Symbol::empty();
}

// The OR of the named bits of the array under the key; the flags unchanged
// when the key is absent.
template <std::size_t N>
void readFlags(const bang::Dictionary& dictionary, const char16_t* key, const NamedFlag (&table)[N],
               std::int32_t& flags) {
    bang::Array names;
    if (!bang::lookup(dictionary, Symbol(key), bang::TYPE_ARRAY, names, ATTACH_LINE_READER)) return;
    static const Symbol none(u"none");
    // Flags are reset only once the key is found, so an absent key keeps the ALL_FLAGS default.
    // For example ["hang", "sit"] gives 1 | 16 = 17.
    flags = 0;
    for (unsigned i = 0; i < names.size(); ++i) {
        // Non-symbol elements are skipped without a report.
        if (names.get(i).type() != bang::TYPE_SYMBOL) continue;
        const Symbol name = names.get(i).symbol();
        const std::int32_t bit = flagOf(table, name);
        // "none" maps to 0 too, but it is meant, so only other unknown names are logged.
        if (bit == 0 && name != none)
            logReportf(u"%s: the name '%s' of \"%s\" not found; it counts as none", ATTACH_LINE_READER,
                       name.text() ? name.text() : u"", key);
        flags |= bit;
    }
}

// Some kind of animal has an action of the name for lines.
bool anyAnimalTakes(Symbol name) {
    // Scans every animal definition, so the cost grows with the number of animal kinds.
    const animal::AnimalDatabase& animals = animal::AnimalDatabase::instance();
    for (Symbol kind : animals.definitionNames())
        if (const animal::AnimalDefinition* definition = animals.definition(kind))
            if (definition->lineBehaviors().containsKey(name)) return true;
    return false;
}

// The names of the table's bits that the set names (all of them: none) and
// the supported set lacks.
template <std::size_t N>
void unsupportedFor(const NamedFlag (&table)[N], std::int32_t named, const SupportedLineBehaviors& supported,
                    std::vector<Symbol>& out) {
    // A set of "all" names nothing in particular, so nothing can be unsupported.
    if (named == ALL_FLAGS) return;
    for (const NamedFlag& entry : table)
        if ((named & entry.bit) != 0 && !supported.containsKey(Symbol(entry.name))) out.push_back(Symbol(entry.name));
}

template <std::size_t N>
void allowedFor(const NamedFlag (&table)[N], std::int32_t allowed, const SupportedLineBehaviors& supported,
                std::vector<std::int32_t>& out) {
    // The output is cleared first; with ALL_FLAGS every bit passes, leaving exactly the supported
    // names in table order.
    out.clear();
    for (const NamedFlag& entry : table)
        if ((allowed & entry.bit) != 0 && supported.containsKey(Symbol(entry.name))) out.push_back(entry.bit);
}

std::vector<float> lengthsOf(const std::vector<math::Vector3D>& points) {
    std::vector<float> lengths;
    // n points give n - 1 lengths; zero or one point gives an empty list.
    for (std::size_t i = 1; i < points.size(); ++i) lengths.push_back((points[i] - points[i - 1]).length());
    return lengths;
}

// The part of the segment from start to end (of the length) at or above the
// water plane y = waterLevel: false when the whole segment lies under it.
bool findAboveWaterSegment(const math::Vector3D& start, const math::Vector3D& end, float length, float waterLevel,
                           math::Segment& part, float& partLength) {
    const bool startAbove = start.y >= waterLevel;
    const bool endAbove = end.y >= waterLevel;
    if (!startAbove && !endAbove) return false;
    // Both ends above water keep the whole segment. A near-zero segment with one end under the
    // water is dropped instead of being divided by its tiny length.
    if ((startAbove && endAbove) || length < 0.0001f) {
        if (!startAbove || !endAbove) return false;
        part = math::Segment(start, end);
        partLength = length;
        return true;
    }
    // The distance k along the segment at which it crosses the water.
    math::Vector3D direction = end - start;
    direction *= 1.0f / length;
    // Because direction is a unit vector, k is a distance along the segment. The ends lie on
    // opposite sides of the water, so direction.y is not 0. Example: start y 0, end y 4, length 4,
    // water 1 gives k = 1; the start is under water, so the part runs from the crossing to the end
    // with length 3.
    const float k = (waterLevel - start.y) / direction.y;
    math::Vector3D crossing = direction;
    crossing *= k;
    crossing += start;
    if (startAbove) {
        part = math::Segment(start, crossing);
        partLength = k;
    } else {
        part = math::Segment(crossing, end);
        partLength = length - k;
    }
    return true;
}

// The fraction along the segment from start of the point on it.
float fractionAlong(const math::Vector3D& start, float length, const math::Vector3D& point) {
    // Zero, negative or NaN lengths give 0.
    if (!(length > 0.0f)) return 0.0f;
    return std::clamp((point - start).length() / length, 0.0f, 1.0f);
}

// Whether a lies before b on a line: an earlier segment, or the same one nearer its start.
bool isBefore(const LinePosition& a, const LinePosition& b) {
    // Strict comparisons: equal places are not before each other, so advance moves forward when
    // toward equals from.
    return a.segment < b.segment || (a.segment == b.segment && a.fraction < b.fraction);
}

// The animal of a walker on a line (null for walkers that are no animals).
animal::Animal* animalOf(island::WorldPathWalker* walker) {
    // A walker that is not an island object has no animal.
    auto* object = dynamic_cast<island::Object*>(walker);
    return object ? object->asAnimal() : nullptr;
}

// One of the values drawn at random; 0 when there are none.
std::int32_t randomElement(const std::vector<std::int32_t>& values) {
    // The raw random number, taken modulo the count, picks the index.
    return values.empty() ? 0 : values[static_cast<std::size_t>(math::random()) % values.size()];
}

}  // namespace

std::int32_t postureFlag(Symbol name) { return flagOf(POSTURES, name); }
std::int32_t movementFlag(Symbol name) { return flagOf(MOVEMENTS, name); }
std::int32_t sideFlag(Symbol name) { return flagOf(SIDES, name); }
Symbol postureName(std::int32_t bit) { return nameOf(POSTURES, bit); }
Symbol movementName(std::int32_t bit) { return nameOf(MOVEMENTS, bit); }

// ---- the definition ------------------------------------------------------------------------------

void AttachLineDefinition::read(const bang::Dictionary& dictionary) {
    // The flags are read first, then the points, then the scalar keys.
    readFlags(dictionary, u"stillBehaviors", POSTURES, m_stillBehaviors);
    readFlags(dictionary, u"moveBehaviors", MOVEMENTS, m_moveBehaviors);
    readFlags(dictionary, u"sides", SIDES, m_sides);
    static const Symbol pointsKey(u"points");
    bang::Array points;
    if (bang::lookup(dictionary, pointsKey, bang::TYPE_ARRAY, points, ATTACH_LINE_READER)) {
        m_points.clear();
        for (unsigned i = 0; i < points.size(); ++i) {
            const bang::Token& element = points.get(i);
            // Bad elements are logged with their input index and skipped, while the rest are still
            // read; numbers past the third are ignored.
            if (element.type() != bang::TYPE_ARRAY || element.array().size() < 3) {
                logReportf(u"%s: point %u of \"points\" is no array of three numbers", ATTACH_LINE_READER, i);
                continue;
            }
            const bang::Array& xyz = element.array();
            m_points.emplace_back(xyz.get(0).number(), xyz.get(1).number(), xyz.get(2).number());
        }
        // Lengths are recomputed only when "points" is present, so they always match the points.
        m_segmentLengths = lengthsOf(m_points);
    }
    static const Symbol nameKey(u"name");
    static const Symbol frontKey(u"front");
    static const Symbol singleOccupancyKey(u"singleOccupancy");
    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, m_name, ATTACH_LINE_READER);
    bang::lookup(dictionary, frontKey, bang::TYPE_SYMBOL, m_front, ATTACH_LINE_READER);
    bang::lookup(dictionary, singleOccupancyKey, bang::TYPE_SYMBOL, m_singleOccupancy, ATTACH_LINE_READER);
}

void AttachLineDefinition::unsupportedBehaviors(const SupportedLineBehaviors& supported,
                                                std::vector<Symbol>& out) const {
    // Postures come before movements in the output.
    out.clear();
    unsupportedFor(POSTURES, m_stillBehaviors, supported, out);
    unsupportedFor(MOVEMENTS, m_moveBehaviors, supported, out);
}

void AttachLineDefinition::reportUnsupported(const std::vector<Symbol>& names, Symbol animal, Symbol item) const {
    // With nothing to report, the label string is never built.
    if (names.empty()) return;
    const String asker = String(u"item::AttachLine '") + m_name.toNonNullString() + u"' of the item '" +
                         item.toNonNullString() + u"', animal '" + animal.toNonNullString() + u"'";
    // m_missingActions is mutable so this const method can record what it reports.
    for (Symbol name : names) m_missingActions.report(u"action", name, asker.text());
}

// ---- the live line ---------------------------------------------------------------------------------

AttachLine::AttachLine(const AttachLineDefinition* definition, Item* item) : m_definition(definition), m_item(item) {
    // Without an item the line has no points until setWorldPoints is called.
    if (item) place(*item);
}

Symbol AttachLine::name() const { return m_definition ? m_definition->name() : Symbol::empty(); }

void AttachLine::addOccupant(island::WorldPathWalker* walker) {
    // Null walkers and walkers already on the line are ignored, so the item is never told twice.
    if (!walker || island::hasOccupant(*this, walker)) return;
    island::WorldPathNode::addOccupant(walker);
    animal::Animal* animal = animalOf(walker);
    if (animal) {
        animal::Animal::LineSeat& seat = animal->lineSeat();
        const LinePosition at = nearestPosition(animal->position());
        seat.segment = at.segment;
        seat.fraction = at.fraction;
        const SupportedLineBehaviors& supported = animal->definition()->lineBehaviors();
        if (m_definition) {
            // What the line names and this animal cannot take is a fault of
            // the data only when no kind of animal has an action for it.
            std::vector<Symbol> lacking;
            m_definition->unsupportedBehaviors(supported, lacking);
            // Keep only the names that no kind of animal can act on; the rest are merely
            // unsupported by this animal.
            lacking.erase(std::remove_if(lacking.begin(), lacking.end(), anyAnimalTakes), lacking.end());
            m_definition->reportUnsupported(lacking, animal->definition()->name(),
                                            m_item && m_item->definition() ? m_item->definition()->name() : Symbol::empty());
        }
        // choices is reused: allowedFor clears it before each fill.
        std::vector<std::int32_t> choices;
        stillBehaviorsFor(supported, choices);
        seat.stillPosture = randomElement(choices);
        moveBehaviorsFor(supported, choices);
        seat.movePosture = randomElement(choices);
    }
    // The item is told even about walkers that are not animals, with a null animal.
    if (m_item) m_item->onOccupantAdded(animal);
    // For a single-occupancy line, the current island (if any) hears that this node changed, since
    // it can no longer be entered.
    if (m_definition && m_definition->isSingleOccupancy())
        if (island::Island* island = island::Islands::instance().currentIsland())
            island->pathNodeChanged(this);
}

void AttachLine::removeOccupant(island::WorldPathWalker* walker) {
    island::WorldPathNode::removeOccupant(walker);
    if (m_item) m_item->onOccupantRemoved(animalOf(walker));
}

bool AttachLine::isEnterable() const {
    if (!m_enabled) return false;
    // A line with no definition accepts any number of occupants.
    return !(m_definition && m_definition->isSingleOccupancy() && !occupants().empty());
}

void AttachLine::place(const Item& item) {
    if (!m_definition) return;
    // A kind without a definition gets scale 1. Scaling touches only x and y.
    const float scale = item.definition() ? item.definition()->scale() : 1.0f;
    math::MatrixStack world;
    world.push();
    world.translate(item.position());
    // A rotation of 0 is skipped; facing left is applied as a negative x scale.
    if (item.rotation() != 0.0f) world.rotate(math::Vector3D(0.0f, 0.0f, -1.0f), item.rotation());
    world.scale(scale, scale, 1.0f);
    if (item.orientation() == island::Object::LEFT) world.scale(-1.0f, 1.0f, 1.0f);
    // The world points are rebuilt from scratch, then measured, which keeps the two parallel
    // arrays the same size.
    m_worldPoints.clear();
    for (const math::Vector3D& point : m_definition->points()) m_worldPoints.push_back(world.top().transformPoint(point));
    measureSegments();
}

void AttachLine::setWorldPoints(std::vector<math::Vector3D> points) {
    m_worldPoints = std::move(points);
    measureSegments();
}

// Must follow every change to m_worldPoints, since segment(), pointAt and the distance methods
// read both arrays by the same index.
void AttachLine::measureSegments() { m_segmentLengths = lengthsOf(m_worldPoints); }

unsigned AttachLine::segmentCount() const { return static_cast<unsigned>(m_segmentLengths.size()); }

bool AttachLine::segment(unsigned index, math::Vector3D& start, math::Vector3D& end, float& length) const {
    if (index >= segmentCount()) return false;
    start = m_worldPoints[index];
    end = m_worldPoints[index + 1];
    length = m_segmentLengths[index];
    return true;
}

float AttachLine::segmentLength(unsigned index) const {
    return index < segmentCount() ? m_segmentLengths[index] : 0.0f;
}

float AttachLine::length() const {
    float sum = 0.0f;
    for (float l : m_segmentLengths) sum += l;
    return sum;
}

unsigned AttachLine::segmentOf(const LinePosition& position) const {
    // Negative segments become 0 and too-large ones become the last segment. Callers must first
    // make sure the line has segments.
    return position.segment < 0 ? 0u : std::min(static_cast<unsigned>(position.segment), segmentCount() - 1);
}

LinePosition AttachLine::pointPosition(unsigned index) const {
    const unsigned segments = segmentCount();
    // An index past the last segment maps to the end of the last segment; with 3 points, index 2
    // gives (1, 1).
    if (segments > 0 && index >= segments) return LinePosition{static_cast<std::int32_t>(segments - 1), 1.0f};
    return LinePosition{static_cast<std::int32_t>(index), 0.0f};
}

LinePosition AttachLine::nearestPosition(const math::Vector3D& point) const {
    LinePosition best;
    float nearest = 0.0f;
    for (unsigned i = 0; i < segmentCount(); ++i) {
        math::Vector3D closest;
        float t = 0.0f;
        math::Segment(m_worldPoints[i], m_worldPoints[i + 1]).closestPoint(point, closest, t);
        const float distance = (closest - point).lengthSquared();
        // The first segment seeds the minimum, and the strict < keeps the first of equal
        // distances. With no segments the default place is returned.
        if (i == 0 || distance < nearest) {
            nearest = distance;
            best = LinePosition{static_cast<std::int32_t>(i), t};
        }
    }
    return best;
}

math::Vector3D AttachLine::pointAt(const LinePosition& position) const {
    if (m_worldPoints.empty()) return math::Vector3D();
    if (segmentCount() == 0) return m_worldPoints.front();
    const unsigned segment = segmentOf(position);
    // The segment and the fraction are both clamped, so any place yields a point on the line.
    const float t = std::clamp(position.fraction, 0.0f, 1.0f);
    const math::Vector3D& start = m_worldPoints[segment];
    math::Vector3D along = m_worldPoints[segment + 1] - start;
    along *= t;
    return start + along;
}

float AttachLine::distanceTo(const LinePosition& position) const {
    if (segmentCount() == 0) return 0.0f;
    const unsigned segment = segmentOf(position);
    float distance = 0.0f;
    for (unsigned i = 0; i < segment; ++i) distance += m_segmentLengths[i];
    // With lengths [2, 4], the place (1, 0.25) lies at 2 + 0.25 * 4 = 3.
    return distance + std::clamp(position.fraction, 0.0f, 1.0f) * m_segmentLengths[segment];
}

float AttachLine::distanceBetween(const LinePosition& a, const LinePosition& b) const {
    // Absolute difference, so the order of the two places does not matter.
    return std::fabs(distanceTo(b) - distanceTo(a));
}

LinePosition AttachLine::positionAtDistance(float distance) const {
    const unsigned segments = segmentCount();
    // The negated test also sends NaN to (0, 0).
    if (!(distance > 0.0f) || segments == 0) return LinePosition{};
    float remaining = distance;
    for (unsigned i = 0; i < segments; ++i) {
        const float length = m_segmentLengths[i];
        // <= puts a boundary on the earlier segment: with lengths [2, 4], distance 2 gives (0, 1)
        // and distance 3 gives (1, 0.25).
        if (remaining <= length)
            return LinePosition{static_cast<std::int32_t>(i), length > 0.0f ? remaining / length : 1.0f};
        remaining -= length;
    }
    return LinePosition{static_cast<std::int32_t>(segments - 1), 1.0f};
}

LinePosition AttachLine::advance(const LinePosition& from, const LinePosition& toward, float distance) const {
    const unsigned segments = segmentCount();
    if (segments == 0) return LinePosition{};
    // A negative distance moves nowhere.
    float remaining = std::max(distance, 0.0f);
    auto segment = static_cast<std::int32_t>(segmentOf(from));
    float t = std::clamp(from.fraction, 0.0f, 1.0f);
    const auto last = static_cast<std::int32_t>(segments - 1);
    // Forward walk: each segment offers what lies past t. With lengths [2, 4], from (0, 0.5) and
    // distance 3: the first segment offers 1, leaving 2, and the next offers 4, so the result is
    // (1, 0.5).
    if (!isBefore(toward, from)) {
        for (; segment <= last; ++segment, t = 0.0f) {
            const float length = m_segmentLengths[static_cast<unsigned>(segment)];
            const float offered = (1.0f - t) * length;
            // The strict < means a zero-length segment (offered 0) is never chosen, which avoids
            // dividing by its length.
            if (remaining < offered) return LinePosition{segment, t + remaining / length};
            remaining -= offered;
        }
        // Running past the end stops at the last point.
        return LinePosition{last, 1.0f};
    }
    // Backward walk: each segment offers what lies before t. With lengths [2, 4], from (1, 0.5)
    // and distance 3: the first step offers 2, leaving 1, then segment 0 offers 2, giving (0,
    // 0.5).
    for (; segment >= 0; --segment, t = 1.0f) {
        const float length = m_segmentLengths[static_cast<unsigned>(segment)];
        const float offered = t * length;
        if (remaining < offered) return LinePosition{segment, t - remaining / length};
        remaining -= offered;
    }
    // Running past the start stops at (0, 0).
    return LinePosition{};
}

math::Vector3D AttachLine::randomPosition() const {
    const unsigned segments = segmentCount();
    if (segments == 0) return pointAt(LinePosition{});
    // Each segment is equally likely whatever its length, so points on short segments come up more
    // often per unit of length.
    const auto segment = static_cast<std::int32_t>(static_cast<unsigned>(math::random()) % segments);
    return pointAt(LinePosition{segment, math::randomFloat(0.0f, 1.0f)});
}

bool AttachLine::areaConnection(island::Area& area, float waterLevel, LinePosition& position,
                                island::AreaCell*& cell, math::Vector3D& point) const {
    bool found = false;
    float nearest = 0.0f;
    for (unsigned i = 0; i < m_worldPoints.size(); ++i) {
        const math::Vector3D& p = m_worldPoints[i];
        // The first point under water wins at once, even over a nearer free cell found at an
        // earlier point.
        if (p.y < waterLevel) {
            position = pointPosition(i);
            cell = area.cellAt(p);
            point = p;
            return true;
        }
        island::AreaCell* free = area.nearestFreeCell(p);
        // Points with no free cell near them are skipped; a line whose points all lack one gives
        // false.
        if (!free) continue;
        const float distance = (free->position - p).lengthSquared();
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            position = pointPosition(i);
            cell = free;
            point = free->position;
        }
    }
    return found;
}

bool AttachLine::closestPositionsAboveWater(const AttachLine& other, float waterLevel, LinePosition& mine,
                                            LinePosition& theirs) const {
    struct Part {
        unsigned segment;
        math::Segment above;
        float aboveLength;
        float length;
    };
    // Collects each segment's above-water part, together with its index and full length, for one
    // line.
    auto partsAbove = [waterLevel](const AttachLine& line) {
        std::vector<Part> parts;
        for (unsigned i = 0; i < line.segmentCount(); ++i) {
            Part part{i, {}, 0.0f, line.m_segmentLengths[i]};
            if (findAboveWaterSegment(line.m_worldPoints[i], line.m_worldPoints[i + 1], part.length, waterLevel,
                                      part.above, part.aboveLength))
                parts.push_back(part);
        }
        return parts;
    };
    const std::vector<Part> mineAbove = partsAbove(*this);
    const std::vector<Part> theirsAbove = partsAbove(other);
    bool found = false;
    float nearest = 0.0f;
    for (const Part& a : mineAbove) {
        for (const Part& b : theirsAbove) {
            math::Segment closest;
            float s = 0.0f, t = 0.0f;
            a.above.closestPoints(a.aboveLength, b.above, b.aboveLength, closest, s, t);
            const float distance = (closest.end - closest.start).lengthSquared();
            // The strict < keeps the first pair among equally close ones.
            if (found && !(distance < nearest)) continue;
            found = true;
            nearest = distance;
            // The fraction is measured along the whole segment, not the above-water part. For
            // example, a crossing 1 along a segment of length 4 gives 0.25.
            mine = LinePosition{static_cast<std::int32_t>(a.segment),
                                fractionAlong(m_worldPoints[a.segment], a.length, closest.start)};
            theirs = LinePosition{static_cast<std::int32_t>(b.segment),
                                  fractionAlong(other.m_worldPoints[b.segment], b.length, closest.end)};
        }
    }
    return found;
}

void AttachLine::orientAnimal(island::Object& animal, const LinePosition& position, std::int32_t side,
                              bool forward) const {
    // Matches the "right" bit in SIDES.
    static const std::int32_t RIGHT_SIDE = 1;
    float rotation = 0.0f;
    if (segmentCount() > 0) {
        const unsigned i = segmentOf(position);
        const math::Vector3D along = m_worldPoints[i + 1] - m_worldPoints[i];
        // Segments of length 1 or less keep a rotation of 0, so only the 180-degree turns below
        // apply.
        if (along.lengthSquared() > 1.0f) {
            float dx = along.x;
            float dy = along.y;
            // Only the screen plane counts: z is ignored in both the length and the angle.
            const float length = std::sqrt(dx * dx + dy * dy);
            if (length > 0.0f) {
                dx /= length;
                dy /= length;
                if (!forward) {
                    dx = -dx;
                    dy = -dy;
                }
                // acos gives 0 to 180 degrees, converted from radians, and the sign flips when the
                // direction points up in y. Example: a direction of (1, 1) gives acos(0.707) = 45,
                // then -45.
                rotation = static_cast<float>(std::acos(std::clamp(dx, -1.0f, 1.0f)) * 57.29577951308232);
                if (dy > 0.0f) rotation = -rotation;
            }
        }
    }
    if (!forward) rotation += 180.0f;
    // Going back on the right side adds 360 in total.
    if (side == RIGHT_SIDE) rotation += 180.0f;
    animal.setOrientation(facing(side, forward));
    animal.setRotation(rotation);
}

std::int32_t AttachLine::facing(std::int32_t side, bool forward) {
    static const std::int32_t LEFT_SIDE = 2;
    // Forward on the right faces left and forward on the left faces right; going back reverses
    // both.
    const bool facesLeft = forward ? side != LEFT_SIDE : side == LEFT_SIDE;
    return facesLeft ? island::Object::LEFT : island::Object::RIGHT;
}

void AttachLine::stillBehaviorsFor(const SupportedLineBehaviors& supported, std::vector<std::int32_t>& out) const {
    // A line with no definition allows every posture, so the result is whatever the animal
    // supports.
    allowedFor(POSTURES, m_definition ? m_definition->stillBehaviors() : ALL_FLAGS, supported, out);
}

void AttachLine::moveBehaviorsFor(const SupportedLineBehaviors& supported, std::vector<std::int32_t>& out) const {
    allowedFor(MOVEMENTS, m_definition ? m_definition->moveBehaviors() : ALL_FLAGS, supported, out);
}

}  // namespace item

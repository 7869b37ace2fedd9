// Attach lines: postures, movements and sides from their names; the line's
// definition; distances and places along it; lines of fewer than two points;
// a line placed with its item; the part above the water; occupants, single
// occupancy and the item's notices; animals faced and turned on the line;
// the postures and movements an animal may use there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/Area.h"
#include "island/ItemTesting.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"

namespace {

using namespace island_testing;
using item::AttachLine;
using item::AttachLineDefinition;
using item::LinePosition;
using math::Vector3D;

// definition reads a script dictionary into a standalone AttachLineDefinition, which is left at
// its defaults if the script is not a dictionary. kind creates an item definition in the
// ItemDatabase singleton and returns it looked up by the script's name, so each script needs a
// name.
class AttachLineTest : public ItemFixture {
protected:
    AttachLineDefinition definition(const char16_t* script) {
        AttachLineDefinition made;
        const bang::Token t = value(script);
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        if (t.type() == bang::TYPE_DICT) made.read(t.dictionary());
        return made;
    }
    item::ItemDefinition& kind(const char16_t* script) {
        const bang::Token t = value(script);
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(t.dictionary());
        return *item::ItemDatabase::instance().definition(t.dictionary().lookup(Symbol(u"name"))->symbol());
    }
};

// Segments must match exactly; fractions may differ by up to 1e-5.
void expectPosition(const LinePosition& actual, std::int32_t segment, float fraction) {
    EXPECT_EQ(actual.segment, segment);
    EXPECT_NEAR(actual.fraction, fraction, 1e-5);
}

// ---- flags and definitions ----------------------------------------------------------------------

TEST_F(AttachLineTest, FlagsAreTheBitsOfTheirNames) {
    // Each case lists the flags read for postures, movements and sides. An absent list means
    // ALL_FLAGS, and 'all' means ALL_FLAGS whatever else is listed. Each other name adds its bit:
    // sit 16 + stand 8 = 24; hang 1 + hangUpsideDown 2 + cling 4 + recline 32 = 39, with none
    // adding 0; right 1 + left 2 = 3. An unknown name such as swim adds nothing. In moveBehaviors,
    // the number 3 and the double-quoted "brachiate" count for nothing, leaving walk's 1.
    const struct {
        const char16_t* script;
        std::int32_t still, move, sides;
    } cases[] = {
        {u"( )", item::ALL_FLAGS, item::ALL_FLAGS, item::ALL_FLAGS},
        {u"( stillBehaviors: [ 'sit' 'stand' ] )", 24, item::ALL_FLAGS, item::ALL_FLAGS},
        {u"( stillBehaviors: [ 'swim' ] )", 0, item::ALL_FLAGS, item::ALL_FLAGS},
        {u"( stillBehaviors: [ 'hang' 'hangUpsideDown' 'cling' 'recline' 'none' ] )", 39, item::ALL_FLAGS,
         item::ALL_FLAGS},
        {u"( stillBehaviors: [ 'sit' 'all' ] )", item::ALL_FLAGS, item::ALL_FLAGS, item::ALL_FLAGS},
        {u"( stillBehaviors: [ ] moveBehaviors: [ 'brachiate' ] sides: [ 'left' ] )", 0, 2, 2},
        {u"( moveBehaviors: [ 'walk' 3 \"brachiate\" ] sides: [ 'right' 'left' ] )", item::ALL_FLAGS, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.script).toUtf8());
        const AttachLineDefinition line = definition(c.script);
        EXPECT_EQ(line.stillBehaviors(), c.still);
        EXPECT_EQ(line.moveBehaviors(), c.move);
        EXPECT_EQ(line.sides(), c.sides);
    }

    // The reverse direction: a single known bit gives its name and ALL_FLAGS gives 'all'. A mix of
    // bits (3), an unknown bit (64) or 0 gives the empty symbol, and cling and recline have no
    // movement name.
    const struct {
        std::int32_t bit;
        const char16_t* posture;
        const char16_t* movement;
    } names[] = {{1, u"hang", u"walk"},    {2, u"hangUpsideDown", u"brachiate"}, {4, u"cling", u""},
                 {32, u"recline", u""},     {item::ALL_FLAGS, u"all", u"all"},   {3, u"", u""},
                 {64, u"", u""},            {0, u"", u""}};
    for (const auto& n : names) {
        EXPECT_EQ(item::postureName(n.bit), Symbol(n.posture)) << n.bit;
        EXPECT_EQ(item::movementName(n.bit), Symbol(n.movement)) << n.bit;
    }
    {
        // A name outside its table counts as none and is reported; "none" is quiet.
        testing_support::CaptureStream log;
        // swim and fly are each reported once, while sit is read quietly and none raises no
        // report, making two reports in all.
        definition(u"( stillBehaviors: [ 'swim' 'none' 'sit' ] moveBehaviors: [ 'fly' ] )");
        const std::string text = log.text();
        EXPECT_EQ(testing_support::countOf(text, "the name 'swim' of \"stillBehaviors\" not found"), 1u) << text;
        EXPECT_EQ(testing_support::countOf(text, "the name 'fly' of \"moveBehaviors\" not found"), 1u) << text;
        EXPECT_EQ(testing_support::countOf(text, "not found"), 2u) << text;
    }
    // One name at a time: stand is 8, swim is not a movement and gives 0, left is 2, and all is
    // ALL_FLAGS.
    EXPECT_EQ(item::postureFlag(Symbol(u"stand")), 8);
    EXPECT_EQ(item::movementFlag(Symbol(u"swim")), 0);
    EXPECT_EQ(item::sideFlag(Symbol(u"left")), 2);
    EXPECT_EQ(item::sideFlag(Symbol(u"all")), item::ALL_FLAGS);
}

// An empty definition has no points and the empty name, draws in front, and lets any number of
// occupants on.
TEST_F(AttachLineTest, ADefinitionKeepsItsPointsNameAndDrawingSide) {
    const AttachLineDefinition plain = definition(u"( )");
    EXPECT_TRUE(plain.points().empty());
    EXPECT_EQ(plain.name(), Symbol::empty());
    EXPECT_TRUE(plain.isFront());
    EXPECT_FALSE(plain.isSingleOccupancy());

    // The entry at index 2, 'knot', is reported as point 2. It and [ 1 ] are both left out, and
    // the remaining points give segments of 5 (a 3-4-5 triangle) and 12.
    testing_support::CaptureStream log;
    const AttachLineDefinition branch = definition(
        u"( name: 'branch' front: 'false' singleOccupancy: 'true' "
        u"  points: [ [ 0 0 0 ] [ 3 4 0 ] 'knot' [ 1 ] [ 3 4 12 ] ] )");
    EXPECT_NE(log.text().find("point 2 of \"points\""), std::string::npos);
    EXPECT_EQ(branch.name(), Symbol(u"branch"));
    EXPECT_FALSE(branch.isFront());
    EXPECT_TRUE(branch.isSingleOccupancy());
    EXPECT_EQ(branch.points(), (std::vector<Vector3D>{Vector3D(0, 0, 0), Vector3D(3, 4, 0), Vector3D(3, 4, 12)}))
        << "the points that are no points are left out";
    EXPECT_EQ(branch.segmentLengths(), (std::vector<float>{5, 12}));
}

// ---- along the line ----------------------------------------------------------------------------------

TEST_F(AttachLineTest, PlacesAlongTheLineByDistance) {
    // An L of two legs, each 10 long: along x, then up y. A segment index past the last has length
    // 0, and segment() returns false for it.
    StraightLine line({Vector3D(0, 0, 0), Vector3D(10, 0, 0), Vector3D(10, 10, 0)});
    EXPECT_EQ(line.segmentCount(), 2u);
    EXPECT_EQ(line.length(), 20.0f);
    EXPECT_EQ(line.segmentLength(1), 10.0f);
    EXPECT_EQ(line.segmentLength(2), 0.0f);
    Vector3D start, end;
    float length = 0;
    ASSERT_TRUE(line.segment(1, start, end, length));
    EXPECT_EQ(start, Vector3D(10, 0, 0));
    EXPECT_EQ(end, Vector3D(10, 10, 0));
    EXPECT_FALSE(line.segment(2, start, end, length));

    // Distances map onto positions clamped to [0, 20]. 15 is 5 into the second leg, fraction 0.5,
    // and -3 and 25 land on the two ends. distanceTo inverts each one, clamped the same way.
    const struct {
        float distance;
        std::int32_t segment;
        float fraction;
    } atDistance[] = {{-3, 0, 0}, {0, 0, 0}, {5, 0, 0.5f}, {10, 0, 1}, {15, 1, 0.5f}, {20, 1, 1}, {25, 1, 1}};
    for (const auto& c : atDistance) {
        SCOPED_TRACE(c.distance);
        const LinePosition position = line.positionAtDistance(c.distance);
        expectPosition(position, c.segment, c.fraction);
        EXPECT_NEAR(line.distanceTo(position), std::clamp(c.distance, 0.0f, 20.0f), 1e-4);
    }
    // Positions {0, 0.5} and {1, 0.5} lie at 5 and 15, so they are 10 apart in either order; {1,
    // 0.5} is the point (10, 5, 0).
    EXPECT_EQ(line.distanceBetween({0, 0.5f}, {1, 0.5f}), 10.0f);
    EXPECT_EQ(line.distanceBetween({1, 0.5f}, {0, 0.5f}), 10.0f);
    EXPECT_EQ(line.pointAt({1, 0.5f}), Vector3D(10, 5, 0));

    // advance moves by a distance toward the target but does not stop at it: from 5 toward 6 by 12
    // reaches 17, fraction 0.7 of the second leg. Toward its own position it moves forward, 5 + 3
    // = 8. It stops at either end and does not move for a negative distance.
    const struct {
        LinePosition from, toward;
        float distance;
        std::int32_t segment;
        float fraction;
    } advances[] = {
        {{0, 0.5f}, {1, 0}, 7, 1, 0.2f},     // forward across the corner
        {{1, 0.2f}, {0, 0}, 7, 0, 0.5f},     // and back
        {{0, 0.5f}, {0, 0.5f}, 3, 0, 0.8f},  // toward itself: forward
        {{0, 0.5f}, {0, 0.6f}, 12, 1, 0.7f}, // past the target
        {{0, 0.5f}, {1, 1}, 100, 1, 1},      // stops at the end
        {{1, 0.5f}, {0, 0}, 100, 0, 0},      // and at the start
        {{0, 0.5f}, {1, 0}, -4, 0, 0.5f},    // no distance, no move
    };
    for (const auto& c : advances) {
        SCOPED_TRACE(std::to_string(c.from.segment) + " " + std::to_string(c.from.fraction) + " by " +
                     std::to_string(c.distance));
        expectPosition(line.advance(c.from, c.toward, c.distance), c.segment, c.fraction);
    }

    // The nearest place projects onto the closest leg, so (12, 6, 0) is 6 up the second, fraction
    // 0.6. (11, -1, 0) is nearest to the corner, which both ends the first leg and starts the
    // second; the first leg wins. A point beyond the end takes the end.
    const struct {
        Vector3D point;
        std::int32_t segment;
        float fraction;
    } nearest[] = {
        {Vector3D(5, 3, 0), 0, 0.5f},
        {Vector3D(12, 6, 0), 1, 0.6f},
        {Vector3D(11, -1, 0), 0, 1},  // as near the end of the first as the start of the second: the first
        {Vector3D(100, 50, 7), 1, 1},
    };
    for (const auto& c : nearest) expectPosition(line.nearestPosition(c.point), c.segment, c.fraction);

    // Random places lie on the line.
    math::seedRandom(5);
    // The fixed seed makes the 20 draws repeat, and each must lie on one of the two legs at z 0.
    for (int draw = 0; draw < 20; ++draw) {
        const Vector3D p = line.randomPosition();
        EXPECT_TRUE((p.y == 0 && p.x >= 0 && p.x <= 10) || (p.x == 10 && p.y >= 0 && p.y <= 10)) << draw;
        EXPECT_EQ(p.z, 0.0f);
    }
}

// With no segment, every position query answers {0, 0} or 0. pointAt and randomPosition return the
// only point, or the origin when there are no points.
TEST_F(AttachLineTest, ALineOfFewerThanTwoPointsHasNoSegmentsAndAnswersSafely) {
    for (const std::vector<Vector3D>& points : {std::vector<Vector3D>{}, std::vector<Vector3D>{Vector3D(3, 4, 5)}}) {
        SCOPED_TRACE(points.size());
        StraightLine line(points);
        const Vector3D only = points.empty() ? Vector3D() : points[0];
        EXPECT_EQ(line.segmentCount(), 0u);
        EXPECT_EQ(line.length(), 0.0f);
        expectPosition(line.nearestPosition(Vector3D(9, 9, 9)), 0, 0);
        expectPosition(line.positionAtDistance(5), 0, 0);
        expectPosition(line.advance({0, 0}, {1, 0}, 5), 0, 0);
        expectPosition(line.advance({0, 0.5f}, {0, 0}, 5), 0, 0);
        EXPECT_EQ(line.distanceTo({3, 0.5f}), 0.0f);
        EXPECT_EQ(line.distanceBetween({0, 0}, {3, 1}), 0.0f);
        EXPECT_EQ(line.pointAt({2, 0.5f}), only);
        EXPECT_EQ(line.randomPosition(), only);
        TestOccupant animal;
        line.orientAnimal(animal, {0, 0.5f}, 1, true);
        EXPECT_EQ(animal.rotation(), 180.0f) << "no direction: only the side turns it";
        LinePosition mine, theirs;
        StraightLine other({Vector3D(0, 5, 0), Vector3D(10, 5, 0)});
        // Neither line can join the other, whichever of the two asks.
        EXPECT_FALSE(line.closestPositionsAboveWater(other, 0, mine, theirs));
        EXPECT_FALSE(other.closestPositionsAboveWater(line, 0, mine, theirs));
    }
}

TEST_F(AttachLineTest, OnlyThePartAboveTheWaterJoinsOtherLines) {
    // A segment from 1 below the water to 1 above: its part above the water
    // starts at its middle. The other line's closest point to that part is
    // its own first point above the water.
    StraightLine rising({Vector3D(0, -1, 0), Vector3D(0, 1, 0)});
    StraightLine slanting({Vector3D(3, -0.5f, 0), Vector3D(4, 0.5f, 0)});
    LinePosition mine, theirs;
    // With the water at 0, rising is above it from (0, 0, 0), its fraction 0.5. Slanting, from (3,
    // -0.5, 0) to (4, 0.5, 0), is above it from (3.5, 0, 0), also fraction 0.5.
    ASSERT_TRUE(rising.closestPositionsAboveWater(slanting, 0, mine, theirs));
    expectPosition(mine, 0, 0.5f);
    expectPosition(theirs, 0, 0.5f);

    // A line lying wholly below 0 has no part above the water to join.
    StraightLine drowned({Vector3D(0, -5, 0), Vector3D(10, -5, 0)});
    EXPECT_FALSE(rising.closestPositionsAboveWater(drowned, 0, mine, theirs));
    // Above the water the whole segment counts.
    ASSERT_TRUE(rising.closestPositionsAboveWater(slanting, -10, mine, theirs));
    EXPECT_LT(mine.fraction, 0.5f);
}

// ---- lines of items ------------------------------------------------------------------------------------

TEST_F(AttachLineTest, AnItemPlacesItsLinesWhereItStandsAsItFacesAndTurns) {
    // Scale 2 doubles the rim's points to (6, 0, 0) and (10, 2, 0), so its length is 2 × √(2² +
    // 1²) = 2√5.
    kind(u"( name: 'hammock' scale: 2 attachLines: [ ( name: 'rim' points: [ [ 3 0 0 ] [ 5 1 0 ] ] ) ] )");
    std::unique_ptr<item::Item> hammock(newItem(u"hammock", Vector3D(0, 0, 0)));
    ASSERT_EQ(hammock->attachLineCount(), 1u);
    AttachLine* rim = hammock->attachLineNamed(Symbol(u"rim"));
    ASSERT_EQ(rim, hammock->attachLine(0));
    EXPECT_EQ(rim->item(), hammock.get());
    EXPECT_EQ(hammock->attachLineNamed(Symbol(u"net")), nullptr);
    EXPECT_NEAR(rim->length(), 2 * std::sqrt(5.0f), 1e-4) << "measured in the world";

    // Facing LEFT mirrors x, the item's position is added last, and rotation 90 turns (x, y) into
    // (y, -x). So (6, 0) becomes (0, -6) and (10, 2) becomes (2, -10) before the shift by (100, 0,
    // -50).
    const struct {
        Vector3D at;
        std::int32_t facing;
        float rotation;
        Vector3D first, second;
    } cases[] = {
        {Vector3D(0, 0, 0), island::Object::RIGHT, 0, Vector3D(6, 0, 0), Vector3D(10, 2, 0)},
        {Vector3D(0, 0, 0), island::Object::LEFT, 0, Vector3D(-6, 0, 0), Vector3D(-10, 2, 0)},
        {Vector3D(100, 0, -50), island::Object::LEFT, 0, Vector3D(94, 0, -50), Vector3D(90, 2, -50)},
        {Vector3D(100, 0, -50), island::Object::RIGHT, 90, Vector3D(100, -6, -50), Vector3D(102, -10, -50)},
    };
    for (const auto& c : cases) {
        hammock->setPosition(c.at);
        hammock->setOrientation(c.facing);
        hammock->setRotation(c.rotation);
        ASSERT_EQ(rim->worldPoints().size(), 2u);
        expectNear(rim->worldPoints()[0], c.first);
        expectNear(rim->worldPoints()[1], c.second);
    }

    std::unique_ptr<item::Item> other(newItem(u"hammock"));
    // Only a line of this item counts; another hammock, the area and null all answer false.
    EXPECT_TRUE(hammock->isOwnAttachLine(rim));
    EXPECT_FALSE(other->isOwnAttachLine(rim));
    EXPECT_FALSE(hammock->isOwnAttachLine(island->area()));
    EXPECT_FALSE(hammock->isOwnAttachLine(nullptr));
}

// An item that counts the animals getting on and off its lines.
class WatchedItem : public item::Item {
public:
    using item::Item::Item;
    void onOccupantAdded(animal::Animal*) override { ++added; }
    void onOccupantRemoved(animal::Animal*) override { ++removed; }
    int added = 0;
    int removed = 0;
};

TEST_F(AttachLineTest, ASingleOccupancyLineIsTakenWhileAnAnimalIsOnIt) {
    // Line one takes a single occupant; line many takes any number.
    item::ItemDefinition& seat = kind(
        u"( name: 'seat' attachLines: [ ( name: 'one' singleOccupancy: 'yes' points: [ [ 0 0 0 ] [ 10 0 0 ] ] ) "
        u"                              ( name: 'many' points: [ [ 0 5 0 ] [ 10 5 0 ] ] ) ] )");
    WatchedItem chair(&seat);
    AttachLine* one = chair.attachLineNamed(Symbol(u"one"));
    AttachLine* many = chair.attachLineNamed(Symbol(u"many"));
    TestOccupant first;
    TestOccupant second;

    EXPECT_TRUE(one->isEnterable());
    one->addOccupant(&first);
    EXPECT_EQ(first.current, one) << "the walker is told its node";
    EXPECT_FALSE(one->isEnterable()) << "taken";
    // Adding the same animal again changes neither the list nor the count of notices.
    one->addOccupant(&first);
    EXPECT_EQ(one->occupants().size(), 1u);
    EXPECT_EQ(chair.added, 1) << "once per animal";
    many->addOccupant(&first);
    many->addOccupant(&second);
    EXPECT_TRUE(many->isEnterable()) << "any number on the other line";
    // Three notices in all: first on one, then first and second on many.
    EXPECT_EQ(chair.added, 3);

    one->removeOccupant(&first);
    EXPECT_TRUE(one->isEnterable()) << "free again";
    EXPECT_EQ(chair.removed, 1);
    one->setEnabled(false);
    EXPECT_FALSE(one->isEnterable()) << "a line switched off takes nobody";
    many->removeOccupant(&first);
    many->removeOccupant(&second);
    EXPECT_EQ(chair.removed, 3);
}

TEST_F(AttachLineTest, AnAnimalFacesAndTurnsWithTheLine) {
    // The first segment rises to the right at 45 degrees; the second is
    // level; the third shorter than 1.
    StraightLine line({Vector3D(0, 0, 0), Vector3D(10, 10, 0), Vector3D(20, 10, 5), Vector3D(20.5f, 10.5f, 5)});
    // Forward on side 2, the animal faces RIGHT at the segment's -45. Side 1 turns it over, facing
    // LEFT at 135 = -45 + 180, and side 0 faces LEFT without turning over. Going back flips the
    // facing and adds 360 to the forward angle of the same side: 495 = 135 + 360, 315 = -45 + 360,
    // and on the level segment 0 becomes 360. The third segment, about 0.71 long, gives LEFT at
    // 180 either way.
    const struct {
        LinePosition position;
        bool forward;
        std::int32_t side;
        std::int32_t facing;
        float rotation;
    } cases[] = {
        {{0, 0.5f}, true, 1, island::Object::LEFT, 135},    // -45 on the right side: turned over
        {{0, 0.5f}, true, 2, island::Object::RIGHT, -45},
        {{0, 0.5f}, true, 0, island::Object::LEFT, -45},
        {{0, 0.5f}, false, 1, island::Object::RIGHT, 495},  // 135, going back, on the right
        {{0, 0.5f}, false, 2, island::Object::LEFT, 315},
        {{1, 0.3f}, true, 2, island::Object::RIGHT, 0},     // the segment of the place
        {{1, 0.3f}, false, 2, island::Object::LEFT, 360},
        {{2, 0.5f}, true, 1, island::Object::LEFT, 180},    // too short to say
        {{2, 0.5f}, false, 2, island::Object::LEFT, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position.segment) + (c.forward ? " forward" : " back") + " side " +
                     std::to_string(c.side));
        TestOccupant animal;
        line.orientAnimal(animal, c.position, c.side, c.forward);
        EXPECT_EQ(animal.orientation(), c.facing);
        EXPECT_NEAR(animal.rotation(), c.rotation, 1e-3);
    }
}

TEST_F(AttachLineTest, AnAnimalMayUseThePosturesItSupportsThatTheLineAllows) {
    // The branch allows sit 16, stand 8 and hang 1, and only walk among movements. The monkey
    // supports sit, hang, recline, walk, brachiate and swim, so the shared postures come out as 1
    // then 16 and the movements as walk's 1.
    const AttachLineDefinition branch =
        definition(u"( stillBehaviors: [ 'sit' 'stand' 'hang' ] moveBehaviors: [ 'walk' ] )");
    AttachLine line(&branch, nullptr);
    item::SupportedLineBehaviors monkey;
    for (const char16_t* name : {u"sit", u"hang", u"recline", u"walk", u"brachiate", u"swim"})
        monkey.insert(Symbol(name), true);
    std::vector<std::int32_t> still, move;
    line.stillBehaviorsFor(monkey, still);
    line.moveBehaviorsFor(monkey, move);
    EXPECT_EQ(still, (std::vector<std::int32_t>{1, 16})) << "in bit order";
    EXPECT_EQ(move, std::vector<std::int32_t>{1});

    // With no definition, recline 32 and brachiate 2 also pass. swim is neither a posture nor a
    // movement and never appears.
    StraightLine open({Vector3D(0, 0, 0), Vector3D(1, 0, 0)});
    open.stillBehaviorsFor(monkey, still);
    open.moveBehaviorsFor(monkey, move);
    EXPECT_EQ(still, (std::vector<std::int32_t>{1, 16, 32})) << "a line without a definition allows all";
    EXPECT_EQ(move, (std::vector<std::int32_t>{1, 2}));
    // The crab supports nothing, and still, which held three values, comes back empty: the call
    // replaces the vector's contents rather than adding to them.
    item::SupportedLineBehaviors crab;
    open.stillBehaviorsFor(crab, still);
    EXPECT_TRUE(still.empty());
}

}  // namespace

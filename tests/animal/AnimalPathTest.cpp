// Animal routes: the targets, building the legs from a chain of links,
// following them frame by frame, repairing a route when an attach line goes,
// and the animal's route operations.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "animal/Accessory.h"
#include "animal/RouteTesting.h"
#include "island/WorldPath.h"
#include "item/AttachLine.h"

namespace {

using namespace animal_testing;
using animal::AnimalPath;
using animal::AnimalPathPoint;
using animal::AnimalPathStep;
using item::LinePosition;
using math::Vector3D;

// "kind x,y,z>x,y,z" for each leg, to whole units.
std::vector<std::string> legsOf(const AnimalPath& path) {
    // Builds the legs as strings so that a failed EXPECT_EQ prints every leg of the route. The
    // kind is the raw integer, and %.0f rounds each coordinate, so a point computed as 5.9999
    // prints as "6" and small float drift in the route's arithmetic does not break the comparison.
    std::vector<std::string> legs;
    for (const AnimalPathStep& step : path.steps()) {
        char text[160];
        std::snprintf(text, sizeof(text), "%d %.0f,%.0f,%.0f>%.0f,%.0f,%.0f", step.kind, step.from.point.x,
                      step.from.point.y, step.from.point.z, step.to.point.x, step.to.point.y, step.to.point.z);
        legs.push_back(text);
    }
    return legs;
}

// Copies the arguments into a link value. Both line positions default to an empty LinePosition;
// the tests leave them empty for ends on the area and set them only for ends on a line.
island::WorldPathLink linkBetween(island::WorldPathNode* from, island::WorldPathNode* to, const Vector3D& leave,
                                  const Vector3D& enter, LinePosition leavePosition = {},
                                  LinePosition enterPosition = {}) {
    island::WorldPathLink link;
    link.from = from;
    link.to = to;
    link.leavePoint = leave;
    link.enterPoint = enter;
    link.leavePosition = leavePosition;
    link.enterPosition = enterPosition;
    return link;
}

// Builds one leg for tests that assemble a route by hand with addStep instead of
// AnimalPath::build. The line positions only matter for legs that start or end on a line.
AnimalPathStep leg(std::int32_t kind, island::WorldPathNode* fromNode, const Vector3D& from,
                   island::WorldPathNode* toNode, const Vector3D& to, LinePosition fromPosition = {},
                   LinePosition toPosition = {}) {
    return AnimalPathStep{AnimalPathPoint{fromNode, from, fromPosition}, AnimalPathPoint{toNode, to, toPosition},
                          kind};
}

// Fixture helpers over RouteFixture: build plans a route through given links, routeTo makes an
// empty route to fill with addStep, and follow drives a route to its end.
class AnimalPathTest : public RouteFixture {
protected:
    // The route of the animal from the node and point along the links to a
    // point on the target node (radius 5).
    std::unique_ptr<AnimalPath> build(animal::Animal& animal, island::WorldPathNode* start, const Vector3D& from,
                                      island::WorldPathNode* goal, const Vector3D& to,
                                      std::vector<island::WorldPathLink> links = {}) {
        // The links arrive by value and the chain holds pointers into that vector. The pointers
        // are valid only while the vector is neither resized nor destroyed, so they must be used
        // within this call.
        std::vector<island::WorldPathLink*> chain;
        for (island::WorldPathLink& link : links) chain.push_back(&link);
        return AnimalPath::build(animal, start, from, std::make_unique<animal::AnimalPathTargetNode>(goal, to, 5.0f),
                                 chain);
    }
    // An empty route of the animal to a point on the node, within the radius.
    std::unique_ptr<AnimalPath> routeTo(animal::Animal& animal, island::WorldPathNode* goal, const Vector3D& to,
                                        float radius = 5.0f) {
        return std::make_unique<AnimalPath>(animal,
                                            std::make_unique<animal::AnimalPathTargetNode>(goal, to, radius));
    }
    // The route's motion runs frame by frame, the animal's clock with it,
    // until it is done or the frames run out.
    static void follow(animal::Animal& animal, AnimalPath& path, float dt, int frames = 2000) {
        // Each frame advances the animal's clock and then the route. With dt 0.01 and the default
        // 2000 frames, the loop covers 20 units of time before it gives up on an unfinished route.
        for (int i = 0; i < frames && !path.isDone(); ++i) {
            // The qualified call runs island::Object::update itself, which bypasses any override
            // in Animal.
            animal.island::Object::update(dt);
            path.update(dt);
        }
    }
};

// ---- targets -------------------------------------------------------------------------------------

TEST_F(AnimalPathTest, AnObjectTargetLiesOnTheAreaBetweenGroundAndSurfaceAndIsReachedWithinItsTolerances) {
    // The ground lies at y 0 and the sea surface at y 50; the clamps checked below rely on both
    // values.
    makeWorld(0, 50, 1000);
    LoggingItemKind& kind = addKind(u"( name: 'crate' attachLines: [ ( points: [ [ 0 0 0 ] [ 10 0 0 ] ] ) ] )");
    LoggingItem* crate = placeItem(kind, Vector3D(20, 80, 0));
    ASSERT_EQ(crate->attachLineCount(), 1u);
    // The last two arguments act as a vertical tolerance of 100 and an across tolerance of 30, as
    // the reach checks below show.
    animal::AnimalPathTargetObject target(crate, Vector3D(0, 10, 0), 100, 30);
    EXPECT_EQ(target.node(), &area());
    expectNear(target.position(), Vector3D(20, 50, 0));  // no higher than the sea's surface
    crate->setPosition(Vector3D(20, -80, 0));
    expectNear(target.position(), Vector3D(20, 0, 0));  // no lower than the ground
    // Measured from the clamped position (20,0,0): 18 and -24 across give exactly sqrt(324+576) =
    // 30, which still counts, and 99 up is inside 100. Moving -24 to -25 gives sqrt(949), about
    // 30.8, which is too far.
    EXPECT_TRUE(target.isReachedAt(&area(), Vector3D(20 + 18, 99, -24)));
    EXPECT_FALSE(target.isReachedAt(&area(), Vector3D(20 + 18, 0, -25))) << "31 across";
    EXPECT_FALSE(target.isReachedAt(&area(), Vector3D(20, 101, 0))) << "101 above";
    // The target is reached only on the area node, even at a point that lies inside both
    // tolerances.
    EXPECT_FALSE(target.isReachedAt(crate->attachLine(0), Vector3D(20, 0, 0)));
    // The target depends on the crate's attach line, not on the area where it is reached, so route
    // repair treats the loss of that line as the loss of the target.
    EXPECT_TRUE(target.dependsOnNode(crate->attachLine(0)));
    EXPECT_FALSE(target.dependsOnNode(&area()));

    animal::AnimalPathTargetNode onNode(&area(), Vector3D(0, 0, 0), 5);
    // The radius is a 3D distance: (3,0,4) lies exactly 5 away and counts, while (3,1,4) lies
    // sqrt(26), about 5.1, away and misses.
    EXPECT_TRUE(onNode.isReachedAt(&area(), Vector3D(3, 0, 4)));
    EXPECT_FALSE(onNode.isReachedAt(&area(), Vector3D(3, 1, 4))) << "in all three axes";
    EXPECT_TRUE(onNode.dependsOnNode(&area()));
}

// ---- building ------------------------------------------------------------------------------------

TEST_F(AnimalPathTest, WithoutLinksTheRouteGoesStraightFromTheStartToTheTarget) {
    // The sea surface at -50 lies below the ground at 0, so the area is dry throughout and no leg
    // in this test is a swim.
    makeWorld(0, -50, 1000);
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(-80, 0, 0));
    // With no links the route is a single leg from the start point to the target point on the same
    // node.
    auto across = build(monkey, &area(), Vector3D(-80, 0, 0), &area(), Vector3D(60, 0, -40));
    EXPECT_EQ(legsOf(*across), std::vector<std::string>{"0 -80,0,0>60,0,-40"});
    // next() stays at 0 until start() begins the legs.
    EXPECT_EQ(across->next(), 0u);

    // The line is 100 long, so the points 20 and 80 along it fall at fractions 0.2 and 0.8; a leg
    // that stays on a line has kind 1 here.
    StraightLine line({Vector3D(0, 50, 0), Vector3D(100, 50, 0)});
    auto along = build(monkey, &line, Vector3D(20, 50, 0), &line, Vector3D(80, 50, 0));
    ASSERT_EQ(legsOf(*along), std::vector<std::string>{"1 20,50,0>80,50,0"});
    EXPECT_FLOAT_EQ(along->steps()[0].from.linePosition.fraction, 0.2f);
    EXPECT_FLOAT_EQ(along->steps()[0].to.linePosition.fraction, 0.8f);
    EXPECT_EQ(along->steps()[0].from.node, &line);
}

TEST_F(AnimalPathTest, AreaLegsSplitWhereWalkingTurnsToSwimmingAndOtherwiseGoStraight) {
    makeWorld(0, 50, 1000, true);
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(-80, 0, 20));
    // From y 0 under the surface to y 100 above it, the one stretch across the area splits at x
    // -20: a kind-2 leg, then a kind-0 leg. Both halves keep the area as their node at each end.
    auto ashore = build(monkey, &area(), Vector3D(-80, 0, 20), &area(), Vector3D(60, 100, 20));
    EXPECT_EQ(legsOf(*ashore), (std::vector<std::string>{"2 -80,0,20>-20,0,20", "0 -20,0,20>60,100,20"}));
    for (const AnimalPathStep& step : ashore->steps()) {
        EXPECT_EQ(step.from.node, &area());
        EXPECT_EQ(step.to.node, &area());
    }
    // Both ends lie at y 100, above the sea at 50, so no split occurs.
    auto inland = build(monkey, &area(), Vector3D(20, 100, 60), &area(), Vector3D(60, 100, -80));
    EXPECT_EQ(legsOf(*inland), std::vector<std::string>{"0 20,100,60>60,100,-80"});
}

TEST_F(AnimalPathTest, ALineUnderTheSeaOnTheWayIsSwumPast) {
    makeWorld(0, 50, 1000);
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(-80, 0, 0));
    // The sunken line lies at y 20, under the surface at 50.
    StraightLine sunk({Vector3D(-40, 20, 0), Vector3D(0, 20, 0)});
    auto past = build(monkey, &area(), Vector3D(-80, 0, 0), &area(), Vector3D(60, 0, 0),
                      {linkBetween(&area(), &sunk, Vector3D(-60, 0, 0), Vector3D(-40, 20, 0))});
    // The link onto the sunken line leaves no trace: the route is one kind-2 leg from start to
    // target, as if no link had been given.
    EXPECT_EQ(legsOf(*past), std::vector<std::string>{"2 -80,0,0>60,0,0"});

    // A line whose way in lies above the sea is climbed.
    StraightLine high({Vector3D(-40, 70, 0), Vector3D(0, 70, 0)});
    // The high line's way in lies at y 70, above the surface. The route swims to the link's leave
    // point, takes a kind-0 leg up, takes a zero-length kind-4 leg that puts the animal on the
    // line, then takes a kind-3 leg from there to the target on the area.
    auto over = build(monkey, &area(), Vector3D(-80, 0, 0), &area(), Vector3D(60, 0, 0),
                      {linkBetween(&area(), &high, Vector3D(-60, 0, 0), Vector3D(-40, 70, 0))});
    EXPECT_EQ(legsOf(*over), (std::vector<std::string>{"2 -80,0,0>-60,0,0", "0 -60,0,0>-40,70,0",
                                                       "4 -40,70,0>-40,70,0", "3 -40,70,0>60,0,0"}));
    // The zero-length third leg is the step that moves the animal onto the high line node.
    EXPECT_EQ(over->steps()[2].to.node, &high);
}

// A spot on a line under the sea is reached through the water, from dry land
// or from the surface alike: the line's way in, swum past, measured no jump
// from where the animal is.
TEST_F(AnimalPathTest, ASpotOnASunkenLineIsReachedThroughTheWater) {
    makeWorld(0, 50, 1000, true);
    StraightLine sunk({Vector3D(-60, 20, 0), Vector3D(-20, 20, 0)});
    const struct {
        const char* what;
        Vector3D start;
        std::vector<std::string> legs;
    } cases[] = {
        {"from the shore", Vector3D(60, 100, 0), {"0 60,100,0>-30,20,0", "4 -30,20,0>-30,20,0"}},
        {"from the surface", Vector3D(-80, 50, 0), {"2 -80,50,0>-30,20,0", "4 -30,20,0>-30,20,0"}},
    };
    // One definition serves both cases; animalAt places a separate animal for each start.
    auto* kind = addMover(u"monkey", 100, 50, 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& monkey = animalAt(kind, c.start);
        // The spot (-30,20,0) lies inside the sunken line, between its ends at -60 and -20. The
        // link's way in at -60 never appears as a leg end in the expected legs.
        auto route = build(monkey, &area(), c.start, &sunk, Vector3D(-30, 20, 0),
                           {linkBetween(&area(), &sunk, Vector3D(-60, 20, 0), Vector3D(-60, 20, 0))});
        EXPECT_EQ(legsOf(*route), c.legs);
        EXPECT_EQ(route->steps().back().to.node, &sunk);
    }
}

TEST_F(AnimalPathTest, BetweenLinesTheAnimalTakesOffWhereItCanJumpAndLandsAsNearAsItCan) {
    // Dry world: the ground lies at y 0 and the sea at -50.
    makeWorld(0, -50, 1000);
    // The second line runs back from 355 to 143: its samples lie at 355,
    // 345, ... 145 (every 10.0 of its length of 212).
    StraightLine first({Vector3D(0, 100, 0), Vector3D(100, 100, 0)});
    // The target 143 is the far end of the second line, at fraction 1.
    StraightLine second({Vector3D(355, 100, 0), Vector3D(143, 100, 0)});
    struct Case {
        float jumpSpeed;  // reach on the level: speed^2 / 1000
        std::vector<std::string> legs;
    } cases[] = {
        // Reaches 160: off where it is, onto the nearest sample.
        {400, {"1 20,100,0>20,100,0", "3 20,100,0>145,100,0", "1 145,100,0>143,100,0"}},
        // Reaches 62.5: off at 90 (70 on), onto 145.
        {250, {"1 20,100,0>90,100,0", "3 90,100,0>145,100,0", "1 145,100,0>143,100,0"}},
        // Reaches 10: nowhere; along the link.
        {100, {"1 20,100,0>100,100,0", "3 100,100,0>143,100,0"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumpSpeed);
        // Each case needs its own definition because the jump speed differs. The names "monkeya",
        // "monkeyb", ... come from a post-incremented letter, so the first case gets 'a'.
        auto& monkey = animalAt(addMover((u"monkey" + std::u16string(1, char16_t(u'a' + index++))).c_str(), 100, 50,
                                         c.jumpSpeed),
                                Vector3D(20, 100, 0));
        // The link joins the first line's end (fraction 1 at x 100) to the second line's end at
        // 143.
        auto route = build(monkey, &first, Vector3D(20, 100, 0), &second, Vector3D(143, 100, 0),
                           {linkBetween(&first, &second, Vector3D(100, 100, 0), Vector3D(143, 100, 0),
                                        LinePosition{0, 1}, LinePosition{0, 1})});
        // With reach 62.5, the take-off at 90 leaves a gap of 55 to the sample at 145. With reach
        // 10, no point on the first line gets within reach of the second, whose end at 143 lies 43
        // beyond x 100, so the route keeps the link's own ends.
        EXPECT_EQ(legsOf(*route), c.legs);
        if (c.jumpSpeed == 400) {
            EXPECT_EQ(route->steps()[1].to.node, &second);
            EXPECT_NEAR(route->steps()[1].to.linePosition.fraction, 210.0f / 212.0f, 1e-5);
        }
    }
}

TEST_F(AnimalPathTest, OffALineTheAnimalLetsGoIntoTheWaterOrJumpsDown) {
    // Over the sea: along the line until it is under the water (the animal
    // cannot jump at all), let go there, swim on.
    makeWorld(-200, 0, 1000);
    // A jump speed of 0 gives the diver no jump reach at all, so the only way off the line is
    // along it.
    auto& diver = animalAt(addMover(u"diver", 100, 50, 0), Vector3D(-100, 100, 0));
    StraightLine slope({Vector3D(-100, 100, 0), Vector3D(60, -60, 0)});
    // The slope falls one unit for each unit across, from (-100,100) to (60,-60). The sea surface
    // lies at y 0 and the ground at -200.
    auto wet = build(diver, &slope, Vector3D(-100, 100, 0), &area(), Vector3D(60, -200, 0),
                     {linkBetween(&slope, &area(), Vector3D(60, -60, 0), Vector3D(60, -200, 0), LinePosition{0, 1})});
    // The diver walks the slope to (6,-6,0), below the surface, lets go with a zero-length kind-4
    // leg, then swims down to the target on the ground at -200.
    EXPECT_EQ(legsOf(*wet), (std::vector<std::string>{"1 -100,100,0>6,-6,0", "4 6,-6,0>6,-6,0",
                                                      "2 6,-6,0>60,-200,0"}));
    // The let-go leg is the one that hands the animal from the line to the area.
    EXPECT_EQ(wet->steps()[1].to.node, &area());

    // Over dry ground it jumps down from where it hangs.
    island::Islands::destroyInstance();
    // The world is torn down before makeWorld builds a second one within the same test.
    makeWorld(0, -50, 1000);
    auto& climber = animalAt(addMover(u"climber", 100, 50, 400), Vector3D(-60, 100, 0));
    StraightLine bar({Vector3D(-60, 100, 0), Vector3D(40, 100, 0)});
    auto dry = build(climber, &bar, Vector3D(-60, 100, 0), &area(), Vector3D(40, 0, 0),
                     {linkBetween(&bar, &area(), Vector3D(40, 100, 0), Vector3D(40, 0, 0), LinePosition{0, 1})});
    // With reach 160 the climber need not walk the bar. The first leg is a zero-length kind-1 leg
    // at its start, then a kind-3 leg goes straight to (40,0,0), 100 across and 100 down.
    EXPECT_EQ(legsOf(*dry), (std::vector<std::string>{"1 -60,100,0>-60,100,0", "3 -60,100,0>40,0,0"}));
}

TEST_F(AnimalPathTest, OntoALineTheAnimalSwimsUpAndTakesHoldOrJumps) {
    // The line rises from (-20,30,0) to (40,80,0), and the link enters it at its first point.
    const std::vector<Vector3D> points = {Vector3D(-20, 30, 0), Vector3D(40, 80, 0)};
    struct Case {
        float seaLevel;
        std::vector<std::string> legs;
    } cases[] = {
        {50, {"2 -80,0,0>-20,0,0", "2 -20,0,0>-20,30,0", "4 -20,30,0>-20,30,0", "1 -20,30,0>40,80,0"}},
        // On dry ground it leaves the area where it can jump onto the line.
        {-50, {"0 -80,0,0>-60,0,0", "3 -60,0,0>-20,30,0", "1 -20,30,0>40,80,0"}},
    };
    animal::AnimalDefinition* kind = addMover(u"monkey", 100, 50, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seaLevel);
        // Each case rebuilds the world with its own sea level; the line is created after the world
        // in every iteration.
        island::Islands::destroyInstance();
        makeWorld(0, c.seaLevel, 1000);
        auto& monkey = animalAt(kind, Vector3D(-80, 0, 0));
        StraightLine line(points);
        // With the sea at 50, the link's way in at y 30 is under water, so the monkey swims to x
        // -20, swims up and takes hold. With the sea at -50 it walks to -60 and takes a kind-3 leg
        // onto the line instead.
        auto route = build(monkey, &area(), Vector3D(-80, 0, 0), &line, Vector3D(40, 80, 0),
                           {linkBetween(&area(), &line, Vector3D(-20, 0, 0), Vector3D(-20, 30, 0))});
        EXPECT_EQ(legsOf(*route), c.legs);
        EXPECT_EQ(route->steps().back().from.node, &line);
        // In both cases the route ends at the line's far end, position {0, 1}.
        EXPECT_EQ(route->steps().back().to.linePosition, (LinePosition{0, 1}));
    }
}

TEST_F(AnimalPathTest, AcrossTheAreaTheAnimalLeavesWhereItCanJumpOntoTheNextLine) {
    makeWorld(0, -50, 1000);
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(-80, 0, 0));
    StraightLine line({Vector3D(0, 60, 0), Vector3D(20, 60, 0)});
    auto route = build(monkey, &area(), Vector3D(-80, 0, 0), &line, Vector3D(10, 60, 0),
                       {linkBetween(&area(), &line, Vector3D(60, 0, 0), Vector3D(10, 60, 0), {}, {0, 0.5f})});
    // The route never walks to the link's leave point at x 60. It walks only 20 units, to x -60,
    // and jumps from there straight to the way in.
    EXPECT_EQ(legsOf(*route), (std::vector<std::string>{"0 -80,0,0>-60,0,0", "3 -60,0,0>10,60,0"}));
}

// ---- following -----------------------------------------------------------------------------------

TEST_F(AnimalPathTest, StartRunsThroughEveryLegThatFinishesAsItBegins) {
    makeWorld(0, -50, 1000);
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(0, 0, 0));
    StraightLine line({Vector3D(0, 50, 0), Vector3D(100, 50, 0)});
    auto route = routeTo(monkey, &area(), Vector3D(80, 0, 0));
    // The two place legs and the three-unit line leg are expected to be consumed by start(), which
    // leaves the 60-unit walk as the running motion.
    route->addStep(leg(animal::LEG_PLACE, &area(), Vector3D(0, 0, 0), &area(), Vector3D(10, 0, 0)));
    route->addStep(leg(animal::LEG_PLACE, &area(), Vector3D(10, 0, 0), &line, Vector3D(20, 50, 0), {}, {0, 0.2f}));
    route->addStep(leg(animal::LEG_ATTACH_LINE, &line, Vector3D(20, 50, 0), &line, Vector3D(23, 50, 0), {0, 0.2f},
                       {0, 0.23f}));
    route->addStep(leg(animal::LEG_WALK, &area(), Vector3D(20, 0, 0), &area(), Vector3D(80, 0, 0)));
    // start() keeps beginning legs while each one's motion finishes at once. It stops at the first
    // leg whose motion is still running, here the fourth, so next() is 4.
    route->start();
    // next() counts the legs begun so far.
    EXPECT_EQ(route->next(), 4u);
    ASSERT_NE(route->motion(), nullptr);
    EXPECT_FALSE(route->motion()->isFinished());
    EXPECT_EQ(monkey.currentNode(), &line) << "on the node of the last leg finished";
    EXPECT_TRUE(island::hasOccupant(line, &monkey));
    expectNear(monkey.position(), Vector3D(20, 50, 0));
    EXPECT_FALSE(route->isDone());
}

TEST_F(AnimalPathTest, AtMostOneLegBeginsPerUpdate) {
    makeWorld(0, -50, 1000);
    // addMover's first number acts as the walking speed: 100 units per time unit in the arrival
    // checks below.
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(0, 0, 0));
    auto route = routeTo(monkey, &area(), Vector3D(30, 0, 0));
    route->addStep(leg(animal::LEG_WALK, &area(), Vector3D(0, 0, 0), &area(), Vector3D(10, 0, 0)));
    route->addStep(leg(animal::LEG_PLACE, &area(), Vector3D(10, 0, 0), &area(), Vector3D(20, 0, 0)));
    route->addStep(leg(animal::LEG_PLACE, &area(), Vector3D(20, 0, 0), &area(), Vector3D(30, 0, 0)));
    route->start();
    EXPECT_EQ(route->next(), 1u);
    // One whole time unit covers the 10-unit walk ten times over, yet only one new leg, the first
    // place leg, begins in this update.
    route->update(1.0f);
    EXPECT_EQ(route->next(), 2u);
    EXPECT_TRUE(route->motion()->isFinished());
    // A zero-length update still begins the next leg; its place motion finishes immediately.
    route->update(0.0f);
    EXPECT_EQ(route->next(), 3u);
    EXPECT_FALSE(route->isDone());
    // With every leg begun and finished, this update marks the route done and drops its motion.
    route->update(0.0f);
    EXPECT_TRUE(route->isDone());
    EXPECT_EQ(route->motion(), nullptr);
    expectNear(monkey.position(), Vector3D(30, 0, 0));
    EXPECT_EQ(monkey.currentNode(), &area());
}

TEST_F(AnimalPathTest, TheAnimalArrivesEarlyOnlyOnTheLastLegAndNeverInTheAir) {
    makeWorld(0, -50, 1000);
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(0, 0, 0));
    // The monkey is registered on the area node so that arrival checks see it there.
    area().addOccupant(&monkey);
    auto walk = routeTo(monkey, &area(), Vector3D(95, 0, 0), 10);
    walk->addStep(leg(animal::LEG_WALK, &area(), Vector3D(0, 0, 0), &area(), Vector3D(100, 0, 0)));
    walk->start();
    // At speed 100, 0.8 time units bring it to x 80. That is 15 from the target at 95, outside the
    // radius of 10.
    walk->update(0.8f);
    EXPECT_FALSE(walk->arriveEarly()) << "15 away";
    // At x 90 it is 5 from the target, so the route ends there instead of walking on to 100.
    walk->update(0.1f);
    EXPECT_TRUE(walk->arriveEarly());
    EXPECT_TRUE(walk->isDone());
    expectNear(monkey.position(), Vector3D(90, 0, 0));

    // Not on a leg before the last.
    monkey.setPosition(Vector3D(0, 0, 0));
    auto twoLegs = routeTo(monkey, &area(), Vector3D(95, 0, 0), 10);
    twoLegs->addStep(leg(animal::LEG_WALK, &area(), Vector3D(0, 0, 0), &area(), Vector3D(90, 0, 0)));
    twoLegs->addStep(leg(animal::LEG_WALK, &area(), Vector3D(90, 0, 0), &area(), Vector3D(100, 0, 0)));
    twoLegs->start();
    // At 0.88 it stands at about x 88, 7 from the target, but the first of two legs never allows
    // an early arrival.
    twoLegs->update(0.88f);
    EXPECT_FALSE(twoLegs->arriveEarly());

    // Not while the jump flies, but as it lands.
    monkey.setPosition(Vector3D(0, 0, 0));
    // A radius of 200 covers the whole jump, so any refusal to arrive mid-jump comes from the jump
    // itself, not from the distance.
    auto jump = routeTo(monkey, &area(), Vector3D(100, 0, 0), 200);
    jump->addStep(leg(animal::LEG_JUMP, &area(), Vector3D(0, 0, 0), &area(), Vector3D(100, 0, 0)));
    jump->start();
    monkey.island::Object::update(0.01f);
    jump->update(0.01f);
    ASSERT_TRUE(jump->isMidJump());
    EXPECT_FALSE(jump->arriveEarly());
    while (jump->isMidJump()) jump->update(0.01f);
    // The jump counts as arrived only once it has landed, at exactly its end point.
    EXPECT_TRUE(jump->arriveEarly());
    EXPECT_EQ(monkey.position(), Vector3D(100, 0, 0));
}

TEST_F(AnimalPathTest, ARouteNeedsANewPlanWhenItNoLongerEndsWhereTheTargetIs) {
    makeWorld(0, -50, 1000);
    // The monkey stands at the origin; each case's single leg ends at (100,0,0).
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(0, 0, 0));
    StraightLine line({Vector3D(0, 50, 0), Vector3D(100, 50, 0)});
    struct Case {
        const char* what;
        island::WorldPathNode* targetNode;
        Vector3D target;
        island::WorldPathNode* lastNode;
        bool registered;
        bool replan;
    } cases[] = {
        {"reached at the end", &area(), Vector3D(100, 0, 0), &area(), true, false},
        {"ends on a line", &area(), Vector3D(50, 0, 0), &line, false, true},
        {"not yet on the target's node", &area(), Vector3D(50, 0, 0), &area(), false, false},
        {"on the target's node", &area(), Vector3D(50, 0, 0), &area(), true, true},
        {"another node", &line, Vector3D(50, 50, 0), &area(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // registered puts the monkey on the area node; otherwise it is put on the line.
        if (c.registered)
            area().addOccupant(&monkey);
        else
            line.addOccupant(&monkey);
        // Each route has one unstarted walk leg ending at (100,0,0) on lastNode. A target 50 short
        // of that end, with radius 5, is not reached there.
        auto route = routeTo(monkey, c.targetNode, c.target);
        route->addStep(leg(animal::LEG_WALK, &area(), Vector3D(0, 0, 0), c.lastNode, Vector3D(100, 0, 0)));
        // Replan is needed when the route's end misses the target while the animal already stands
        // on the target's node, when the last leg ends on a node other than the target's, or when
        // the target lies on another node.
        EXPECT_EQ(route->needsReplan(), c.replan);
    }
    // Stopped, it needs one; while a jump flies, never.
    area().addOccupant(&monkey);
    monkey.setPosition(Vector3D(0, 0, 0));
    auto route = routeTo(monkey, &area(), Vector3D(100, 0, 0));
    route->addStep(leg(animal::LEG_JUMP, &area(), Vector3D(0, 0, 0), &area(), Vector3D(100, 0, 0)));
    route->addStep(leg(animal::LEG_PLACE, &area(), Vector3D(100, 0, 0), &line, Vector3D(100, 50, 0)));
    route->start();
    monkey.island::Object::update(0.01f);
    route->update(0.01f);
    ASSERT_TRUE(route->isMidJump());
    // In these tests handleNodeRemoved returns 0 when the route goes on, 1 when it is stopped, and
    // 2 when the removed node is the target's.
    EXPECT_EQ(route->handleNodeRemoved(&line), 1);
    EXPECT_TRUE(route->isStopped());
    // A route stopped in mid-air waits for the landing before asking for a new plan.
    EXPECT_FALSE(route->needsReplan()) << "in the air";
    // Following the stopped route only lets the jump finish; the removed line is never reached.
    follow(monkey, *route, 0.01f);
    EXPECT_EQ(monkey.position(), Vector3D(100, 0, 0)) << "a jump cut off in flight still lands";
    EXPECT_TRUE(route->needsReplan());
}

// ---- repair ----------------------------------------------------------------------------------------

TEST_F(AnimalPathTest, ALineThatGoesDropsPassedLegsStopsTheRouteOnItOrLosesTheTarget) {
    // The ground lies at y 5 here, which is the height the animal drops to when its line goes.
    makeWorld(5, -50, 1000);
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(0, 5, 0));
    StraightLine passed({Vector3D(0, 50, 0), Vector3D(100, 50, 0)});
    StraightLine walked({Vector3D(0, 60, -20), Vector3D(100, 60, -20)});
    StraightLine unrelated({Vector3D(0, 70, -40), Vector3D(100, 70, -40)});

    // The first two legs go onto the passed line and back off it, both as place legs.
    auto route = routeTo(monkey, &area(), Vector3D(90, 5, 0));
    route->addStep(leg(animal::LEG_PLACE, &area(), Vector3D(0, 5, 0), &passed, Vector3D(20, 50, 0)));
    route->addStep(leg(animal::LEG_PLACE, &passed, Vector3D(20, 50, 0), &area(), Vector3D(20, 5, 0)));
    route->addStep(leg(animal::LEG_WALK, &area(), Vector3D(20, 5, 0), &area(), Vector3D(90, 5, 0)));
    route->start();
    // Both place legs finish inside start(), so the walk is already running as the third leg.
    ASSERT_EQ(route->next(), 3u);
    EXPECT_EQ(route->handleNodeRemoved(&unrelated), 0);
    EXPECT_EQ(route->steps().size(), 3u);
    // A removed node that only passed legs used costs nothing: those legs are dropped and the
    // route goes on.
    EXPECT_EQ(route->handleNodeRemoved(&passed), 0);
    EXPECT_EQ(legsOf(*route), std::vector<std::string>{"0 20,5,0>90,5,0"});
    // Dropping the two passed legs shifts next() from 3 to 1, so it still points just past the
    // running walk.
    EXPECT_EQ(route->next(), 1u);
    EXPECT_FALSE(route->isStopped());
    follow(monkey, *route, 0.1f);
    EXPECT_TRUE(route->isDone());

    // Walking along the line that goes: down onto the ground, stopped.
    walked.addOccupant(&monkey);
    // The monkey stands 10 along the walked line, at fraction 0.1, where the first leg starts.
    monkey.setPosition(Vector3D(10, 60, -20));
    auto along = routeTo(monkey, &area(), Vector3D(90, 5, 0));
    along->addStep(leg(animal::LEG_ATTACH_LINE, &walked, Vector3D(10, 60, -20), &walked, Vector3D(90, 60, -20),
                       {0, 0.1f}, {0, 0.9f}));
    along->addStep(leg(animal::LEG_JUMP, &walked, Vector3D(90, 60, -20), &area(), Vector3D(90, 5, 0)));
    along->start();
    // After 0.2 time units it is partway along the line walk when the line is removed.
    along->update(0.2f);
    // Losing the node it stands on clears every leg and the motion, puts the monkey on the area at
    // ground height, and stops the route.
    EXPECT_EQ(along->handleNodeRemoved(&walked), 1);
    EXPECT_TRUE(along->isStopped());
    EXPECT_TRUE(along->steps().empty());
    EXPECT_EQ(along->motion(), nullptr);
    EXPECT_EQ(monkey.currentNode(), &area());
    EXPECT_FLOAT_EQ(monkey.position().y, 5.0f);
    EXPECT_TRUE(along->needsReplan());
    // Once stopped, the route reports 1 for any further removal, even of an unrelated line.
    EXPECT_EQ(along->handleNodeRemoved(&unrelated), 1) << "stopped already";

    // The target's node.
    auto toLine = routeTo(monkey, &walked, Vector3D(50, 60, -20));
    toLine->addStep(leg(animal::LEG_JUMP, &area(), monkey.position(), &walked, Vector3D(50, 60, -20)));
    // The loss of the target's node is only reported: the leg list is left as it was.
    EXPECT_EQ(toLine->handleNodeRemoved(&walked), 2);
    EXPECT_EQ(toLine->steps().size(), 1u) << "nothing else is done";
}

TEST_F(AnimalPathTest, ALinePostureTheAnimalHasNoActionForIsReportedOnceWhenItGetsOn) {
    // Both animals share one definition, so any report made per definition and posture would
    // appear once.
    makeWorld(0, -50, 1000);
    animal::AnimalDefinition* kind = addMover(u"monkey", 100, 50, 400);
    auto& first = animalAt(kind, Vector3D(0, 50, 0));
    auto& second = animalAt(kind, Vector3D(100, 50, 0));
    item::AttachLineDefinition cloth;
    // The cloth offers two still postures. The monkey has an action for "stand" only, and "walk"
    // is its one move behavior.
    cloth.read(dictionary(u"( name: 'cloth' stillBehaviors: [ 'stand' 'recline' ] moveBehaviors: [ 'walk' ] "
                          u"points: [ [ 0 50 0 ] [ 100 50 0 ] ] )"));
    item::AttachLine line(&cloth, nullptr);
    testing_support::CaptureStream log;
    // Both animals get on; each addOccupant chooses a seat posture for its animal.
    line.addOccupant(&first);
    line.addOccupant(&second);
    const std::string text = log.text();
    // The missing action is reported once, although two animals with the same definition got on.
    EXPECT_EQ(testing_support::countOf(text, "item::AttachLine 'cloth' of the item '', animal 'monkey': action "
                                             "'recline' not found"),
              1u)
        << text;
    // No other lookup failed, so "stand" and "walk" were both found.
    EXPECT_EQ(testing_support::countOf(text, "not found"), 1u) << text;
    // It takes the posture it has an action for.
    EXPECT_EQ(first.lineSeat().stillPosture, item::postureFlag(Symbol(u"stand")));
    line.removeOccupant(&first);
    line.removeOccupant(&second);
}

TEST_F(AnimalPathTest, RoutesKnowWhetherTheyUseAnItemsAttachLines) {
    makeWorld(0, -50, 1000);
    // Each tree has one attach line from (0,40,0) to (40,40,0), relative to its own placement.
    LoggingItemKind& kind = addKind(u"( name: 'tree' attachLines: [ ( points: [ [ 0 40 0 ] [ 40 40 0 ] ] ) ] )");
    LoggingItem* tree = placeItem(kind, Vector3D(0, 0, 0));
    LoggingItem* other = placeItem(kind, Vector3D(50, 0, 0));
    auto& monkey = animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(0, 0, 0));
    auto route = routeTo(monkey, &area(), Vector3D(0, 0, 0));
    route->addStep(leg(animal::LEG_WALK, &area(), Vector3D(0, 0, 0), &area(), Vector3D(10, 0, 0)));
    // Only the jump leg touches an item's node: it ends on the first tree's attach line.
    route->addStep(leg(animal::LEG_JUMP, &area(), Vector3D(10, 0, 0), tree->attachLine(0), Vector3D(10, 40, 0)));
    // usesNodesOf compares against the item's own lines. The second tree has the same definition
    // but its own lines, and the monkey is not an item placed here, so both are false.
    EXPECT_TRUE(route->usesNodesOf(tree));
    EXPECT_FALSE(route->usesNodesOf(other));
    EXPECT_FALSE(route->usesNodesOf(&monkey));
}

TEST_F(AnimalPathTest, SwimmingNeedsBothPointsUnderTheSeaOverWaterFortyDeep) {
    makeWorld(0, 50, 1000);
    // The monkey pointer outlives the world rebuilt below; areaLegKind reads whichever world is
    // current.
    animal::Animal* monkey = &animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(0, 0, 0));
    // Both points at or under the surface at 50 make a swim; the end exactly at 50 still counts.
    EXPECT_EQ(monkey->areaLegKind(Vector3D(0, 10, 0), Vector3D(50, 50, 0)), animal::LEG_SWIM);
    // One unit above the surface at 51 turns the leg into a walk.
    EXPECT_EQ(monkey->areaLegKind(Vector3D(0, 10, 0), Vector3D(50, 51, 0)), animal::LEG_WALK);
    island::Islands::destroyInstance();
    makeWorld(11, 50, 1000);
    // With the ground at 11 the water is 50 - 11 = 39 deep, too shallow to swim through.
    EXPECT_EQ(monkey->areaLegKind(Vector3D(0, 10, 0), Vector3D(50, 20, 0)), animal::LEG_WALK) << "39 deep";
}

// ---- the animal's routes ------------------------------------------------------------------------------

class AnimalRouteTest : public AnimalPathTest {
protected:
    // Every route test starts on a dry world with the monkey at (-60,0,0) on the area. The
    // fixture's line is registered with the current island so that route searches can find it.
    void SetUp() override {
        AnimalPathTest::SetUp();
        makeWorld(0, -50, 1000);
        monkey = &animalAt(addMover(u"monkey", 100, 50, 400), Vector3D(-60, 0, 0));
        area().addOccupant(monkey);
        island::Islands::instance().currentIsland()->addPathNode(&line);
    }
    // The line is unregistered only if an island still exists, before the base fixture tears the
    // world down.
    void TearDown() override {
        if (island::Island* island = island::Islands::instance().currentIsland()) island->removePathNode(&line);
        AnimalPathTest::TearDown();
    }
    // Asks for a route to the line's middle (20,30,0) with radius 5. LoggingNodeTarget records
    // "target deleted" in g_animalLog when it is destroyed.
    bool moveToLine() {
        return monkey->moveTo(&area(), monkey->position(),
                              std::make_unique<LoggingNodeTarget>(&line, Vector3D(20, 30, 0), 5.0f));
    }

    // The line is a member, so it lives for the whole test, and it runs 40 units at y 30.
    StraightLine line{{Vector3D(0, 30, 0), Vector3D(40, 30, 0)}};
    animal::Animal* monkey = nullptr;
};

TEST_F(AnimalRouteTest, AWayOntoALineInItsLastLinkDropsEveryItemToBePutDownFirst) {
    defineAttachments();
    LoggingItemKind& kite = addKind(u"( name: 'kite' pickUpable: 'true' dropBeforeAttachLines: 'true' )");
    LoggingItemKind& cap = addKind(u"( name: 'cap' )");  // to be put down, as every kind unless it says not
    LoggingItemKind& beads = addKind(u"( name: 'beads' dropBeforeAttachLines: 'false' )");
    struct Carried {
        LoggingItemKind* kind;
        const char16_t* attachment;
    };
    // Three carrying orders; in each one only the beads, which opt out of dropping, may stay
    // attached.
    const std::vector<std::vector<Carried>> orders = {
        {{&kite, u"heldItem"}, {&cap, u"hat"}, {&beads, u"necklace"}},
        {{&cap, u"hat"}, {&kite, u"heldItem"}, {&beads, u"necklace"}},
        {{&beads, u"necklace"}, {&cap, u"hat"}, {&kite, u"heldItem"}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.size());
        // Each order starts from an empty set of accessories.
        monkey->dropAllAccessories();
        for (const Carried& carried : order)
            ASSERT_TRUE(monkey->attachItem(placeItem(*carried.kind, monkey->position()), Symbol(carried.attachment)));
        // The route's last link leads onto the line, which triggers the drops before the route is
        // returned.
        ASSERT_TRUE(moveToLine());
        ASSERT_EQ(monkey->accessories().size(), 1u);
        EXPECT_EQ(utf8(monkey->accessories()[0]->item()->definitionName()), "beads");
        ASSERT_NE(monkey->route(), nullptr);
        // The planned route still ends on the line after the drops.
        EXPECT_TRUE(monkey->route()->steps().back().to.node == &line);
    }
}

TEST_F(AnimalRouteTest, AFailedSearchDeletesTheTargetAndFails) {
    // With the line not enterable, the search finds no way onto it.
    line.enterable = false;
    EXPECT_FALSE(moveToLine());
    // A failed search destroys the target it was given, so exactly one deletion is logged.
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"target deleted"});
    EXPECT_EQ(monkey->route(), nullptr);
    // canReach depends on whether the line is enterable: it is false while the line is closed and
    // true once it reopens.
    EXPECT_FALSE(monkey->canReach(&area(), monkey->position(), &line, Vector3D(20, 30, 0)));
    line.enterable = true;
    EXPECT_TRUE(monkey->canReach(&area(), monkey->position(), &line, Vector3D(20, 30, 0)));
}

TEST_F(AnimalRouteTest, TheRouteIsFollowedUntilTheAnimalArrivesAndAFailedReplanFails) {
    // The target lies 100 across and 20 deep from the start, about 102 away, which takes about 11
    // frames of 0.1 at walking speed 100.
    ASSERT_TRUE(monkey->moveTo(&area(), monkey->position(),
                               std::make_unique<animal::AnimalPathTargetNode>(&area(), Vector3D(40, 0, -20), 5.0f)));
    std::vector<std::int32_t> progress;
    // The animal's clock runs before each route update, and the loop ends as soon as the route is
    // gone.
    for (int i = 0; i < 100 && monkey->route(); ++i) {
        monkey->island::Object::update(0.1f);
        progress.push_back(monkey->updateRoute(0.1f));
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), animal::Animal::ROUTE_ARRIVED);
    // Every update before the last reports the route still running.
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_EQ(progress[i], animal::Animal::ROUTE_RUNNING);
    EXPECT_LE((monkey->position() - Vector3D(40, 0, -20)).length(), 5.0f);
    // With no route left, updateRoute reports failure.
    EXPECT_EQ(monkey->updateRoute(0.1f), animal::Animal::ROUTE_FAILED) << "no route";

    ASSERT_TRUE(moveToLine());
    line.enterable = false;
    // A replan whose search fails drops the route and deletes its target, the same way a failed
    // moveTo does.
    EXPECT_EQ(monkey->replan(), animal::Animal::ROUTE_FAILED);
    EXPECT_EQ(monkey->route(), nullptr);
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"target deleted"});
}

TEST_F(AnimalRouteTest, ACancelledRouteLeavesAJumpInFlightToTheAnimalWhichLandsIt) {
    // From (-60,0,0) the route leads to the line's way in and then jumps onto it.
    ASSERT_TRUE(moveToLine());
    // Up to the line's way in, then the jump.
    for (int i = 0; i < 200 && !monkey->route()->isMidJump(); ++i) {
        monkey->island::Object::update(0.02f);
        ASSERT_EQ(monkey->updateRoute(0.02f), animal::Animal::ROUTE_RUNNING);
    }
    ASSERT_TRUE(monkey->route()->isMidJump());
    const Vector3D landing = monkey->route()->currentDestinationPoint();
    island::WorldPathNode* node = nullptr;
    Vector3D at;
    // During the jump, routePosition reports the node and point the route is heading for, not
    // where the animal is.
    monkey->routePosition(node, at);
    EXPECT_EQ(node, &line);
    EXPECT_EQ(at, landing);

    // Cancelling removes the route but hands the jump's motion to the animal, which is already set
    // to the line node.
    monkey->cancelRoute();
    EXPECT_EQ(monkey->route(), nullptr);
    ASSERT_NE(monkey->motion(), nullptr);
    EXPECT_EQ(monkey->currentNode(), &line) << "the node it was going to";
    // Without a route, routePosition falls back to the animal's own position.
    monkey->routePosition(node, at);
    EXPECT_EQ(at, monkey->position()) << "its own position without a route";
    // The motion is driven directly, with the animal's clock advanced first each frame.
    for (int i = 0; i < 200 && !monkey->motion()->isFinished(); ++i) {
        monkey->island::Object::update(0.01f);
        monkey->motion()->update(0.01f);
    }
    EXPECT_TRUE(monkey->motion()->isFinished());
    EXPECT_EQ(monkey->position(), landing);
    // stopMoving releases the motion the animal took over from the route.
    monkey->stopMoving();
    EXPECT_EQ(monkey->motion(), nullptr);
}

TEST_F(AnimalRouteTest, AnAttachLineThatGoesTakesTheAnimalOffItAndFailsARouteThatNeededIt) {
    ASSERT_TRUE(moveToLine());
    // The behavior is pushed so that the route's failure can be observed through its state.
    auto* front = new TestBehavior(*monkey, animal::MOVE_TO_NODE, "move");
    monkey->pushBehavior(front);
    // The route's target lay on the changed line, so the route is dropped, the behavior fails, and
    // the animal leaves the line.
    monkey->onNodeChanged(&line);
    EXPECT_EQ(monkey->route(), nullptr) << "the target lay on the line";
    EXPECT_EQ(front->state(), animal::Behavior::FAILED);
    EXPECT_NE(monkey->currentNode(), &line);

    // On the line, about to jump off it to the ground: down to the ground,
    // and the route stops (its legs over the line do not run on).
    line.addOccupant(monkey);
    // Back on the line at its middle, the monkey is given a route down to its start on the area.
    monkey->setPosition(Vector3D(20, 30, 0));
    ASSERT_TRUE(monkey->moveTo(&line, monkey->position(),
                               std::make_unique<animal::AnimalPathTargetNode>(&area(), Vector3D(-60, 0, 0), 5.0f)));
    ASSERT_NE(monkey->route(), nullptr);
    // The monkey is not an item with attach lines, so its own lines are never part of the route.
    EXPECT_FALSE(monkey->routeUsesAttachLinesOf(monkey));
    // Removing the line the monkey stands on drops it to the ground at y 0. The route is kept but
    // stopped, with no motion.
    monkey->onNodeRemoved(&line);
    EXPECT_EQ(monkey->currentNode(), &area());
    EXPECT_FLOAT_EQ(monkey->position().y, 0.0f);
    ASSERT_NE(monkey->route(), nullptr);
    EXPECT_TRUE(monkey->route()->isStopped());
    EXPECT_EQ(monkey->route()->motion(), nullptr);
    // The next update plans anew from the ground instead of failing, and the new route starts with
    // a walk.
    EXPECT_EQ(monkey->updateRoute(0.1f), animal::Animal::ROUTE_RUNNING) << "planned anew from the ground";
    EXPECT_FALSE(monkey->route()->isStopped());
    EXPECT_EQ(monkey->route()->steps().front().kind, animal::LEG_WALK);
}

TEST_F(AnimalRouteTest, AJumpOntoALineThatGoesLandsOnItsOwnWithTheAnimalOnTheArea) {
    // Run until the jump onto the line is in flight.
    ASSERT_TRUE(moveToLine());
    for (int i = 0; i < 200 && !monkey->route()->isMidJump(); ++i) {
        monkey->island::Object::update(0.02f);
        monkey->updateRoute(0.02f);
    }
    ASSERT_TRUE(monkey->route()->isMidJump());
    // The route is dropped because its target lay on the removed line; the jump motion stays with
    // the animal.
    monkey->onNodeRemoved(&line);
    EXPECT_EQ(monkey->route(), nullptr) << "its target was on the line";
    EXPECT_EQ(monkey->currentNode(), &area()) << "never onto the line that goes";
    ASSERT_NE(monkey->motion(), nullptr);
    // The animal is kept on the area, and the jump keeps flying as an airborne motion until it
    // lands.
    EXPECT_TRUE(monkey->motion()->isAirborne());
}

TEST_F(AnimalRouteTest, EachLegKindMakesItsMotion) {
    struct Case {
        std::int32_t kind;
        island::WorldPathNode* from;
        island::WorldPathNode* to;
        // Checks the dynamic type of the motion made for a case's leg kind.
        bool (*is)(animal::Motion*);
    } cases[] = {
        {animal::LEG_WALK, &area(), &area(), [](animal::Motion* m) { return !!dynamic_cast<animal::MotionWalkOnGround*>(m); }},
        {animal::LEG_ATTACH_LINE, &line, &line,
         [](animal::Motion* m) { return !!dynamic_cast<animal::MotionWalkOnAttachLine*>(m); }},
        {animal::LEG_SWIM, &area(), &area(),
         [](animal::Motion* m) { return !!dynamic_cast<animal::MotionSwimUnderwater*>(m); }},
        {animal::LEG_JUMP, &area(), &line, [](animal::Motion* m) { return !!dynamic_cast<animal::MotionJump*>(m); }},
        {animal::LEG_PLACE, &area(), &area(),
         [](animal::Motion* m) { return !!dynamic_cast<animal::MotionImmediate*>(m); }},
        {17, &area(), &area(), [](animal::Motion* m) { return !!dynamic_cast<animal::MotionImmediate*>(m); }},
    };
    // Each leg kind maps to its own motion class. Kind 17 matches no listed kind and gets the same
    // immediate motion as a place leg.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The same leg ends serve every kind: from (0,30,0) to (40,30,0), positions {0,0} to
        // {0,1}.
        std::unique_ptr<animal::Motion> made =
            monkey->createMotion(leg(c.kind, c.from, Vector3D(0, 30, 0), c.to, Vector3D(40, 30, 0), {0, 0}, {0, 1}));
        EXPECT_TRUE(c.is(made.get()));
    }
    // A jump onto a line ends as it lands.
    std::unique_ptr<animal::Motion> jump =
        monkey->createMotion(leg(animal::LEG_JUMP, &area(), Vector3D(0, 0, 0), &line, Vector3D(20, 30, 0)));
    // The jump motion is begun by hand, and the animal's clock is advanced once before it is
    // driven.
    jump->begin();
    monkey->island::Object::update(0.01f);
    for (int i = 0; i < 500 && !jump->isFinished(); ++i) jump->update(0.01f);
    EXPECT_TRUE(jump->isFinished());
    // After landing on the line, the monkey's current action is still "jump".
    EXPECT_EQ(actionOf(*monkey), "jump");
}

}  // namespace

// The motions of a route's legs: walking over the ground, swimming, walking
// along an attach line, jumping and being put somewhere at once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "animal/RouteTesting.h"
#include "math/Ballistics.h"

namespace {

using namespace animal_testing;
using math::Vector3D;

// Extends the route fixture with one helper that steps a jump's flight.
class MotionTest : public RouteFixture {
protected:
    // The jump's flight until it lands (its state leaves 1), each step dt;
    // the steps taken. The animal's clock runs as the island's would.
    int flyUntilLanded(animal::Animal& animal, animal::MotionJump& jump, float dt, int most = 10000) {
        // The cap of most steps keeps the test from hanging if a jump never reaches LANDING or
        // finishes.
        int steps = 0;
        while (jump.state() != animal::MotionJump::LANDING && !jump.isFinished() && steps < most) {
            // The qualified call runs island::Object::update directly, skipping any override in
            // the animal's class; it advances the animal's clock before each jump step.
            animal.island::Object::update(dt);
            jump.update(dt);
            ++steps;
        }
        return steps;
    }
};

// ---- over the ground and under water -------------------------------------------------------------

TEST_F(MotionTest, AGroundWalkOfNoLengthOrNoSpeedArrivesOnItsFirstUpdateOnTheGround) {
    // makeWorld's third argument is the gravity; the walks here end at height 7 whatever the y of
    // their to point.
    makeWorld(7, -50, 1000);
    struct Case {
        float walkSpeed;
        Vector3D from, to;
    } cases[] = {
        {100, Vector3D(10, 30, -10), Vector3D(10, 30, -10)},  // the points coincide
        {0, Vector3D(0, 30, 0), Vector3D(60, 30, -20)},       // no speed: no division by zero
        {-5, Vector3D(0, 30, 0), Vector3D(60, 30, -20)},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // Each case gets its own definition name (walkera, walkerb, ...); addMover takes the
        // walking, swimming and jumping speeds in that order.
        auto& walker = animalAt(addMover((u"walker" + std::u16string(1, char16_t(u'a' + index++))).c_str(),
                                         c.walkSpeed, 50, 400),
                                Vector3D(1, 2, 3));
        // The walker starts at (1, 2, 3), away from the walk's from point, so the final check
        // shows the walk itself placed it.
        animal::MotionWalkOnGround walk(walker, c.from, c.to);
        walk.begin();
        EXPECT_FALSE(walk.isFinished());
        EXPECT_EQ(actionOf(walker), "walk");
        // A single 0.01 update finishes all three cases: zero length, zero speed and negative
        // speed; x and z come from the to point and y from the ground.
        walk.update(0.01f);
        EXPECT_TRUE(walk.isFinished());
        expectNear(walker.position(), Vector3D(c.to.x, 7, c.to.z));
    }
}

TEST_F(MotionTest, AGroundWalkFollowsTheTerrainAtItsSpeedAndFacesWhereItGoes) {
    makeWorld(7, -50, 1000);
    auto& walker = animalAt(addMover(u"walker", 100, 50, 400), Vector3D(0, 30, 0));
    walker.setRotation(25);
    walker.setOrientation(island::Object::RIGHT);
    animal::MotionWalkOnGround walk(walker, Vector3D(0, 30, 0), Vector3D(-100, 30, 0));
    // 100 units at a walking speed of 100 take 1 second.
    EXPECT_FLOAT_EQ(walk.duration(), 1.0f);
    walk.begin();
    // begin clears the rotation of 25 that was set before it.
    EXPECT_EQ(walker.rotation(), 0.0f);
    walk.update(0.25f);
    // A quarter second at 100 is 25 units along -x, with y on the ground at 7; moving towards -x
    // turns the walker LEFT.
    expectNear(walker.position(), Vector3D(-25, 7, 0));
    EXPECT_EQ(walker.orientation(), island::Object::LEFT);
    EXPECT_FALSE(walk.isFinished());
    walk.update(0.75f);
    EXPECT_TRUE(walk.isFinished());
    expectNear(walker.position(), Vector3D(-100, 7, 0));
}

TEST_F(MotionTest, ASwimTiltsTheAnimalAlongItsWayAndFacesItWhereItGoes) {
    makeWorld(0, 100, 1000);
    struct Case {
        Vector3D delta;
        std::int32_t orientation;
        float rotation;  // -1: as it was
    } cases[] = {
        // Up and to the left: 135 degrees counter-clockwise is 225 about
        // (0, 0, -1), and 180 more for the mirrored body.
        {Vector3D(-10, 10, 0), island::Object::LEFT, 405},
        {Vector3D(10, 10, 0), island::Object::RIGHT, 315},
        {Vector3D(10, -10, 0), island::Object::RIGHT, 45},
        {Vector3D(-20, 0, 0), island::Object::LEFT, 360},
        {Vector3D(0, 0, -50), island::Object::LEFT, -1},  // straight along z: untouched
    };
    animal::AnimalDefinition* kind = addMover(u"swimmer", 100, 50, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        auto& swimmer = animalAt(kind, Vector3D(0, 20, 0));
        swimmer.setOrientation(island::Object::LEFT);
        animal::MotionSwimUnderwater swim(swimmer, Vector3D(0, 20, 0), Vector3D(0, 20, 0) + c.delta);
        swim.begin();
        EXPECT_EQ(actionOf(swimmer), "swimUnderwater");
        // The rotation is set after begin so that only the update's tilt replaces it; a swim along
        // z alone leaves this 33 in place.
        swimmer.setRotation(33);
        swim.update(0.1f);
        EXPECT_EQ(swimmer.orientation(), c.orientation);
        // A case rotation of -1 means the 33 set above is expected to remain.
        EXPECT_NEAR(swimmer.rotation(), c.rotation < 0 ? 33.0f : c.rotation, 1e-3);
        // end clears any tilt, whichever case set it.
        swim.end();
        EXPECT_EQ(swimmer.rotation(), 0.0f);
    }
}

TEST_F(MotionTest, ASwimKeepsItsHeightAndNeedsASpeed) {
    makeWorld(0, 100, 1000);
    auto& swimmer = animalAt(addMover(u"swimmer", 100, 50, 400), Vector3D(0, 20, 0));
    animal::MotionSwimUnderwater swim(swimmer, Vector3D(0, 20, 0), Vector3D(100, 60, 0));
    swim.begin();
    swim.update(0.5f);
    // 25 of the way's length after half a second at 50.
    const float part = 25.0f / std::sqrt(100.0f * 100.0f + 40.0f * 40.0f);
    // The position follows the straight line from start to end, y included; no ground height is
    // applied.
    expectNear(swimmer.position(), Vector3D(100 * part, 20 + 40 * part, 0), 1e-3f);
    // The second speed argument is 0 here, so this animal cannot swim.
    auto& stuck = animalAt(addMover(u"stuck", 100, 0, 400), Vector3D(0, 20, 0));
    animal::MotionSwimUnderwater still(stuck, Vector3D(0, 20, 0), Vector3D(100, 60, 0));
    still.begin();
    still.update(0.01f);
    EXPECT_TRUE(still.isFinished()) << "no swimming speed arrives at once";
    expectNear(stuck.position(), Vector3D(100, 60, 0));
}

// ---- along an attach line ------------------------------------------------------------------------

TEST_F(MotionTest, ALineWalkTakesTheLinesSideAndUnderFiveIsNoWalk) {
    makeWorld(0, -50, 1000);
    const std::vector<Vector3D> points = {Vector3D(0, 50, 0), Vector3D(100, 50, 0)};
    struct Case {
        const char16_t* sides;
        std::int32_t side;
    } cases[] = {{u"[ 'right' ]", 1}, {u"[ 'left' ]", 2}, {u"[ 'all' ]", 2}, {u"[ ]", 1}};
    animal::AnimalDefinition* kind = addMover(u"climber", 100, 50, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // The case's sides list is spliced into the line's dictionary: 'right' and the empty list
        // give side 1, 'left' and 'all' give side 2.
        SidedLine sided(dictionary((u"( sides: " + std::u16string(c.sides) + u" )").c_str()), points);
        auto& climber = animalAt(kind, Vector3D(1, 2, 3));
        // The seat is filled with recognisable values so that fields a short walk leaves untouched
        // can be checked afterwards.
        climber.lineSeat() = animal::Animal::LineSeat{7, 0.25f, 0, 9, 1, 2};
        // 4.9 along the line: no walk.
        animal::MotionWalkOnAttachLine walk(climber, sided.line, item::LinePosition{0, 0.5f},
                                            item::LinePosition{0, 0.549f});
        // The side is written into the seat when the walk is constructed, before begin is called.
        EXPECT_EQ(climber.lineSeat().side, c.side);
        walk.begin();
        // Fractions 0.5 to 0.549 on a 100-long segment are 4.9 apart, under 5, so begin finishes
        // at once without moving the climber, changing the seat or switching the action.
        EXPECT_TRUE(walk.isFinished());
        expectNear(climber.position(), Vector3D(1, 2, 3));
        const animal::Animal::LineSeat& seat = climber.lineSeat();
        EXPECT_EQ(seat.segment, 7);
        EXPECT_EQ(seat.fraction, 0.25f);
        EXPECT_EQ(seat.towardsStart, 9);
        EXPECT_EQ(actionOf(climber), "default");
    }
}

TEST_F(MotionTest, ALineWalkMovesAlongTheLineAndWritesItsPlaceAndDirectionIntoTheSeat) {
    makeWorld(0, -50, 1000);
    // Three segments of 100 each, along x at height 50.
    StraightLine line({Vector3D(0, 50, 0), Vector3D(100, 50, 0), Vector3D(200, 50, 0), Vector3D(300, 50, 0)});
    animal::AnimalDefinition* kind = addMover(u"climber", 100, 50, 400);
    struct Case {
        item::LinePosition from, to;
        std::int32_t towardsStart;
        float firstX;  // after 0.4 seconds
        std::int32_t firstSegment;
    } cases[] = {
        {{0, 0.2f}, {2, 0.5f}, 0, 60, 0},
        {{2, 0.5f}, {0, 0.2f}, 1, 210, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.towardsStart);
        auto& climber = animalAt(kind, Vector3D(0, 0, 0));
        climber.lineSeat().movePosture = 2;  // brachiate: upright
        climber.setRotation(40);
        animal::MotionWalkOnAttachLine walk(climber, line, c.from, c.to);
        // From (0, 0.2) to (2, 0.5) is 80 + 100 + 50 = 230, and the reverse walk has the same
        // length.
        EXPECT_FLOAT_EQ(walk.length(), 230.0f);
        walk.begin();
        EXPECT_EQ(climber.lineSeat().segment, c.from.segment);
        EXPECT_FLOAT_EQ(climber.lineSeat().fraction, c.from.fraction);
        // towardsStart is 0 when walking to a later segment and 1 when walking back.
        EXPECT_EQ(climber.lineSeat().towardsStart, c.towardsStart);
        EXPECT_EQ(actionOf(climber), "brachiate");
        EXPECT_EQ(climber.rotation(), 0.0f);
        EXPECT_TRUE(walk.usesAttachLine(&line));
        walk.update(0.4f);
        // 0.4 s at a walking speed of 100 is 40 units: forward from x 20 gives 60 on segment 0,
        // backward from x 250 gives 210 on segment 2.
        expectNear(climber.position(), Vector3D(c.firstX, 50, 0));
        EXPECT_EQ(climber.lineSeat().segment, c.firstSegment);
        EXPECT_FALSE(walk.isFinished());
        // The extra 2 seconds would cover 200 more, past the 230, so the climber stops exactly on
        // the to point.
        walk.update(2.0f);
        EXPECT_TRUE(walk.isFinished());
        expectNear(climber.position(), line.pointAt(c.to));
        EXPECT_EQ(climber.lineSeat().segment, c.to.segment);
        EXPECT_FLOAT_EQ(climber.lineSeat().fraction, c.to.fraction);
        climber.setRotation(12);
        walk.end();
        EXPECT_EQ(climber.rotation(), 0.0f);
    }
    // Without a walking speed it stays where it starts.
    auto& idle = animalAt(addMover(u"idle", 0, 50, 400), Vector3D(0, 0, 0));
    animal::MotionWalkOnAttachLine still(idle, line, item::LinePosition{0, 0.2f}, item::LinePosition{2, 0.5f});
    still.begin();
    for (int i = 0; i < 3; ++i) still.update(10.0f);
    EXPECT_FALSE(still.isFinished());
    expectNear(idle.position(), Vector3D(20, 50, 0));
}

// ---- jumps ---------------------------------------------------------------------------------------

// For the speed and the angle a jump chose, the textbook trajectory
// y = x tan(a) - g x^2 / (2 v^2 cos^2(a)) meets the target's height at its
// horizontal distance; the speed is no more than 1.0 above the least that
// reaches, and the angle is the flatter of the two.
TEST_F(MotionTest, AJumpTakesTheLeastSpeedToWithinOneAndTheFlatterAngle) {
    // The same g is passed to makeWorld so the test's trajectory uses the gravity the jump sees.
    const float g = 1000;
    makeWorld(0, -50, g);
    animal::AnimalDefinition* kind = addMover(u"jumper", 100, 50, 600);
    const Vector3D from(0, 0, 0);
    for (const Vector3D& to : {Vector3D(100, 0, 0), Vector3D(120, 40, -50), Vector3D(-60, -80, 20)}) {
        SCOPED_TRACE(to.x);
        auto& jumper = animalAt(kind, from);
        animal::MotionJump jump(jumper, from, to, false);
        jump.begin();
        ASSERT_FALSE(jump.isStraight());
        const float v = jump.speed();
        const double x = std::hypot(double(to.x - from.x), double(to.z - from.z));
        const double y = to.y - from.y;
        const double a = jump.angle() * 3.14159265358979 / 180.0;
        EXPECT_NEAR(x * std::tan(a) - g * x * x / (2.0 * v * v * std::cos(a) * std::cos(a)), y, 0.05);
        // The least speed: (v^2)^2 - g (g x^2 + 2 y v^2) = 0.
        const double least2 = g * y + g * std::sqrt(y * y + x * x);
        EXPECT_GE(double(v) * v, least2);
        EXPECT_LE(v - std::sqrt(least2), 1.0);
        const double v2 = double(v) * v;
        const double root = std::sqrt(v2 * v2 - g * (g * x * x + 2 * y * v2));
        const double flat = std::atan((v2 - root) / (g * x)) * 180 / 3.14159265358979;
        EXPECT_NEAR(jump.angle(), flat, 0.01);
        // Right after begin a jump from a standing pose plays its wind-up and is not yet airborne.
        EXPECT_EQ(actionOf(jumper), "jumpWindup");
        EXPECT_FALSE(jump.isAirborne());
    }
}

TEST_F(MotionTest, OfTwoFlightTimesAJumpTakesTheLaterOnlyWhenItLandsNearerThen) {
    const float g = 1000;
    makeWorld(0, -50, g);
    animal::AnimalDefinition* kind = addMover(u"jumper", 100, 50, 400);
    for (const Vector3D& to : {Vector3D(100, 30, 0), Vector3D(30, 60, 0), Vector3D(100, 0, 0)}) {
        SCOPED_TRACE(to.x);
        auto& jumper = animalAt(kind, Vector3D(0, 0, 0));
        animal::MotionJump jump(jumper, Vector3D(0, 0, 0), to, false);
        jump.begin();
        // The times at which the arc passes the target's height, and where it is then.
        const double vy = jump.velocity().y;
        const double vx = std::hypot(double(jump.velocity().x), double(jump.velocity().z));
        const double r = std::sqrt(vy * vy - 2.0 * g * to.y);
        const double early = (vy - r) / g;
        const double late = (vy + r) / g;
        const double x = std::hypot(double(to.x), double(to.z));
        double expected = late;
        // The early time counts only when vy > r, i.e. it comes after take-off; it is then chosen
        // unless the late time lands strictly nearer horizontally. For a target at the start
        // height r equals vy, so the late time is always taken.
        if (vy > r && !(std::fabs(x - vx * late) < std::fabs(x - vx * early))) expected = early;
        EXPECT_NEAR(jump.duration(), expected, 1e-4);
    }
}

TEST_F(MotionTest, AJumpWindsUpFliesAndLandsAtItsToPointWithinFiveOrAfterItsFlightTime) {
    makeWorld(0, -50, 1000);
    auto& jumper = animalAt(addMover(u"jumper", 100, 50, 600), Vector3D(0, 0, 0));
    const Vector3D to(120, 40, -50);
    animal::MotionJump jump(jumper, Vector3D(0, 0, 0), to, false);
    jump.begin();
    jumper.island::Object::update(0.01f);
    // One update is enough to leave the wind-up, since it has no animation to play.
    jump.update(0.01f);
    EXPECT_EQ(jump.state(), animal::MotionJump::FLYING) << "the wind-up has no animation to play";
    EXPECT_EQ(actionOf(jumper), "jump");
    EXPECT_TRUE(jump.isAirborne());
    float flown = 0;
    Vector3D before = jumper.position();
    bool nearBefore = false;
    // Small steps of 0.001 show exactly when it lands; the 10-second cap keeps the loop finite.
    while (jump.state() == animal::MotionJump::FLYING && flown < 10) {
        before = jumper.position();
        // Within 5 means a squared distance under 25.
        nearBefore = (before - to).lengthSquared() < 25;
        jump.update(0.001f);
        flown += 0.001f;
        if (jump.state() == animal::MotionJump::FLYING) {
            EXPECT_FALSE(nearBefore) << "it comes down as soon as it is within 5";
        }
    }
    EXPECT_TRUE(nearBefore || flown > jump.duration());
    EXPECT_EQ(jump.state(), animal::MotionJump::LANDING);
    // On landing the position snaps exactly to the to point, not just near it.
    EXPECT_EQ(jumper.position(), to);
    EXPECT_EQ(actionOf(jumper), "jumpLand");
    // The landing action still has to run; one more update finishes the jump.
    EXPECT_FALSE(jump.isFinished());
    jumper.island::Object::update(0.01f);
    jump.update(0.01f);
    EXPECT_TRUE(jump.isFinished());

    // A large step lands it after the flight time.
    auto& hasty = animalAt(jumper.definition(), Vector3D(0, 0, 0));
    animal::MotionJump far(hasty, Vector3D(0, 0, 0), to, false);
    far.begin();
    hasty.island::Object::update(0.01f);
    far.update(0.01f);
    // One step longer than the whole flight lands it even if no sampled position came within 5.
    far.update(far.duration() + 0.01f);
    EXPECT_EQ(far.state(), animal::MotionJump::LANDING);
    EXPECT_EQ(hasty.position(), to);
}

TEST_F(MotionTest, AJumpOutOfReachOrWithoutGravityFliesStraightAtTheFullJumpSpeed) {
    struct Case {
        float gravity, jumpSpeed;
        Vector3D to;
        float duration;
    } cases[] = {
        {1000, 100, Vector3D(300, 0, -400), 5},  // out of reach
        {0, 400, Vector3D(300, 0, -400), 1.25f},  // no gravity
        {0, 0, Vector3D(300, 0, -400), 0},        // nothing to fly with: at once
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // The world is rebuilt for each case so every case runs with its own gravity.
        island::Islands::destroyInstance();
        makeWorld(0, -50, c.gravity);
        auto& jumper = animalAt(addMover((u"jumper" + std::u16string(1, char16_t(u'a' + index++))).c_str(), 100, 50,
                                         c.jumpSpeed),
                                Vector3D(0, 0, 0));
        animal::MotionJump jump(jumper, Vector3D(0, 0, 0), c.to, false);
        jump.begin();
        EXPECT_TRUE(jump.isStraight());
        EXPECT_EQ(jump.speed(), c.jumpSpeed);
        EXPECT_NEAR(jump.duration(), c.duration, 1e-4);
        jumper.island::Object::update(0.01f);
        jump.update(0.01f);  // the wind-up ends
        if (c.duration > 0) {
            jump.update(c.duration / 2);
            // Halfway through a straight flight it is halfway along the line to (300, 0, -400).
            expectNear(jumper.position(), Vector3D(150, 0, -200));
        }
        flyUntilLanded(jumper, jump, 0.01f);
        EXPECT_EQ(jumper.position(), c.to);
        EXPECT_EQ(jump.state(), animal::MotionJump::LANDING);
    }
    // Without gravity it flies towards the target.
    animal::MotionJump aimed(animalAt(animals.back()->definition(), Vector3D(0, 0, 0)), Vector3D(0, 0, 0),
                             Vector3D(100, 50, 0), false);
    aimed.begin();
    EXPECT_NEAR(aimed.angle(), 26.565f, 1e-3);
}

TEST_F(MotionTest, AJumpFromAHangingPoseAtAQuarterOfTheJumpSpeedDropsWithoutAWindUp) {
    makeWorld(0, -50, 1000);
    struct Case {
        const char16_t* extraActions;
        const char* pose;
        Vector3D to;
        const char* played;
        std::int32_t state;
    } cases[] = {
        // Straight down: the least speed that reaches is almost 0.
        {u"dropFromHang: ( ) jumpFromHang: ( )", "hang", Vector3D(0, 0, 0), "dropFromHang", 1},
        {u"", "hang", Vector3D(0, 0, 0), "jump", 1},
        {u"dropFromHang: ( )", "brachiate", Vector3D(0, 0, 0), "dropFromHang", 1},
        // Far: faster than a quarter of the jump speed.
        {u"dropFromHang: ( ) jumpFromHang: ( )", "hang", Vector3D(140, 100, 0), "jumpFromHang", 0},
        {u"dropFromHang: ( )", "hang", Vector3D(140, 100, 0), "jump", 1},
        {u"dropFromHang: ( )", "stand", Vector3D(0, 0, 0), "jumpWindup", 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        auto& jumper = animalAt(
            addMover((u"hanger" + std::u16string(1, char16_t(u'a' + index++))).c_str(), 100, 50, 400, c.extraActions),
            Vector3D(0, 100, 0));
        // The ASCII pose name is widened char by char to UTF-16 to select that action as the
        // starting pose.
        jumper.selectAction(Symbol(std::u16string(c.pose, c.pose + std::strlen(c.pose)).c_str()));
        animal::MotionJump jump(jumper, Vector3D(0, 100, 0), c.to, false);
        jump.begin();
        EXPECT_EQ(actionOf(jumper), c.played);
        EXPECT_EQ(jump.state(), c.state);
        EXPECT_EQ(jump.isAirborne(), c.state == 1);
    }
}

TEST_F(MotionTest, AJumpOntoALineFinishesAsItLandsWithoutTheLandingAction) {
    makeWorld(0, -50, 1000);
    auto& jumper = animalAt(addMover(u"jumper", 100, 50, 400), Vector3D(0, 0, 0));
    // The final true marks a jump onto a line.
    animal::MotionJump jump(jumper, Vector3D(0, 0, 0), Vector3D(80, 60, 0), true);
    jump.begin();
    jumper.island::Object::update(0.01f);
    jump.update(0.01f);
    flyUntilLanded(jumper, jump, 0.005f);
    EXPECT_EQ(jump.state(), animal::MotionJump::LANDING);
    // A jump onto a line is finished as soon as it reaches LANDING and keeps its jump action
    // instead of switching to jumpLand.
    EXPECT_TRUE(jump.isFinished());
    EXPECT_EQ(actionOf(jumper), "jump");
    EXPECT_EQ(jumper.position(), Vector3D(80, 60, 0));
}

TEST_F(MotionTest, AnInstantPlacementPutsTheAnimalAtItsToPointAsItBegins) {
    makeWorld(0, -50, 1000);
    auto& animal = animalAt(addMover(u"placed", 100, 50, 400), Vector3D(0, 0, 0));
    animal::MotionImmediate placement(animal, Vector3D(0, 0, 0), Vector3D(30, -20, 10));
    // begin alone puts the animal on the to point and finishes; no update is needed.
    placement.begin();
    EXPECT_TRUE(placement.isFinished());
    EXPECT_EQ(animal.position(), Vector3D(30, -20, 10));
}

}  // namespace

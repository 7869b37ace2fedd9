// The cannons and their balls, the pirate tower, the fruit catchers and the
// fruit that falls to them, in real levels of the fixture's critters.

#include <gtest/gtest.h>

#include <cmath>

#include "Cascade/CascadeTesting.h"
#include "Cascade/source/Cannon.h"
#include "Cascade/source/FallingPiece.h"
#include "Cascade/source/FruitCatcher.h"
#include "Cascade/source/PieceKinds.h"
#include "Cascade/source/PirateTower.h"

namespace {

using namespace cascade_testing;
using cascade::Address;
using cascade::Cannon;
using cascade::FallingPiece;
using cascade::FruitCatcher;
using cascade::Level;
using cascade::Piece;
using cascade::PirateTower;
using cascade::SnowballCannon;

constexpr float CRITTER_STEP = 0.02f;

// A cannonball of radius 1 that counts its hits, for watching when a ball strikes its target
// without a level around it.
class TestBall : public cascade::Cannonball {
public:
    float radius() const override { return 1.0f; }
    // The count goes up first, and the base onHit still runs, so the ball can still reach
    // isFinished after the hit.
    void onHit() override {
        ++hits;
        Cannonball::onHit();
    }
    int hits = 0;
};

class CritterTest : public CascadeFixture {
protected:
    void SetUp() override {
        CascadeFixture::SetUp();
        // The player's stored level for "cascade" is set to 1 once the fixture has begun the game,
        // before any test makes its level.
        player->setGameLevel(Symbol(u"cascade"), 1);
    }
    Level& towerLevel(int goal, int cannons = 1, const char16_t* definition = u"armoredTower") {
        return makeLevel((u"( numColors: 5 gridWidth: 7 gridHeight: 7 includeFruitCatcher: 'false' goal: " +
                          std::u16string(string::fromInt(goal).text()) + u" pirateTowerNumCannons: " +
                          std::u16string(string::fromInt(cannons).text()) + u" pirateTowerDefinition: '" +
                          definition + u"' )")
                             .c_str());
    }
    // A 7 by 7 level of five colours with a fruit catcher of the given definition.
    // includeFruitCatcher is left unset, so the catcher is there, and the goal is how much it must
    // be fed.
    Level& catcherLevel(int goal, const char16_t* type = u"gecko") {
        return makeLevel((u"( numColors: 5 gridWidth: 7 gridHeight: 7 goal: " +
                          std::u16string(string::fromInt(goal).text()) + u" fruitCatcherDefinition: '" + type +
                          u"' )")
                             .c_str());
    }
    // Pops the resting piece and lets it finish popping: a falling piece.
    FallingPiece& popFruit(Level& level, const Address& cell) {
        // The piece is forced to rest with colour 2 whatever it held. The chameleon test depends
        // on this when it expects an eaten colour of 2.
        Piece& piece = level.board().piece(cell);
        piece.setState(Piece::RESTING);
        piece.setColour(2);
        // The pop, then one critter step, turns the piece into a falling piece. That piece is the
        // newest one in the level's list, so it is taken from the end of the list.
        piece.pop(0, 0.0f, level);
        piece.update(CRITTER_STEP, level);
        EXPECT_GT(level.fallingPieceCount(), 0u);
        return level.fallingPiece(level.fallingPieceCount() - 1);
    }
};

// ---- cannons ---------------------------------------------------------------------------------------------

TEST_F(CritterTest, ACannonAimedAlongItsBarrelFiresAtOnce) {
    Cannon cannon;
    // Aiming straight up asks for no turn. With a fire duration of 1 s, a single update already
    // leaves the cannon FIRING. The second cannon has no duration, so it goes straight to FIRED.
    cannon.aimAt(math::Vector3D(0.0f, 5.0f, 0.0f));   // straight up: angle 0, as it stands
    cannon.setFireDuration(1.0f);
    cannon.update(CRITTER_STEP);
    EXPECT_EQ(cannon.state(), Cannon::FIRING);
    Cannon instant;
    instant.aimAt(math::Vector3D(0.0f, 5.0f, 0.0f));
    instant.update(CRITTER_STEP);
    EXPECT_EQ(instant.state(), Cannon::FIRED) << "no fire duration";
}

TEST_F(CritterTest, ACannonTurnsTheLongWayWhenTheSignSaysSo) {
    Cannon cannon;
    // The cannon starts at 10 degrees and is aimed 350 degrees round. It turns upward at 45
    // degrees a second, reaching 55 after one second, so it takes the long way of 340 degrees. 340
    // / 45 is about 7.6, so it is aimed on the 8th whole-second update.
    cannon.setAngle(10.0f);
    math::Vector2D towards(0.0f, 10.0f);
    towards.rotate(350.0f);
    cannon.aimAt(math::Vector3D(towards.x, towards.y, 0.0f));
    EXPECT_NEAR(cannon.targetAngle(), 350.0f, 0.01f);
    cannon.update(1.0f);
    EXPECT_NEAR(cannon.angle(), 55.0f, 0.01f) << "up from 10 at 45 degrees a second";
    int seconds = 1;
    while (!cannon.isAimed() && seconds < 20) {
        cannon.update(1.0f);
        ++seconds;
    }
    EXPECT_EQ(seconds, 8) << "340 degrees at 45 a second";
}

TEST_F(CritterTest, ABallLaunchedInsideItsTargetHitsAtOnce) {
    TestBall ball;
    // The target is 0.5 units away, inside the ball's radius of 1. The hit therefore comes on the
    // first update, before the ball moves, and up to ten more updates let it finish.
    ball.setTarget(math::Vector3D(0.5f, 0.0f, 0.0f));
    ball.setVelocity(math::Vector3D(40.0f, 0.0f, 0.0f));
    ball.update(CRITTER_STEP);
    EXPECT_EQ(ball.hits, 1);
    EXPECT_EQ(ball.position(), math::Vector3D(0.0f, 0.0f, 0.0f)) << "it does not move on the hit";
    for (int i = 0; i < 10 && !ball.isFinished(); ++i) ball.update(CRITTER_STEP);
    EXPECT_TRUE(ball.isFinished());

    // A ball fired by a cannon flies along the barrel at the speed.
    Cannon cannon;
    // At 90 degrees the barrel points along +x, so a shot at speed 40 has a velocity of (40, 0).
    // Angle 0 is straight up, as in the first cannon test.
    cannon.setAngle(90.0f);
    TestBall shot;
    cannon.fire(shot, 40.0f);
    EXPECT_NEAR(shot.velocity().x, 40.0f, 1e-3f);
    EXPECT_NEAR(shot.velocity().y, 0.0f, 1e-3f);
}

TEST_F(CritterTest, AStunnedSnowballCannonKeepsItsStunAndGoesBackToItsAnimation) {
    Level& level = towerLevel(30);
    PirateTower& tower = *level.pirateTower();
    SnowballCannon& cannon = tower.cannon(0);
    cannon.aimAt(3, 3);
    EXPECT_EQ(cannon.animationKind(), SnowballCannon::READY);
    cannon.hit();
    // The stun of a hit is allowed to be anywhere from 0.9 to 1.1 s.
    const float stun = cannon.stunTime();
    EXPECT_GE(stun, 0.9f);
    EXPECT_LE(stun, 1.1f);
    EXPECT_EQ(cannon.animationKind(), SnowballCannon::HIT);
    cannon.update(0.5f);
    cannon.hit();
    EXPECT_NEAR(cannon.stunTime(), stun - 0.5f, 1e-4f) << "a hit while stunned changes nothing";
    EXPECT_FALSE(cannon.isAimed());
    // After 0.5 s of stun, at most 0.6 s remains, so this 0.7 s update ends the stun. The cannon
    // then shows READY again.
    cannon.update(0.7f);
    EXPECT_EQ(cannon.stunTime(), 0.0f);
    EXPECT_EQ(cannon.animationKind(), SnowballCannon::READY);
}

TEST_F(CritterTest, ASnowballCannonOfACollapsedTowerNeverFires) {
    Level& level = towerLevel(1);
    PirateTower& tower = *level.pirateTower();
    SnowballCannon& cannon = tower.cannon(0);
    cannon.aimAt(3, 3);
    for (int i = 0; i < 600 && !cannon.isAimed(); ++i) cannon.update(CRITTER_STEP);
    tower.hitByFruit();
    ASSERT_TRUE(tower.isCollapsed());
    for (int i = 0; i < 100; ++i) cannon.update(CRITTER_STEP);   // the stun of the hit passes
    cannon.fire();
    // 200 updates are four seconds of chances to shoot. The cannon stays SHOOTING, yet no snowball
    // ever leaves it.
    for (int i = 0; i < 200; ++i) cannon.update(CRITTER_STEP);
    EXPECT_EQ(cannon.state(), SnowballCannon::SHOOTING);
    EXPECT_EQ(cannon.snowballsInFlight(), 0u);
}

TEST_F(CritterTest, ASnowballFreezesItsPieceFully) {
    Level& level = towerLevel(30);
    PirateTower& tower = *level.pirateTower();
    SnowballCannon& cannon = tower.cannon(0);
    cannon.aimAt(2, 5);
    // The cannon gets up to 20 s to aim at (2, 5). After it fires, the loop waits up to 6 s for
    // that piece to start freezing. The check then expects the full freeze in one step, and
    // exactly one snowballSplat note from the fixture's scripts.
    for (int i = 0; i < 1000 && !cannon.isAimed(); ++i) cannon.update(CRITTER_STEP);
    cannon.fire();
    for (int i = 0; i < 300 && level.board().piece(2, 5).freezeLevel == 0; ++i) cannon.update(CRITTER_STEP);
    EXPECT_EQ(level.board().piece(2, 5).freezeLevel, cascade::engineOptions().fullFreeze);
    EXPECT_EQ(takeNotes("snowballSplat").size(), 1u);
}

// ---- the tower ---------------------------------------------------------------------------------------------

TEST_F(CritterTest, TheTowerStandsOnItsSkeleton) {
    Level& level = towerLevel(30, 3);
    PirateTower& tower = *level.pirateTower();
    ASSERT_EQ(tower.cannonCount(), 3u);
    ASSERT_EQ(tower.targetPoints().size(), 2u);
    EXPECT_NEAR(tower.targetPoints()[1].x, 1.0f, 1e-3f);
    EXPECT_NEAR(tower.targetPoints()[1].y, 5.0f, 1e-3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(tower.cannon(static_cast<std::size_t>(i)).position().x, tower.position().x - 2.0f + 2.0f * i, 1e-3f);
        EXPECT_NEAR(tower.cannon(static_cast<std::size_t>(i)).position().y, tower.position().y + 3.0f, 1e-3f);
    }
    // (1, 3.5) from the tower is 1.5 units from the (1, 5) target and counts as near. (3, 0) is
    // not near either target.
    EXPECT_TRUE(tower.isNearTarget(tower.position() + math::Vector3D(1.0f, 3.5f, 0.0f)));
    EXPECT_FALSE(tower.isNearTarget(tower.position() + math::Vector3D(3.0f, 0.0f, 0.0f)));
}

TEST_F(CritterTest, DamageStagesAndTheirTransitions) {
    // 20 at 15 of 30: from stage 1 straight to collapsed; stage 1's effect plays.
    Level& level = towerLevel(30);
    PirateTower& tower = *level.pirateTower();
    // Health is 30, so 15 fruit hits leave 15 and stage 1 with the towerCracks effect. Five more
    // hits leave 10 and stage 2 with towerCrumbles. The loops run each effect out before the next
    // hit.
    for (int i = 0; i < 15; ++i) tower.hitByFruit();
    EXPECT_EQ(tower.stage(), 1);
    EXPECT_EQ(tower.transitionName(), Symbol(u"towerCracks"));
    for (int i = 0; i < 200 && tower.hasTransition(); ++i) tower.update(CRITTER_STEP);
    // ... then to stage 2 ...
    for (int i = 0; i < 5; ++i) tower.hitByFruit();
    EXPECT_EQ(tower.stage(), 2);
    EXPECT_EQ(tower.transitionName(), Symbol(u"towerCrumbles"));
    for (int i = 0; i < 200 && tower.hasTransition(); ++i) tower.update(CRITTER_STEP);
    // ... and a cannonball at 10 left: collapsed, no effect from stage 2.
    tower.hitByCannonball();
    EXPECT_TRUE(tower.isCollapsed());
    EXPECT_EQ(tower.health(), 0u);
    EXPECT_FALSE(tower.hasTransition());

    Level& twenty = towerLevel(30);
    PirateTower& other = *twenty.pirateTower();
    // 20 damage at once on a fresh 30 jumps from stage 0 to stage 2. Only the towerCracks effect
    // of the stage it left is played, and the tower stays HIT for 0.5 s.
    other.damage(20);
    EXPECT_EQ(other.stage(), 2);
    EXPECT_EQ(other.transitionName(), Symbol(u"towerCracks")) << "stage 0's effect only";
    EXPECT_EQ(other.state(), PirateTower::HIT);
    for (int i = 0; i < 30; ++i) other.update(CRITTER_STEP);
    EXPECT_EQ(other.state(), PirateTower::IDLE) << "after the 0.5 s hit";

    // 20 at 15 of 45 (stage 2): collapsed, and no effect.
    Level& fifteen = towerLevel(45);
    PirateTower& third = *fifteen.pirateTower();
    // A goal of 45 with 30 damage leaves 15. That is stage 2 here, yet the single cannonball still
    // collapses it with no effect.
    third.damage(30);
    EXPECT_EQ(third.stage(), 2);
    for (int i = 0; i < 200 && third.hasTransition(); ++i) third.update(CRITTER_STEP);
    third.hitByCannonball();
    EXPECT_TRUE(third.isCollapsed());
    EXPECT_FALSE(third.hasTransition());
}

TEST_F(CritterTest, AVolleyAimsAfterOneRequestAndFiresAtTheNext) {
    Level& level = towerLevel(30, 3);
    PirateTower& tower = *level.pirateTower();
    // One level update first, so the board's pieces are resting when the cannons choose their
    // target cells.
    level.update(CRITTER_STEP);   // the board's resting pieces
    // The first request, with idle cannons, sets all of them aiming and clears the request. Cannon
    // 0 takes the highest row.
    tower.requestVolley();
    tower.update(CRITTER_STEP);
    EXPECT_FALSE(tower.volleyRequested());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(tower.cannon(i).state(), SnowballCannon::AIMING);
    // Rows highest first.
    EXPECT_GE(tower.cannon(0).targetCell().y, tower.cannon(1).targetCell().y);
    EXPECT_GE(tower.cannon(1).targetCell().y, tower.cannon(2).targetCell().y);
    // 20 s is enough for every cannon to finish aiming. The next request then makes all of them
    // shoot.
    for (int i = 0; i < 1000; ++i) tower.update(CRITTER_STEP);
    tower.requestVolley();
    tower.update(CRITTER_STEP);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(tower.cannon(i).state(), SnowballCannon::SHOOTING);
    // A request while they fire waits until they are idle again.
    tower.requestVolley();
    tower.update(CRITTER_STEP);
    EXPECT_TRUE(tower.volleyRequested());
    for (int i = 0; i < 600 && tower.volleyRequested(); ++i) tower.update(CRITTER_STEP);
    EXPECT_FALSE(tower.volleyRequested());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(tower.cannon(i).state(), SnowballCannon::AIMING);

    // No cannons: every request clears at once.
    Level& bare = towerLevel(30, 0);
    bare.pirateTower()->requestVolley();
    bare.pirateTower()->update(CRITTER_STEP);
    EXPECT_FALSE(bare.pirateTower()->volleyRequested());
}

TEST_F(CritterTest, ThreeCannonsAndOneRestingPieceAllAimAtIt) {
    Level& level = towerLevel(30, 3);
    // Every piece but (4, 2) is emptied, and a board update with no time passing lets the board
    // see the change. All three cannons are then left with one choice.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y)
            if (x != 4 || y != 2) level.board().piece(x, y).setState(Piece::EMPTY);
    level.board().update(0.0f);
    PirateTower& tower = *level.pirateTower();
    tower.requestVolley();
    tower.update(CRITTER_STEP);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(tower.cannon(i).targetCell(), (Address{4, 2}));
}

TEST_F(CritterTest, TowersOfOddGoalsCannonsAndSkeletons) {
    // A goal of 0 leaves the tower collapsed from the start: the level completes.
    Level& none = towerLevel(0);
    EXPECT_TRUE(none.pirateTower()->isCollapsed());
    EXPECT_EQ(none.pirateTower()->stage(), 3);
    none.update(CRITTER_STEP);
    EXPECT_EQ(none.state(), Level::COMPLETING);

    // More cannons than mounts: three, with one warning.
    Level& many = towerLevel(30, 1000000);
    EXPECT_EQ(many.pirateTower()->cannonCount(), 3u);
    EXPECT_EQ(warned("asks for 1000000 snowball cannons"), 1u) << warnings;

    // No target nodes, no mounts and no transitions: fruit is not sent to it,
    // the cannon stays where it was made, and damage plays no effect.
    Level& bare = towerLevel(30, 1, u"bareTower");
    PirateTower& tower = *bare.pirateTower();
    EXPECT_FALSE(tower.hasTargetPoints());
    EXPECT_EQ(tower.cannon(0).position(), math::Vector3D(0.0f, 0.0f, 0.0f));
    // With no target points the fruit is given no catcher. It still finishes within 8 s, and the
    // tower's health stays at 30.
    FallingPiece& fruit = popFruit(bare, Address{3, 3});
    EXPECT_EQ(fruit.catcher(), nullptr);
    for (int i = 0; i < 400 && !fruit.isDone(); ++i) fruit.update(CRITTER_STEP);
    EXPECT_TRUE(fruit.isDone());
    EXPECT_EQ(tower.health(), 30u);
    tower.damage(15);
    EXPECT_FALSE(tower.hasTransition());
}

// ---- falling fruit and the tower ----------------------------------------------------------------------------

TEST_F(CritterTest, FruitFliesOnAnArcIntoTheTower) {
    Level& level = towerLevel(30);
    PirateTower& tower = *level.pirateTower();
    FallingPiece& fruit = popFruit(level, Address{1, 1});
    const math::Vector3D from = level.board().piece(1, 1).position;
    const math::Vector3D to = fruit.aimedAt();
    const math::Vector3D v = fruit.velocity();
    // The closed-form arc: x(t) = x0 + vx t, y(t) = y0 + vy t - g t^2 / 2.
    const float t = (to.x - from.x) / v.x;
    ASSERT_GT(t, 0.0f);
    const float y = from.y + v.y * t - FallingPiece::GRAVITY * t * t / 2.0f;
    EXPECT_NEAR(y, to.y, 0.05f);
    EXPECT_EQ(v.z, 0.0f);
    // Fine steps of 5 ms follow the arc closely, and one splash costs the tower one point of
    // health.
    for (int i = 0; i < 400 && fruit.state() != FallingPiece::SPLASHED; ++i) fruit.update(0.005f);
    EXPECT_EQ(fruit.state(), FallingPiece::SPLASHED);
    EXPECT_EQ(tower.health(), 29u);
}

TEST_F(CritterTest, FruitThatCannotReachTheTowerIsPutOnItsPoint) {
    Level& level = towerLevel(30);
    PirateTower& tower = *level.pirateTower();
    // At x = 2000 the tower is out of reach. The fruit is placed on its aim point at once with no
    // velocity, and it splashes on the next update.
    tower.setPosition(math::Vector3D(2000.0f, 0.0f, 0.0f));
    FallingPiece& fruit = popFruit(level, Address{1, 1});
    EXPECT_EQ(fruit.position(), fruit.aimedAt());
    EXPECT_EQ(fruit.velocity(), math::Vector3D(0.0f, 0.0f, 0.0f));
    fruit.update(CRITTER_STEP);
    EXPECT_EQ(fruit.state(), FallingPiece::SPLASHED);
    EXPECT_EQ(tower.health(), 29u);
}

// ---- fruit catchers --------------------------------------------------------------------------------------------

TEST_F(CritterTest, FruitPoppedWhileTheCatcherCelebratesFallsAway) {
    Level& level = catcherLevel(1);
    FruitCatcher& catcher = *level.fruitCatcher();
    FallingPiece& first = popFruit(level, Address{3, 3});
    EXPECT_EQ(first.catcher(), &catcher);
    // A goal of 1: the first fruit feeds the catcher, and up to 40 s lets it reach its celebration
    // at path point 1.25.
    for (int i = 0; i < 2000 && !catcher.isCelebrating(); ++i) level.update(CRITTER_STEP);
    ASSERT_TRUE(catcher.isCelebrating());
    EXPECT_NEAR(catcher.position().x, catcher.pathX(1.25f), 0.01f);
    // Fruit popped during the celebration has no catcher. It is not done after 2.8 s of its own
    // updates, but is done by 3.2 s.
    FallingPiece& late = popFruit(level, Address{3, 3});
    EXPECT_EQ(late.catcher(), nullptr);
    for (int i = 0; i < 140; ++i) late.update(CRITTER_STEP);
    EXPECT_FALSE(late.isDone());
    for (int i = 0; i < 20; ++i) late.update(CRITTER_STEP);
    EXPECT_TRUE(late.isDone()) << "done 3 s after it fell";
}

TEST_F(CritterTest, AtProgressOneTheCatcherWalksPastTheFlagAndCelebrates) {
    Level& level = catcherLevel(1);
    FruitCatcher& catcher = *level.fruitCatcher();
    popFruit(level, Address{3, 3});
    float reachedFlag = -1.0f;
    float time = 0.0f;
    float xAtFlag = 0.0f;
    int toGoalFrames = 0;
    // The loop notes the time and x when the catcher first enters TO_GOAL, and counts the frames
    // it spends there.
    for (int i = 0; i < 2000 && !catcher.isCelebrating(); ++i) {
        level.update(CRITTER_STEP);
        time += CRITTER_STEP;
        if (catcher.state() == FruitCatcher::TO_GOAL) {
            if (reachedFlag < 0.0f) {
                reachedFlag = time;
                xAtFlag = catcher.position().x;
            }
            ++toGoalFrames;
        }
    }
    ASSERT_TRUE(catcher.isCelebrating());
    // It enters TO_GOAL at path point 1.0, the flag. The walk on to 1.25 at GOAL_SPEED must match
    // the frames spent, within three frames.
    EXPECT_NEAR(xAtFlag, catcher.pathX(1.0f), 0.2f);
    const float walk = catcher.pathX(1.25f) - catcher.pathX(1.0f);
    EXPECT_NEAR(toGoalFrames * CRITTER_STEP, walk / FruitCatcher::GOAL_SPEED, 3.0f * CRITTER_STEP) << "6 units a second";
    level.update(CRITTER_STEP);
    EXPECT_EQ(level.state(), Level::COMPLETING);
}

TEST_F(CritterTest, ACatcherWhoseGoalIsMetSetsOffWithoutAFruit) {
    // A goal of 0: nothing will feed it, yet it walks to its flag, and the
    // level completes.
    Level& level = catcherLevel(0);
    // Up to 60 s for the unfed catcher to reach its celebration.
    for (int i = 0; i < 3000 && !level.fruitCatcher()->isCelebrating(); ++i) level.update(CRITTER_STEP);
    EXPECT_TRUE(level.fruitCatcher()->isCelebrating());
    level.update(CRITTER_STEP);
    EXPECT_EQ(level.state(), Level::COMPLETING);
}

TEST_F(CritterTest, LandedFruitRollsToTheCatcherAndBouncesOnTheLine) {
    Level& level = catcherLevel(30);
    FruitCatcher& catcher = *level.fruitCatcher();
    // Fruit from the top-right cell lands on the catch line to the right of the catcher's catch
    // point, so it has to roll left to be caught.
    FallingPiece& fruit = popFruit(level, Address{6, 6});
    for (int i = 0; i < 400 && fruit.state() == FallingPiece::FLYING; ++i) fruit.update(CRITTER_STEP);
    ASSERT_EQ(fruit.state(), FallingPiece::LANDED);
    EXPECT_NEAR(fruit.position().y, level.catchLine(), 1e-4f);
    ASSERT_GT(fruit.position().x, catcher.catchPoint(fruit).x);
    fruit.update(CRITTER_STEP);   // it starts rolling
    int bounces = 0;
    for (int i = 0; i < 400 && fruit.state() == FallingPiece::LANDED; ++i) {
        const float x = fruit.position().x;
        const float vy = fruit.velocity().y;
        fruit.update(CRITTER_STEP);
        if (fruit.state() != FallingPiece::LANDED) break;
        // Each rolling update moves the fruit left by exactly ROLL_SPEED times the step, with a
        // negative spin.
        EXPECT_NEAR(fruit.position().x - x, -FallingPiece::ROLL_SPEED * CRITTER_STEP, 1e-3f);
        EXPECT_LT(fruit.spin(), 0.0f);
        // A rise of more than 1 in vertical speed within one update counts as a bounce. Each
        // bounce must start between 6 and 10 upward, and there must be more than one before the
        // catch.
        if (fruit.velocity().y > vy + 1.0f) {
            ++bounces;
            EXPECT_GE(fruit.velocity().y, 6.0f);
            EXPECT_LE(fruit.velocity().y, 10.0f);
        }
    }
    EXPECT_GT(bounces, 1);
    EXPECT_EQ(fruit.state(), FallingPiece::SPLASHED) << "caught";
    EXPECT_EQ(catcher.state(), FruitCatcher::WALKING_EATING);
}

TEST_F(CritterTest, TheChameleonEatsOneFruitAtATimeAndTakesItsColour) {
    Level& level = catcherLevel(30, u"chameleon");
    auto& chameleon = static_cast<cascade::Chameleon&>(*level.fruitCatcher());
    FallingPiece& first = popFruit(level, Address{3, 3});
    // Both fruits are popped, but the chameleon tracks only the first.
    FallingPiece& second = popFruit(level, Address{4, 3});
    EXPECT_EQ(chameleon.tracked(), &first);
    // Put the first fruit down by its tongue.
    first.setPosition(math::Vector3D(chameleon.tongueOrigin().x + 3.0f, level.catchLine(), 0.0f));
    first.setState(FallingPiece::LANDED);
    level.update(CRITTER_STEP);
    EXPECT_EQ(chameleon.eatenColour(), 2);
    EXPECT_FALSE(first.isCatchable());
    int frames = 0;
    while (chameleon.tracked() && frames < 200) {
        level.update(CRITTER_STEP);
        ++frames;
    }
    // The tongue holds the fruit for about 0.64 s, that is 32 updates. After that no fruit is
    // tracked yet, though the second is still falling.
    EXPECT_NEAR(frames * CRITTER_STEP, 0.64f, 2.0f * CRITTER_STEP) << "the tongue takes it";
    EXPECT_EQ(chameleon.tracked(), nullptr) << "the second is not tracked yet";
    (void)second;
    // The skin moves 0.02 a channel each update toward the fruit's colour.
    float previous[4];
    float now[4];
    // Reads the colour's four channels through its array form into out.
    auto channels = [](const Color& colour, float out[4]) {
        const bang::Array values = colour.toArray().array();
        for (unsigned i = 0; i < 4; ++i) out[i] = values.get(i).number();
    };
    // Once eating is over, the target skin is colour 2's value. The first three channels then move
    // at most 0.02 per update, and 60 more updates bring the skin onto the target.
    for (int i = 0; i < 200 && chameleon.eatenColour() != cascade::Chameleon::NOT_EATING; ++i) level.update(CRITTER_STEP);
    EXPECT_EQ(chameleon.targetSkin(), cascade::colourValue(2));
    channels(chameleon.skin(), previous);
    level.update(CRITTER_STEP);
    channels(chameleon.skin(), now);
    for (int c = 0; c < 3; ++c) EXPECT_LE(std::fabs(now[c] - previous[c]), 0.02f + 1e-5f);
    EXPECT_NE(chameleon.skin(), chameleon.targetSkin());
    for (int i = 0; i < 60; ++i) level.update(CRITTER_STEP);
    EXPECT_EQ(chameleon.skin(), chameleon.targetSkin());
}

TEST_F(CritterTest, AStuckBoardMakesTheCatcherDespair) {
    // Two cells in a row: no line can ever be made.
    Level& level = makeLevel(u"( numColors: 3 gridWidth: 2 gridHeight: 1 goal: 30 )");
    // The first update does not fail the level, so the catcher's despair comes first. Within 10
    // more updates the catcher is defeated and the level has failed.
    level.update(CRITTER_STEP);
    EXPECT_FALSE(level.isFailed()) << "the catcher despairs first";
    for (int i = 0; i < 10 && !level.isFailed(); ++i) level.update(CRITTER_STEP);
    EXPECT_TRUE(level.fruitCatcher()->isDefeated());
    EXPECT_TRUE(level.isFailed());
}

}  // namespace

// The ball: its squash at rest and after a bounce, which bounces run its hooks
// or burst it, rolling, being held, the thrower passed through, the kick.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "item/ItemBall.h"
#include "item/ItemKindTesting.h"
#include "math/Atom3D.h"
#include "math/Bounce.h"

namespace {

using namespace item_kind_testing;
using math::Vector2D;
using math::Vector3D;

// Balls high above the sand (falling freely for the tests' few frames), 48
// wide pictures.
class ItemBallTest : public ItemKindFixture {
protected:
    // Builds a ball whose onBounce and pop hooks call recordCall, so callsOf can count them. The
    // extra keys are spliced in before the closing parenthesis, so ball(u"bounce: 0.5") reads "...
    // ) bounce: 0.5 )".
    std::unique_ptr<item::ItemBall> ball(const char16_t* extra = u"") {
        const String script = String(u"( name: 'beachBall' type: 'ball' gradient: ( texture: 'dot' size: [ 48 48 ] ) "
                                     u"scripts: ( onBounce: { 'onBounce' recordCall } pop: { 'pop' recordCall } ) ") +
                              String(extra) + String(u" )");
        // Placed at y 1000, far above the sand at -40, so the few frames most tests run are free
        // fall with no landing to disturb their checks.
        std::unique_ptr<item::ItemBall> made = make<item::ItemBall>(script.text(), Vector3D(-100, 1000, -50));
        // Every test starts from a ball reset at its spawn point. Tests that want it elsewhere
        // reset it again, as the dropped and rolling balls do.
        made->resetTo(made->position());
        return made;
    }
    // A bounce with no bodies attached, carrying only the incoming speed, the angle and an upward
    // normal, which is what bounced() is fed here. The cases treat 90 as a head-on landing and 40
    // as a glancing one.
    static physics::Bounce bounceOf(float speed, float angle) {
        physics::Bounce bounce(nullptr, nullptr, 0);
        bounce.incomingSpeed = speed;
        bounce.angle = angle;
        bounce.normal = Vector3D(0, 1, 0);
        return bounce;
    }
    // The velocity lives only as the gap between the atom's previous and current positions, so
    // this length is the distance moved per step, the same unit launch() takes.
    static float speedOf(item::ItemBall& ball) {
        const physics::Atom3D& atom = *ball.structure().atom(0);
        return (atom.position - atom.previousPosition).length();
    }
};

// At rest the ball is squashed by 0.1, drawn 1.1 times as wide and 0.9 times as high as its plain
// perspective scale. For example, a plain scale of 2 gives 2.2 by 1.8. The hit test at the
// projected centre must still land on the squashed picture.
TEST_F(ItemBallTest, ARestingBallIsDrawnWiderThanHigh) {
    std::unique_ptr<item::ItemBall> resting = ball();
    EXPECT_FLOAT_EQ(resting->squish(), 0.1f);
    Vector2D at, scale;
    Color color;
    resting->screenProjection(resting->position(), at, scale, color);
    const Vector2D plain = island->perspectiveScale(resting->position());
    EXPECT_NEAR(scale.x, plain.x * 1.1f, 1e-5);
    EXPECT_NEAR(scale.y, plain.y * 0.9f, 1e-5);
    EXPECT_TRUE(resting->hitTest(at));
}

// A head-on landing at speed 15 runs onBounce once and sets the squash amount. The squash then
// decays over time through squishTime.
TEST_F(ItemBallTest, ALandingSquashesByItsSpeedAndTheSquashDiesAway) {
    std::unique_ptr<item::ItemBall> landing = ball();
    physics::Bounce bounce = bounceOf(15, 90);
    landing->bounced(bounce);
    EXPECT_FLOAT_EQ(landing->squishAmount(), 0.275f) << "half way between 0.2 and 0.35";
    EXPECT_EQ(callsOf("onBounce"), 1);
    const island_testing::RecordedCall& call = island_testing::g_recordedCalls.back();
    // Besides the common guid and positions, the bounce hook gets the contact point, whether an
    // animal was hit and whether the ball is underwater.
    EXPECT_EQ(call.keys(), (std::vector<std::string>{"contactScreenPosition", "contactWorldPosition", "guid",
                                                     "hitAnimal", "screenPosition", "underwater", "worldPosition"}));
    EXPECT_EQ(call.point(u"contactWorldPosition"), Vector3D(-100, 976, -50)) << "one radius below the centre";
    // After 11 frames of 1/30 s the squash clock reads 0.3667, just under 0.367, and after the
    // 12th it reads 0.4. The squash therefore ends between these two frames, which the next checks
    // pin down.
    for (int i = 0; i < 11; ++i) landing->update(1.0f / 30.0f);
    EXPECT_LT(landing->squishTime(), 0.367f);
    landing->update(1.0f / 30.0f);
    EXPECT_GT(landing->squishTime(), 0.367f);
    EXPECT_FLOAT_EQ(landing->squish(), 0.1f) << "back to the resting squash";
}

// Dropped from y 260 with half the speed kept at each bounce and run for 150 frames, or 5 s. The
// centre should settle one radius above the sand: -40 + 24 = -16.
TEST_F(ItemBallTest, ADroppedBallBouncesOnTheGroundAndComesToRest) {
    std::unique_ptr<item::ItemBall> dropped = ball(u"bounce: 0.5");
    dropped->resetTo(Vector3D(-100, 260, -50));
    for (int frame = 0; frame < 150; ++frame) dropped->update(1.0f / 30.0f);
    EXPECT_NEAR(dropped->position().y, -40 + 24, 0.5f) << "resting on the sand";
    EXPECT_GE(callsOf("onBounce"), 1) << "the landing";
    EXPECT_LT(speedOf(*dropped), 1.0f);
}

TEST_F(ItemBallTest, TheShopAndPlayBringABallInFlightDownWhereItIs) {
    // The shop stops the island mid-throw: the ball must not hang out of
    // sight (play would take it for gone), nor fly on afterwards.
    for (const bool shop : {true, false}) {
        SCOPED_TRACE(shop ? "shop" : "play");
        std::unique_ptr<item::ItemBall> flying = ball();
        // One frame of an upward launch leaves the ball above y 1000. The assertion on the next
        // lines guards that it is still far out of sight before the mode change.
        flying->launch(Vector3D(3, 20, 0));
        flying->update(1.0f / 30.0f);
        const Vector3D above = flying->position();
        ASSERT_GT(above.y, 500.0f);
        // Both mode changes must do the same thing: keep x and z, put the centre one radius (24)
        // above the surface height under that point, and stop the ball.
        shop ? flying->onShopMode() : flying->onPlayMode();
        EXPECT_NEAR(flying->position().x, above.x, 1e-3f);
        EXPECT_NEAR(flying->position().z, above.z, 1e-3f);
        EXPECT_NEAR(flying->position().y, island->definition()->surfaceHeight(above) + 24, 1e-3f) << "on the sand";
        EXPECT_LT(speedOf(*flying), 0.01f);
    }
}

TEST_F(ItemBallTest, WhichBouncesRunTheirHookAndWhichBurstTheBall) {
    const struct {
        const char* what;
        const char16_t* extra;
        float speed;
        float angle;
        int onBounce;
        int pop;
    } cases[] = {
        {"a glancing bounce", u"", 40, 40, 0, 0},
        {"a slow one", u"", 5, 50, 0, 0},
        {"a hard one", u"canPop: 'true' popThreshold: 20", 25, 90, 0, 1},
        {"one below the threshold", u"canPop: 'true' popThreshold: 20", 15, 90, 1, 0},
        {"any bounce of a ball that cannot burst", u"popThreshold: 20", 25, 90, 1, 0},
    };
    // Each case clears the recorded calls and builds a fresh ball, so the counts, the removal flag
    // and the squash belong to that case alone.
    for (const auto& c : cases) {
        island_testing::g_recordedCalls.clear();
        std::unique_ptr<item::ItemBall> bouncing = ball(c.extra);
        physics::Bounce bounce = bounceOf(c.speed, c.angle);
        bouncing->bounced(bounce);
        EXPECT_EQ(callsOf("onBounce"), c.onBounce) << c.what;
        EXPECT_EQ(callsOf("pop"), c.pop) << c.what;
        EXPECT_EQ(bouncing->isMarkedForRemoval(), c.pop == 1) << c.what;
        // The squash is set exactly when the hook runs. A glancing or slow bounce neither squashes
        // nor calls; a burst removes the ball without calling onBounce.
        EXPECT_EQ(bouncing->squishAmount() > 0.0f, c.onBounce == 1) << c.what;
    }
}

// A ball with no scripts at all still squashes on the soft bounce and bursts on the hard one, with
// nothing recorded because there are no hooks to run.
TEST_F(ItemBallTest, ABallWithoutHooksBurstsQuietly) {
    std::unique_ptr<item::ItemBall> plain = make<item::ItemBall>(
        u"( name: 'plainBall' type: 'ball' canPop: 'true' popThreshold: 20 )", Vector3D(-100, 1000, -50));
    physics::Bounce soft = bounceOf(15, 90), hard = bounceOf(25, 90);
    plain->bounced(soft);
    EXPECT_FLOAT_EQ(plain->squishAmount(), 0.275f);
    plain->bounced(hard);
    EXPECT_TRUE(plain->isMarkedForRemoval());
    EXPECT_TRUE(island_testing::g_recordedCalls.empty());
}

TEST_F(ItemBallTest, RollingOnceAroundTurnsTheBallOnceAround) {
    std::unique_ptr<item::ItemBall> rolling = ball();
    rolling->resetTo(Vector3D(-300, 1000, -50));
    // The launch is one tenth of the circumference of a radius-24 ball per frame. Ten frames cover
    // 2π·24 ≈ 150.8, one full turn, so the rotation reads 360 degrees.
    rolling->launch(Vector3D(2.0f * 3.14159265f * 24.0f / 10.0f, 0, 0));
    for (int i = 0; i < 10; ++i) rolling->update(1.0f / 30.0f);
    EXPECT_NEAR(rolling->position().x, -300 + 2 * 3.14159265f * 24, 0.01f);
    EXPECT_NEAR(rolling->rotation(), 360.0f, 0.05f);
}

// While held, the ball shows no squash even right after a bounce. Its atom is moved with
// setPosition instead of being integrated, and onDropped leaves it with zero speed so it simply
// falls.
TEST_F(ItemBallTest, AHeldBallNeitherSquashesNorMoves) {
    std::unique_ptr<item::ItemBall> held = ball();
    physics::Bounce bounce = bounceOf(15, 90);
    held->bounced(bounce);
    held->onPickedUp(nullptr);
    EXPECT_EQ(held->squish(), 0.0f);
    held->setPosition(Vector3D(-120, 30, -50));
    held->update(1.0f / 30.0f);
    EXPECT_EQ(held->position(), Vector3D(-120, 30, -50));
    EXPECT_EQ(held->structure().atom(0)->position, Vector3D(-120, 30, -50)) << "the atom follows the holder";
    held->onDropped(nullptr);
    EXPECT_EQ(speedOf(*held), 0.0f) << "let go at rest";
    held->update(1.0f / 30.0f);
    EXPECT_LT(held->position().y, 30.0f) << "and falling";
}

// The thrower's guid is kept while the ball moves 20 per frame and cleared once a launch of 1 per
// frame has run a step. The slowdown threshold lies between these two speeds.
TEST_F(ItemBallTest, TheThrowerIsPassedThroughUntilTheBallSlows) {
    std::unique_ptr<item::ItemBall> thrown = ball();
    thrown->setThrowerGuid(7);
    thrown->launch(Vector3D(20, 0, 0));
    thrown->update(1.0f / 30.0f);
    EXPECT_EQ(thrown->throwerGuid(), 7u);
    thrown->launch(Vector3D(1, 0, 0));
    thrown->update(1.0f / 30.0f);
    EXPECT_EQ(thrown->throwerGuid(), 0u);
}

// A click 30 pixels left of the ball's projected centre kicks it right and into negative z at
// speed 16.5, with a squash of 0.2. onClick returns false, so the click is not consumed.
TEST_F(ItemBallTest, AKickSendsTheBallAwayFromTheClick) {
    std::unique_ptr<item::ItemBall> kicked = ball();
    const Vector2D at = island->camera().project(kicked->position());
    EXPECT_FALSE(kicked->onClick(Vector2D(at.x - 30, at.y)));
    const physics::Atom3D& atom = *kicked->structure().atom(0);
    const Vector3D velocity = atom.position - atom.previousPosition;
    EXPECT_NEAR(velocity.length(), 16.5f, 1e-3);
    EXPECT_GT(velocity.x, 0.0f) << "away from the click";
    EXPECT_LT(velocity.z, 0.0f) << "towards the animals' area, which lies behind the ball";
    EXPECT_FLOAT_EQ(kicked->squishAmount(), 0.2f);
}

}  // namespace

// Areas of a lane that act on the atoms inside them, and the sand-dollar
// pickups the coconut and the pins collect.

#include <gtest/gtest.h>

#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/Pickup.h"
#include "CocoBowlTesting.h"
#include "physics/Box.h"

namespace cocoBowl_testing {

namespace {

// Builds a cube centred at the origin with the given half size, then moves it to center. The
// pointer goes straight to an area's constructor and is not deleted here.
physics::Box* boxAround(const math::Vector3D& center, float half) {
    auto* box = new physics::Box(math::Vector3D(), math::Vector3D(half, half, half));
    box->transform.translation = center;
    return box;
}

}  // namespace

class AreaTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        makeLevel();
    }
    // The coconut in the air over the lane, moving away from the bowler.
    void launch() {
        ball().placeAt(AIR);
        ball().setVelocity(math::Vector3D(0.0f, 0.0f, -5.0f));
    }
    void step() { level().world().step(0.033f, 0.033f); }
    // Where one step takes the launched coconut with no area.
    math::Vector3D freeStep() {
        launch();
        step();
        return ball().position;
    }

    const math::Vector3D AIR{0.0f, 200.0f, -300.0f};
};

// Still water leaves the step identical to the free one, sets contact bit 4, and sends
// coconutContactedWater once over two steps.
TEST_F(AreaTest, StillWaterChangesNothingButTellsTheBodyOnce) {
    const math::Vector3D free = freeStep();
    cocoBowl::WaterAreaInfluence water(level(), boxAround(AIR, 40.0f));
    EXPECT_EQ(water.geometry().category, 4u);
    launch();
    step();
    EXPECT_EQ(ball().position.x, free.x);
    EXPECT_EQ(ball().position.y, free.y);
    EXPECT_EQ(ball().position.z, free.z) << "the atom passed into the area, not off it";
    EXPECT_TRUE(ball().contacts & 4u);
    step();
    EXPECT_EQ(countNotes("coconutContactedWater"), 1u) << "two steps in the water, one event";
    EXPECT_TRUE(level().coconut().isInWater());
    // A current carries it; drag 0.5 halves its speed.
    water.m_current = math::Vector3D(3.0f, 0.0f, 0.0f);
    water.m_drag = 0.5f;
    launch();
    step();
    EXPECT_NEAR(ball().position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(ball().position.z - ball().previousPosition.z, 0.5f * (free.z - AIR.z), 1e-3f);
}

// A drag area left at its defaults holds the coconut in place for the step. Leaving its scope
// takes its box out of the world again.
TEST_F(AreaTest, NoDragStopsAnAtomDeadAndADisabledWindMovesNothing) {
    const math::Vector3D free = freeStep();
    {
        cocoBowl::DragAreaInfluence drag(level(), boxAround(AIR, 40.0f));
        launch();
        step();
        EXPECT_EQ(ball().position.x, ball().previousPosition.x);
        EXPECT_EQ(ball().position.y, ball().previousPosition.y);
        EXPECT_EQ(ball().position.z, ball().previousPosition.z);
    }
    EXPECT_EQ(level().world().geometryCount(), 2u) << "the area's shape left the world with it";
    cocoBowl::WindAreaInfluence wind(level(), boxAround(AIR, 40.0f));
    // While enabled, the wind shifts z by its full 20 in one step; while disabled, the step
    // matches the free one.
    wind.m_wind = math::Vector3D(0.0f, 0.0f, -20.0f);
    wind.setEnabled(false);
    launch();
    step();
    EXPECT_EQ(ball().position.z, free.z);
    wind.setEnabled(true);
    launch();
    step();
    EXPECT_FLOAT_EQ(ball().position.z, free.z - 20.0f);
}

// The kill area around pin 4 takes down only that pin. The lava ends the coconut's roll, with one
// note over two steps.
TEST_F(AreaTest, AKillAreaTakesAPinDownAndLavaEndsTheCoconutsRoll) {
    cocoBowl::KillAreaInfluence kill(level(), boxAround(pin(4).position(), 15.0f));
    step();
    EXPECT_FALSE(pin(4).isActive());
    EXPECT_EQ(lane().numPinsDown(), 1);
    EXPECT_TRUE(pin(3).isActive());

    cocoBowl::LavaAreaInfluence lava(level(), boxAround(AIR, 40.0f));
    launch();
    step();
    step();
    EXPECT_FALSE(level().coconut().isActive());
    EXPECT_TRUE(level().coconut().isInLava());
    EXPECT_EQ(countNotes("coconutContactedLava"), 1u);
    // The roll counts as finished only once the throw is marked released.
    level().setThrowState(cocoBowl::Level::RELEASED);
    EXPECT_TRUE(level().isRollFinished());
}

// ---- pickups ------------------------------------------------------------------------------------------------

class PickupTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        // numPickups gives each frame's count: one for frame 1, none for frame 2, two for frame 3.
        makeLevel(u"( lane: ( type: 'plain' ) numPickups: [ 1 0 2 ] )");
        ASSERT_EQ(lane().pickupCount(), 1u);
        lane().pickup(0).setPosition(SPOT);
        pinsAside();
    }
    // The pins out of the way of the pickup.
    void pinsAside() {
        // Each pin's base atom and its top atom, 17.5 above, are set 50 apart in x, far from SPOT,
        // so no pin touches the pickup or another pin.
        for (unsigned i = 0; i < cocoBowl::Lane::PIN_COUNT; ++i) {
            pin(i).atom(0)->placeAt(math::Vector3D(1000.0f + 50.0f * i, 10.0f, -800.0f));
            pin(i).atom(1)->placeAt(math::Vector3D(1000.0f + 50.0f * i, 27.5f, -800.0f));
        }
    }
    void pinAt(unsigned i, const math::Vector3D& base) {
        pin(i).atom(0)->placeAt(base);
        pin(i).atom(1)->placeAt(base + math::Vector3D(0.0f, 17.5f, 0.0f));
    }
    void laneStep() { lane().update(0.033f); }

    // Floating pickupRadius + 5 over the plain lane.
    const math::Vector3D SPOT{0.0f, 35.0f, -400.0f};
};

TEST_F(PickupTest, ACoconutGrazingAPickupCollectsIt) {
    // Contact is inclusive: at exactly pickupRadius plus the ball's radius the pickup is
    // collected, but 0.01 further it is not.
    const float reach = cocoBowl::engineOptions().pickupRadius + ball().radius;
    ball().placeAt(SPOT + math::Vector3D(0.0f, 0.0f, -reach - 0.01f));
    laneStep();
    EXPECT_EQ(lane().pickupCount(), 1u) << "a hair away";
    ball().placeAt(SPOT + math::Vector3D(0.0f, 0.0f, -reach));
    laneStep();
    EXPECT_EQ(lane().pickupCount(), 0u);
    const std::vector<Note> notes = takeNotes("pickupContacted");
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_EQ(notes[0].given.size(), 1u);
    ASSERT_EQ(notes[0].given[0].type(), bang::TYPE_DICT);
    Symbol type;
    EXPECT_TRUE(bang::lookup(notes[0].given[0].dictionary(), Symbol(u"type"), bang::TYPE_SYMBOL, type, u"test"));
    EXPECT_EQ(type, Symbol(u"sandDollar"));
}

TEST_F(PickupTest, ACoconutAndAPinInOneFrameCollectItOnce) {
    ball().placeAt(SPOT);
    // The pin's top atom ends up 2.5 below SPOT and 5 across, touching the pickup in the same
    // update as the coconut.
    pinAt(2, SPOT + math::Vector3D(5.0f, -20.0f, 0.0f));
    laneStep();
    EXPECT_EQ(lane().pickupCount(), 0u);
    EXPECT_EQ(countNotes("pickupContacted"), 1u);
}

// Neither an inactive coconut nor an inactive pin collects. An active pin collects even while in
// the FALLING state.
TEST_F(PickupTest, AnActivePinCollectsEvenFallingAnInactiveOneNot) {
    level().coconut().setActive(false);
    ball().placeAt(SPOT);
    pinAt(6, SPOT + math::Vector3D(0.0f, -20.0f, 0.0f));
    pin(6).setActive(false);
    laneStep();
    EXPECT_EQ(lane().pickupCount(), 1u) << "neither the inactive coconut nor the inactive pin";
    pin(6).setActive(true);
    pin(6).setState(cocoBowl::Pin::FALLING);
    pinAt(6, SPOT + math::Vector3D(0.0f, -20.0f, 0.0f));
    laneStep();
    EXPECT_EQ(lane().pickupCount(), 0u);
    EXPECT_EQ(countNotes("pickupContacted"), 1u);
}

TEST_F(PickupTest, EachRackPlacesItsOwnCountAfterTheLeftoversGo) {
    EXPECT_FLOAT_EQ(lane().pickup(0).position().y, 35.0f);
    // Each strike of 10 ends a frame, moving the lane to the next frame's rack.
    level().scoreSheet().addRoll(10);   // frame 2: no pickups
    lane().resetForFrame();
    EXPECT_EQ(lane().pickupCount(), 0u);
    level().scoreSheet().addRoll(10);   // frame 3: two
    lane().resetForFrame();
    // Resetting twice in frame 3 still leaves two pickups: each reset replaces the pickups instead
    // of adding to them.
    lane().resetForFrame();
    ASSERT_EQ(lane().pickupCount(), 2u) << "the rack's count, not added to the ones left";
    for (unsigned i = 0; i < 2; ++i) {
        const math::Vector3D at = lane().pickup(i).position();
        // New pickups land between 20% and 70% of the lane's length down it, within 30% of its
        // width from the centre, at height 35.
        EXPECT_GE(at.z, -0.7f * lane().length());
        EXPECT_LE(at.z, -0.2f * lane().length());
        EXPECT_LE(std::abs(at.x), 0.3f * lane().width());
        EXPECT_FLOAT_EQ(at.y, 35.0f);
    }
    EXPECT_EQ(cocoBowl::Pickup::kindName(0), Symbol(u"sandDollar"));
    // Kind 1 has no name.
    EXPECT_EQ(cocoBowl::Pickup::kindName(1), Symbol::empty());
}

TEST_F(PickupTest, ACoinTurnsOncePerSecond) {
    cocoBowl::Pickup& coin = lane().pickup(0);
    const float before = coin.turn();
    // Two updates of 0.5 seconds advance the turn by 1, while phase stays within 0 to 1.
    engine->update(0.5f);
    engine->update(0.5f);
    EXPECT_NEAR(coin.turn() - before, 1.0f, 1e-4f);
    EXPECT_GE(coin.phase(), 0.0f);
    EXPECT_LE(coin.phase(), 1.0f);
}

}  // namespace cocoBowl_testing

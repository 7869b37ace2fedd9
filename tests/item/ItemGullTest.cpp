// The gull: it lands by a pet, walks up to it, plucks it when it is still
// within reach after the pluck animation and carries it off; a click puts the
// pet back idle and sends it fleeing; with no pet left it takes off; flapping
// away it climbs only below 200 and levels off, and is removed once off the
// screen; scaring it depends on what it is doing; it owns the pet it carries.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/ItemTesting.h"
#include "item/PetTesting.h"
#include "item/ItemGull.h"
#include "item/ItemPet.h"
#include "video/Camera.h"

namespace {

using namespace island_testing;
using item::ItemGull;
using item::ItemPet;
using math::Vector3D;

// A gull and an idle kiwi on the sand of the fixture's island (the ground at
// -40); the gull's animations last 0.2 s each and carry a pet at their root
// "item".
class ItemGullTest : public pet_testing::PetFixture {
protected:
    // The gull stands 100 to the left of the kiwi, on the same ground height and depth.
    void SetUp() override {
        PetFixture::SetUp();
        item::registerItemType(Symbol(u"gull"), &item::ItemGullDefinition::make);
        addGullSkeletons();
        item::ItemDatabase::instance().createDefinition(
            value(u"( name: 'gull' type: 'gull' freeFall: 'false' freeResolveUp: 'false' )").dictionary());
        pet = &addPet(kiwiKind(), Vector3D(-100, -40, -100), ItemPet::IDLE);
        gull.reset(static_cast<ItemGull*>(newItem(u"gull", Vector3D(-200, -40, -100))));
    }
    void TearDown() override {
        // The gull goes first, so a pet it carries is destroyed with it before the pet fixture
        // tears down.
        gull.reset();
        item::unregisterItemType(Symbol(u"gull"));
        PetFixture::TearDown();
    }

    void run(float seconds, float step = 1.0f / 30.0f) {
        // The step count is rounded as in the pole test: 0.3 s gives 9 steps, 1.6 s gives 48.
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i) gull->update(step);
    }
    // Standing the distance to the left of the pet.
    void standBeside(float distance) {
        gull->setPosition(pet->position() - Vector3D(distance, 0, 0));
        // The state is set directly, so whatever the gull was doing before is dropped.
        gull->setState(ItemGull::STANDING);
    }
    // Standing by the pet until it has plucked it.
    void pluck() {
        // At 30 the pet is within reach: one short update starts the pluck, and 9 frames outlast
        // the 0.2 s animation.
        standBeside(30);
        gull->update(0.01f);
        ASSERT_EQ(gull->state(), ItemGull::PLUCK_BEGIN);
        run(0.3f);
        ASSERT_EQ(gull->carriedPet(), pet);
    }

    std::unique_ptr<ItemGull> gull;
    ItemPet* pet = nullptr;  // the island's unless carried
};

TEST_F(ItemGullTest, ItWalksUpToThePetPlucksItAndCarriesItOff) {
    standBeside(200);
    // Walking 10 in 0.1 s means a speed of 100 per second, which leaves 190 to go.
    gull->update(0.1f);
    EXPECT_EQ(gull->state(), ItemGull::STANDING);
    EXPECT_EQ(gull->skeletonName(), Symbol(u"gullWalking"));
    expectNear(gull->position(), pet->position() - Vector3D(190, 0, 0));
    EXPECT_EQ(gull->orientation(), island::Object::RIGHT);

    // From 190 the gull walks 150 in 1.5 s and stops 40 from the pet, so 48 frames are enough.
    run(1.6f);
    EXPECT_EQ(gull->state(), ItemGull::PLUCK_BEGIN) << "it stops 40 short";
    // As the pluck ends, the pet is taken off the island into the gull's hold.
    run(0.3f);
    EXPECT_EQ(gull->state(), ItemGull::PLUCK_END_CARRYING);
    EXPECT_EQ(gull->carriedPet(), pet);
    EXPECT_EQ(island->firstItemNamed(Symbol(u"kiwi")), nullptr) << "off the island";
    EXPECT_EQ(pet->state(), ItemPet::HELD);
    run(0.3f);
    EXPECT_EQ(gull->state(), ItemGull::CARRYING_AWAY);
    run(0.5f);
    // The carried pet follows the gull's node "item", and the gull tilts 30 degrees, its sign set
    // by the way it faces.
    expectNear(pet->position(), gull->nodePosition(Symbol(u"item")));
    EXPECT_EQ(gull->rotation(), gull->orientation() == island::Object::LEFT ? 30.0f : -30.0f);
}

TEST_F(ItemGullTest, AClickWhileCarryingPutsThePetBackIdleAndTheGullFlees) {
    pluck();
    gull->setHeld(false);
    pet->setHeld(true);
    // The click is accepted and undoes the pluck: the pet goes back on the island, idle, and the
    // gull is knocked upward at 600.
    EXPECT_TRUE(gull->onClick(math::Vector2D(0, 0)));
    EXPECT_EQ(gull->carriedPet(), nullptr);
    EXPECT_EQ(island->firstItemNamed(Symbol(u"kiwi")), pet);
    EXPECT_FALSE(pet->isHeld());
    EXPECT_EQ(pet->state(), ItemPet::IDLE);
    EXPECT_EQ(gull->state(), ItemGull::SMACKED);
    EXPECT_EQ(gull->velocity(), Vector3D(0, 600, 0));
    // 0.3 s of being smacked, then 0.3 s of take-off, end in flapping away.
    run(0.3f);
    EXPECT_EQ(gull->state(), ItemGull::TAKE_OFF);
    run(0.3f);
    EXPECT_EQ(gull->state(), ItemGull::FLAPPING_AWAY);
}

TEST_F(ItemGullTest, AGullDeletedWhileCarryingTakesThePetWithIt) {
    pluck();
    // Once the gull is gone, pet points at a destroyed object and is not used again.
    gull.reset();  // the sanitizers see the pet go with it
    EXPECT_EQ(island->firstItemNamed(Symbol(u"kiwi")), nullptr);
}

TEST_F(ItemGullTest, ThePluckMissesBeyondItsReachAndTheGullWalksAgain) {
    standBeside(30);
    gull->update(0.01f);
    ASSERT_EQ(gull->state(), ItemGull::PLUCK_BEGIN);
    // Moved 50.5 away while the pluck plays, the pet is out of reach when the animation ends.
    pet->setPosition(gull->position() + Vector3D(50.5f, 0, 0));
    run(0.3f);
    EXPECT_EQ(gull->state(), ItemGull::PLUCK_END_MISSED);
    EXPECT_EQ(gull->carriedPet(), nullptr);
    EXPECT_EQ(pet->state(), ItemPet::IDLE);
    pet->setPosition(gull->position() + Vector3D(300, 0, 0));  // off it goes
    // With the pet far off again, the gull goes back to walking after the missed pluck.
    run(0.3f);
    EXPECT_EQ(gull->state(), ItemGull::STANDING);
    EXPECT_EQ(gull->skeletonName(), Symbol(u"gullWalking"));
}

TEST_F(ItemGullTest, APetGoneWhileWalkingMakesItTakeOffAndFlapAway) {
    standBeside(200);
    gull->update(0.1f);
    island->removeObject(pet);
    // With no pet left, the next update makes the gull take off, already climbing.
    gull->update(0.1f);
    EXPECT_EQ(gull->state(), ItemGull::TAKE_OFF);
    EXPECT_GT(gull->velocity().y, 0.0f);
    run(0.3f);
    EXPECT_EQ(gull->state(), ItemGull::FLAPPING_AWAY);
}

TEST_F(ItemGullTest, APetInItsEggOrBoundForItsBaseIsLeftAlone) {
    // One gull serves every case: standBeside resets it to standing each time, and even at 30 it
    // takes off.
    for (const std::int32_t state : {ItemPet::IN_EGG, ItemPet::MOVE_TO_BASE, ItemPet::AT_BASE}) {
        pet->setState(state);
        standBeside(30);
        gull->update(0.01f);
        EXPECT_EQ(gull->state(), ItemGull::TAKE_OFF) << state;
    }
    pet->setState(ItemPet::HATCHING);
    // Cleared so that only the call made by this pluck is left.
    g_recordedCalls.clear();
    standBeside(30);
    gull->update(0.01f);
    EXPECT_EQ(gull->state(), ItemGull::PLUCK_BEGIN);
    run(0.3f);
    ASSERT_EQ(gull->carriedPet(), pet);
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"pluckedFromEgg"}) << "plucked while hatching";
}

TEST_F(ItemGullTest, FlappingAwayItClimbsOnlyBelow200AndLevelsOff) {
    const float dt = 0.1f;
    const struct {
        float y;
        float expectedVy;
    } cases[] = {
        {100.0f, (10.0f + 250.0f * dt * 0.4472136f) * 0.95f},
        {300.0f, 10.0f * 0.95f},
    };
    for (const auto& c : cases) {
        gull->setState(ItemGull::FLAPPING_AWAY);
        gull->setOrientation(island::Object::LEFT);
        gull->setPosition(Vector3D(0, c.y, -100));
        gull->setVelocity(Vector3D(-100, 10, 0));
        gull->update(dt);
        EXPECT_NEAR(gull->velocity().y, c.expectedVy, 1e-3f) << c.y;
        gull->setState(ItemGull::GLIDING);
    }
}

TEST_F(ItemGullTest, FlappingAwayItIsRemovedOnceOffTheScreen) {
    video::Camera& camera = island->camera();
    const struct {
        float x;
        bool removed;
    } cases[] = {{0.0f, false}, {2000.0f, true}, {-2000.0f, true}};
    for (const auto& c : cases) {
        // Each case gets a new gull, and the old one is deleted by the reset.
        gull.reset(static_cast<ItemGull*>(newItem(u"gull", Vector3D(c.x, 0, 0))));
        gull->setState(ItemGull::FLAPPING_AWAY);
        gull->update(0.001f);
        const float screenX = camera.project(gull->position()).x;
        // Removal matches the projected screen x leaving the range from -200 to 1000: x 0 stays, x
        // ±2000 goes.
        EXPECT_EQ(screenX > 1000.0f || screenX < -200.0f, c.removed) << c.x;
        EXPECT_EQ(gull->isMarkedForRemoval(), c.removed) << c.x;
    }
}

TEST_F(ItemGullTest, GlidingInItsBoxItComesDownWhenThereIsAPet) {
    gull->setPosition(Vector3D(-100, 200, -100));
    gull->setFlightBox(math::Box(Vector3D(-100, 200, -100), Vector3D(100, 20, 50)));
    // While the only pet is in its egg the gull just glides, moving about.
    pet->setState(ItemPet::IN_EGG);
    run(1.0f);
    EXPECT_EQ(gull->state(), ItemGull::GLIDING);
    EXPECT_GT(gull->velocity().length(), 0.0f);
    pet->setState(ItemPet::IDLE);
    // Once the pet is idle, the gull prepares to land within 10 s and starts landing within
    // another 20 s, stopped dead.
    for (int i = 0; i < 300 && gull->state() == ItemGull::GLIDING; ++i) gull->update(1.0f / 30.0f);
    EXPECT_EQ(gull->state(), ItemGull::PREPARE_TO_LAND);
    for (int i = 0; i < 600 && gull->state() == ItemGull::PREPARE_TO_LAND; ++i) gull->update(1.0f / 30.0f);
    EXPECT_EQ(gull->state(), ItemGull::LANDING);
    EXPECT_EQ(gull->velocity(), Vector3D(0, 0, 0));

    // A box with no room for a path holds nothing up.
    ItemGull* still = static_cast<ItemGull*>(newItem(u"gull", Vector3D(0, 100, 0)));
    // This gull is never put on the island, so a unique_ptr owns it here.
    std::unique_ptr<ItemGull> owned(still);
    still->setFlightBox(math::Box(Vector3D(0, 100, 0), Vector3D(0, 0, 0)));
    // After 1 s in a box with no size, it is still gliding.
    for (int i = 0; i < 10; ++i) still->update(0.1f);
    EXPECT_EQ(still->state(), ItemGull::GLIDING);
}

TEST_F(ItemGullTest, ScaringItDependsOnWhatItIsDoing) {
    const struct {
        ItemGull::State from;
        ItemGull::State to;
    } cases[] = {
        {ItemGull::GLIDING, ItemGull::FLAPPING_AWAY},       {ItemGull::PREPARE_TO_LAND, ItemGull::FLAPPING_AWAY},
        {ItemGull::LANDING, ItemGull::TAKE_OFF},            {ItemGull::STANDING, ItemGull::TAKE_OFF},
        {ItemGull::PLUCK_BEGIN, ItemGull::TAKE_OFF},        {ItemGull::PLUCK_END_MISSED, ItemGull::PLUCK_END_MISSED},
        {ItemGull::TAKE_OFF, ItemGull::FLAPPING_AWAY},      {ItemGull::SMACKED, ItemGull::FLAPPING_AWAY},
        {ItemGull::FLAPPING_AWAY, ItemGull::FLAPPING_AWAY},
    };
    for (const auto& c : cases) {
        // A fresh gull for each case, so no state carries over from the case before.
        gull.reset(static_cast<ItemGull*>(newItem(u"gull", Vector3D(-200, -40, -100))));
        gull->setState(c.from);
        gull->scare();
        EXPECT_EQ(gull->state(), c.to) << c.from;
    }

    // Carrying, it drops the pet first.
    gull.reset(static_cast<ItemGull*>(newItem(u"gull", Vector3D(-200, -40, -100))));
    // Scared right after a pluck, the gull takes off and the pet is back on the island.
    pluck();
    gull->scare();
    EXPECT_EQ(gull->state(), ItemGull::TAKE_OFF);
    EXPECT_EQ(gull->carriedPet(), nullptr);
    EXPECT_EQ(island->firstItemNamed(Symbol(u"kiwi")), pet);
    // The pet is plucked a second time and the gull carries it away; scared then, it flaps away
    // instead of taking off, and again leaves the pet on the island.
    run(0.6f);
    pluck();
    run(0.3f);
    ASSERT_EQ(gull->state(), ItemGull::CARRYING_AWAY);
    gull->scare();
    EXPECT_EQ(gull->state(), ItemGull::FLAPPING_AWAY);
    EXPECT_EQ(island->firstItemNamed(Symbol(u"kiwi")), pet);
}

}  // namespace

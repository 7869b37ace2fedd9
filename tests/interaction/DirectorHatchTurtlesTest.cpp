// The turtle hatching quest: turtles sent to their base, one hatching at a
// time, gulls wanted by the turtles remaining and where they come from, turtles
// carried off still counting, presses on the gulls, and the end when every
// turtle is at its base.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/DirectorHatchTurtles.h"
#include "interaction/GlowQuestTesting.h"
#include "item/ItemGull.h"
#include "item/ItemTurtle.h"
#include "item/PetTesting.h"
#include "video/Camera.h"

namespace glow_quest_testing {

namespace {

using item::ItemGull;
using item::ItemPet;
using math::Vector2D;
using math::Vector3D;

// Gull and turtle item types are registered here and unregistered in TearDown, after the base
// fixture's teardown.
class HatchTurtlesTest : public GlowQuestFixture<pet_testing::PetFixture> {
protected:
    void SetUp() override {
        GlowQuestFixture::SetUp();
        item::registerItemType(Symbol(u"turtle"), &item::ItemTurtleDefinition::make);
        item::registerItemType(Symbol(u"gull"), &item::ItemGullDefinition::make);
        // The gull skeletons are added before the gull kind is defined.
        addGullSkeletons();
        gullKind = &kind(u"gull", u"gull", u"freeFall: 'false' freeResolveUp: 'false'");
        // Turtles can be picked up, and their levels come from PET_LEVELS.
        turtleKind = &kind(u"turtle", u"turtle", (String(u"pickUpable: 'true' ") + pet_testing::PET_LEVELS).text());
    }
    void TearDown() override {
        GlowQuestFixture::TearDown();
        item::unregisterItemType(Symbol(u"turtle"));
        item::unregisterItemType(Symbol(u"gull"));
    }

    // Turtles in their eggs in a row on the sand.
    std::vector<ItemPet*> eggs(int count) {
        // The eggs sit 10 apart from x = −250 at y = −40, z = −100. Each is marked special so the
        // tests can see the quest clear it.
        std::vector<ItemPet*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(&addPet(*turtleKind, Vector3D(-250.0f + 10.0f * static_cast<float>(i), -40, -100),
                                   ItemPet::IN_EGG));
            made.back()->setSpecial(true);
        }
        return made;
    }
    ItemGull& gullAt(const Vector3D& at) {
        // The gull is built from the gull kind and inserted into the island by hand.
        auto* made = static_cast<ItemGull*>(newItem(u"gull", at));
        island->insertObject(made);
        return *made;
    }
    std::vector<ItemGull*> gulls() {
        // All gulls on the island are collected by name, whether they were spawned by the quest or
        // by gullAt.
        std::vector<item::Item*> named;
        island->itemsNamed(Symbol(u"gull"), named);
        std::vector<ItemGull*> found;
        for (item::Item* one : named) found.push_back(static_cast<ItemGull*>(one));
        return found;
    }
    interaction::DirectorHatchTurtles& quest() {
        return useQuest<interaction::DirectorHatchTurtles>(u"hatchTurtles", &interaction::DirectorHatchTurtles::make);
    }

    item::ItemDefinition* gullKind = nullptr;
    item::ItemDefinition* turtleKind = nullptr;
};

TEST_F(HatchTurtlesTest, TheFewerTurtlesRemainTheMoreGullsAreWanted) {
    const struct {
        std::int32_t remaining, gulls;
    } cases[] = {{12, 1}, {10, 1}, {9, 2}, {6, 2}, {5, 3}, {3, 3}, {2, 4}, {1, 4}, {0, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(interaction::DirectorHatchTurtles::gullsWanted(c.remaining), c.gulls) << c.remaining;
}

TEST_F(HatchTurtlesTest, TurtlesGoToTheirBaseAndHatchOneAtATime) {
    std::vector<ItemPet*> turtles = eggs(3);
    interaction::DirectorHatchTurtles& hatching = quest();
    // The quest gives every turtle a base with a delay between 2 and 4 s and clears its special
    // mark.
    EXPECT_TRUE(hatching.petsCanBeCarried());
    for (ItemPet* turtle : turtles) {
        EXPECT_TRUE(turtle->hasBase());
        EXPECT_GE(turtle->baseDelay(), 2.0f);
        EXPECT_LE(turtle->baseDelay(), 4.0f);
        EXPECT_FALSE(turtle->isSpecial());
    }

    // The first egg hatches in the first update, and the hatch timer is then set between 4 and 8
    // s.
    hatching.update(0.1f);
    EXPECT_EQ(turtles[0]->state(), ItemPet::HATCHING) << "the first hatches in the first update";
    EXPECT_EQ(turtles[1]->state(), ItemPet::IN_EGG);
    EXPECT_GE(hatching.hatchTimer(), 4.0f);
    EXPECT_LE(hatching.hatchTimer(), 8.0f);
    hatching.update(1.0f);
    EXPECT_EQ(turtles[1]->state(), ItemPet::IN_EGG);
    // After 1 + 8 = 9 s the timer, at most 8, has run out, so the second egg hatches.
    hatching.update(8.0f);
    EXPECT_EQ(turtles[1]->state(), ItemPet::HATCHING);

    // With no egg left the timer stays run out and hatches nothing.
    turtles[2]->setState(ItemPet::IDLE);
    hatching.update(8.0f);
    const float runOut = hatching.hatchTimer();
    EXPECT_LE(runOut, 0.0f);
    hatching.update(0.5f);
    EXPECT_LE(hatching.hatchTimer(), runOut);
    EXPECT_EQ(hatching.state(), 0);
}

TEST_F(HatchTurtlesTest, GullsComeFromBesideTheAnimalAreaUpToTheNumberWanted) {
    eggs(10);
    interaction::DirectorHatchTurtles& hatching = quest();
    hatching.update(0.1f);
    ASSERT_EQ(gulls().size(), 1u);
    const ItemGull& first = *gulls()[0];
    // The animal area of the island is centred on x = 0.
    EXPECT_FLOAT_EQ(std::abs(first.position().x), 500.0f);
    EXPECT_GE(first.position().y, 100.0f);
    EXPECT_LE(first.position().y, 300.0f);
    EXPECT_GE(first.position().z, 75.0f);
    EXPECT_LE(first.position().z, 85.0f);
    EXPECT_EQ(first.orientation(), first.position().x > 0.0f ? island::Object::LEFT : island::Object::RIGHT);
    // The next gull is due in 0.2 to 3 s.
    EXPECT_GE(hatching.gullTimer(), 0.2f);
    EXPECT_LE(hatching.gullTimer(), 3.0f);
    // 15 s more still leave one gull, because ten turtles remain.
    for (int i = 0; i < 5; ++i) hatching.update(3.0f);
    EXPECT_EQ(gulls().size(), 1u) << "one gull for ten turtles";

    // Eight turtles reach their base: two remain, and up to four gulls come.
    std::vector<item::Item*> turtles;
    island->itemsNamed(Symbol(u"turtle"), turtles);
    // Setting all but the first two to AT_BASE leaves 2 remaining, so up to four gulls are wanted.
    // 18 s are enough to reach that cap.
    for (std::size_t i = 2; i < turtles.size(); ++i) static_cast<ItemPet*>(turtles[i])->setState(ItemPet::AT_BASE);
    EXPECT_EQ(hatching.remainingTurtles(), 2);
    for (int i = 0; i < 6; ++i) hatching.update(3.0f);
    EXPECT_EQ(gulls().size(), 4u);
}

TEST_F(HatchTurtlesTest, ATurtleCarriedOffStillRemainsAndTheQuestEndsOnlyWhenAllAreAtTheirBase) {
    std::vector<ItemPet*> turtles = eggs(2);
    interaction::DirectorHatchTurtles& hatching = quest();
    turtles[0]->setState(ItemPet::AT_BASE);
    turtles[1]->setState(ItemPet::IDLE);
    // A gull beside the turtle plucks it.
    ItemGull& thief = gullAt(turtles[1]->position() - Vector3D(30, 0, 0));
    thief.setState(ItemGull::STANDING);
    thief.update(0.01f);
    for (int i = 0; i < 10 && !thief.carriedPet(); ++i) thief.update(1.0f / 30.0f);
    ASSERT_EQ(thief.carriedPet(), turtles[1]);
    // The carried turtle still counts as remaining, so the quest does not end.
    EXPECT_EQ(hatching.remainingTurtles(), 1);
    hatching.update(0.1f);
    EXPECT_EQ(hatching.state(), 0);

    // Clicked, the gull drops it; at its base the quest ends and the gulls leave.
    thief.scare();
    ASSERT_EQ(thief.carriedPet(), nullptr);
    turtles[1]->setState(ItemPet::AT_BASE);
    hatching.update(0.1f);
    EXPECT_EQ(hatching.state(), 1);
    EXPECT_EQ(warningsWith("requestInteraction( queryAdmireTurtles, InteractionArgsAnimal( monkey() ), "
                           "INTERRUPT_DIRECTOR )")
                  .size(),
              1u);
    for (ItemGull* gull : gulls()) EXPECT_EQ(gull->state(), ItemGull::FLAPPING_AWAY);

    // complete() moves the quest to state 2 and marks the turtles and gulls for removal.
    hatching.complete();
    EXPECT_EQ(hatching.state(), 2);
    EXPECT_TRUE(turtles[0]->isMarkedForRemoval());
    EXPECT_TRUE(thief.isMarkedForRemoval());
}

TEST_F(HatchTurtlesTest, APressClicksEveryGullUnderItAndIsSwallowedWhenItHitsNone) {
    eggs(1);
    interaction::DirectorHatchTurtles& hatching = quest();
    // one and two share a spot, and apart is 200 to the side. The short updates before the hit
    // test let the gulls set themselves up.
    ItemGull& one = gullAt(Vector3D(0, 100, -100));
    ItemGull& two = gullAt(Vector3D(0, 100, -100));
    ItemGull& apart = gullAt(Vector3D(200, 100, -100));
    one.update(0.01f);
    two.update(0.01f);
    apart.update(0.01f);
    // The screen point is one's projected position, which also covers two.
    const Vector2D onBoth = island->camera().project(one.position());
    ASSERT_TRUE(one.hitTest(onBoth));

    // A single press smacks every gull under it, not just the first.
    EXPECT_TRUE(hatching.handleInput(mouse(framework::Event::MOUSE_BUTTON_DOWN, onBoth)));
    EXPECT_EQ(one.state(), ItemGull::SMACKED);
    EXPECT_EQ(two.state(), ItemGull::SMACKED);
    EXPECT_NE(apart.state(), ItemGull::SMACKED);

    // A press at (5, 5) hits no gull, yet the quest still reports it as consumed.
    EXPECT_TRUE(hatching.handleInput(mouse(framework::Event::MOUSE_BUTTON_DOWN, Vector2D(5, 5))));
    EXPECT_NE(apart.state(), ItemGull::SMACKED);
}

}  // namespace

}  // namespace glow_quest_testing

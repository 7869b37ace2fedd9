// Hannah and Horatio: they come with the story's second task and not before,
// every action the island's life asks of them (and of the monkey and the crab
// in the water) has its pose, Hannah's skirt hangs at her own node as she
// walks, Horatio fishes in the water each island has for him (at home, where
// none is deep enough, where he stands), and under the sea they swim and the
// monkeys wear the breath bubble, which stays off the islands above it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "Marova2/StoryFixture.h"
#include "animal/Action.h"
#include "animal/AnimalAI.h"
#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "interaction/Director.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "item/Item.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "texture/Texture.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace marova2_testing {

class HannahAndHoratioTest : public StoryFixture {
protected:
    // A new player on the home island, in the first task.
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
    }
    // The first task played as a player plays it (the beach ball bought
    // fills its chest, the monkey throws the chest's ball at the crab), then
    // the second begun, its film over and the island played again. Whether
    // neither Hannah nor Horatio was on the island before.
    void beginIslandLife() {
        const auto neither = [] { return !animalNamed(u"hannah") && !animalNamed(u"horatio"); };
        EXPECT_TRUE(neither());
        ASSERT_TRUE(buyFromDock(FUN, 0, math::Vector2D(400.0f, 410.0f)));
        ASSERT_TRUE(secondsUntil([] { return isPageOpen(u"shopToucanDialogTaskReady"); }, 3.0f));
        clickWidget(u"shopToucanDialogTaskReady", u"ok");
        clickWidget(u"shop", u"done");
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task"; }, 10.0f)) << currentScreen();
        EXPECT_TRUE(neither()) << "the first task's play brought them";
        item::Item* ball = nullptr;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
            if (item->isSpecial()) ball = item;
        ASSERT_NE(ball, nullptr);
        animal::Animal* monkey = animalNamed(u"monkey");
        clickWorld(ball->position());
        ASSERT_TRUE(secondsUntil([&] { return monkey->hasHeld() && !monkey->isInInteraction(Symbol(u"pickUpItem")); },
                                 20.0f));
        clickWorld(animalNamed(u"crab")->nodePosition(Symbol(u"head")));
        // The photo, the quest log (closed when it shows), the second task's film.
        const auto secondTask = [] {
            return metagame::Progression::instance()->currentTask()->name() != Symbol(u"settleOutsetIsland");
        };
        ASSERT_TRUE(secondsUntil([&] {
            EXPECT_TRUE(secondTask() || neither()) << "they came before the second task";
            GUI::Widget* close = widget(u"questLog", u"close");
            if (currentScreen() == "questLog" && close && close->isVisible()) clickWidget(u"questLog", u"close");
            return secondTask();
        }, 90.0f)) << currentScreen();
        ASSERT_TRUE(reachTaskHome(90.0f)) << currentScreen();
    }
    // Sailed from the map to the island of that definition, as its button
    // sails, and playing there.
    void travelTo(const char16_t* definition) {
        ASSERT_TRUE(travelToIsland(definition)) << String(definition).toUtf8();
    }
    // A vertex of the breath bubble: its clear pale blue, see-through (the
    // island's light may tint it, but keeps it blue; a shadow is black).
    static bool ofTheBubble(const video_testing::RecordedVertex& vertex) {
        return vertex.alpha() > 40 && vertex.alpha() < 120 && vertex.blue() > 150 && vertex.blue() >= vertex.red();
    }
    // The bubble's vertices in the frame last drawn, all of them or those
    // within 40 pixels of the window point.
    std::size_t bubbleVertices(const math::Vector2D* near = nullptr) const {
        std::size_t count = 0;
        for (const video_testing::RecordedBatch& batch : canvas->batches)
            for (const video_testing::RecordedVertex& vertex : batch.vertices)
                if (ofTheBubble(vertex) && (!near || (math::Vector2D(vertex.x, vertex.y) - *near).length() < 40.0f))
                    ++count;
        return count;
    }
};

// Only the monkey and the crab live on the island in the first task, before
// its chest and while it is played; from the second task on Hannah (a monkey wearing the
// skirt) and Horatio (of his own kind) are there too, on the ground at their
// places, and the four live there together with nothing wrong in the log.
TEST_F(HannahAndHoratioTest, HannahAndHoratioComeWithTheSecondTaskAndNotBefore) {
    beginIslandLife();
    if (HasFatalFailure()) return;
    auto* hannah = dynamic_cast<animal::Monkey*>(animalNamed(u"hannah"));
    auto* horatio = dynamic_cast<animal::Horatio*>(animalNamed(u"horatio"));
    ASSERT_NE(hannah, nullptr);
    ASSERT_NE(horatio, nullptr);
    EXPECT_NE(hannah->skirt(), nullptr);
    EXPECT_EQ(dynamic_cast<animal::Monkey*>(animalNamed(u"monkey"))->skirt(), nullptr);
    for (animal::Animal* animal : {static_cast<animal::Animal*>(hannah), static_cast<animal::Animal*>(horatio)}) {
        SCOPED_TRACE(animal->definition()->name().toNonNullString().toUtf8());
        const math::Vector3D at = animal->position();
        EXPECT_NEAR(at.y, island().definition()->height(at), 1.0f) << "not on the ground";
        EXPECT_NE(animal->ai(), nullptr) << "no needs record";
    }
    play(20.0f);
    for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"})
        EXPECT_NE(animalNamed(name), nullptr) << String(name).toUtf8();
}

// Each animal has a pose for every action that waiting, celebrating, resting,
// eating, fetching and the water ask of it, and for its head (the crab for
// the water); every pose of Hannah's has the node her skirt is drawn at, and
// the tail's.
TEST_F(HannahAndHoratioTest, EveryActionOfTheirLifeHasItsPose) {
    beginIslandLife();
    if (HasFatalFailure()) return;
    const std::vector<const char16_t*> everyone = {
        u"default", u"stand",      u"wait",        u"walk",         u"jumpWindup",   u"jump",       u"jumpLand",
        u"celebrate", u"satisfied", u"sit",        u"sitToSleep",   u"sleep",        u"wake",       u"yawn",
        u"standBored", u"standHungry", u"standThirsty", u"pickUpItem", u"putDownItem", u"drinkItem",
        u"hitByItem", u"pinched", u"swimUnderwater", u"float",       u"floatAtSurface"};
    struct Case {
        const char16_t* animal;
        std::vector<const char16_t*> own;   // beyond everyone's
        const char16_t* head;
    };
    const Case cases[] = {
        {u"monkey", {u"eatItem", u"throwItem"}, u"monkeyHead"},
        {u"hannah", {u"eatItem", u"throwItem", u"hang", u"dig"}, u"hannahHead"},
        {u"horatio", {u"eatFishInWater", u"throwItem"}, u"horatioHead"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(String(row.animal).toUtf8());
        animal::Animal* animal = animalNamed(row.animal);
        ASSERT_NE(animal, nullptr);
        const animal::ActionTable& actions = animal->definition()->actions();
        std::vector<const char16_t*> wanted = everyone;
        wanted.insert(wanted.end(), row.own.begin(), row.own.end());
        for (const char16_t* name : wanted) {
            SCOPED_TRACE(String(name).toUtf8());
            const animal::Action* action = actions.action(Symbol(name));
            ASSERT_NE(action, nullptr);
            EXPECT_NE(db()->skeletonManager()->skeleton(action->skeleton()), nullptr);
        }
        EXPECT_NE(db()->skeletonManager()->skeleton(Symbol(row.head)), nullptr);
    }
    // The crab crosses the islands' water too, along the bottom.
    const animal::ActionTable& crabs = animalNamed(u"crab")->definition()->actions();
    for (const char16_t* name : {u"swimUnderwater", u"float", u"floatAtSurface"})
        EXPECT_TRUE(crabs.contains(Symbol(name))) << "the crab's " << String(name).toUtf8();
    const animal::ActionTable& hers = animalNamed(u"hannah")->definition()->actions();
    for (Symbol name : hers.names()) {
        SCOPED_TRACE(name.toNonNullString().toUtf8());
        animation::Skeleton* body = db()->skeletonManager()->skeleton(hers.action(name)->skeleton());
        ASSERT_NE(body, nullptr);
        for (const char16_t* node : {u"skirt", u"tail", u"head"}) {
            bool drawn = false;
            for (animation::Node* each : body->renderList()) drawn = drawn || each->name() == Symbol(node);
            EXPECT_TRUE(drawn) << String(node).toUtf8();
        }
    }
}

// As Hannah walks, her skirt (the billboard "hannahSkirt", half her size)
// is drawn from her node "skirt" as the walk has moved it at that moment;
// on the dry island neither monkey draws the breath bubble.
TEST_F(HannahAndHoratioTest, HannahsSkirtHangsAtHerSkirtNodeAndNoBubbleOnDryLand) {
    beginIslandLife();
    if (HasFatalFailure()) return;
    auto* hannah = dynamic_cast<animal::Monkey*>(animalNamed(u"hannah"));
    ASSERT_NE(hannah, nullptr);
    holdStill(*hannah);
    Billboard2D* skirt = db()->billboard2DManager()->billboard(Symbol(u"hannahSkirt"));
    ASSERT_NE(skirt, nullptr);
    ASSERT_NE(skirt->texture(), nullptr);
    const float scale = hannah->definition()->scale();
    for (unsigned step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        frames(4);
        hannah->selectAction(Symbol(u"walk"));
        animation::Skeleton* body = db()->skeletonManager()->skeleton(hannah->action()->skeleton());
        ASSERT_NE(body, nullptr);
        body->pose(hannah->animationTime());
        const math::Vector3D node = body->node(Symbol(u"skirt"))->matrix().transformPoint(math::Vector3D());
        canvas->flushBatch();
        canvas->batches.clear();
        hannah->render3D(*canvas, Symbol::empty());
        canvas->flushBatch();
        std::vector<const video_testing::RecordedBatch*> skirts;
        for (const video_testing::RecordedBatch& batch : canvas->batches)
            if (batch.texture && batch.texture->name() == skirt->texture()->name()) skirts.push_back(&batch);
        ASSERT_EQ(skirts.size(), 1u);
        const math::Vector2D feet = project(hannah->position());
        const math::Vector2D perspective = island().perspectiveScale(hannah->position());
        const float facing = hannah->orientation() == island::Object::LEFT ? -1.0f : 1.0f;
        const math::Vector3D origin = skirts[0]->world.transformPoint(math::Vector3D());
        EXPECT_NEAR(origin.x, feet.x + facing * node.x * scale * perspective.x, 0.5f);
        EXPECT_NEAR(origin.y, feet.y + node.y * scale * perspective.y, 0.5f);
    }
    // Nothing of the bubble's clear blue is in the frame that shows both monkeys.
    ASSERT_FALSE(island().definition()->isUnderwater());
    draw();
    EXPECT_EQ(bubbleVertices(), 0u);
}

// At home Horatio's fishing serves his hunger and is done; swimming is for
// the sea's own island and is refused here.
TEST_F(HannahAndHoratioTest, HoratioFishesAtHomeWhereNoOneSwims) {
    beginIslandLife();
    if (HasFatalFailure()) return;
    animal::Animal* horatio = animalNamed(u"horatio");
    ASSERT_NE(horatio, nullptr);
    holdStill(*horatio);
    play(0.5f);
    const float hunger = horatio->ai()->points(interaction::GOAL_EAT);
    interaction::InteractionArgsAnimal args(horatio);
    interaction::Director* director = island().interactionManager().director();
    ASSERT_TRUE(director->requestInteraction(Symbol(u"horatioEat"), args, interaction::INTERRUPT_DIRECTOR));
    bool fished = false;
    ASSERT_TRUE(secondsUntil([&] {
        fished = fished || (horatio->action() && horatio->action()->name() == Symbol(u"eatFishInWater"));
        return interactionOf(*horatio) != "horatioEat";
    }, 40.0f));
    EXPECT_TRUE(fished);
    EXPECT_GT(horatio->ai()->points(interaction::GOAL_EAT), hunger);
    for (const char16_t* name : {u"monkey", u"hannah", u"horatio"}) {
        SCOPED_TRACE(String(name).toUtf8());
        interaction::InteractionArgsAnimal swimmer(animalNamed(name));
        EXPECT_FALSE(director->requestInteraction(Symbol(u"swim"), swimmer, interaction::INTERRUPT_DIRECTOR));
    }
}

// Horatio fishes where the island has water for it: on the shoal at a point
// of its "waterItems", in the cave (which has no such region) over its pool,
// more than 40 deep; there he eats his catch and is done.
TEST_F(HannahAndHoratioTest, HoratioFishesInTheShoalsWatersAndTheCavesPool) {
    beginIslandLife();
    if (HasFatalFailure()) return;
    struct Case {
        const char16_t* island;
        bool waterItems;
    };
    for (const Case& row : {Case{u"shipwreckShoal", true}, Case{u"glowwormCave", false}}) {
        SCOPED_TRACE(String(row.island).toUtf8());
        travelTo(row.island);
        if (HasFatalFailure()) return;
        const island::IslandDefinition& world = *island().definition();
        ASSERT_EQ(world.hasRegion(Symbol(u"waterItems")), row.waterItems);
        animal::Animal* horatio = animalNamed(u"horatio");
        ASSERT_NE(horatio, nullptr);
        holdStill(*horatio);
        interaction::InteractionArgsAnimal args(horatio);
        ASSERT_TRUE(island().interactionManager().director()->requestInteraction(Symbol(u"horatioEat"), args,
                                                                                 interaction::INTERRUPT_DIRECTOR));
        bool fished = false;
        math::Vector3D fishedAt;
        ASSERT_TRUE(secondsUntil([&] {
            if (!fished && horatio->action() && horatio->action()->name() == Symbol(u"eatFishInWater")) {
                fished = true;
                fishedAt = horatio->position();
            }
            return interactionOf(*horatio) != "horatioEat";
        }, 40.0f));
        ASSERT_TRUE(fished) << "he never got to his fishing place";
        if (row.waterItems) {
            const math::Vector3D inside = world.region(Symbol(u"waterItems"))->nearestInside(fishedAt);
            EXPECT_LT(math::Vector3D(inside.x - fishedAt.x, 0.0f, inside.z - fishedAt.z).length(), 1.0f);
        } else {
            EXPECT_GT(world.waterDepth(fishedAt), 40.0f);
        }
    }
}

// Under the sea Hannah and Horatio swim from place to place (swimming is for
// there alone), and each monkey wears its bubble of air over its head; on
// the shoal, above the sea, none.
TEST_F(HannahAndHoratioTest, UnderTheSeaTheySwimAndTheMonkeysWearTheirBubbles) {
    beginIslandLife();
    if (HasFatalFailure()) return;
    struct Case {
        const char16_t* island;
        bool underwater;
    };
    for (const Case& row : {Case{u"coralCastle", true}, Case{u"shipwreckShoal", false}}) {
        SCOPED_TRACE(String(row.island).toUtf8());
        travelTo(row.island);
        if (HasFatalFailure()) return;
        ASSERT_EQ(island().definition()->isUnderwater(), row.underwater);
        interaction::Director* director = island().interactionManager().director();
        for (const char16_t* name : {u"monkey", u"hannah", u"horatio"}) {
            SCOPED_TRACE(String(name).toUtf8());
            animal::Animal* swimmer = animalNamed(name);
            ASSERT_NE(swimmer, nullptr);
            interaction::InteractionArgsAnimal args(swimmer);
            EXPECT_EQ(director->requestInteraction(Symbol(u"swim"), args, interaction::INTERRUPT_DIRECTOR),
                      row.underwater);
            if (!row.underwater) continue;
            // The sea stands deep over the bed where it starts, so it swims
            // rather than walks: off from where it was, in its swimming pose.
            EXPECT_GE(island().definition()->waterDepth(swimmer->position()), 40.0f);
            const math::Vector3D from = swimmer->position();
            EXPECT_TRUE(secondsUntil([&] {
                return interactionOf(*swimmer) == "swim" && (swimmer->position() - from).length() > 20.0f &&
                       swimmer->action() && swimmer->action()->name() == Symbol(u"swimUnderwater");
            }, 10.0f)) << interactionOf(*swimmer) << " "
                       << (swimmer->action() ? swimmer->action()->name().toString().toUtf8() : std::string());
        }
        for (const char16_t* name : {u"monkey", u"hannah"}) {
            SCOPED_TRACE(String(name).toUtf8());
            animal::Animal* monkey = animalNamed(name);
            ASSERT_NE(monkey, nullptr);
            holdStill(*monkey);
        }
        play(0.5f);
        draw();
        for (const char16_t* name : {u"monkey", u"hannah"}) {
            SCOPED_TRACE(String(name).toUtf8());
            const math::Vector2D head = project(animalNamed(name)->nodePosition(Symbol(u"head")));
            EXPECT_EQ(bubbleVertices(&head) > 0, row.underwater);
        }
        if (!row.underwater) {
            EXPECT_EQ(bubbleVertices(), 0u);
            continue;
        }
        // The sea's line stands above where the player points: a click on
        // the sea bed sends the monkey swimming to it.
        animal::Animal* monkey = animalNamed(u"monkey");
        math::Vector3D bed(-150.0f, 0.0f, 120.0f);
        bed.y = island().definition()->height(bed);
        clickWorld(bed);
        bool swam = false;
        EXPECT_TRUE(secondsUntil([&] {
            swam = swam || (monkey->action() && monkey->action()->name() == Symbol(u"swimUnderwater"));
            const math::Vector3D off = monkey->position() - bed;
            return std::fabs(off.x) < 25.0f && std::fabs(off.z) < 25.0f;
        }, 20.0f)) << interactionOf(*monkey);
        EXPECT_TRUE(swam);
    }
}

}  // namespace marova2_testing

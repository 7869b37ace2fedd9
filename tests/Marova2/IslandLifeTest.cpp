// Life on the home island in process on data/: the crab eats a coconut with
// its claw, and an animal whose needs are met shows it, levels up and goes on
// choosing what it does; a few minutes of island time in which the animals
// choose everything they do; what the monkey does with a purchase just put
// down and with the item it wished for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>
#include <set>
#include <string>

#include "Marova2/GameFixture.h"
#include "animal/Action.h"
#include "animal/AnimalAI.h"
#include "animal/Behavior.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemGeneticPlant.h"
#include "island/Area.h"
#include "island/IslandDefinition.h"
#include "animal/Behaviors.h"
#include "user/UserManager.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"

namespace marova2_testing {

class IslandLifeTest : public GameFixture {};

// Asked to eat, the crab walks to the coconut, picks it up in its claw and
// eats it: the coconut goes and the crab's hunger is served.
TEST_F(IslandLifeTest, TheCrabEatsACoconutWithItsClaw) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* crab = animalNamed(u"crab");
    ASSERT_NE(crab, nullptr);
    ASSERT_NE(itemNamed(u"coconut"), nullptr);
    // The monkey, hungry too, would take the coconut first now and then.
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    holdStill(*monkey);
    const float hunger = crab->ai()->points(interaction::GOAL_EAT);
    interaction::InteractionArgsAnimal eat(crab);
    ASSERT_TRUE(island().interactionManager().director()->requestInteraction(Symbol(u"eat"), eat,
                                                                             interaction::INTERRUPT_USER));
    ASSERT_TRUE(secondsUntil([&] { return crab->hasHeld(); }, 30.0f)) << "the crab picks the coconut up";
    ASSERT_TRUE(secondsUntil([&] { return !crab->isInInteraction(Symbol(u"eat")); }, 30.0f));
    EXPECT_EQ(itemNamed(u"coconut"), nullptr) << "the coconut was eaten";
    EXPECT_FALSE(crab->hasHeld());
    EXPECT_GT(crab->ai()->points(interaction::GOAL_EAT), hunger);
}

// Each animal whose eat, sleep and play are full shows it (its pose, the
// sparkle and chime at its head), reaches the next level, and then chooses
// again instead of keeping the pose.
TEST_F(IslandLifeTest, ASatisfiedAnimalLevelsUpAndChoosesAgain) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    for (const char16_t* name : {u"monkey", u"crab"}) {
        animal::Animal* animal = animalNamed(name);
        ASSERT_NE(animal, nullptr);
        animal::AnimalAI* needs = animal->ai();
        ASSERT_NE(needs, nullptr);
        const std::int32_t level = needs->level();
        for (std::int32_t goal : {interaction::GOAL_EAT, interaction::GOAL_SLEEP, interaction::GOAL_PLAY})
            while (needs->points(goal) < needs->capacity(goal)) needs->addPoint(goal);
        // Its next choice, not the end of a long sleep, is what counts here.
        interrupt(*animal);
        ASSERT_TRUE(secondsUntil([&] { return needs->level() > level; }, 30.0f)) << String(name).toUtf8();
        EXPECT_TRUE(secondsUntil([&] { return interactionOf(*animal) != "satisfied"; }, 10.0f))
            << String(name).toUtf8() << " keeps its satisfied pose";
        EXPECT_TRUE(secondsUntil([&] { return !interactionOf(*animal).empty(); }, 10.0f))
            << String(name).toUtf8() << " chooses again";
    }
}

// What one animal was seen doing over a stretch of island time, frame by
// frame: each interaction it ran, and the moments that show how it ran.
struct Diary {
    std::set<std::string> ran;             // every interaction's name
    std::set<std::string> moments;         // what the checks below look for
    std::string doing;                     // the interaction of the last frame
    std::int32_t behavior = -1;            // and its front behaviour's kind
    bool restedOnTheClimb = false;         // its own climb rested on a line
    std::int32_t level = 0;
    bool levelledBySatisfied = false;
    bool choseAfterLevelling = false;
    float points = 0.0f;
    bool pointsGrew = false;
    const item::Item* hammock = nullptr;

    void see(const animal::Animal& animal) {
        const interaction::Interaction* current = animal.currentInteraction();
        const std::string now = current ? current->name().toNonNullString().toUtf8() : std::string();
        const animal::Behavior* front = animal.currentBehavior();
        const std::int32_t kind = front ? front->kind() : -1;
        const Symbol action = animal.action() ? animal.action()->name() : Symbol::empty();
        if (!now.empty()) ran.insert(now);
        const animal::AnimalAI& needs = *animal.ai();
        float total = 0.0f;
        for (std::int32_t goal = 0; goal < 4; ++goal) total += needs.points(goal);
        pointsGrew = pointsGrew || total > points;
        points = total;
        if (needs.level() > level) levelledBySatisfied = levelledBySatisfied || now == "satisfied";
        if (levelledBySatisfied && !now.empty() && now != "satisfied") choseAfterLevelling = true;
        level = needs.level();
        if (now == "sleep" && action == Symbol(u"sleep") && hammock &&
            std::hypot(animal.position().x - hammock->position().x, animal.position().z - hammock->position().z) < 60.0f)
            moments.insert("sleep in the hammock");
        // Its own climb: a rest on the line, then, from the rest, on to another line.
        if (now == "climbItem" && current && !current->isUserInitiated()) {
            if (kind == animal::WAIT && animal.isOnAttachLine()) restedOnTheClimb = true;
            if (behavior == animal::WAIT && doing == "climbItem" && kind == animal::MOVE_TO_NODE && restedOnTheClimb)
                moments.insert("climbed on after a rest");
        }
        if (now == "climbItem" && kind == animal::WAIT && animal.isOnAttachLine()) moments.insert("rested on a climb");
        if (now == "pickUpItem" && current && !current->isUserInitiated()) moments.insert("picked up on its own");
        doing = now;
        behavior = kind;
    }
};

// A few minutes of island time on a new player's home island, nothing
// clicked: the monkey and the crab choose everything they do from their own
// lists and the items', every interaction those offer runs, their needs are
// served until each levels up and goes on, and the saved profile keeps the
// levels.
TEST_F(IslandLifeTest, ADayOfIslandLife) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    animal::Animal* crab = animalNamed(u"crab");
    ASSERT_NE(monkey, nullptr);
    ASSERT_NE(crab, nullptr);
    Diary monkeys, crabs;
    monkeys.hammock = crabs.hammock = itemNamed(u"hammock");
    bool pinchedAfterAPinch = false;
    const auto seen = [&](const Diary& diary, const char* what) {
        return diary.ran.count(what) > 0 || diary.moments.count(what) > 0;
    };
    const auto everything = [&] {
        for (const char* what : {"eat", "sleep in the hammock", "sit", "yawn", "celebrate", "rested on a climb",
                                 "climbed on after a rest", "picked up on its own", "moveRandom"})
            if (!seen(monkeys, what)) return false;
        for (const char* what : {"eat", "crabHide", "crabPinch"})
            if (!seen(crabs, what)) return false;
        return pinchedAfterAPinch && monkeys.choseAfterLevelling && crabs.choseAfterLevelling;
    };
    const auto day = secondsUntil([&] {
        monkeys.see(*monkey);
        crabs.see(*crab);
        pinchedAfterAPinch = pinchedAfterAPinch || (crabs.doing == "crabPinch" && monkeys.doing == "pinched");
        return everything();
    }, 900.0f);
    const auto missing = [&](const Diary& diary) {
        std::string all;
        for (const std::string& name : diary.ran) all += name + " ";
        for (const std::string& name : diary.moments) all += "[" + name + "] ";
        return all;
    };
    EXPECT_TRUE(day) << "the monkey: " << missing(monkeys) << "\nthe crab: " << missing(crabs)
                     << "\npinched after a pinch: " << pinchedAfterAPinch << ", chose again after levelling: "
                     << monkeys.choseAfterLevelling << " " << crabs.choseAfterLevelling;
    for (const Diary* diary : {&monkeys, &crabs}) {
        EXPECT_TRUE(diary->pointsGrew);
        EXPECT_GE(diary->level, 1);
        EXPECT_TRUE(diary->levelledBySatisfied);
        EXPECT_TRUE(diary->choseAfterLevelling);
    }
    std::printf("a day of island life: %.0f s of island time\n", day ? *day : 900.0f);

    // The saved profile keeps the levels.
    ASSERT_TRUE(user::UserManager::instance().save());
    const bang::Dictionary saved = documents.saved("0.!.bin");
    const bang::Token* levels = saved.lookup(Symbol(u"animalAI"));
    ASSERT_NE(levels, nullptr);
    for (const auto& [name, animal] : {std::pair{u"monkey", monkey}, std::pair{u"crab", crab}}) {
        SCOPED_TRACE(String(name).toUtf8());
        const bang::Token* record = levels->dictionary().lookup(Symbol(name));
        ASSERT_NE(record, nullptr);
        const bang::Token* level = record->dictionary().lookup(Symbol(u"level"));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->number(), static_cast<float>(animal->ai()->level()));
        EXPECT_GE(level->number(), 1.0f);
    }
}

// A palm tree bought after a while on the island: back from the shop, the
// monkey takes the purchase up at once with one of the palm's own
// interactions (it climbs), and the purchase is new no longer.
TEST_F(IslandLifeTest, APalmTreeJustBoughtDrawsTheMonkey) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    play(20.0f);
    ASSERT_TRUE(buyNamedFromDock(2, u"palmTree", math::Vector2D(250.0f, 330.0f)));
    item::Item* palm = dynamic_cast<item::Item*>(island().newlyPlaced());
    ASSERT_NE(palm, nullptr);
    EXPECT_EQ(palm->definitionName(), Symbol(u"palmTree"));
    leaveTheShop();
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    ASSERT_TRUE(secondsUntil([&] { return interactionOf(*monkey) == "climbItem"; }, 5.0f)) << interactionOf(*monkey);
    EXPECT_EQ(island().newlyPlaced(), nullptr);
}

// The monkey's first wish, the bananas, once shown and then bought: the
// monkey goes for them with what the bananas offer (it eats), and its wish is
// over.
TEST_F(IslandLifeTest, AWishShownAndThenBoughtIsUsed) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::AnimalAI* needs = animalNamed(u"monkey")->ai();
    ASSERT_EQ(needs->desire(), Symbol(u"bananas"));
    ASSERT_TRUE(secondsUntil([&] { return needs->desireShown(); }, 45.0f));
    ASSERT_TRUE(buyNamedFromDock(0, u"bananas", math::Vector2D(450.0f, 330.0f)));
    ASSERT_NE(itemNamed(u"bananas"), nullptr);
    leaveTheShop();
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    std::string using_;
    ASSERT_TRUE(secondsUntil([&] {
        using_ = interactionOf(*monkey);
        return needs->desire() != Symbol(u"bananas");
    }, 30.0f));
    EXPECT_EQ(using_, "eat");
    EXPECT_TRUE(secondsUntil([&] { return itemNamed(u"bananas") == nullptr; }, 30.0f)) << "the bananas are eaten";
}

// ---- the garden ----------------------------------------------------------------------------------

class GardenTest : public IslandLifeTest {};

// A seed and the watering can bought in one visit of the shop (the first
// task's chest not filled yet); the seed planted by the player's clicks. A
// click on the can, then on the sprout: the monkey stands beside the sprout
// on the side of the island's middle, faces it and pours (the sprinkle), and
// the sprout grows and matures. Another sprout the monkey waters on its own,
// the can in its hand.
TEST_F(GardenTest, ASproutIsWateredByClicksAndAnotherByTheMonkeyItself) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    ASSERT_TRUE(buyNamedFromDock(0, u"islandFlower", math::Vector2D(300.0f, 300.0f)));
    ASSERT_TRUE(buyNamedFromDock(2, u"wateringCan", math::Vector2D(420.0f, 330.0f)));
    leaveTheShop();
    ASSERT_EQ(currentScreen(), "home");
    animal::Animal* monkey = animalNamed(u"monkey");
    holdStill(*animalNamed(u"crab"));
    holdStill(*monkey);
    auto* first = dynamic_cast<item::ItemGeneticPlant*>(itemNamed(u"islandFlower"));
    item::Item* can = itemNamed(u"wateringCan");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(can, nullptr);
    // The seed picked up, and planted where the player clicks next.
    clickWorld(first->position());
    ASSERT_TRUE(secondsUntil([&] { return monkey->firstHeld() == first; }, 15.0f)) << interactionOf(*monkey);
    click(math::Vector2D(330.0f, 250.0f));
    ASSERT_TRUE(secondsUntil([&] { return first->state() == item::ItemGeneticPlant::SPROUT; }, 15.0f))
        << interactionOf(*monkey);
    ASSERT_TRUE(secondsUntil([&] { return interactionOf(*monkey) != "plantSeed"; }, 5.0f));
    holdStill(*monkey);
    // The can picked up.
    clickWorld(can->position());
    ASSERT_TRUE(secondsUntil([&] { return monkey->firstHeld() == can; }, 15.0f)) << interactionOf(*monkey);
    ASSERT_TRUE(secondsUntil([&] { return interactionOf(*monkey) != "pickUpItem"; }, 5.0f));
    holdStill(*monkey);
    // The can in hand, a click on the sprout.
    ASSERT_EQ(first->state(), item::ItemGeneticPlant::SPROUT);
    clickWorld(first->position());
    ASSERT_EQ(interactionOf(*monkey), "waterPlant");
    const animal::BehaviorWaterItem* pouring = nullptr;
    ASSERT_TRUE(secondsUntil([&] {
        pouring = dynamic_cast<const animal::BehaviorWaterItem*>(monkey->currentBehavior());
        return pouring != nullptr;
    }, 20.0f)) << interactionOf(*monkey);
    const float middle = island().definition()->animalArea().center.x;
    const float side = middle < first->position().x ? -1.0f : 1.0f;
    EXPECT_NEAR(monkey->position().x, first->position().x + side * 80.0f, 12.0f);
    EXPECT_EQ(monkey->orientation(), side < 0.0f ? 0 : 1) << "it faces the sprout";
    bool sprinkled = false;
    ASSERT_TRUE(secondsUntil([&] {
        const auto* still = dynamic_cast<const animal::BehaviorWaterItem*>(monkey->currentBehavior());
        sprinkled = sprinkled || (still && still->sprinkled());
        return first->state() != item::ItemGeneticPlant::SPROUT;
    }, 10.0f));
    EXPECT_TRUE(sprinkled);
    EXPECT_EQ(first->state(), item::ItemGeneticPlant::GROW);
    const auto grown = secondsUntil([&] { return first->state() == item::ItemGeneticPlant::MATURE; }, 120.0f);
    EXPECT_TRUE(grown);

    // The monkey goes on by itself: another sprout is watered unasked.
    auto* second = dynamic_cast<item::ItemGeneticPlant*>(
        item::ItemDatabase::instance().definition(Symbol(u"islandFlower"))->createItem());
    second->setPosition(island().area()->cellAt(math::Vector3D(120.0f, 0.0f, 150.0f))->position);
    island().insertObject(second);
    second->plant();
    // Watering rests the monkey as sitting or sleeping does, and it chooses
    // among them afresh each time: given long enough, it waters. Its other
    // wants met, rest is what it looks for.
    animal::AnimalAI* needs = monkey->ai();
    for (std::int32_t goal : {interaction::GOAL_EAT, interaction::GOAL_PLAY, interaction::GOAL_OTHER})
        while (needs->points(goal) < needs->capacity(goal)) needs->addPoint(goal);
    interrupt(*monkey);
    const auto watered = secondsUntil([&] { return second->state() != item::ItemGeneticPlant::SPROUT; }, 1500.0f);
    EXPECT_TRUE(watered) << interactionOf(*monkey);
    std::printf("grown in %.0f s, the second sprout watered after %.0f s\n", grown ? *grown : -1.0f,
                watered ? *watered : -1.0f);
}

// The garden's limit: with eleven grown plants the monkey proposes no
// watering, with ten it does (a sprout and a can on the island).
TEST_F(GardenTest, ElevenGrownPlantsAreAsManyAsTheMonkeyWaters) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    holdStill(*monkey);
    frames(1);
    const auto put = [&](const char16_t* name, float x, float z) {
        item::Item* made = item::ItemDatabase::instance().definition(Symbol(name))->createItem();
        made->setPosition(island().area()->cellAt(math::Vector3D(x, 0.0f, z))->position);
        island().insertObject(made);
        return made;
    };
    auto* sprout = dynamic_cast<item::ItemGeneticPlant*>(put(u"islandFlower", 0.0f, 150.0f));
    ASSERT_NE(sprout, nullptr);
    sprout->plant();
    put(u"wateringCan", 50.0f, 150.0f);
    interaction::InteractionQuery* water = interaction::InteractionQueryRegistry::instance().find(Symbol(u"waterPlant"));
    ASSERT_NE(water, nullptr);
    interrupt(*monkey);
    // The first world's grown flower is one of them.
    for (int grown = 1; grown <= 11; ++grown) {
        if (grown > 1) put(u"islandFlowerGrown", -200.0f + 35.0f * static_cast<float>(grown), -150.0f);
        std::unique_ptr<interaction::InteractionArgs> proposed(water->propose(*monkey, interaction::INTERRUPT_NONE));
        EXPECT_EQ(proposed != nullptr, grown < 11) << grown << " grown plants";
    }
}

}  // namespace marova2_testing

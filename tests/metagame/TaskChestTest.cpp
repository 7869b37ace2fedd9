// The task chest: its entry, the flights of the current task's items along
// their arc, where they land (on the ground or at the height of the data),
// a task without items, an item kind that is not known, and the island that
// makes the chest in its task-chest state and moves on when it is done.

#include <gtest/gtest.h>

#include <string>

#include "item/Item.h"
#include "metagame/MetagameTesting.h"
#include "metagame/TaskChest.h"

namespace {

using metagame::TaskChest;

constexpr float STEP = 0.05f;

class TaskChestTest : public metagame_testing::MetagameFixture {
protected:
    void SetUp() override {
        MetagameFixture::SetUp();
        makeIslands();
        addItemKind(u"( name: 'shell' restHeight: 5 scale: 2 )");
        addItemKind(u"( name: 'pot' )");
        define(u"taskChestEnter", u"'enter' testNote");
        define(u"taskChestSpawn", u"'spawn' testNote");
    }
    // The task "t" on "home" with the items' script text, current and
    // awaiting its interaction; the island's camera in place.
    void makeTask(const char16_t* items) {
        defineStory((u"[ ( name: 't' island: 'home' items: " + std::u16string(items) + u" ) ]").c_str());
        testing_support::CaptureStream quiet;
        progression().resumeTask(Symbol(u"t"), dictionary(u"( state: 'awaitingInteraction' )"));
        islandNamed(u"home").update(0.0f);
        takeLog();
    }
    // Updates in steps of STEP until the time has passed.
    static void run(TaskChest& chest, float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += STEP) chest.update(STEP);
    }
    static std::vector<item::Item*> itemsOnHome(const char16_t* name) {
        std::vector<item::Item*> items;
        islandNamed(u"home").itemsNamed(Symbol(name), items);
        return items;
    }
};

TEST_F(TaskChestTest, TheEntryEndsOnlyAfterMoreThanOneSecond) {
    makeTask(u"[ ]");
    TaskChest chest;
    EXPECT_EQ(chest.state(), TaskChest::ENTERING);
    EXPECT_EQ(chest.skeleton(), Symbol(u"taskChestEnter"));
    EXPECT_EQ(takeLog(), "note enter");
    chest.update(0.5f);
    chest.update(0.5f);
    EXPECT_EQ(chest.state(), TaskChest::ENTERING);
    chest.update(0.001f);
    EXPECT_EQ(chest.state(), TaskChest::ITEMS_IN_FLIGHT);
    EXPECT_EQ(chest.stateTime(), 0.0f);
    EXPECT_NEAR(chest.animationTime(), 1.001f, 1e-5f);
    EXPECT_EQ(takeLog(), "note spawn");
    // No items: done at the next update, about 1 s after it appeared.
    chest.update(STEP);
    EXPECT_TRUE(chest.isDone());
}

// Every item flies at once from the chest at (400, 100) and lands 1.25 s
// after the spawn; halfway its arc stands 200 above the straight line.
TEST_F(TaskChestTest, TheItemsFlyTogetherAndLandAtTheirPlaces) {
    makeTask(u"[ ( item: 'pot' position: [ 0 0 0 ] snapToTerrain: 'false' ) "
             u"( item: 'shell' position: [ 50 0 0 ] ) ( item: 'pot' position: [ -50 10 0 ] snapToTerrain: 'false' ) ]");
    TaskChest chest;
    chest.update(1.0f);
    chest.update(0.001f);   // the spawn
    ASSERT_EQ(chest.state(), TaskChest::ITEMS_IN_FLIGHT);
    ASSERT_EQ(chest.flights().size(), 3u);
    const TaskChest::FlyingItem& first = chest.flights()[0];
    EXPECT_NEAR(first.start.x, 400.0f, 1e-3f);
    EXPECT_NEAR(first.start.y, 100.0f, 1e-3f);
    // The world origin is drawn at the window's centre.
    EXPECT_NEAR(first.target.x, 400.0f, 0.01f);
    EXPECT_NEAR(first.target.y, 300.0f, 0.01f);
    EXPECT_TRUE(itemsOnHome(u"pot").empty());

    chest.update(0.625f);
    EXPECT_EQ(first.time, 0.625f);
    EXPECT_NEAR(first.current.x, 400.0f, 0.01f);
    EXPECT_NEAR(first.current.y, (100.0f + 300.0f) / 2 + 200.0f, 0.01f);

    chest.update(0.6f);
    EXPECT_EQ(chest.flights().size(), 3u);
    EXPECT_TRUE(itemsOnHome(u"pot").empty());
    chest.update(0.025f);   // 1.25 s after the spawn: all have landed
    EXPECT_TRUE(chest.flights().empty());
    EXPECT_TRUE(chest.isDone());

    const std::vector<item::Item*> pots = itemsOnHome(u"pot");
    ASSERT_EQ(pots.size(), 2u);
    const std::vector<item::Item*> shells = itemsOnHome(u"shell");
    ASSERT_EQ(shells.size(), 1u);
    for (const item::Item* item : {pots[0], pots[1], shells[0]}) {
        EXPECT_FALSE(item->isHeld());
        EXPECT_TRUE(item->isSpecial());
        EXPECT_TRUE(item->keepsInView());
        EXPECT_TRUE(item->isTaskDelivery());
        ASSERT_TRUE(item->hasHomePosition());
        EXPECT_EQ(item->homePosition().x, item->position().x);
    }
    // Without snapping at the height of the data; with it on the ground (30)
    // plus the kind's rest height times its scale.
    const item::Item* raised = pots[0]->position().x < 0.0f ? pots[0] : pots[1];
    EXPECT_EQ(raised->position().y, 10.0f);
    EXPECT_EQ(shells[0]->position().y, 30.0f + 5.0f * 2.0f);
    EXPECT_EQ(shells[0]->position().x, 50.0f);
}

TEST_F(TaskChestTest, AnItemOfAnUnknownKindIsNotLaunched) {
    makeTask(u"[ ( item: 'unicorn' ) ( item: 'pot' ) ]");
    TaskChest chest;
    testing_support::CaptureStream log;
    run(chest, 1.05f);
    EXPECT_NE(log.text().find("there is no item \"unicorn\"; it is not delivered"), std::string::npos) << log.text();
    ASSERT_EQ(chest.flights().size(), 1u);
}

// A chest dropped with items in flight takes them along.
TEST_F(TaskChestTest, TheIslandMakesTheChestAndMovesOnWhenItIsDone) {
    makeTask(u"[ ( item: 'pot' ) ]");
    island::Island& home = islandNamed(u"home");
    testing_support::CaptureStream quiet;
    home.setState(island::Island::TASK_CHEST);
    ASSERT_NE(home.taskChest(), nullptr);
    EXPECT_EQ(takeLog(), "note enter");
    for (int frame = 0; frame < 60 && screen::ScreenManager::instance()->currentName() != Symbol(u"task"); ++frame)
        home.update(STEP);
    EXPECT_EQ(screen::ScreenManager::instance()->currentName(), Symbol(u"task"));
    EXPECT_EQ(itemsOnHome(u"pot").size(), 1u);

    home.setState(island::Island::PLAY);
    EXPECT_EQ(home.taskChest(), nullptr);
    home.setState(island::Island::TASK_CHEST);
    run(*home.taskChest(), 1.1f);
    ASSERT_EQ(home.taskChest()->flights().size(), 1u);
    home.setState(island::Island::PLAY);
    EXPECT_EQ(home.taskChest(), nullptr);
}

}  // namespace

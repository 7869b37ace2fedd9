// The lost locket, the story's quest on the shoal, in process on data/ from a
// profile saved at its task: the player fills the chest with purchases in the
// shoal's shop, the chest brings the snorkel and the flippers, the monkey
// puts them on at the player's clicks and dives where the player clicks the
// deep water: ten sand dollars, then a hundred, then the locket, which the
// monkey admires. The quest clears the gear its chest brought and keeps the
// snorkel the player bought.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/StoryFixture.h"
#include "gui/Label.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/TreasureQuestDirector.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/Item.h"

namespace marova2_testing {

namespace {

// Where the purchases are put down: on the shoal's sand at the front.
const math::Vector2D SHOAL_PUT_DOWN_LEFT(300.0f, 200.0f);
const math::Vector2D SHOAL_PUT_DOWN_RIGHT(500.0f, 200.0f);

// The deep water off the shoal's left end, where the monkey dives.
const math::Vector3D LOCKET_DIVES[] = {{-340.0f, 0.0f, 150.0f}, {-350.0f, 0.0f, 110.0f}, {-330.0f, 0.0f, 190.0f}};

const char16_t* const LOCKET_GEAR[] = {u"snorkel", u"flipperLeft", u"flipperRight"};

}  // namespace

class SnorkelLocketQuestTest : public StoryFixture {
protected:
    static std::vector<item::Item*> itemsOf(const char16_t* name, island::Island& on = island()) {
        std::vector<item::Item*> items;
        on.itemsNamed(Symbol(name), items);
        return items;
    }
    static item::Item* deliveredOf(const char16_t* name) {
        for (item::Item* item : itemsOf(name))
            if (item->isTaskDelivery()) return item;
        return nullptr;
    }
    interaction::TreasureQuestDirector* questDirector() {
        return dynamic_cast<interaction::TreasureQuestDirector*>(island().interactionManager().director());
    }
    static std::string foundName() {
        auto* name = dynamic_cast<GUI::Label*>(widget(u"itemDiscovered", u"itemName"));
        return name ? name->text().text().toUtf8() : std::string("(no label)");
    }
};

TEST_F(SnorkelLocketQuestTest, TheThirdDiveBringsTheLocketAndTheBoughtSnorkelStays) {
    ASSERT_TRUE(startAtTask(u"snorkelLocket")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(island().definition()->name(), Symbol(u"shipwreckShoal"));

    // A snorkel (30) and a ball fill the chest of 40 sand dollars; back on
    // the shoal the chest brings the gear.
    ASSERT_TRUE(buyNamedFromDock(FUN, u"snorkel", SHOAL_PUT_DOWN_LEFT));
    ASSERT_TRUE(buyNamedFromDock(FUN, u"beachBall", SHOAL_PUT_DOWN_RIGHT));
    leaveTheShop();
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task"; }, 20.0f)) << currentScreen();
    ASSERT_TRUE(secondsUntil([] { return deliveredOf(u"snorkel") && deliveredOf(u"flipperLeft") && deliveredOf(u"flipperRight"); },
                             10.0f));
    ASSERT_EQ(itemsOf(u"snorkel").size(), 2u);
    item::Item* bought = itemsOf(u"snorkel")[0] == deliveredOf(u"snorkel") ? itemsOf(u"snorkel")[1] : itemsOf(u"snorkel")[0];
    interaction::TreasureQuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->name(), Symbol(u"snorkelLocket"));
    EXPECT_EQ(director->state(), 0);

    // A click on each piece the chest brought puts it on.
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    for (const char16_t* name : LOCKET_GEAR) {
        SCOPED_TRACE(String(name).toUtf8());
        item::Item* piece = deliveredOf(name);
        ASSERT_NE(piece, nullptr);
        ASSERT_TRUE(secondsUntil([&] {
            interaction::Interaction* doing = monkey->currentInteraction();
            return !doing || doing->interruptibleAtLevel2();
        }, 20.0f));
        clickWorld(piece->position() + math::Vector3D(0.0f, 3.0f, 0.0f));
        ASSERT_TRUE(secondsUntil([&] { return monkey->hasWornNamed(Symbol(name)); }, 20.0f)) << interactionOf(*monkey);
    }

    // Three dives where the player clicks the deep water.
    const char* const finds[] = {"10 sand dollars", "100 sand dollars", "The lost locket"};
    for (unsigned dive = 0; dive < 3; ++dive) {
        SCOPED_TRACE(finds[dive]);
        EXPECT_EQ(director->state(), 0);
        const math::Vector2D shown = project(LOCKET_DIVES[dive]);
        ASSERT_TRUE(shown.x > 0.0f && shown.x < 800.0f && shown.y > 0.0f && shown.y < 600.0f) << "in the window";
        EXPECT_GE(island().definition()->waterDepth(LOCKET_DIVES[dive]), 40.0f);
        clickWorld(LOCKET_DIVES[dive]);
        EXPECT_EQ(interactionOf(*monkey), "snorkel");
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "itemDiscovered"; }, 40.0f)) << interactionOf(*monkey);
        EXPECT_EQ(foundName(), finds[dive]);
        play(1.0f);
        clickWidget(u"itemDiscovered", u"ok");
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task"; }, 10.0f)) << currentScreen();
        EXPECT_EQ(director->findCount(), static_cast<std::int32_t>(dive + 1));
    }
    // The locket came up: the monkey admires it and the task is done.
    ASSERT_NE(itemNamed(u"locket"), nullptr);
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 10.0f));
    EXPECT_TRUE(secondsUntil([&] { return interactionOf(*monkey) == "admireLocket"; }, 5.0f)) << interactionOf(*monkey);

    // "Close" on the done task clears the chest's gear and the locket, and
    // the next task's film begins; the player's own snorkel stays.
    island::Island& shoal = island();
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"snorkelLocket"));
    for (const char16_t* gone : {u"locket", u"flipperLeft", u"flipperRight"})
        EXPECT_TRUE(itemsOf(gone, shoal).empty()) << String(gone).toUtf8();
    const std::vector<item::Item*> left = itemsOf(u"snorkel", shoal);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), bought);
}

}  // namespace marova2_testing

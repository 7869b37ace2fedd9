// Digging on the home island in process on data/: the monkey holding the
// shovel digs where the player clicks the ground. What lies buried is the
// director's draw, which each case fixes by the random numbers' seed: a find
// is presented on its page over the island and lies there once the player
// closes it, sand dollars pay into the player's purse, nothing is shrugged
// off, and the beach's stones are too hard to dig.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "animal/Action.h"
#include "gui/Label.h"
#include "interaction/DiggingInteractions.h"
#include "interaction/InteractionManager.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"

namespace marova2_testing {

namespace {

// Where the monkey digs: on the beach's sand in front of the grass, and on
// the stone on the beach at the front right.
const math::Vector3D ON_THE_SAND(-60.0f, 30.0f, 220.0f);
const math::Vector3D ON_THE_STONE(144.0f, 30.0f, 218.0f);
// Where the test puts the shovel down for the monkey.
const math::Vector3D SHOVEL_AT(60.0f, 30.0f, 90.0f);

bool isNothing(Symbol treasure) { return treasure == Symbol() || treasure == Symbol::empty(); }

}  // namespace

class DiggingTest : public GameFixture {
protected:
    // A new player at home whose monkey has picked up a shovel lying on the
    // grass, as the player makes it do: a click on the shovel.
    animal::Animal* monkeyWithShovel() {
        newPlayer(u"Tester");
        if (!reachHomeIsland()) return nullptr;
        animal::Animal* monkey = animalNamed(u"monkey");
        item::ItemDefinition* kind = item::ItemDatabase::instance().definition(Symbol(u"shovel"));
        if (!monkey || !kind) return nullptr;
        item::Item* shovel = kind->createItem();
        shovel->setPosition(SHOVEL_AT);
        island().insertObject(shovel);
        frames(1);
        clickWorld(shovel->position() + math::Vector3D(0.0f, 20.0f, 0.0f));
        if (!secondsUntil([&] { return monkey->firstHeld() == shovel && !monkey->isInInteraction(Symbol(u"pickUpItem")); },
                          20.0f))
            return nullptr;
        return monkey;
    }
    // The first seed with which the director's draw names the treasure.
    static std::uint32_t seedFor(Symbol treasure) {
        interaction::Director* director = island().interactionManager().director();
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            math::seedRandom(seed);
            const Symbol drawn = director->chooseDigTreasure();
            if (drawn == treasure || (isNothing(drawn) && isNothing(treasure))) return seed;
        }
        return 0;
    }
    // The player's click on the ground there, the random numbers seeded
    // just before the press.
    void clickSeeded(const math::Vector3D& point, std::uint32_t seed) {
        const math::Vector2D at = project(point);
        const math::Point pixel(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
        framework::Input* input = framework::Input::instance();
        input->mouseMoved(pixel, math::Point(0, 0));
        frames(1);
        math::seedRandom(seed);
        input->mouseButtonDown(pixel, 1);
        frames(1);
        input->mouseButtonUp(pixel, 1);
        frames(1);
    }
    static interaction::InteractionDig* digOf(animal::Animal& animal) {
        return dynamic_cast<interaction::InteractionDig*>(animal.currentInteraction());
    }
    static std::string actionOf(const animal::Animal& animal) {
        return animal.action() ? animal.action()->name().toNonNullString().toUtf8() : std::string();
    }
    static std::string labelText(const char16_t* name) {
        auto* label = dynamic_cast<GUI::Label*>(widget(u"itemDiscovered", name));
        return label ? label->text().text().toUtf8() : std::string("(no label)");
    }
    static unsigned itemCount() {
        unsigned count = 0;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item)) ++count;
        return count;
    }
};

// One dig of the player's for each outcome, from the click to the end.
TEST_F(DiggingTest, ThePlayersDigEndsAsItsGroundAndTheDrawSay) {
    struct Case {
        const char* what;
        const char16_t* treasure;  // empty: nothing lies buried
        math::Vector3D where;
        const char* endAction;     // the monkey's last pose of the dig
        bool presented;            // the find's page shows over the island
        std::uint32_t pays;        // sand dollars paid
    };
    const Case cases[] = {
        {"a shell", u"shell", ON_THE_SAND, "dugUpItem", true, 0},
        {"a bottle", u"bottleGreen", ON_THE_SAND, "dugUpItem", true, 0},
        {"ten sand dollars", u"sandDollars10", ON_THE_SAND, "dugUpItem", true, 10},
        {"nothing", u"", ON_THE_SAND, "dugUpNothing", false, 0},
        {"the stone", u"shell", ON_THE_STONE, "digFail", false, 0},
    };
    animal::Animal* monkey = monkeyWithShovel();
    ASSERT_NE(monkey, nullptr);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const Symbol treasure = *row.treasure ? Symbol(row.treasure) : Symbol::empty();
        const std::uint32_t seed = seedFor(treasure);
        ASSERT_NE(seed, 0u);
        // Whatever the monkey chose by itself meanwhile gives way to the click.
        ASSERT_TRUE(secondsUntil([&] {
            interaction::Interaction* doing = monkey->currentInteraction();
            return !doing || doing->interruptibleAtLevel2();
        }, 20.0f));
        const unsigned itemsBefore = itemCount();
        const std::uint32_t purse = player()->sandDollars();
        clickSeeded(row.where, seed);
        interaction::InteractionDig* dig = digOf(*monkey);
        ASSERT_NE(dig, nullptr) << "the click starts a dig";
        EXPECT_TRUE(dig->isUserInitiated());
        ASSERT_EQ(dig->treasure(), treasure) << "the case's seed draws its treasure";

        bool sawDig = false, sawEnd = false;
        const auto watch = [&] {
            sawDig = sawDig || actionOf(*monkey) == "dig";
            sawEnd = sawEnd || actionOf(*monkey) == row.endAction;
        };
        if (row.presented) {
            ASSERT_TRUE(secondsUntil([&] { watch(); return currentScreen() == "itemDiscovered"; }, 30.0f));
            EXPECT_TRUE(isPageOpen(u"itemDiscovered"));
            EXPECT_TRUE(isPageOpen(u"islandView"));
            EXPECT_EQ(labelText(u"text"), "Your monkey dug up something!");
            EXPECT_EQ(labelText(u"itemName"),
                      item::ItemDatabase::instance().definition(treasure)->displayName().toUtf8());
            play(3.0f);
            watch();
            EXPECT_EQ(currentScreen(), "itemDiscovered") << "the find stays shown until the player closes it";
            EXPECT_EQ(player()->sandDollars(), purse) << "nothing is paid while the find is shown";
            clickWidget(u"itemDiscovered", u"ok");
            EXPECT_EQ(currentScreen(), "home");
        }
        ASSERT_TRUE(secondsUntil([&] { watch(); return !digOf(*monkey); }, 30.0f));
        EXPECT_EQ(currentScreen(), "home");
        EXPECT_EQ(sawDig, row.endAction != std::string("digFail"));
        EXPECT_TRUE(sawEnd);

        if (row.pays) {
            EXPECT_TRUE(secondsUntil([&] { return player()->sandDollars() == purse + row.pays; }, 0.6f));
            EXPECT_TRUE(isPageOpen(u"sandDollarDisplayAutoHide"));
            EXPECT_EQ(itemNamed(row.treasure), nullptr) << "paid sand dollars go";
            EXPECT_TRUE(secondsUntil([] { return !isPageOpen(u"sandDollarDisplayAutoHide"); }, 5.0f));
        } else if (row.presented) {
            item::Item* found = itemNamed(row.treasure);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->revealState(), item::Item::SHOWN);
            EXPECT_LT((found->position() - row.where).length(), 40.0f) << "the find lies where it was dug up";
            found->markForRemoval();
        } else {
            EXPECT_EQ(itemCount(), itemsBefore) << "nothing is found";
            EXPECT_EQ(player()->sandDollars(), purse);
        }
        frames(1);
        EXPECT_TRUE(monkey->hasHeldNamed(Symbol(u"shovel")));
    }
}

// A player who closes the find's page at once, while the monkey is still
// uncovering it, keeps the find: it lies on the island all the same.
TEST_F(DiggingTest, AFindWhosePageIsClosedAtOnceStillLiesOnTheIsland) {
    animal::Animal* monkey = monkeyWithShovel();
    ASSERT_NE(monkey, nullptr);
    const std::uint32_t seed = seedFor(Symbol(u"shell"));
    ASSERT_NE(seed, 0u);
    ASSERT_TRUE(secondsUntil([&] {
        interaction::Interaction* doing = monkey->currentInteraction();
        return !doing || doing->interruptibleAtLevel2();
    }, 20.0f));
    clickSeeded(ON_THE_SAND, seed);
    interaction::InteractionDig* dig = digOf(*monkey);
    ASSERT_NE(dig, nullptr);
    ASSERT_TRUE(secondsUntil([&] { return currentScreen() == "itemDiscovered"; }, 30.0f));
    ASSERT_EQ(actionOf(*monkey), "digUncover") << "the page shows while the monkey uncovers the find";
    EXPECT_EQ(itemNamed(u"shell"), nullptr);
    clickWidget(u"itemDiscovered", u"ok");
    ASSERT_TRUE(secondsUntil([&] { return !digOf(*monkey); }, 10.0f));
    item::Item* found = itemNamed(u"shell");
    ASSERT_NE(found, nullptr) << "the find is not lost";
    EXPECT_LT((found->position() - ON_THE_SAND).length(), 40.0f);
}

// Its own dig, chosen when the player leaves it be, shows no page: the
// monkey holds a find up for two seconds and goes on.
TEST_F(DiggingTest, TheMonkeysOwnDigShowsNoPageAndHoldsItsFindUpForTwoSeconds) {
    animal::Animal* monkey = monkeyWithShovel();
    ASSERT_NE(monkey, nullptr);
    bool found = false;
    for (int tries = 0; tries < 8 && !found; ++tries) {
        ASSERT_TRUE(secondsUntil([&] { return digOf(*monkey) != nullptr; }, 120.0f)) << "the monkey digs by itself";
        EXPECT_FALSE(digOf(*monkey)->isUserInitiated());
        found = !isNothing(digOf(*monkey)->treasure());
        const auto showing = secondsUntil(
            [&] {
                EXPECT_EQ(currentScreen(), "home");
                return !digOf(*monkey) || digOf(*monkey)->state() == interaction::InteractionDig::SHOWING;
            },
            30.0f);
        ASSERT_TRUE(showing);
        interaction::InteractionDig* dig = digOf(*monkey);
        if (!dig) continue;
        // It may dig again at once: the pose ends when this dig leaves it.
        const auto posed = secondsUntil(
            [&] { return digOf(*monkey) != dig || dig->state() != interaction::InteractionDig::SHOWING; }, 10.0f);
        ASSERT_TRUE(posed);
        EXPECT_NEAR(*posed, 2.0f, 0.1f);
        EXPECT_EQ(currentScreen(), "home");
    }
    EXPECT_TRUE(found) << "no find in eight digs";
}

// Whatever the director draws from the table is an item kind of the data:
// each name is drawn, and each makes its item on the island.
TEST_F(DiggingTest, EveryTreasureTheDirectorDrawsIsAKindOfTheData) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    interaction::Director* director = island().interactionManager().director();
    std::set<std::u16string> drawn;
    for (int draw = 0; draw < 3000; ++draw) {
        const Symbol treasure = director->chooseDigTreasure();
        if (!isNothing(treasure)) drawn.insert(std::u16string(treasure.toString().text()));
    }
    const std::set<std::u16string> table = {u"sandDollars1", u"sandDollars10", u"sandDollars100", u"sandDollars1000",
                                            u"bottleBlue",   u"bottlePurple",  u"bottleGreen",    u"shell",
                                            u"shell2",       u"shell3"};
    EXPECT_EQ(drawn, table);
    for (const std::u16string& name : drawn) {
        SCOPED_TRACE(String(name.c_str()).toUtf8());
        item::ItemDefinition* kind = item::ItemDatabase::instance().definition(Symbol(name.c_str()));
        ASSERT_NE(kind, nullptr);
        item::Item* made = kind->createItem();
        ASSERT_NE(made, nullptr);
        made->setPosition(ON_THE_SAND);
        made->setRevealing();
        island().insertObject(made);
        play(0.6f);
        draw();
    }
}

}  // namespace marova2_testing

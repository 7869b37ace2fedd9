// A new player's first minutes, in process on the data folder with every frame
// drawn, as the player clicks them: the world map reveals the player's games
// with the porthole's words, the monkey wishes for bananas ten seconds into
// the game, the first task ends with the monkey's overhand throw of the ball
// the player bought, and the shop sells a seed that the monkey plants and
// shows its words in its sell and move modes. Nothing on the way is missing:
// no warning, placeholder or not-found line.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Marova2/ContentFixture.h"
#include "animal/Action.h"
#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behavior.h"
#include "framework/Framework.h"
#include "gui/game/ItemDock.h"
#include "gui/game/Porthole.h"
#include "interaction/Interaction.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "shop/Shop.h"
#include "shop/ShopInventory.h"
#include "support/LogProblems.h"

namespace new_player_road_testing {
namespace {

using content_testing::ContentFixture;

// Window points of the pages the player clicks (config/pages.!, as the boot
// test's runs click them): the quest log's close, the home island's
// instructions' "OK" and a point on its grass, the home page's way into the
// shop, the toucan's first words' "OK", the shop's "Fun" tab and the first
// item of its dock (the beach ball; the dock, longer than the window, starts
// at its left), where the ball is put down and the
// shop's "Done".
const math::Point QUEST_LOG_CLOSE(400, 60);
const math::Point INSTRUCTIONS_OK(660, 540);
const math::Point ON_THE_GRASS(480, 200);
const math::Point HOME_SHOP(540, 40);
const math::Point SHOP_INTRO_OK(700, 400);
const math::Point SHOP_FUN_TAB(150, 157);
const math::Point FUN_DOCK_BEACH_BALL(85, 70);
const math::Point PUT_DOWN_AT(400, 410);
const math::Point SHOP_DONE(60, 400);
const math::Point BOUGHT_BALL(400, 417);

std::string utf8(Symbol name) { return name.toNonNullString().toUtf8(); }

class NewPlayerRoadTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        if (HasFatalFailure()) return;
        math::seedRandom(7);
    }

    // Frames with the game drawn, until `done` answers true or the seconds
    // are over; whether it did.
    bool playUntil(double seconds, const std::function<bool()>& done) {
        for (double at = 0.0; at < seconds; at += 0.033) {
            if (done()) return true;
            app->update(0.033f);
            app->render();
            m_time += 0.033;
        }
        return done();
    }
    void play(double seconds) {
        playUntil(seconds, [] { return false; });
    }
    // Plays on to the moment of the game (seconds since the new game began),
    // then clicks there.
    void clickAt(double moment, const math::Point& point) {
        if (moment > m_time) play(moment - m_time);
        click(point);
        m_time += 3 * 0.033;
    }
    void beginNewGame() {
        ASSERT_NE(startNewPlayer("Tester"), nullptr);
        m_time = 0.0;
    }
    // Through the film and the quest log to the island, its instructions closed.
    void toTheIsland() {
        clickAt(2.6, QUEST_LOG_CLOSE);
        clickAt(3.6, INSTRUCTIONS_OK);
        ASSERT_EQ(currentScreen(), "home");
    }

    static animal::Animal* animalNamed(const char16_t* name) {
        island::Island* island = island::Islands::instance().currentIsland();
        for (animal::Animal* animal = island ? island->firstAnimal() : nullptr; animal; animal = island->nextAnimal(animal))
            if (animal->definition()->name() == Symbol(name)) return animal;
        return nullptr;
    }
    static animal::Animal* monkey() { return animalNamed(u"monkey"); }
    static Symbol actionOf(const animal::Animal& animal) {
        return animal.action() ? animal.action()->name() : Symbol::empty();
    }
    static item::Item* itemOf(const char16_t* definition) {
        island::Island* island = island::Islands::instance().currentIsland();
        for (island::Object* object = island ? island->firstObject() : nullptr; object; object = object->next())
            if (item::Item* item = object->asItem(); item && item->definition()->name() == Symbol(definition))
                return item;
        return nullptr;
    }
    // The window point of an object of the island, `up` world units above
    // where it stands.
    static math::Point windowPointOf(const island::Object& object, float up = 0.0f) {
        const math::Vector2D at = island::Islands::instance().currentIsland()->camera().project(
            object.position() + math::Vector3D(0.0f, up, 0.0f));
        return math::Point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
    }
    static void expectNoProblem(const std::string& log) {
        const std::vector<std::string> problems = testing_support::problemLines(log);
        EXPECT_TRUE(problems.empty()) << testing_support::joinedProblems(problems);
    }

    double m_time = 0.0;
};

TEST_F(NewPlayerRoadTest, TheWorldMapRevealsTheNewPlayersGamesWithThePortholesWords) {
    testing_support::CaptureStream log;
    beginNewGame();
    play(0.2);
    runScript("'map' screenSwitch");
    auto* porthole = dynamic_cast<GUI::Porthole*>(widget(u"map", u"porthole"));
    ASSERT_NE(porthole, nullptr);
    unsigned revealingFrames = 0;
    playUntil(14.0, [&] {
        // The revealed game's empty scene, under the porthole's words.
        if (porthole->preview() == Symbol(u"newGame") && porthole->fade() > 0.0f) ++revealingFrames;
        return false;
    });
    EXPECT_GT(revealingFrames, 30u);
    EXPECT_GT(Framework::instance()->settingString(Symbol(u"newGameRevealed")).numChars(), 0u);
    expectNoProblem(log.text());
}

TEST_F(NewPlayerRoadTest, TheMonkeysFirstWishShowsTheBananasTenSecondsIntoTheGame) {
    testing_support::CaptureStream log;
    beginNewGame();
    toTheIsland();
    animal::Animal* wisher = monkey();
    ASSERT_NE(wisher, nullptr);
    ASSERT_NE(wisher->ai(), nullptr);
    EXPECT_EQ(wisher->ai()->desire(), Symbol(u"bananas"));
    // The wish is due ten seconds into the game; the monkey shows it when it
    // next chooses what to do, once what it does then (a sleep in the
    // hammock, a climb) is over: the first thing it starts after that.
    const interaction::Interaction* doing = wisher->currentInteraction();
    std::string doingName = utf8(doing ? doing->name() : Symbol::empty());
    bool due = false;
    std::string chosen;
    ASSERT_TRUE(playUntil(45.0, [&] {
        const interaction::Interaction* now = wisher->currentInteraction();
        const std::string nowName = utf8(now ? now->name() : Symbol::empty());
        // A pinch is the crab's doing, not a choice of the monkey's, and a
        // climb that goes on to another item is still the climb's: the wish
        // shows at its next choice after them.
        const bool climbGoesOn = nowName == "climbItem" && doingName == "climbItem";
        if (due && now && (now != doing || nowName != doingName) && nowName != "pinched" && !climbGoesOn) {
            chosen = nowName;
            return true;
        }
        doing = now;
        doingName = nowName;
        due = wisher->ai()->showTimer() <= 0.0f;
        return false;
    })) << log.text();
    EXPECT_GE(m_time, 10.0);
    EXPECT_EQ(chosen, "desire");
    // A monkey up a line (a climb, the hammock) comes down to the ground
    // first; then it shows the wish.
    const animal::Behavior* shown = nullptr;
    EXPECT_TRUE(playUntil(10.0, [&] {
        shown = wisher->currentBehavior();
        return shown && shown->kind() == animal::DESIRE;
    })) << (shown ? static_cast<int>(shown->kind()) : -1);
    // The balloon shows the item the shop sells under that name.
    item::ItemDefinition* bananas = item::ItemDatabase::instance().definition(wisher->ai()->desire());
    ASSERT_NE(bananas, nullptr);
    std::vector<Symbol> sold;
    shop::Shop::instance().availableItems(sold);
    EXPECT_NE(std::find(sold.begin(), sold.end(), Symbol(u"bananas")), sold.end());
    play(1.0);
    expectNoProblem(log.text());
}

TEST_F(NewPlayerRoadTest, TheFirstTaskEndsWithTheMonkeysOverhandThrowOfItsBall) {
    testing_support::CaptureStream log;
    beginNewGame();
    toTheIsland();
    clickAt(4.0, ON_THE_GRASS);
    // The shop: the toucan's words, the ball bought from the fun dock and put
    // down, which fills the task's chest.
    clickAt(7.6, HOME_SHOP);
    clickAt(8.8, SHOP_INTRO_OK);
    clickAt(9.4, SHOP_FUN_TAB);
    clickAt(10.0, FUN_DOCK_BEACH_BALL);
    clickAt(10.7, PUT_DOWN_AT);
    clickAt(11.6, SHOP_DONE);
    // The chest comes with its ball and the task begins.
    ASSERT_TRUE(playUntil(10.0, [&] { return currentScreen() == "task"; })) << currentScreen() << "\n" << log.text();
    metagame::Task* first = metagame::Progression::instance()->currentTask();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), Symbol(u"settleOutsetIsland"));
    // The bought ball, where it was put down (its middle a radius above):
    // the monkey picks it up; a click on the crab throws it there.
    clickAt(15.8, BOUGHT_BALL);
    animal::Animal* thrower = monkey();
    ASSERT_NE(thrower, nullptr);
    ASSERT_TRUE(playUntil(10.0, [&] { return thrower->firstHeld() != nullptr; })) << log.text();
    animal::Animal* crab = animalNamed(u"crab");
    ASSERT_NE(crab, nullptr);
    item::Item* ball = thrower->firstHeld();
    // The monkey winds up and throws overhand; the throw completes the task.
    bool windUp = false, overhand = false;
    const auto watch = [&] {
        windUp = windUp || actionOf(*thrower) == Symbol(u"windUpForThrowOverhand");
        overhand = overhand || actionOf(*thrower) == Symbol(u"throwItemOverhand");
        return first->state() >= metagame::Task::COMPLETING;
    };
    // A click on the crab throws the ball there. A monkey busy with
    // something it cannot leave just then lets the click pass, as a player
    // sees: the player clicks again (the ball first, if the monkey has put
    // it down meanwhile).
    for (unsigned attempt = 0; attempt < 8; ++attempt) {
        if (thrower->firstHeld() != ball) {
            click(windowPointOf(*ball, 10.0f));
            playUntil(10.0, [&] { return thrower->firstHeld() == ball; });
        }
        // The crab held where it stands, so that the click finds it there.
        crab->clearBehaviors();
        click(windowPointOf(*crab, 10.0f));
        if (playUntil(5.0, [&] { return watch() || windUp; })) break;
    }
    const bool done = playUntil(40.0, watch);
    EXPECT_TRUE(done) << currentScreen() << " " << utf8(actionOf(*thrower)) << "\n" << log.text();
    playUntil(3.0, [&] { return watch() && overhand; });
    EXPECT_TRUE(windUp);
    EXPECT_TRUE(overhand);
    expectNoProblem(log.text());
}

TEST_F(NewPlayerRoadTest, TheShopSellsASeedThatTheMonkeyPlantsAndShowsItsSellAndMoveWords) {
    testing_support::CaptureStream log;
    beginNewGame();
    toTheIsland();
    clickAt(5.0, HOME_SHOP);
    clickAt(6.2, SHOP_INTRO_OK);
    // The seed from the food dock, put down on the grass.
    GUI::ItemDock* food = shop::Shop::itemDock(0);
    ASSERT_NE(food, nullptr);
    ASSERT_NE(food->dockList(), nullptr);
    unsigned seedIndex = food->count();
    for (unsigned i = 0; i < food->count(); ++i)
        if (food->dockList()->entry(i).item == Symbol(u"islandFlower")) seedIndex = i;
    ASSERT_LT(seedIndex, food->count());
    clickAt(6.8, pointOf(*food, food->itemPosition(seedIndex)));
    clickAt(7.5, PUT_DOWN_AT);
    // Its sell and move modes tell the player what to do.
    for (const std::int32_t mode : {shop::Shop::SELL, shop::Shop::MOVE}) {
        shop::Shop::instance().setMode(mode);
        play(0.5);
    }
    shop::Shop::instance().setMode(shop::Shop::BUY);
    for (const char16_t* words : {u"shopSellInstructions", u"shopMoveInstructions"})
        EXPECT_GT(Framework::instance()->settingString(Symbol(words)).numChars(), 0u) << String(words).toUtf8();
    clickAt(m_time + 0.5, SHOP_DONE);
    ASSERT_TRUE(playUntil(5.0, [&] { return currentScreen() == "home"; })) << currentScreen();

    // The monkey picks the seed up and plants it where the player clicks.
    item::Item* seed = itemOf(u"islandFlower");
    ASSERT_NE(seed, nullptr);
    animal::Animal* gardener = monkey();
    ASSERT_NE(gardener, nullptr);
    click(windowPointOf(*seed));
    ASSERT_TRUE(playUntil(15.0, [&] { return gardener->firstHeld() == seed; })) << log.text();
    click(ON_THE_GRASS);
    bool planting = false;
    playUntil(15.0, [&] {
        planting = planting || actionOf(*gardener) == Symbol(u"plantSeed");
        return planting && gardener->firstHeld() == nullptr;
    });
    EXPECT_TRUE(planting) << utf8(actionOf(*gardener)) << "\n" << log.text();
    play(1.0);
    expectNoProblem(log.text());
}

}  // namespace
}  // namespace new_player_road_testing

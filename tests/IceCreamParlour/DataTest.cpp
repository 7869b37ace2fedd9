// The ice-cream parlour on its own data folder (data/IceCreamParlour and the
// game data of data/config/scripts.!), headless with a fixed step and a
// seeded generator: its scripts and pages load without complaint and define
// the four kinds of customer and every display the game asks for; both
// levels begin quietly, the parlour's with its offer of a flavour; and a
// short serving level of the test's own is played with mouse clicks at the
// stations (the order taken, the cone built and handed over, the cash
// collected) to completion, while without input it fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/ConeStation.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ScooperStation.h"
#include "IceCreamParlour/source/Station.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "IceCreamParlour/source/Portable.h"
#include "animation/SkeletonManager.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "game/GameEngines.h"
#include "game/GameTesting.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/Widget.h"
#include "math/Point.h"
#include "math/Random.h"
#include "minigame/Tutorial.h"
#include "platform/RuntimeRandom.h"
#include "user/Profile.h"
#include "video/RendererServices.h"
#include "video/SizedWindow.h"
#include "video/TextAnimation.h"

namespace {

using namespace iceCreamParlour;

constexpr float FRAME = 1.0f / 30.0f;

class ParlourDataTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        bindings::installEngineBuiltins();
        GameFixture::SetUp();
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video_testing::SizedWindow::install(800, 600);
        resetOptions();
        std::filesystem::copy(testing_support::sourcePath("data/IceCreamParlour"), data.file("IceCreamParlour"),
                              std::filesystem::copy_options::recursive);
        // The game's own skeletons, which the scoopers are timed with.
        std::filesystem::create_directories(data.file("config"));
        std::filesystem::copy(testing_support::sourcePath("data/config/skeletons"), data.file("config/skeletons"),
                              std::filesystem::copy_options::recursive);
        keptPath = Database::defaultDatabase()->path();
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        if (KorveldDatabase* database = db()) {
            testing_support::CaptureStream quiet;
            database->skeletonManager()->load();
        }
        registerEngine();
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::sourcePath("data/config/scripts.!"))));
        // What the game's level-complete pages share with every minigame's.
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::sourcePath("data/config/pageElements.!"))));
        {
            testing_support::CaptureStream quiet;
            app->scriptManager().runProcedure(Symbol(u"loadGameData"));
        }
        player = newPlayer();
        platform::seedRuntimeRandom(5);
        math::seedRandom(5);
        {
            testing_support::CaptureStream errors;
            app->beginGame(Symbol(u"iceCreamParlour"));
            initLog = errors.text();
        }
        engine = currentEngine();
        ASSERT_NE(engine, nullptr) << initLog;
    }
    void TearDown() override {
        if (framework::GameEngine* current = framework::currentGameEngine()) current->engineShutdown();
        framework::deleteCurrentGameEngine();
        resetOptions();
        Database::defaultDatabase()->setPath(keptPath);
        video::Window::destroyInstance();
        framework::installVideoServices(nullptr);
        GameFixture::TearDown();
    }
    // The player on the level, which begins; what it logged.
    std::string beginLevel(unsigned level) {
        player->setGamePath(Symbol(u"iceCreamParlour"), Symbol(u"main"));
        player->setGameLevel(Symbol(u"iceCreamParlour"), level);
        testing_support::CaptureStream errors;
        engine->begin();
        return errors.text();
    }
    // A click of the left button at the window point (y up).
    void clickAt(const math::Vector2D& at) {
        const math::Point point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        for (int kind : {framework::Event::MOUSE_MOTION, framework::Event::MOUSE_BUTTON_DOWN,
                         framework::Event::MOUSE_BUTTON_UP}) {
            framework::Event event(kind, point, kind == framework::Event::MOUSE_BUTTON_DOWN ? framework::MOUSE_BUTTON_LEFT : 0);
            event.setButton(framework::MOUSE_BUTTON_LEFT);
            engine->handleEvent(event);
        }
    }

    // No complaint of the parlour's scripts, pages or levels (the test has
    // none of the game's fonts, layers or music: the game's own runs check those).
    static void expectQuiet(const std::string& text) {
        for (const char* complaint : {"no procedure", "stack underflow", "no page", "is type", "WARNING", "Error",
                                      "iceCreamParlour::", "minigame::", "bang::", "lacks"})
            EXPECT_EQ(text.find(complaint), std::string::npos) << complaint << " in:\n" << text;
    }
    static bool isOpen(const char16_t* page) {
        for (Symbol name : GUI::PageManager::instance()->openPageNames())
            if (name == Symbol(page)) return true;
        return false;
    }

    testing_support::TempDir data;
    String keptPath;
    std::string initLog;
    user::Profile* player = nullptr;
    IceCreamParlour* engine = nullptr;
};

// With the interpreter's reports on, an undefined name is pushed as a
// report instead of vanishing: the parlour's scripts must load that way too,
// leaving one dictionary with the challenge's cues and the stations' cues.
TEST(ParlourScriptsTest, LoadWithReportsOnAndDefineTheChallengesAndTheStationsCues) {
    bang::ScriptManager scripts(nullptr, Symbol(u"parlourScripts"));
    bang::Interpreter::errorOutputEnabled = true;
    bool loaded = false;
    std::string output;
    {
        testing_support::CaptureStream reports(testing_support::CaptureStream::Output);
        loaded = scripts.loadScriptLibrary(
            string::fromUtf8(testing_support::sourcePath("data/IceCreamParlour/config/scripts.!")));
        output = reports.text();
    }
    bang::Interpreter::errorOutputEnabled = false;
    ASSERT_TRUE(loaded) << output;
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
    for (const char16_t* name : {u"toucanHit", u"cherryTop", u"scoopCrashed", u"stationClicked", u"eatGarbage",
                                 u"earnedCash", u"defineTutorial"})
        EXPECT_NE(scripts.globals().lookup(Symbol(name)), nullptr) << String(name).toUtf8();
}

TEST_F(ParlourDataTest, TheScriptsAndPagesLoadQuietlyWithTheFourKindsAndEveryDisplayTheGameAsksFor) {
    expectQuiet(initLog);
    for (const char16_t* kind : {u"normal", u"granny", u"mafia", u"monkey"}) {
        const CustomerDefinition* definition = engine->customerDefinition(Symbol(kind));
        ASSERT_NE(definition, nullptr) << String(kind).toUtf8();
        EXPECT_TRUE(definition->isValid()) << String(kind).toUtf8();
        EXPECT_GT(definition->timeToTakeOrder(), 0.0f) << String(kind).toUtf8();
    }
    // The tutorial's steps and the events the game raises, each with its display.
    minigame::Tutorial* tutorial = engine->tutorial();
    ASSERT_NE(tutorial, nullptr);
    for (const char16_t* step : {u"grabConeTest", u"startScoopTest", u"waitScoopTest", u"getScoopTest", u"takeOrder0",
                                 u"discardOldOrder", u"grabCone0", u"startScoop0", u"takeOrder1", u"grabCone1",
                                 u"startScoop1", u"getScoop0", u"deliverOrder0", u"getScoop1", u"deliverOrder1",
                                 u"takeCash0", u"takeCash1"}) {
        const minigame::TutorialDisplay* display = tutorial->display(Symbol(step));
        ASSERT_NE(display, nullptr) << String(step).toUtf8();
        EXPECT_FALSE(display->isModal()) << String(step).toUtf8();
        EXPECT_TRUE(display->clickToContinue()) << String(step).toUtf8();
    }
    for (const char16_t* event : {u"uselessOrder", u"wrongOrder", u"introParlour", u"introBoat", u"introResort"}) {
        const minigame::TutorialEvent* found = tutorial->findEvent(Symbol(event));
        ASSERT_NE(found, nullptr) << String(event).toUtf8();
        EXPECT_NE(tutorial->display(found->display()), nullptr) << String(event).toUtf8();
    }
    // The tutorial at the cart, then the parlour with its offer: the page of
    // the offer shows its title, and the first option taken closes it.
    expectQuiet(beginLevel(0));
    ASSERT_NE(engine->normalLevel(), nullptr);
    EXPECT_TRUE(engine->normalLevel()->isTutorial());
    EXPECT_EQ(engine->normalLevel()->venueName(), Symbol(u"cart"));
    expectQuiet(beginLevel(1));
    Level* parlour = engine->normalLevel();
    ASSERT_NE(parlour, nullptr);
    EXPECT_EQ(parlour->venueName(), Symbol(u"parlour"));
    ASSERT_NE(parlour->upgrade(), nullptr);
    EXPECT_TRUE(isOpen(u"upgrade"));
    GUI::Page* offer = GUI::PageManager::instance()->page(Symbol(u"upgrade"));
    ASSERT_NE(offer, nullptr);
    const auto* title = dynamic_cast<GUI::Label*>(offer->findWidget(Symbol(u"title")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text().text().toUtf8(), "A new flavour!");
    parlour->upgrade()->chooseFirst();
    {
        testing_support::CaptureStream quiet;
        engine->update(FRAME);
        expectQuiet(quiet.text());
    }
    EXPECT_EQ(parlour->upgrade(), nullptr);
    EXPECT_NE(parlour->parlour()->flavorStation(STRAWBERRY), nullptr);
    EXPECT_FALSE(isOpen(u"upgrade"));
}

// The second stage: two levels on the boat and two at the resort, then the
// second challenge. Each serving level begins quietly, with the treat station,
// within its venue's places (tubs, counter places, the one place the boat
// keeps for its sauces and cherries and the resort for its sauces), before
// and after its offer; between them they hold every topping, cone and the
// fish and bananas, and the monkey comes only where bananas and bowls are.
TEST_F(ParlourDataTest, TheBoatAndResortLevelsHoldEveryToppingWithinTheirVenuesPlaces) {
    struct Case {
        unsigned level;
        const char16_t* venue;
        unsigned tubs;            // at most
        unsigned counterPlaces;   // at most
        Upgrade::Mode offer;
    };
    const Case cases[] = {
        {3, u"boat", 3, 4, Upgrade::MODE_ADD_AUTO},
        {4, u"boat", 3, 4, Upgrade::MODE_NONE},
        {5, u"resort", 5, 5, Upgrade::MODE_ADD},
        {6, u"resort", 5, 5, Upgrade::MODE_NONE},
    };
    bool toppings[NO_TOPPING] = {};
    bool cones[3] = {};
    bool banana = false, fish = false, monkey = false;
    unsigned autoOffers = 0, toppingOrConeOffers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        expectQuiet(beginLevel(c.level));
        Level* level = engine->normalLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->venueName(), Symbol(c.venue));
        if (Upgrade* offer = level->upgrade()) {
            EXPECT_EQ(offer->mode(), c.offer);
            if (offer->mode() == Upgrade::MODE_ADD_AUTO) ++autoOffers;
            if (offer->category() == Upgrade::CATEGORY_TOPPING || offer->category() == Upgrade::CATEGORY_CONE)
                ++toppingOrConeOffers;
        } else {
            EXPECT_EQ(c.offer, Upgrade::MODE_NONE);
        }
        EXPECT_LE(level->description().maxCustomers(), c.counterPlaces);
        for (int pass = 0; pass < 2; ++pass) {
            const Inventory& held = *level->inventory();
            EXPECT_LE(held.countIceCreamFlavors(), c.tubs) << "pass " << pass;
            const unsigned sharedPlace = held.hasTopping(FUDGE_SAUCE) + held.hasTopping(BERRY_SAUCE) +
                                         (c.venue == std::u16string(u"boat") && held.hasTopping(CHERRY));
            EXPECT_LE(sharedPlace, 1u) << "pass " << pass;
            for (int t = FUDGE_SAUCE; t < NO_TOPPING; ++t) toppings[t] |= held.hasTopping(static_cast<Topping>(t));
            for (int k = 0; k < 3; ++k) cones[k] |= held.hasCone(static_cast<Cone::Type>(k));
            banana |= held.hasFlavor(BANANA);
            fish |= held.hasFlavor(FISH);
            const bool monkeys = level->description().allowsCustomerKind(CUSTOMER_MONKEY);
            monkey |= monkeys;
            if (monkeys) {
                EXPECT_TRUE(held.hasFlavor(BANANA));
                EXPECT_TRUE(held.hasCone(Cone::SUNDAE_BOWL));
            }
            if (pass == 0 && level->upgrade()) {
                level->upgrade()->chooseFirst();
                testing_support::CaptureStream quiet;
                engine->update(FRAME);
                expectQuiet(quiet.text());
            } else if (pass == 0) {
                break;
            }
        }
        unsigned treats = 0;
        for (unsigned i = 0; i < level->parlour()->stationCount(); ++i)
            treats += dynamic_cast<TreatStation*>(level->parlour()->station(i)) != nullptr;
        EXPECT_EQ(treats, 1u);
    }
    for (int t = FUDGE_SAUCE; t < NO_TOPPING; ++t) EXPECT_TRUE(toppings[t]) << t;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(cones[k]) << k;
    EXPECT_TRUE(banana);
    EXPECT_TRUE(fish);
    EXPECT_TRUE(monkey);
    EXPECT_EQ(autoOffers, 1u);
    EXPECT_GE(toppingOrConeOffers, 2u) << "the automatic one and a choice";

    // The closing challenge: toucans and balloons, more than four scoops.
    expectQuiet(beginLevel(7));
    ChallengeLevel* challenge = engine->challengeLevel();
    ASSERT_NE(challenge, nullptr);
    EXPECT_TRUE(challenge->includeBirds());
    EXPECT_GT(challenge->scoopGoal(), 4u);
    EXPECT_TRUE(isOpen(u"backgroundIceCreamChallenge"));
}

// A level's begin starts its backdrop page over, down to a label nested in
// it: played again, its layout animation runs from the start.
TEST_F(ParlourDataTest, ALevelsBeginStartsTheLabelsNestedInItsBackdropOver) {
    const struct {
        unsigned level;
        const char16_t* page;
    } cases[] = {{1, u"backgroundIceCreamParlour"}, {2, u"backgroundIceCreamChallenge"},
                 {3, u"backgroundIceCreamBoat"}, {5, u"backgroundIceCreamResort"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        beginLevel(c.level);
        GUI::Page* page = GUI::PageManager::instance()->page(Symbol(c.page));
        ASSERT_NE(page, nullptr);
        auto* holder = new GUI::Widget();
        auto* nested = new GUI::Label();
        nested->read(dictionary(u"( text: \"Sign\" layout: ( characterDelay: 0.1 ) )"));
        holder->addChild(nested);
        page->addChild(holder);
        page->update(0.75f);
        ASSERT_NE(nested->text().style().animation(), nullptr);
        EXPECT_GT(nested->text().style().animation()->animationTime, 0.0f);
        beginLevel(c.level);
        EXPECT_TRUE(isOpen(c.page));
        EXPECT_FLOAT_EQ(nested->text().style().animation()->animationTime, 0.0f);
    }
}

TEST_F(ParlourDataTest, AShortServingLevelIsCompletedByClicksAtTheStationsAndFailsWithoutInput) {
    for (const bool played : {true, false}) {
        SCOPED_TRACE(played ? "played" : "left alone");
        beginLevel(1);
        // (Once the level is completed the parlour keeps its inventory: no offer the second time.)
        if (Upgrade* offer = engine->normalLevel()->upgrade()) offer->chooseFirst();
        {
            testing_support::CaptureStream quiet;
            engine->createLevel(Symbol::empty());
            engine->normalLevel()->read(dictionary(
                u"( duration: 30 goal: 10 expertGoal: 20 customerSpawnDelay: 5 maxCustomers: 1 maxScoops: 1 "
                u"  customers: [ 'normal' ] venue: 'parlour' cones: [ 'coneKid' ] flavors: [ 'vanilla' ] toppings: [ ] "
                u"  tap: ( interTapDelay: 30 sequence: [ [ 1 30 ] ] ) )"));
        }
        Level& level = *engine->normalLevel();
        Parlour& venue = *level.parlour();
        Station* cones = venue.coneStation(Cone::KID);
        auto* tub = dynamic_cast<ModifierStation*>(venue.flavorStation(VANILLA));
        ASSERT_NE(cones, nullptr);
        ASSERT_NE(tub, nullptr);
        // What the player clicks next: the cash once it is there; the
        // customer to take its order; a cone, the tub with the cone, the tub
        // again for the scooped cone, the customer to hand it over.
        auto next = [&]() -> Station* {
            if (Cash* cash = venue.firstCash()) return cash;
            Customer* customer = venue.firstCustomer();
            if (!customer) return nullptr;
            if (customer->state() == Customer::WAITING_TO_ORDER) return customer;
            if (customer->state() != Customer::WAITING_FOR_ORDER) return nullptr;
            const Portable* held = level.avatar().item();
            const Cone* cone = held ? held->cone() : nullptr;
            if (cone) return cone->scoopCount() > 0 ? static_cast<Station*>(customer) : tub;
            return tub->hasItem() ? tub : cones;
        };
        unsigned frames = 0;
        testing_support::CaptureStream quiet;
        for (; frames < 30 * 120 && !level.isComplete() && !level.isFailed(); ++frames) {
            engine->update(FRAME);
            if (!played || frames % 15 != 0) continue;
            if (Station* station = next()) clickAt(station->screenPosition());
        }
        EXPECT_EQ(level.isComplete(), played) << engine->score() << " after " << frames * FRAME << " s";
        EXPECT_EQ(level.isFailed(), !played) << engine->score();
        if (played)
            EXPECT_GE(engine->score(), 10u);
        else
            EXPECT_EQ(engine->score(), 0u);
    }
}

}  // namespace

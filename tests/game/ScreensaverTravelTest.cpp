// The screen saver's travel between the player's islands: the phases and
// their times, the choice of the next island, the raft or the boat, the
// mirrored picture, and going home when there is nowhere to travel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "game/GameTesting.h"
#include "game/IslandServices.h"
#include "game/ScreensaverTravelScreen.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/SkeletonWidget.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "math/Random.h"
#include "metagame/Progression.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace {

using screen::ScreensaverTravelScreen;

class ScreensaverTravelTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        app->setMode(Marova2::MODE_SCREENSAVER);
        // Three islands for every new player.
        define(u"defineIslands", u"[ ( name: 'home' ) ( name: 'reef' ) ( name: 'cove' ) ]");
        define(u"createDefaultIslands", u"( name: \"Home\" definition: 'home' ) addTestIsland "
                                        u"( name: \"Reef\" definition: 'reef' ) addTestIsland "
                                        u"( name: \"Cove\" definition: 'cove' ) addTestIsland");
        {
            testing_support::CaptureStream quiet;
            island::Islands::instance().defineIslands();
        }
        // Fades of 2 seconds; the pictures of the journey last 5.
        for (const char16_t* fade : {u"screensaverFadeOut", u"screensaverFadeIn"}) defineSkeleton(fade, 2);
        for (const char16_t* boat : {u"screensaverRaft", u"screensaverBananaBoat"}) defineSkeleton(boat, 5);

        auto* page = new GUI::Page();
        page->read(dictionary(u"( name: 'screensaverTravel' )"));
        travel = new GUI::SkeletonWidget();
        travel->read(dictionary(u"( name: 'travel' animate: 'true' )"));
        overlay = new GUI::SkeletonWidget();
        overlay->read(dictionary(u"( name: 'overlay' animate: 'true' )"));
        page->addChild(travel);
        page->addChild(overlay);
        testing_support::CaptureStream quiet;   // the page's layer does not exist
        GUI::PageManager::instance()->addPage(page);
        addScreens({u"screensaverTravel", u"home"});
    }
    void TearDown() override {
        metagame::Progression::instance()->clear();
        island::installGameServices(nullptr);
        GameFixture::TearDown();
    }

    void defineSkeleton(const char16_t* name, int seconds) {
        testing_support::CaptureStream quiet;   // the manager reports the name it lacks
        animation::Skeleton* skeleton = db()->skeletonManager()->skeleton(Symbol(name));
        const std::u16string source = u"( root: ( name: 'n' animation: ( channels: ( translationX: ( loop: 'false' "
                                      u"frames: [ ( time: 0 value: 0 ) ( time: " +
                                      std::u16string(1, static_cast<char16_t>(u'0' + seconds)) +
                                      u" value: 1 ) ] ) ) ) ) )";
        skeleton->read(db(), dictionary(source.c_str()));
    }

    // A player who may visit all three islands, on the second.
    void playerOnTheSecondIsland() {
        user::Profile* profile = newPlayer();
        for (const char16_t* name : {u"home", u"reef", u"cove"}) profile->giveAccessToIsland(Symbol(name));
        island::Islands::instance().setCurrent(1);
    }

    static ScreensaverTravelScreen& travelScreen() {
        return *static_cast<ScreensaverTravelScreen*>(screens().screen(Symbol(u"screensaverTravel")));
    }
    // Enters the screen afresh (from "home").
    static void visit() {
        testing_support::CaptureStream quiet;   // the islands have no music
        switchTo(u"home");
        switchTo(u"screensaverTravel");
    }

    GUI::SkeletonWidget* travel = nullptr;
    GUI::SkeletonWidget* overlay = nullptr;
};

TEST_F(ScreensaverTravelTest, TwoSecondFadesMakeAJourneyOfTwoPlusTwelvePlusTwoPlusTwoSeconds) {
    playerOnTheSecondIsland();
    visit();
    ASSERT_EQ(current(), "screensaverTravel");
    EXPECT_EQ(travelScreen().phase(), ScreensaverTravelScreen::FADE_OUT);
    EXPECT_EQ(travelScreen().originIsland(), 1u);
    EXPECT_FALSE(travel->isVisible());
    EXPECT_EQ(overlay->skeletonName(), Symbol(u"screensaverFadeOut"));

    // When each phase began, and when the screen went home.
    std::vector<float> changes;
    std::vector<std::string> skeletons;
    std::uint32_t phase = travelScreen().phase();
    float time = 0.0f;
    testing_support::CaptureStream quiet;   // the islands have no music
    for (int frame = 0; frame < 200 && current() == "screensaverTravel"; ++frame) {
        screens().update(0.25f);
        time += 0.25f;
        if (current() != "screensaverTravel") {
            changes.push_back(time);
        } else if (travelScreen().phase() != phase) {
            phase = travelScreen().phase();
            changes.push_back(time);
            skeletons.push_back(overlay->skeletonName().toString().toUtf8());
            if (phase == ScreensaverTravelScreen::TRAVEL) {
                EXPECT_TRUE(travel->isVisible());
                EXPECT_EQ(travel->skeletonName(), Symbol(u"screensaverRaft"));
                EXPECT_EQ(std::abs(travel->scale().x), 1.0f);
            }
            if (phase == ScreensaverTravelScreen::ARRIVAL) {
                EXPECT_FALSE(travel->isVisible());
                const island::Islands& islands = island::Islands::instance();
                EXPECT_EQ(islands.currentIndex(), travelScreen().destinationIsland());
                EXPECT_EQ(islands.currentIsland()->state(), island::Island::PLAY);
                EXPECT_EQ(islands.island(1)->state(), island::Island::INACTIVE);
            }
        }
    }
    // The travel ends in the first update past 12 seconds.
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 14.25f, 16.25f, 18.25f}));
    EXPECT_EQ(skeletons, (std::vector<std::string>{"screensaverFadeIn", "screensaverFadeOut", "screensaverFadeIn"}));
    EXPECT_EQ(current(), "home");
}

TEST_F(ScreensaverTravelTest, TheNextIslandIsAnyOtherAndThePictureMirroredAboutHalfTheTime) {
    playerOnTheSecondIsland();
    math::seedRandom(7);
    std::set<std::uint32_t> destinations;
    int mirrored = 0;
    constexpr int VISITS = 200;
    for (int i = 0; i < VISITS; ++i) {
        visit();
        destinations.insert(travelScreen().destinationIsland());
        travelScreen().setPhase(ScreensaverTravelScreen::TRAVEL);
        mirrored += travel->scale().x < 0.0f;
    }
    EXPECT_EQ(destinations, (std::set<std::uint32_t>{0, 2}));
    EXPECT_GT(mirrored, VISITS * 3 / 10);
    EXPECT_LT(mirrored, VISITS * 7 / 10);
}

TEST_F(ScreensaverTravelTest, TheRaftBeforeTheBananaBoatIsRepairedAndTheBoatAfter) {
    playerOnTheSecondIsland();
    // The story as far as the travel asks: "repairBananaBoat" is the third task.
    metagame::Progression& story = *metagame::Progression::instance();
    story.read(dictionary(u"( tasks: [ ( name: 'plantSeeds' infinite: 'true' ) ( name: 'feedMonkey' infinite: 'true' ) "
                          u"( name: 'repairBananaBoat' infinite: 'true' ) ( name: 'sail' infinite: 'true' ) ] )"));
    const struct {
        const char16_t* currentTask;
        const char16_t* picture;
    } cases[] = {{u"feedMonkey", u"screensaverRaft"},
                 {u"repairBananaBoat", u"screensaverRaft"},
                 {u"sail", u"screensaverBananaBoat"}};
    for (const auto& c : cases) {
        {
            testing_support::CaptureStream quiet;   // the tasks' islands and rewards are not there
            story.startTask(Symbol(c.currentTask));
        }
        visit();
        travelScreen().setPhase(ScreensaverTravelScreen::TRAVEL);
        EXPECT_EQ(travel->skeletonName(), Symbol(c.picture)) << String(c.currentTask).toUtf8();
    }
}

TEST_F(ScreensaverTravelTest, WithNowhereToGoTheScreenGoesHomeAtOnce) {
    // The only accessible island is the current one.
    user::Profile* profile = newPlayer();
    profile->giveAccessToIsland(Symbol(u"home"));
    visit();
    EXPECT_EQ(current(), "home");

    // No profile at all.
    user::UserManager::destroyInstance();
    visit();
    EXPECT_EQ(current(), "home");
}

// Counts the switches of the current screen.
class SwitchCounter : public screen::ScreenListener {
public:
    SwitchCounter() { screen::ScreenManager::instance()->addListener(this); }
    ~SwitchCounter() override { screen::ScreenManager::instance()->removeListener(this); }
    SwitchCounter(const SwitchCounter&) = delete;
    SwitchCounter& operator=(const SwitchCounter&) = delete;
    void screenChanged(screen::Screen*, Symbol) override { ++switches; }
    unsigned switches = 0;
};

TEST_F(ScreensaverTravelTest, FortySecondsOnAnIslandTheTravelCannotLeaveSwitchNoScreenEveryFrame) {
    // Access to an island the game does not have, beside the one shown; and
    // three islands to go to, but no page to show the journey on.
    game::installIslandServices();
    for (const bool missingPage : {false, true}) {
        SCOPED_TRACE(missingPage ? "no page" : "an island outside the set");
        user::Profile* profile = newPlayer();
        for (const char16_t* name : {u"home", missingPage ? u"reef" : u"atlantis"})
            profile->giveAccessToIsland(Symbol(name));
        if (missingPage)
            GUI::PageManager::instance()->removePage(GUI::PageManager::instance()->page(Symbol(u"screensaverTravel")));
        island::Islands& islands = island::Islands::instance();
        testing_support::CaptureStream log;
        islands.setCurrent(0);
        island::Island& shown = *islands.currentIsland();
        shown.setState(island::Island::INACTIVE);
        shown.setState(island::Island::PLAY);
        switchTo(u"home");
        SwitchCounter counter;
        for (int frame = 0; frame < 1212; ++frame) {
            shown.update(0.033f);
            screens().update(0.033f);
        }
        EXPECT_EQ(current(), "home");
        // A try without the page after 30 seconds: there and back; then the
        // island's clock starts again.
        EXPECT_EQ(counter.switches, missingPage ? 2u : 0u);
        EXPECT_EQ(testing_support::countOf(log.text(), "the page \"screensaverTravel\""), missingPage ? 1u : 0u);
    }
}

TEST_F(ScreensaverTravelTest, WithoutItsPageTheScreenReportsAndGoesHome) {
    playerOnTheSecondIsland();
    GUI::PageManager::instance()->removePage(GUI::PageManager::instance()->page(Symbol(u"screensaverTravel")));
    testing_support::CaptureStream log;
    switchTo(u"screensaverTravel");
    EXPECT_EQ(current(), "home");
    EXPECT_NE(log.text().find("the page \"screensaverTravel\""), std::string::npos) << log.text();
}

}  // namespace

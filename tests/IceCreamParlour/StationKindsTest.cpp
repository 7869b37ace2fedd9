// The parlour's station kinds on a serving level of the test data, run at
// the fixed step: the cone and treat stations, the scoopers' and the topping
// animals' timings, cues and what they refuse, the cash, the tip jar's coins
// and the garbage eater.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/ConeStation.h"
#include "IceCreamParlour/source/Garbage.h"
#include "IceCreamParlour/source/Interaction.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlour/source/ScooperStation.h"
#include "IceCreamParlour/source/ToppingStation.h"
#include "IceCreamParlourTesting.h"
#include "bang/Interpreter.h"

namespace parlour_testing {

using namespace iceCreamParlour;

// Fixture for the station-kind tests: each test starts on the level that startOnLevel gives, and
// reaches the script manager through engine. The tests compare calls() with the cue names the
// stations ran during a step.
class ParlourStationKindsTest : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        engine = startOnLevel();
        // A fatal failure here makes gtest skip the test body, so no test runs without a normal
        // level.
        ASSERT_NE(engine->normalLevel(), nullptr);
    }
    // Whether a process of the cue was started and waits for the frame's scripts.
    bool started(const char16_t* cue) { return engine->scriptManager().findInterpreter(Symbol(cue)) != nullptr; }
    // The frame's script processes run.
    void runStartedScripts() { engine->scriptManager().update(100000, STEP); }
    // The cone goes into the station through the avatar.
    static void leave(ModifierStation& station, std::unique_ptr<Portable> cone) {
        Avatar avatar;
        avatar.giveItem(std::move(cone));
        ASSERT_TRUE(station.interact(avatar));
        ASSERT_FALSE(avatar.isCarrying());
        ASSERT_EQ(station.state(), ModifierStation::WORKING);
    }

    IceCreamParlour* engine = nullptr;
};

// ---- cones and treats ---------------------------------------------------------------------------------------

TEST_F(ParlourStationKindsTest, AConeStationGivesEmptyHandsANewConeAndLetsFullHandsGoOn) {
    // For each cone type, empty hands get a cone equal to Cone(type). A second interact still
    // returns true but leaves the very same held pointer, so nothing is swapped or added.
    for (Cone::Type type : {Cone::KID, Cone::WAFFLE, Cone::SUNDAE_BOWL}) {
        ConeStation station(type);
        Avatar avatar;
        EXPECT_TRUE(station.interact(avatar));
        ASSERT_TRUE(avatar.isCarrying());
        EXPECT_EQ(*avatar.item()->cone(), Cone(type));
        Portable* held = avatar.item();
        EXPECT_TRUE(station.interact(avatar));
        EXPECT_EQ(avatar.item(), held) << "full hands get nothing";
    }
    ConeStation station(Cone::KID);
    station.setPosition(1.0f, 1.0f);
    // The stand point sits 1.5 left of and 0.5 below the station: (1, 1) gives (-0.5, 0.5).
    EXPECT_EQ(station.standPoint(), math::Vector2D(-0.5f, 0.5f));
}

TEST_F(ParlourStationKindsTest, ATreatIsReadyJustAfterThirtySecondsAndThirtyAfterItIsTakenNeverTwo) {
    TreatStation station;
    Avatar avatar;
    int updates = 0;
    // Counts updates until the first treat, capped at 2000. Interacting with empty hands on every
    // update checks that nothing is handed out early.
    while (station.treats() == 0 && updates < 2000) {
        EXPECT_TRUE(station.interact(avatar));
        EXPECT_FALSE(avatar.isCarrying()) << "nothing before the first treat";
        station.update(STEP);
        ++updates;
    }
    // The treat appears in the update that crosses 30 seconds. The window (30 − 0.01, 30 + STEP +
    // 0.01] allows one update of lag and float error in updates * STEP.
    EXPECT_GT(updates * STEP, 30.0f - 0.01f);
    EXPECT_LE(updates * STEP, 30.0f + STEP + 0.01f);
    for (int i = 0; i < 3000; ++i) station.update(STEP);
    EXPECT_EQ(station.treats(), 1u) << "never two";
    avatar.giveItem(portableOf(Cone::KID, {}));
    EXPECT_TRUE(station.interact(avatar));
    EXPECT_EQ(station.treats(), 1u) << "full hands get nothing";
    // Hands are emptied so the next interact can pass the treat over.
    avatar.takeItem();
    EXPECT_TRUE(station.interact(avatar));
    ASSERT_TRUE(avatar.isCarrying());
    EXPECT_EQ(avatar.item()->kind(), Portable::KIND_TREAT);
    EXPECT_EQ(station.treats(), 0u);
    updates = 0;
    while (station.treats() == 0 && updates < 2000) {
        station.update(STEP);
        ++updates;
    }
    // After the treat is taken the wait restarts from zero. It must end within STEP of 30 + STEP /
    // 2, that is, between 30 − STEP/2 and 30 + 3·STEP/2.
    EXPECT_NEAR(updates * STEP, 30.0f + STEP / 2, STEP);
}

// ---- scoopers ---------------------------------------------------------------------------------------------

TEST_F(ParlourStationKindsTest, ScoopersRefuseFullToppedConesAndTreats) {
    IceCreamStation station(VANILLA, false);
    std::unique_ptr<Portable> items[] = {
        portableOf(Cone::KID, {VANILLA, CHOCOLATE, VANILLA, CHOCOLATE, VANILLA}),
        portableOf(Cone::KID, {VANILLA}, {CHERRY}),
        makeTreat(),
    };
    for (std::unique_ptr<Portable>& item : items) {
        Avatar avatar;
        // The raw pointer is kept before the move so the avatar's item can be compared after the
        // interact.
        Portable* offered = item.get();
        avatar.giveItem(std::move(item));
        // A refusal still returns true, yet the avatar keeps the same item and the station holds
        // nothing.
        EXPECT_TRUE(station.interact(avatar)) << "the avatar goes on";
        EXPECT_EQ(avatar.item(), offered);
        EXPECT_FALSE(station.hasItem());
    }
    EXPECT_TRUE(station.accepts(*portableOf(Cone::KID, {VANILLA, CHOCOLATE, VANILLA, CHOCOLATE})));
}

TEST_F(ParlourStationKindsTest, AnIceCreamScoopIsScoopedLaunchedAndLandsAsOneScoopNearThreeSeconds) {
    IceCreamStation station(CHOCOLATE, false);
    leave(station, portableOf(Cone::WAFFLE, {VANILLA}));
    std::vector<std::pair<std::string, float>> cues;
    float landedAt = -1.0f;
    for (int i = 0; i < 200 && landedAt < 0.0f; ++i) {
        station.update(STEP);
        // Each cue is paired with the state time of the update that produced it, so the cue times
        // can be checked to within one step.
        for (const std::string& call : calls()) cues.emplace_back(call, station.stateTime());
        // Update i is the (i + 1)-th, so (i + 1) * STEP is the time elapsed when isDone first
        // holds.
        if (station.isDone()) landedAt = (i + 1) * STEP;
    }
    // Exactly three cues in order: the scoop in [0.38, 0.38 + STEP), the launch in [2.22, 2.22 +
    // STEP), then the landing near 3 s. The waffle goes from one vanilla scoop to two with
    // chocolate on top.
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_EQ(cues[0].first, "stationScoopScoop");
    EXPECT_GE(cues[0].second, 0.38f);
    EXPECT_LT(cues[0].second, 0.38f + STEP);
    EXPECT_EQ(cues[1].first, "stationScoopLaunch");
    EXPECT_GE(cues[1].second, 2.22f);
    EXPECT_LT(cues[1].second, 2.22f + STEP);
    EXPECT_EQ(cues[2].first, "stationScoopLanded");
    EXPECT_NEAR(landedAt, 3.0f, 0.1f);
    ASSERT_TRUE(station.hasItem());
    EXPECT_EQ(station.item()->cone()->scoopCount(), 2u);
    EXPECT_EQ(station.item()->cone()->topScoop(), CHOCOLATE);
    float time = 0.0f;
    EXPECT_EQ(station.currentAnimation(time), ScooperStation::RELEASE);
    for (int i = 0; i < 100; ++i) station.update(STEP);
    // A hundred more updates in the release add nothing: a cycle adds one scoop.
    EXPECT_EQ(station.item()->cone()->scoopCount(), 2u) << "one scoop a cycle";
}

TEST_F(ParlourStationKindsTest, AHeldLaunchWaitsWhileTheStateTimeRunsAndComesInTheFirstUpdateAfterRelease) {
    IceCreamStation station(VANILLA, false);
    station.setHoldLaunch(true);
    leave(station, portableOf(Cone::KID, {}));
    // While the launch is held the animation stays at WORK, yet the state time keeps counting: 150
    // updates give 150 * STEP.
    for (int i = 0; i < 150; ++i) station.update(STEP);
    float time = 0.0f;
    EXPECT_EQ(station.currentAnimation(time), ScooperStation::WORK);
    EXPECT_NEAR(station.stateTime(), 150 * STEP, 1e-3f);
    // This call is made only for its effect on the comparison below, which expects calls() to hold
    // the launch cue alone.
    calls();
    station.setHoldLaunch(false);
    // The launch comes in the very first update after the hold is lifted, with its cue.
    station.update(STEP);
    EXPECT_EQ(station.currentAnimation(time), ScooperStation::LAUNCH);
    EXPECT_EQ(calls(), std::vector<std::string>{"stationScoopLaunch"});
}

TEST_F(ParlourStationKindsTest, ABananaLaunchesAtOneSecondAndAFishInTheUpdateAfterItsGrab) {
    // Each case gives a station, its launch cue and the window [launchFrom, launchBefore) for the
    // state time of the first LAUNCH update. For the banana that is [1.0, 1.0 + STEP). For the
    // fish it is the update after a grab that ends at 0.38 or later.
    struct Case {
        ScooperStation* station;
        const char16_t* cue;
        float launchFrom;
        float launchBefore;
    };
    BananaStation banana;
    FishStation fish;
    EXPECT_EQ(banana.standOffset(), math::Vector2D(2.5f, 3.0f));
    EXPECT_EQ(fish.flavor(), FISH);
    const Case cases[] = {{&banana, u"bananaLaunch", 1.0f, 1.0f + STEP}, {&fish, u"fishLaunch", 0.38f + STEP, 0.38f + 2 * STEP}};
    for (const Case& c : cases) {
        leave(*c.station, portableOf(Cone::SUNDAE_BOWL, {}));
        float grabEnded = -1.0f;
        float launchedAt = -1.0f;
        for (int i = 0; i < 100 && launchedAt < 0.0f; ++i) {
            c.station->update(STEP);
            float time = 0.0f;
            const ScooperStation::Animation shown = c.station->currentAnimation(time);
            // Records the state time at the first WORK update, which is where the grab ends.
            if (shown == ScooperStation::WORK && grabEnded < 0.0f) grabEnded = c.station->stateTime();
            if (shown == ScooperStation::LAUNCH) {
                launchedAt = c.station->stateTime();
                // The launch cue's process must already exist in the update where LAUNCH first
                // shows.
                EXPECT_TRUE(started(c.cue)) << String(c.cue).toUtf8();
            }
        }
        EXPECT_GE(grabEnded, 0.38f);
        EXPECT_GE(launchedAt, c.launchFrom) << String(c.cue).toUtf8();
        EXPECT_LT(launchedAt, c.launchBefore) << String(c.cue).toUtf8();
        // After the launch the station runs until done, for at most 200 updates. The empty sundae
        // bowl must then hold exactly one scoop of the station's own flavor.
        int updates = 0;
        while (!c.station->isDone() && updates < 200) {
            c.station->update(STEP);
            ++updates;
        }
        EXPECT_GE(c.station->stateTime(), 0.0f);
        EXPECT_EQ(c.station->item()->cone()->scoopCount(), 1u);
        EXPECT_EQ(c.station->item()->cone()->topScoop(), c.station->flavor());
    }
}

TEST_F(ParlourStationKindsTest, ASwappedConeGetsItsOwnScoopAfterAFullNewCycle) {
    FishStation station;
    leave(station, portableOf(Cone::KID, {VANILLA}));
    while (!station.isDone()) station.update(STEP);
    Avatar avatar;
    avatar.giveItem(portableOf(Cone::KID, {CHOCOLATE}));
    // Offering a new cone to a done station swaps them. The avatar gets the finished cone back
    // with its two scoops, and the station starts over on the new one, which still has one scoop
    // and is WORKING.
    EXPECT_TRUE(station.interact(avatar));
    ASSERT_TRUE(avatar.isCarrying());
    EXPECT_EQ(avatar.item()->cone()->scoopCount(), 2u) << "the first cone with its one scoop";
    EXPECT_EQ(station.item()->cone()->scoopCount(), 1u) << "the swapped cone waits for its own";
    EXPECT_EQ(station.state(), ModifierStation::WORKING);
    int updates = 0;
    while (!station.isDone()) {
        station.update(STEP);
        ++updates;
    }
    // The swapped cone's cycle is a full new one: at least 3 s, not the remainder of the old
    // cycle.
    EXPECT_GE(updates * STEP, 3.0f);
    EXPECT_EQ(station.item()->cone()->scoopCount(), 2u);
    EXPECT_EQ(avatar.item()->cone()->scoopCount(), 2u);
}

TEST_F(ParlourStationKindsTest, TheLastTubNeverPlaysItsSecondIdleOverSeededDraws) {
    const Symbol second(u"scooperIdle2");
    for (bool last : {true, false}) {
        // The same seed in both runs makes the two tubs draw from the same random sequence, so the
        // runs differ only in the last-tub flag.
        math::seedRandom(11);
        IceCreamStation station(STRAWBERRY, last);
        std::set<std::string> played;
        testing_support::CaptureStream quiet;   // the idles are not in the test data
        for (int i = 0; i < 30000; ++i) {
            station.update(STEP);
            // The name of every idle skeleton shown over the 30000 updates is collected. The last
            // tub must never show scooperIdle2 and has two idle actions instead of three.
            played.insert(String(station.idleAction().m_skeleton.text()).toUtf8());
        }
        EXPECT_EQ(played.count("scooperIdle2"), last ? 0u : 1u) << last;
        EXPECT_EQ(played.count("scooperIdle3"), 1u) << last;
        EXPECT_EQ(station.idleActions().size(), last ? 2u : 3u);
    }
    // The tub picture name is built from the flavor name. FISH has no tub picture and yields the
    // empty symbol.
    EXPECT_EQ(ScooperStation::tubBillboardName(BUBBLEGUM), Symbol(u"iceCreamFlavorBubblegum"));
    EXPECT_EQ(ScooperStation::tubBillboardName(FISH), Symbol::empty());
}

// ---- toppings ----------------------------------------------------------------------------------------------

TEST_F(ParlourStationKindsTest, ToppingStationsTakeConesWithScoopsWhoseToppingsLetTheirsFollow) {
    CherryStation cherry;
    SauceStation fudge(FUDGE_SAUCE);
    SauceStation berry(BERRY_SAUCE);
    WhippedCreamStation cream;
    struct Case {
        ToppingStation* station;
        std::unique_ptr<Portable> item;
        bool accepted;
    };
    // Acceptance table. A cone with no scoop and a treat are refused. A repeated topping, or one
    // sauce over the other, is refused. Cream is refused after a cherry but taken after either
    // sauce or on a bare scoop. A cherry is taken after sauce and cream, and berry sauce goes onto
    // fish and banana.
    Case cases[] = {
        {&cherry, portableOf(Cone::KID, {}), false},
        {&cream, makeTreat(), false},
        {&cherry, portableOf(Cone::KID, {VANILLA}, {CHERRY}), false},
        {&berry, portableOf(Cone::KID, {VANILLA}, {FUDGE_SAUCE}), false},
        {&fudge, portableOf(Cone::KID, {VANILLA}, {BERRY_SAUCE}), false},
        {&cream, portableOf(Cone::KID, {VANILLA}, {CHERRY}), false},
        {&cream, portableOf(Cone::KID, {VANILLA}, {FUDGE_SAUCE}), true},
        {&cream, portableOf(Cone::KID, {VANILLA}, {BERRY_SAUCE}), true},
        {&cream, portableOf(Cone::KID, {VANILLA}), true},
        {&cherry, portableOf(Cone::KID, {VANILLA}, {BERRY_SAUCE, WHIPPED_CREAM}), true},
        {&berry, portableOf(Cone::WAFFLE, {FISH, BANANA}), true},
    };
    // The pointer difference gives the failing case's index.
    for (const Case& c : cases) EXPECT_EQ(c.station->accepts(*c.item), c.accepted) << &c - cases;
}

TEST_F(ParlourStationKindsTest, TheParrotPlucksHoldsAndTossesTheCherryWhichIsOnAtThreeSeconds) {
    CherryStation station;
    leave(station, portableOf(Cone::KID, {VANILLA, CHOCOLATE}));
    // Leaving the cone at the parrot runs parrotSquawk at once.
    EXPECT_EQ(calls(), std::vector<std::string>{"parrotSquawk"});
    std::vector<std::pair<int, float>> changes;   // animation, state time
    // The animation starts at 1, so the first change recorded is the one away from it. Changes are
    // kept only while the station is WORKING.
    int shown = 1;
    while (!station.isDone()) {
        station.update(STEP);
        float time = 0.0f;
        const int now = station.animation(time);
        if (now != shown && station.state() == ModifierStation::WORKING) changes.emplace_back(now, station.stateTime());
        shown = now;
        // The cherry is not on the cone before the station is done.
        if (!station.isDone()) { EXPECT_EQ(station.item()->cone()->toppingCount(), 0u); }
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, 2);
    EXPECT_NEAR(changes[0].second, 0.81f, STEP);
    EXPECT_EQ(changes[1].first, 3);
    // The pluck switches to 2 near 0.81 s and the toss to 3 some 0.53 s later, near 1.34 s.
    EXPECT_NEAR(changes[1].second, 0.81f + 0.53f, STEP);
    EXPECT_EQ(station.item()->cone()->topTopping(), CHERRY) << "on when done, after 3 s";
    float time = 0.0f;
    EXPECT_EQ(station.animation(time), 0);
    EXPECT_EQ(station.heldItemOffset(), math::Vector2D(30.0f, -15.0f));
}

TEST_F(ParlourStationKindsTest, TheSaucerDipsAtItsPhaseTimesWithSauceLaunchAndTheCapuchinSpraysByScoops) {
    SauceStation station(BERRY_SAUCE);
    leave(station, portableOf(Cone::KID, {VANILLA}));
    std::vector<std::pair<int, float>> phases;
    int phase = station.phase();
    while (!station.isDone()) {
        station.update(STEP);
        // Each phase change is recorded with its state time: phase 2 comes at [0.28, 0.28 + STEP),
        // phase 3 at [0.39, 0.39 + STEP), and the station ends in phase 4.
        if (station.phase() != phase) phases.emplace_back(station.phase(), station.stateTime());
        phase = station.phase();
        // The sauceLaunch process must exist during every update spent in phase 3.
        if (phase == 3) { EXPECT_TRUE(started(u"sauceLaunch")); }
    }
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[0].first, 2);
    EXPECT_GE(phases[0].second, 0.28f);
    EXPECT_LT(phases[0].second, 0.28f + STEP);
    EXPECT_EQ(phases[1].first, 3);
    EXPECT_GE(phases[1].second, 0.39f);
    EXPECT_LT(phases[1].second, 0.39f + STEP);
    EXPECT_EQ(station.phase(), 4);
    EXPECT_EQ(station.item()->cone()->topTopping(), BERRY_SAUCE);
    EXPECT_EQ(station.waypointCheckPosition(), station.position() + math::Vector2D(0.9f, 0.0f));

    // The capuchin's spray skeleton depends on the scoop count, read at state time 1.2: one scoop,
    // two (Double), three (Triple). Once done, every variant shows capuchinSprayToIdle.
    struct Spray {
        std::initializer_list<Flavor> scoops;
        const char* skeleton;
    };
    for (const Spray& s : {Spray{{VANILLA}, "capuchinSpray"}, Spray{{VANILLA, CHOCOLATE}, "capuchinSprayDouble"},
                           Spray{{VANILLA, CHOCOLATE, VANILLA}, "capuchinSprayTriple"}}) {
        WhippedCreamStation cream;
        leave(cream, portableOf(Cone::KID, s.scoops));
        while (cream.stateTime() < 1.2f) cream.update(STEP);
        EXPECT_EQ(String(cream.currentSkeletonName().text()).toUtf8(), s.skeleton);
        while (!cream.isDone()) cream.update(STEP);
        EXPECT_EQ(cream.item()->cone()->topTopping(), WHIPPED_CREAM);
        EXPECT_EQ(String(cream.currentSkeletonName().text()).toUtf8(), "capuchinSprayToIdle");
    }
}

// ---- cash, tips and garbage ------------------------------------------------------------------------------------

TEST_F(ParlourStationKindsTest, CollectedCashScoresItsAmountOnceAndStartsEarnedCash) {
    // The picture counts fit a tenth of the amount, rounded down and kept between 1 and 10. For
    // example, 35 gives 3, 5 and 0 give 1, and 109 and 250 give 10.
    const std::pair<std::uint32_t, unsigned> pictures[] = {{5, 1}, {10, 1}, {35, 3}, {250, 10}, {0, 1}, {109, 10}};
    for (const auto& [amount, count] : pictures) EXPECT_EQ(Cash(amount).pictureCount(), count) << amount;

    Cash cash(35);
    cash.setPosition(2.0f, -1.0f);
    // The stand point is two units below the cash: (2, -1) gives (2, -3).
    EXPECT_EQ(cash.standPoint(), math::Vector2D(2.0f, -3.0f));
    const std::uint32_t before = engine->score();
    Avatar avatar;
    EXPECT_TRUE(cash.interact(avatar));
    EXPECT_TRUE(cash.isCollected());
    // A second interact on collected cash still returns true but scores nothing more.
    EXPECT_TRUE(cash.interact(avatar));
    EXPECT_EQ(engine->score(), before + 35) << "once";
    runStartedScripts();
    // The cue is in calls() only after runStartedScripts. Its x and y are 464 = 400 + 2·32 and 268
    // = 300 − 1·32, the 32 pixels a unit around (400, 300) that the drawing tests also use.
    EXPECT_EQ(calls(), std::vector<std::string>{"earnedCash 464 268 35"}) << "its window x, y and the amount";
}

TEST_F(ParlourStationKindsTest, ACoinArrivesInItsThirtyFifthUpdateAndRunsTipCoinAcquiredOnce) {
    TipJar jar;
    jar.setPosition(math::Vector2D(5.0f, 0.0f));
    jar.addCoin();
    std::vector<int> arrivals;
    for (int i = 1; i <= 60; ++i) {
        // The second coin is added before update 10, so its 35th update is update 44. The first
        // coin, added before update 1, arrives in update 35.
        if (i == 10) jar.addCoin();
        jar.update(STEP);
        for (const std::string& call : calls()) {
            EXPECT_EQ(call, "tipCoinAcquired");
            arrivals.push_back(i);
        }
    }
    EXPECT_EQ(arrivals, (std::vector<int>{35, 44}));
    EXPECT_TRUE(jar.isEmpty());
}

TEST_F(ParlourStationKindsTest, ATossToTheGarbageEmptiesTheHandsAtOnceAndEatsTheItemOnLanding) {
    struct Case {
        Garbage::Kind kind;
        float chomp;
        math::Vector2D tick;
    };
    // Each kind has its own chomp length and waypoint offset. The toss target is (−1, −1.5) from
    // the position for every kind: (4, 2) gives (3, 0.5).
    const Case cases[] = {{Garbage::IGUANA, 1.24f, math::Vector2D(-1.5f, -1.3f)},
                          {Garbage::DOLPHIN, 1.23f, math::Vector2D(-1.0f, -1.2f)},
                          {Garbage::PELICAN, 1.23f, math::Vector2D(-2.4f, -0.6f)}};
    for (const Case& c : cases) {
        Garbage garbage(c.kind);
        garbage.setPosition(4.0f, 2.0f);
        EXPECT_FLOAT_EQ(garbage.chompLength(), c.chomp);
        EXPECT_EQ(garbage.waypointCheckPosition(), garbage.position() + c.tick);
        EXPECT_EQ(garbage.tossTarget(), math::Vector2D(3.0f, 0.5f));
        Avatar avatar;
        avatar.giveItem(portableOf(Cone::KID, {VANILLA}));
        garbage.clicked(avatar);
        // Clicking the garbage produces no cue of its own.
        EXPECT_TRUE(calls().empty()) << "no stationClicked";
        avatar.update(STEP);
        // One avatar update starts the toss and already empties the hands.
        EXPECT_FALSE(avatar.isCarrying()) << "empty from the toss on";
        EXPECT_EQ(avatar.state(), Avatar::TOSSING);
        int updates = 0;
        float longestChomp = 0.0f;
        // Garbage and avatar are updated in turn until the toss ends, for at most 100 updates. The
        // longest chomp time seen is tracked along the way.
        while (avatar.state() == Avatar::TOSSING && updates < 100) {
            garbage.update(STEP);
            avatar.update(STEP);
            longestChomp = std::max(longestChomp, garbage.chompTime());
            ++updates;
        }
        // Landing runs eatGarbage exactly once and clears the garbage's interaction.
        EXPECT_EQ(calls(), std::vector<std::string>{"eatGarbage"});
        EXPECT_EQ(garbage.interaction(), nullptr);
        // The chomp goes on after the landing until its length has passed.
        for (int i = 0; i < 20; ++i) {
            garbage.update(STEP);
            longestChomp = std::max(longestChomp, garbage.chompTime());
        }
        // Twenty more updates are enough for the chomp to finish. The longest chomp time lies in
        // (length − STEP, length], so it never passes its length.
        EXPECT_FLOAT_EQ(garbage.chompTime(), 0.0f);
        EXPECT_GT(longestChomp, c.chomp - STEP);
        EXPECT_LE(longestChomp, c.chomp);
    }
}

}  // namespace parlour_testing

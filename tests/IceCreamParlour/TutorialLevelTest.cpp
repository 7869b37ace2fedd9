// The parlour's tutorial on the test data, played step by step as a player
// would: each step's display, target and box, clicks that count only on the
// focus station, the held chocolate scoop, the scripted customers, completion
// at twenty points once the counter is idle, and failure at time-out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/ScooperStation.h"
#include "IceCreamParlour/source/TutorialLevel.h"
#include "IceCreamParlourTesting.h"
#include "minigame/Tutorial.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

// Builds the tutorial's level description with the duration in seconds spliced in as text, so
// "300" gives a 300-second level; the goal of 20, the kid cone, the sundae bowl, vanilla and
// chocolate are what the scripted steps below point at.
std::u16string tutorialText(const char16_t* duration) {
    return u"( duration: " + std::u16string(duration) +
           u" goal: 20 expertGoal: 40 customerSpawnDelay: 5 maxCustomers: 2 maxScoops: 1 venue: 'parlour' "
           u"  customers: [ 'normal' ] cones: [ 'coneKid' 'sundaeBowl' ] flavors: [ 'vanilla' 'chocolate' ] "
           u"  toppings: [ ] )";
}

}  // namespace

// Each test starts on a fresh 300-second tutorial read from tutorialText; makeTutorial can be
// called again to put a new one in place, and tutorial then points at that new level.
class ParlourTutorialTest : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        standOn(TUTORIAL_LEVEL);
        engine = startOnLevel();
        makeTutorial(u"300");
    }
    void makeTutorial(const char16_t* duration) {
        testing_support::CaptureStream quiet;
        // createLevel is given an empty name, and the cast below fails the test unless the level
        // it creates is a TutorialLevel.
        engine->createLevel(Symbol::empty());
        tutorial = dynamic_cast<TutorialLevel*>(engine->normalLevel());
        ASSERT_NE(tutorial, nullptr);
        tutorial->read(dictionary(tutorialText(duration).c_str()));
    }
    void run(int updates) {
        testing_support::CaptureStream quiet;
        // Each update advances the tutorial by the fixed STEP, with its output silenced.
        for (int i = 0; i < updates; ++i) tutorial->update(STEP);
    }
    // Updates until the step is reached; false when it is not within the updates.
    bool runTo(std::int32_t step, int most = 1000) {
        testing_support::CaptureStream quiet;
        // Stops as soon as the step reaches the target; the result is false both when the updates
        // run out and when one update jumps past it, say from 4 straight to 6 while waiting for 5.
        for (int i = 0; i < most && tutorial->step() < step; ++i) tutorial->update(STEP);
        return tutorial->step() == step;
    }
    // The player points at the focus station and clicks.
    void useFocus() {
        Station* focus = tutorial->focusStation();
        ASSERT_NE(focus, nullptr) << "step " << tutorial->step();
        // Clicks act on the hovered station, so hovering the focus's own position first is what
        // makes the click count; the assert fails when that point resolves to some other station
        // or to none.
        tutorial->hover(focus->position());
        ASSERT_EQ(tutorial->hoveredStation(), focus) << "step " << tutorial->step();
        testing_support::CaptureStream quiet;
        tutorial->clicked();
    }
    // The display now shown; empty when none shows.
    std::string shown() const {
        const minigame::TutorialDisplay* display = engine->tutorial()->current();
        // Only a display that is both current and shown counts; its name is turned into UTF-8 so
        // it compares with the plain literals in the tables below.
        return display && display->isShown() ? String(display->name().text()).toUtf8() : std::string();
    }
    ScooperStation* scooper(Flavor flavor) const {
        // Null when the flavour has no station or its station is not a ScooperStation.
        return dynamic_cast<ScooperStation*>(tutorial->parlour()->flavorStation(flavor));
    }

    IceCreamParlour* engine = nullptr;
    TutorialLevel* tutorial = nullptr;
};

TEST_F(ParlourTutorialTest, TheTutorialIsPlayedStepByStepToTwentyPointsAndCompletesOnceTheCounterIsIdle) {
    ASSERT_NE(tutorial->parlour(), nullptr);
    EXPECT_TRUE(tutorial->isTutorial());
    EXPECT_EQ(tutorial->goal(), 20u);
    run(1);
    // A single update enters step 1, whose display's focus is the kid cone station mapped to
    // screen coordinates.
    ASSERT_EQ(tutorial->step(), 1);
    EXPECT_EQ(shown(), "grabConeTest");
    EXPECT_EQ(engine->tutorial()->current()->focus(),
              worldToScreen(tutorial->parlour()->coneStation(Cone::KID)->position()));

    // A click elsewhere does nothing, not even a walk.
    tutorial->hover(tutorial->parlour()->flavorStation(VANILLA)->position());
    // The focus at step 1 is the kid cone, so this click on vanilla must leave the avatar with no
    // queued actions.
    tutorial->clicked();
    EXPECT_TRUE(tutorial->avatar().actions().isEmpty());

    // The step, the display on entering it ("" for none), and whether the
    // player uses the focus station to go on.
    struct Step {
        std::int32_t step;
        const char* display;
        bool use;
    };
    // Rows with an empty display are steps that show nothing and, with use false, are only waited
    // through; step 3 shows its display but is waited through as well.
    const Step steps[] = {
        {1, "grabConeTest", true},   {2, "startScoopTest", true}, {3, "waitScoopTest", false},
        {4, "getScoopTest", true},   {5, "", false},              {6, "takeOrder0", true},
        {7, "discardOldOrder", true}, {8, "grabCone0", true},      {9, "startScoop0", true},
        {10, "", false},             {11, "takeOrder1", true},    {12, "grabCone1", true},
        {13, "startScoop1", true},   {14, "", false},             {15, "getScoop0", true},
        {16, "deliverOrder0", true}, {17, "", false},             {18, "getScoop1", true},
        {19, "deliverOrder1", true}, {20, "", false},             {21, "takeCash0", true},
        {22, "", false},             {23, "takeCash1", true},
    };
    for (const Step& s : steps) {
        // Up to 2000 updates per step, since the waited-through steps advance only as the game
        // runs.
        ASSERT_TRUE(runTo(s.step, 2000)) << "stuck at step " << tutorial->step() << " on the way to " << s.step;
        EXPECT_EQ(shown(), s.display) << "step " << s.step;
        if (s.step >= 9 && s.step < 14) {
            float time = 0.0f;
            // From step 9 to step 13 the chocolate scooper must not be playing its LAUNCH
            // animation; the time it reports back is not checked.
            EXPECT_NE(scooper(CHOCOLATE)->currentAnimation(time), ScooperStation::LAUNCH) << "held at step " << s.step;
        }
        if (s.step == 19) {
            // The first customer may have paid and gone: the bowl's customer is the focus either way.
            auto* bowl = dynamic_cast<Customer*>(tutorial->focusStation());
            ASSERT_NE(bowl, nullptr);
            EXPECT_EQ(bowl->order().cone()->type(), Cone::SUNDAE_BOWL);
        }
        // Only steps marked use are clicked, and the click must hide the display at once, before
        // any further update runs.
        if (s.use) useFocus();
        if (s.use) { EXPECT_EQ(shown(), "") << "a click on the focus hides the display, step " << s.step; }
    }
    ASSERT_TRUE(runTo(24, 2000));
    // Step 24 follows the last table row, and by then the score equals the goal of 20.
    EXPECT_EQ(engine->score(), 20u);
    int updates = 0;
    {
        testing_support::CaptureStream quiet;
        // Bounded at 3000 updates so a tutorial that never completes fails the checks below
        // instead of hanging.
        while (!tutorial->isComplete() && updates < 3000) {
            tutorial->update(STEP);
            ++updates;
        }
    }
    EXPECT_TRUE(tutorial->isComplete());
    // Completion is checked together with an idle counter, a clock still under the 300 seconds,
    // both scripted customers served and no failure.
    EXPECT_TRUE(tutorial->parlour()->isIdle());
    EXPECT_LT(tutorial->elapsed(), 300.0f) << "before its time is over";
    EXPECT_EQ(tutorial->customersServed(), 2u);
    EXPECT_FALSE(tutorial->isFailed());
}

TEST_F(ParlourTutorialTest, EachDisplaysBoxAndTargetAreTheStepsAllYUp) {
    run(1);
    Symbol name;
    math::Vector2D target;
    math::Vector2D box;
    // Step 1's display box is 580 by 500, and its target is the kid cone station on screen, as in
    // the played test.
    ASSERT_TRUE(tutorial->stepDisplay(1, name, target, box));
    EXPECT_EQ(box, math::Vector2D(580.0f, 500.0f));
    EXPECT_EQ(target, worldToScreen(tutorial->parlour()->coneStation(Cone::KID)->position()));
    // Steps other than the current point at the middle unless they say otherwise.
    struct Case {
        std::int32_t step;
        math::Vector2D target;
        math::Vector2D box;
    };
    // Step 4's target here is the fixed (400, 360), while the live focus at step 4, checked at the
    // end, follows the vanilla station.
    const Case cases[] = {
        {4, {400, 360}, {220, 450}}, {6, {400, 300}, {200, 500}}, {7, {360, 300}, {220, 450}},
        {12, {400, 300}, {220, 300}}, {21, {510, 350}, {490, 500}}, {23, {510, 350}, {360, 470}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tutorial->stepDisplay(c.step, name, target, box)) << c.step;
        EXPECT_EQ(target, c.target) << c.step;
        EXPECT_EQ(box, c.box) << c.step;
    }
    // The steps without a display are 0, the played table's empty rows 5, 10, 14, 17, 20 and 22,
    // and 24 after the last.
    for (std::int32_t none : {0, 5, 10, 14, 17, 20, 22, 24}) EXPECT_FALSE(tutorial->stepDisplay(none, name, target, box)) << none;

    // At step 4 the arrow points 60 pixels above the vanilla station.
    while (tutorial->step() < 4) {
        // Clicks the focus whenever the step has one and otherwise lets the game run, so step 4 is
        // reached without the table.
        if (tutorial->focusStation()) useFocus();
        run(1);
    }
    ASSERT_EQ(tutorial->step(), 4);
    EXPECT_EQ(engine->tutorial()->current()->focus(),
              worldToScreen(tutorial->parlour()->flavorStation(VANILLA)->position()) + math::Vector2D(0.0f, 60.0f));
}

TEST_F(ParlourTutorialTest, ItFailsAtTimeOutWithTheCounterIdleBelowTwentyPoints) {
    // Replaces the 300-second tutorial with a one-second one, so the time-out comes within the 40
    // updates below.
    makeTutorial(u"1");
    run(20);
    EXPECT_FALSE(tutorial->isFailed());
    run(20);
    EXPECT_TRUE(tutorial->parlour()->isIdle());
    EXPECT_TRUE(tutorial->isFailed());
    EXPECT_FALSE(tutorial->isComplete());
}

TEST_F(ParlourTutorialTest, AStepWhoseFocusStationIsMissingNeverAdvancesAndAnUpgradeIsReported) {
    testing_support::CaptureStream log;
    // The log capture opened here also covers the read, whose report about the "upgrade" entry is
    // searched for next.
    engine->createLevel(Symbol::empty());
    tutorial = dynamic_cast<TutorialLevel*>(engine->normalLevel());
    ASSERT_NE(tutorial, nullptr);
    tutorial->read(dictionary(u"( duration: 60 goal: 20 expertGoal: 40 customerSpawnDelay: 5 maxCustomers: 2 "
                              u"  maxScoops: 1 venue: 'parlour' customers: [ 'normal' ] cones: [ 'coneWaffle' ] "
                              u"  flavors: [ 'vanilla' ] toppings: [ ] upgrade: ( ) )"));
    EXPECT_NE(log.text().find("has an \"upgrade\""), std::string::npos);
    // Only waffle cones are stocked, so the first step has no kid cone station to focus, and 300
    // updates leave it at step 1.
    for (int i = 0; i < 300; ++i) tutorial->update(STEP);
    EXPECT_EQ(tutorial->step(), 1) << "no kid cone station to use";
    EXPECT_EQ(tutorial->focusStation(), nullptr);
}

}  // namespace parlour_testing

// The serving level on the test data: when customers are made and come in,
// the taps, the end of the serving time, completion and failure once the
// counter is idle, the bonus, the statistics for the level-complete display,
// the kinds that can come, and levels without taps or venue.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlourTesting.h"
#include "framework/InputEvent.h"
#include "gui/game/GameWidgetTesting.h"
#include "math/Point.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

// A serving level in the parlour of the given keys besides the usual ones.
std::u16string servingLevel(const std::u16string& keys, const std::u16string& customers = u"'normal' 'granny'",
                            const std::u16string& duration = u"60") {
    // Builds the level text with fixed values (serving time from `duration`, goal 10, a new
    // customer no sooner than 5 s apart, at most 3 at once, one cone, one flavour, no toppings)
    // and appends `keys` just before the closing parenthesis, so a test can add a `tap:` entry
    // without repeating the rest.
    return u"( duration: " + duration + u" goal: 10 expertGoal: 25 customerSpawnDelay: 5 maxCustomers: 3 maxScoops: 2 venue: 'parlour' "
           u"  customers: [ " + customers + u" ] cones: [ 'coneKid' ] flavors: [ 'vanilla' ] toppings: [ ] " + keys +
           u" )";
}

}  // namespace

// Each test starts on the engine's first level and then usually replaces it with `reread`, so the
// level under test comes only from the text the test gives.
class ParlourServingLevelTest : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        engine = startOnLevel();
        ASSERT_NE(engine->normalLevel(), nullptr);
    }
    Level& level() { return *engine->normalLevel(); }
    // A new level read from the text.
    Level& reread(const std::u16string& text) {
        testing_support::CaptureStream quiet;
        engine->createLevel(Symbol::empty());
        level().read(dictionary(text.c_str()));
        return level();
    }
    // Advances the level by `updates` fixed steps of `STEP`, with the log captured so it does not
    // show in the test output.
    void run(int updates) {
        testing_support::CaptureStream quiet;   // the intro event is not in the test tutorial
        for (int i = 0; i < updates; ++i) level().update(STEP);
    }

    IceCreamParlour* engine = nullptr;
};

// With STEP seconds per update, the last two checks allow the arrival in a window about two
// updates wide around 5 s. For example, it may not come before `updates + 1` steps add up to 5 s,
// and it must come before `updates` steps reach 5 s plus two steps.
TEST_F(ParlourServingLevelTest, TheFirstCustomerEntersAtOnceAndTheSecondNoEarlierThanFiveSecondsLater) {
    Level& serving = reread(servingLevel(u""));
    Counter& counter = serving.parlour()->counter();
    run(1);
    EXPECT_EQ(counter.customersArrived(), 1u) << "in the frame it is made";
    EXPECT_EQ(serving.pendingCustomer(), nullptr);
    run(1);
    ASSERT_NE(serving.pendingCustomer(), nullptr) << "the second is made in the next frame";
    int updates = 0;
    while (counter.customersArrived() < 2 && updates < 400) {
        run(1);
        ++updates;
    }
    EXPECT_GE((updates + 1) * STEP, 5.0f);
    EXPECT_LT(updates * STEP, 5.0f + 2 * STEP);
}

// With `maxCustomers: 1` the paid customer's cash still holds the only place at the counter. The
// next customer waits outside for more than 3 s and only comes in after the cash is collected.
TEST_F(ParlourServingLevelTest, WithRoomForOneTheNextPeeksInUntilTheCashIsCollected) {
    Level& serving = reread(u"( duration: 60 goal: 10 expertGoal: 25 customerSpawnDelay: 5 maxCustomers: 1 maxScoops: 1 "
                            u"  venue: 'parlour' customers: [ 'normal' ] cones: [ 'coneKid' ] flavors: [ 'vanilla' ] "
                            u"  toppings: [ ] )");
    Counter& counter = serving.parlour()->counter();
    run(1);
    Customer* first = counter.customerAt(0);
    ASSERT_NE(first, nullptr);
    // The states are set in the order a real customer passes through them, up to PAID.
    first->setState(Customer::WAITING_FOR_ORDER);
    first->setState(Customer::SERVED);
    first->setState(Customer::PAID);
    run(300);
    ASSERT_NE(serving.pendingCustomer(), nullptr) << "peeking in";
    EXPECT_GT(serving.pendingAge(), 3.0f);
    EXPECT_EQ(counter.customersArrived(), 1u);
    ASSERT_NE(counter.cashAt(0), nullptr);
    counter.cashAt(0)->collect();
    run(2);
    EXPECT_EQ(counter.customersArrived(), 2u);
}

// `[ 3 10 ]` means 3 taps `interTapDelay` (2 s) apart, then a 10 s pause. This gives taps at 2, 4
// and 6; the pause runs to 16; and the repeated burst gives 18, 20 and 22. That matches
// `expected`.
TEST_F(ParlourServingLevelTest, BurstsOfTapsComeADelayApartThenPauseOnceTakenAndTheLastRepeats) {
    TapSequence taps;
    testing_support::CaptureStream quiet;
    const bang::Dictionary tap = dictionary(u"( interTapDelay: 2 sequence: [ [ 3 10 ] ] )");
    taps.read(&tap);
    std::vector<float> at;
    float t = 0.0f;
    for (int i = 0; i < static_cast<int>(40.0f / STEP); ++i) {
        taps.update(STEP);
        t += STEP;
        // The level takes a tap as soon as it is there.
        while (taps.pendingTaps() > 0) {
            taps.consumeTap();
            at.push_back(t);
        }
    }
    ASSERT_GE(at.size(), 6u);
    const float expected[6] = {2, 4, 6, 18, 20, 22};
    // Each pause begins in the update after the last tap is taken, its burst in
    // the update after it ends: a few updates late each round.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(at[i], expected[i], 5 * STEP) << i;

    // Two bursts: the first once, the second for ever.
    const bang::Dictionary two = dictionary(u"( interTapDelay: 1 sequence: [ [ 1 3 ] [ 2 5 ] ] )");
    // Reading the same sequence again is expected to start its timing over from zero, because the
    // expected times below count from the new start.
    taps.read(&two);
    at.clear();
    t = 0.0f;
    for (int i = 0; i < static_cast<int>(20.0f / STEP); ++i) {
        taps.update(STEP);
        t += STEP;
        while (taps.pendingTaps() > 0) {
            taps.consumeTap();
            at.push_back(t);
        }
    }
    // The 1 s burst gives a tap at 1, then a 3 s pause to 4. The second burst taps at 5 and 6,
    // pauses 5 s to 11, and repeats at 12 and 13. The wider tolerance covers the delays of one
    // update that add up over four phase changes.
    const float twoExpected[5] = {1, 5, 6, 12, 13};
    ASSERT_GE(at.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(at[i], twoExpected[i], 8 * STEP) << i;
}

TEST_F(ParlourServingLevelTest, ALevelWithoutTapsOrWithAnEmptySequenceIsReportedAndGetsNoTaps) {
    // The three cases are: no `tap` entry at all, a `tap` without `interTapDelay`, and an empty
    // sequence. Each must write a line naming `TapSequence::read` and leave the taps IDLE.
    for (const char16_t* keys : {u"", u"tap: ( sequence: [ [ 1 1 ] ] )", u"tap: ( interTapDelay: 1 sequence: [ ] )"}) {
        testing_support::CaptureStream log;
        engine->createLevel(Symbol::empty());
        level().read(dictionary(servingLevel(keys).c_str()));
        EXPECT_NE(log.text().find("TapSequence::read"), std::string::npos) << String(keys).toUtf8();
        EXPECT_EQ(level().taps().state(), TapSequence::IDLE);
    }
    Level& tapped = reread(servingLevel(u"tap: ( interTapDelay: 1 sequence: [ [ 1 1 ] ] )"));
    EXPECT_EQ(tapped.taps().state(), TapSequence::TAPPING);
}

TEST_F(ParlourServingLevelTest, AtTimeOutThePeekingCustomerGoesAndTheLevelEndsOnceTheCounterIsIdle) {
    // Sets the serving time to 3 s, so the time runs out long before the 600 updates below.
    Level& serving = reread(servingLevel(u"", u"'normal' 'granny'", u"3"));
    ASSERT_FLOAT_EQ(serving.description().duration(), 3.0f);
    engine->addScore(10);   // the goal, long before the time is over
    run(1);
    Customer* first = serving.parlour()->counter().customerAt(0);
    ASSERT_NE(first, nullptr);
    run(2);
    EXPECT_NE(serving.pendingCustomer(), nullptr);
    EXPECT_FALSE(serving.isComplete()) << "the goal waits for the end of the time";
    // Reaching the goal early does not end the level. Completion waits for the time to run out and
    // is then tied to whether the venue is idle at that moment.
    run(static_cast<int>(3.0f / STEP));
    EXPECT_EQ(serving.pendingCustomer(), nullptr) << "the peeking customer went";
    const bool idle = serving.parlour()->isIdle();
    EXPECT_EQ(serving.isComplete(), idle);
    EXPECT_FALSE(serving.isFailed());
    run(600);
    EXPECT_EQ(serving.parlour()->counter().customersArrived(), 1u) << "no one new after the time";
    EXPECT_TRUE(serving.parlour()->isIdle());
    EXPECT_TRUE(serving.isComplete());
}

// Customers are driven straight to PAID so the counter's counts change without playing a round.
TEST_F(ParlourServingLevelTest, TheBonusAndTheStatisticsFollowTheCounter) {
    Level& serving = reread(servingLevel(u""));
    Counter& counter = serving.parlour()->counter();
    run(1);
    Customer* first = counter.customerAt(0);
    ASSERT_NE(first, nullptr);
    first->setState(Customer::WAITING_TO_ORDER);
    first->setState(Customer::WAITING_FOR_ORDER);
    first->setState(Customer::SERVED);
    first->setState(Customer::PAID);
    run(1);
    EXPECT_EQ(serving.customersServed(), 1u);
    const minigame::LevelResults& shown = serving.results();
    EXPECT_EQ(shown.customersTotal, serving.customersArrived());
    EXPECT_EQ(shown.customersHappy, 1u);
    EXPECT_EQ(shown.customersLost, serving.customersLost());
    EXPECT_FLOAT_EQ(shown.parlourRating, serving.averageStars());
    engine->addScore(33);
    const float average = serving.averageStars();
    // Bonus equals ceil(score × max(0, averageStars − 1)). For example, a score of 33 with an
    // average of 1.5 stars gives ceil(16.5) = 17, and an average of 1 star or less gives 0.
    EXPECT_EQ(serving.bonusSandDollars(),
              static_cast<std::uint32_t>(std::ceil(static_cast<float>(engine->score()) * std::max(0.0f, average - 1.0f))));
}

TEST_F(ParlourServingLevelTest, NoCustomerIsMadeWhenNoKindCanCome) {
    struct Case {
        const char16_t* customers;
        bool made;
    };
    // The test data defines "normal" and "granny" only.
    for (const Case& c : {Case{u"", false}, Case{u"'mafia' 'orca'", false}, Case{u"'walrus'", false},
                          Case{u"'granny'", true}}) {
        Level& serving = reread(servingLevel(u"", c.customers));
        // `makeCustomer` hands its result to the test, so it does not count as an arrival. The
        // later check counts only customers the level makes during its own updates.
        std::unique_ptr<Customer> made = serving.makeCustomer();
        EXPECT_EQ(made != nullptr, c.made) << String(c.customers).toUtf8();
        if (made) {
            EXPECT_EQ(made->kind(), CUSTOMER_GRANNY);
        }
        run(3);
        EXPECT_EQ(serving.parlour()->counter().customersArrived(), c.made ? 1u : 0u);
    }
}

TEST_F(ParlourServingLevelTest, AnUnknownVenueIsReportedAndTheLevelRunsWithoutOneUntilItFails) {
    testing_support::CaptureStream log;
    engine->createLevel(Symbol::empty());
    // The level has a 1 s serving time and taps ready quickly, so the checks that follow see
    // whether taps alone ever make a customer when there is no venue.
    level().read(dictionary(u"( duration: 1 goal: 10 expertGoal: 25 customerSpawnDelay: 5 maxCustomers: 3 maxScoops: 2 "
                            u"  venue: 'igloo' customers: [ 'normal' ] cones: [ 'coneKid' ] flavors: [ 'vanilla' ] "
                            u"  toppings: [ ] tap: ( interTapDelay: 0.1 sequence: [ [ 5 1 ] ] ) )"));
    EXPECT_NE(log.text().find("no venue 'igloo'"), std::string::npos);
    EXPECT_EQ(level().parlour(), nullptr);
    for (int i = 0; i < 20; ++i) {
        level().update(STEP);
        EXPECT_EQ(level().pendingCustomer(), nullptr) << "no customer, taps or not";
    }
    EXPECT_FALSE(level().isFailed());
    // Drawing the level and sending mouse events to it with no venue present must work. The level
    // is then expected to fail once its serving time has passed.
    game_widget_testing::PieceCanvas canvas;
    level().render(canvas);
    level().handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(400, 300), 0));
    level().handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(400, 300), 1));
    for (int i = 0; i < 20; ++i) level().update(STEP);
    EXPECT_TRUE(level().isFailed());
    EXPECT_EQ(level().venueName(), Symbol(u"igloo"));
}

TEST_F(ParlourServingLevelTest, TheMouseHighlightsTheStationUnderItAndAClickSendsTheAvatar) {
    Level& serving = reread(servingLevel(u""));
    Station* cones = serving.parlour()->coneStation(Cone::KID);
    ASSERT_NE(cones, nullptr);
    // Aims the mouse at the station's own position converted to window coordinates.
    const math::Vector2D at = worldToScreen(cones->position());
    {
        testing_support::CaptureStream quiet;
        EXPECT_TRUE(serving.handleEvent(
            framework::Event(framework::Event::MOUSE_MOTION, math::Point(static_cast<int>(at.x), static_cast<int>(at.y)), 0)));
    }
    EXPECT_EQ(serving.hoveredStation(), cones);
    EXPECT_TRUE(cones->isHighlighted());
    calls();
    EXPECT_TRUE(serving.handleEvent(
        framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(static_cast<int>(at.x), static_cast<int>(at.y)), 1)));
    ASSERT_EQ(serving.avatar().actions().size(), 1u);
    EXPECT_EQ(serving.avatar().actions().get(0).station, cones);
    // Hovering at a point where no station is found clears both the hovered station and the
    // highlight.
    serving.hover(math::Vector2D(0.0f, 50.0f));
    EXPECT_FALSE(cones->isHighlighted());
    EXPECT_EQ(serving.hoveredStation(), nullptr);
}

}  // namespace parlour_testing

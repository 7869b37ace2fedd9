// The counter and the exit queue in a venue of the test level: customers walk
// to their places, pay and leave their cash, leave outraged, tip into the jar
// and walk off; nothing changes under an avatar at work; the statistics.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/Interaction.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlourTesting.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

// An avatar at work with the station until it goes.
class Busy : public Interaction {
public:
    using Interaction::Interaction;
    bool isFinished() const override { return false; }
};

}  // namespace

// Sets up a venue level with room for three customers and two customer kinds: "granny" tips 3
// coins and "normal" tips none, as the queue tests below show.
class ParlourCounterTest : public ParlourVenueFixture {
protected:
    void SetUp() override {
        ParlourVenueFixture::SetUp();
        describe(u"( duration: 60 goal: 10 expertGoal: 25 customerSpawnDelay: 5 maxCustomers: 3 "
                 u"  maxScoops: 2 customers: [ 'normal' ] venue: 'parlour' )",
                 u"( venue: 'parlour' cones: [ 'coneKid' ] flavors: [ 'vanilla' ] toppings: [ ] )");
        // Silences the output while the two definitions are parsed.
        testing_support::CaptureStream quiet;
        tipping = std::make_unique<CustomerDefinition>(
            dictionary(u"( name: 'granny' timeToTakeOrder: 20 timeToReceiveOrder: 20 tip: { pop pop 3 } )"));
        stingy = std::make_unique<CustomerDefinition>(
            dictionary(u"( name: 'normal' timeToTakeOrder: 20 timeToReceiveOrder: 20 tip: { pop pop 0 } )"));
    }
    // The counter takes ownership; the raw pointer returned stays usable only while the counter
    // still holds the customer.
    Customer* arrive(Counter& counter, const CustomerDefinition& kind) {
        auto customer = std::make_unique<Customer>(kind, coneOf(Cone::KID, {VANILLA}));
        Customer* made = customer.get();
        counter.addCustomer(std::move(customer));
        return made;
    }
    // One STEP update per frame, with the venue's output captured and thrown away.
    void frames(Counter& counter, int count) {
        testing_support::CaptureStream quiet;   // the venue's intro event is not in the test tutorial
        for (int i = 0; i < count; ++i) counter.update(STEP);
    }
    // Frames until every customer stands at its place.
    void settle(Counter& counter) { frames(counter, 120); }
    // Moves the customer through the states one by one up to PAID, as serving them would.
    static void pay(Customer& customer) {
        customer.setState(Customer::WAITING_FOR_ORDER);
        customer.setState(Customer::SERVED);
        customer.setState(Customer::PAID);
    }

    std::unique_ptr<CustomerDefinition> tipping;
    std::unique_ptr<CustomerDefinition> stingy;
};

TEST_F(ParlourCounterTest, CustomersWalkInAStepAnUpdateAndWaitToOrderAtTheirPlaces) {
    Parlour& p = venue(u"parlour");
    Counter& counter = p.counter();
    Customer* first = arrive(counter, *tipping);
    EXPECT_EQ(first->state(), Customer::ENTERING);
    const math::Vector2D start = screenToWorld(math::Vector2D(-200.0f, 440.0f));
    const float distance = (p.counterPlace(0) - start).length();
    // The arrival makes its first 0.33 step itself, so the count of updates starts at 1.
    EXPECT_NEAR((first->position() - start).length(), 0.33f, 1e-4f) << "the arrival's own first step";
    int updates = 1;
    while (first->state() == Customer::ENTERING && updates < 200) {
        frames(counter, 1);
        ++updates;
    }
    // The walk takes ceil(distance / 0.33) updates, and the last step lands exactly on the place.
    // A distance of 100 gives ceil(303.03) = 304 updates.
    EXPECT_EQ(updates, static_cast<int>(std::ceil(distance / 0.33f)));
    EXPECT_EQ(first->position(), p.counterPlace(0));
    EXPECT_EQ(first->state(), Customer::WAITING_TO_ORDER);
    EXPECT_EQ(counter.customersArrived(), 1u);
    EXPECT_TRUE(counter.hasRoom());
    arrive(counter, *tipping);
    arrive(counter, *tipping);
    // maxCustomers 3 gives the counter three places, so a third arrival fills it.
    EXPECT_FALSE(counter.hasRoom()) << "three places in this level";
    EXPECT_EQ(p.secondCustomer(), counter.customerAt(1));
}

TEST_F(ParlourCounterTest, NothingChangesUnderAnAvatarAtWorkAndTheChangeComesInTheFirstUpdateAfter) {
    Parlour& p = venue(u"parlour");
    Counter& counter = p.counter();
    Customer* payer = arrive(counter, *stingy);
    Customer* angry = arrive(counter, *stingy);
    settle(counter);
    Avatar avatar;
    auto atPayer = std::make_unique<Busy>(avatar, *payer);
    auto atAngry = std::make_unique<Busy>(avatar, *angry);
    pay(*payer);
    angry->setState(Customer::OUTRAGED);
    // While a Busy interaction is alive on them, neither the payer nor the outraged customer is
    // taken away, and no cash appears.
    frames(counter, 5);
    EXPECT_EQ(counter.customerCount(), 2u);
    EXPECT_EQ(counter.cashCount(), 0u);
    atPayer.reset();
    atAngry.reset();
    // In the first update after the interactions end, both customers leave the counter at once:
    // the payer leaves cash at its place and joins the exit queue, and the outraged one is counted
    // as lost.
    frames(counter, 1);
    EXPECT_EQ(counter.customerCount(), 0u);
    ASSERT_EQ(counter.cashCount(), 1u);
    EXPECT_EQ(counter.cashAt(0)->amount(), 10u);
    EXPECT_EQ(counter.cashAt(0)->position(), p.counterPlace(0));
    EXPECT_EQ(counter.customersServed(), 1u);
    EXPECT_EQ(counter.customersLost(), 1u);
    EXPECT_EQ(counter.outragedCount(), 1u);
    EXPECT_EQ(counter.exitQueue().lineLength(), 1u);
}

TEST_F(ParlourCounterTest, CollectedCashEmptiesItsPlaceAndTheOthersWalkUp) {
    Parlour& p = venue(u"parlour");
    Counter& counter = p.counter();
    Customer* first = arrive(counter, *stingy);
    Customer* second = arrive(counter, *stingy);
    settle(counter);
    pay(*first);
    frames(counter, 1);
    Cash* cash = counter.cashAt(0);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(p.firstCash(), cash);
    // Station lookup lists the counter's entries, such as cash, before anything else.
    EXPECT_EQ(p.station(0), cash) << "the counter's entries come first";
    cash->collect();
    frames(counter, 1);
    EXPECT_EQ(counter.entryCount(), 1u);
    EXPECT_EQ(counter.customerAt(0), second);
    const math::Vector2D from = p.counterPlace(1);
    // In the same update that removes the collected cash, the second customer moves up to place 0
    // and already takes one 0.33 step from place 1.
    EXPECT_NEAR((second->position() - from).length(), 0.33f, 1e-4f) << "one step toward place 0";
    const float distance = (p.counterPlace(0) - from).length();
    // One step is already taken, hence the minus one.
    frames(counter, static_cast<int>(std::ceil(distance / 0.33f)) - 1);
    EXPECT_EQ(second->position(), p.counterPlace(0));
}

TEST_F(ParlourCounterTest, TheOutragedWalkOffByTheStepsSecondsAndGoPastTheExit) {
    Parlour& p = venue(u"parlour");
    Counter& counter = p.counter();
    Customer* angry = arrive(counter, *stingy);
    settle(counter);
    angry->setState(Customer::OUTRAGED);
    // The first update only moves the outraged customer into the outraged list; the timed step
    // comes next.
    counter.update(0.05f);
    ASSERT_EQ(counter.outragedAt(0), angry);
    const float x = angry->position().x;
    counter.update(0.1f);
    // Outraged walking scales with elapsed time: 0.1 s moves 0.99 units (9.9 units a second) along
    // x, at the exit's height.
    EXPECT_NEAR(angry->position().x, x + 0.99f, 1e-4f);
    EXPECT_FLOAT_EQ(angry->position().y, p.outragedExit().y);
    // An outraged customer still counts in its kind's tally until it is gone.
    EXPECT_EQ(counter.countKind(CUSTOMER_NORMAL), 1u);
    frames(counter, 100);
    EXPECT_EQ(counter.outragedCount(), 0u) << "gone past the exit";
}

TEST_F(ParlourCounterTest, TheHeadOfTheLineTipsCoinsFasterAndFasterThenWalksOffAndIsGoneAtFifteen) {
    Parlour& p = venue(u"parlour");
    Counter& counter = p.counter();
    Customer* generous = arrive(counter, *tipping);
    Customer* mean = arrive(counter, *stingy);
    settle(counter);
    pay(*generous);
    pay(*mean);
    frames(counter, 1);
    ExitQueue& queue = counter.exitQueue();
    ASSERT_EQ(queue.lineLength(), 2u);
    int updates = 0;
    // The head of the line first walks to its place; only then does it become the tipper.
    while (!queue.tipper() && updates < 400) {
        frames(counter, 1);
        ++updates;
    }
    ASSERT_EQ(queue.tipper(), generous);
    EXPECT_EQ(queue.coinsLeft(), 3u);
    // Coins at 0.5, then 0.475 and 0.45 s; each after 0.1 s of the tipping pose.
    std::vector<float> coinTimes;
    std::vector<float> poseTimes;
    float t = 0.0f;
    bool posing = false;
    // Records when each coin leaves and when each tossing pose begins, until the generous customer
    // stops being the tipper.
    while (queue.tipper() == generous && t < 5.0f) {
        const std::uint32_t before = queue.coinsLeft();
        frames(counter, 1);
        t += STEP;
        // Only the rising edge of isTossing counts, so each pose is recorded once.
        if (generous->isTossing() && !posing) poseTimes.push_back(t);
        posing = generous->isTossing();
        if (queue.coinsLeft() != before) coinTimes.push_back(t);
        EXPECT_NE(queue.tipper(), mean) << "the second waits for the first";
    }
    ASSERT_EQ(coinTimes.size(), 3u);
    // The first coin comes at 0.5 s, and each later gap is 0.025 s shorter.
    EXPECT_NEAR(coinTimes[0], 0.5f, STEP);
    EXPECT_NEAR(coinTimes[1] - coinTimes[0], 0.475f, STEP);
    EXPECT_NEAR(coinTimes[2] - coinTimes[1], 0.45f, STEP);
    ASSERT_EQ(poseTimes.size(), 3u);
    // A coin leaves 0.1 s after its pose begins.
    EXPECT_NEAR(coinTimes[0] - poseTimes[0], 0.1f, STEP);
    EXPECT_EQ(queue.goneCount(), 1u);
    EXPECT_EQ(queue.inLine(0), mean);

    // The mean customer tips nothing and is on its way in the update it becomes the tipper.
    updates = 0;
    while (queue.lineLength() > 0 && updates < 400) {
        frames(counter, 1);
        // A customer with a zero tip never shows up as the tipper and walks straight on.
        EXPECT_EQ(queue.tipper(), nullptr);
        ++updates;
    }
    EXPECT_EQ(queue.lineLength(), 0u);
    frames(counter, 200);
    // Gone customers are deleted once they reach x 15.
    EXPECT_EQ(queue.goneCount(), 0u) << "deleted at x 15";
    EXPECT_TRUE(queue.isIdle());
    // The counter is idle only when the queue is idle and no cash is left lying on it.
    EXPECT_FALSE(counter.isIdle()) << "the cash still lies on the counter";
    counter.cashAt(0)->collect();
    counter.cashAt(1)->collect();
    frames(counter, 1);
    EXPECT_TRUE(counter.isIdle());
}

TEST_F(ParlourCounterTest, ATipRuleOfABillionCoinsTipsTheMostOnceToldAndTheQueueEmpties) {
    const auto lavish = std::make_unique<CustomerDefinition>(
        dictionary(u"( name: 'mafia' timeToTakeOrder: 20 timeToReceiveOrder: 20 tip: { pop pop 1000000000 } )"));
    Parlour& p = venue(u"parlour");
    Counter& counter = p.counter();
    Customer* rich = arrive(counter, *lavish);
    settle(counter);
    pay(*rich);
    frames(counter, 1);
    ExitQueue& queue = counter.exitQueue();
    ASSERT_EQ(queue.lineLength(), 1u);
    std::string log;
    unsigned coins = 0;
    int updates = 0;
    {
        testing_support::CaptureStream captured;
        // At most a minute of play.
        for (; updates < 1800 && !queue.isIdle(); ++updates) {
            // Coins are counted only while someone is tipping; a drop in coinsLeft during an
            // update means one coin was tossed.
            const std::uint32_t before = queue.tipper() ? queue.coinsLeft() : 0u;
            counter.update(STEP);
            if (queue.tipper() && queue.coinsLeft() < before) ++coins;
        }
        log = captured.text();
    }
    EXPECT_TRUE(queue.isIdle()) << updates << " updates";
    // A tip of a billion coins is capped at MAX_TIP_COINS, and the queue still empties within 1800
    // updates.
    EXPECT_EQ(coins, Customer::MAX_TIP_COINS);
    // The capping is logged exactly once, not once per coin or per update.
    EXPECT_EQ(testing_support::countOf(log, "gives 1e+09 coins; it tips 20"), 1u) << log;
}

TEST_F(ParlourCounterTest, AverageStarsDividesByEveryArrival) {
    Parlour& p = venue(u"parlour");
    Counter& counter = p.counter();
    EXPECT_FLOAT_EQ(counter.averageStars(), 0.0f);
    Customer* happy = arrive(counter, *stingy);
    arrive(counter, *stingy);
    arrive(counter, *stingy);
    settle(counter);
    pay(*happy);
    frames(counter, 1);
    EXPECT_EQ(counter.customersServed(), 1u);
    // The average is divided by every arrival, not just the customers served: one served customer
    // giving 4 stars over 3 arrivals gives 4/3.
    EXPECT_FLOAT_EQ(counter.averageStars(), 4.0f / 3.0f) << "four stars over three arrivals";
}

}  // namespace parlour_testing

namespace parlour_testing {

TEST_F(ParlourCounterTest, PaidCustomersFirstWalkRightAlongTheCounterExceptOnTheBoat) {
    for (const char16_t* name : {u"parlour", u"boat"}) {
        const bool boat = String(name).toUtf8() == "boat";
        Parlour& p = venue(name);
        Counter& counter = p.counter();
        Customer* paid = arrive(counter, *stingy);
        settle(counter);
        pay(*paid);
        frames(counter, 1);
        ASSERT_EQ(counter.exitQueue().inLine(0), paid);
        for (int i = 0; i < 40 && counter.exitQueue().inLine(0) == paid; ++i) {
            const math::Vector2D before = paid->position();
            // The side is judged in screen space from the position before the update: while the
            // customer is left of the exit walk limit it walks right along the counter, and after
            // that it heads straight to its place.
            const bool left = worldToScreen(before).x < p.exitWalkLimit();
            frames(counter, 1);
            // The customer may reach its place, tip nothing and leave the line in a single update,
            // and then there is nothing left to measure.
            if (counter.exitQueue().inLine(0) != paid) break;   // at its place, tipped nothing and gone on
            if (left) {
                EXPECT_FLOAT_EQ(paid->position().y, before.y) << String(name).toUtf8() << " along the counter";
                EXPECT_NEAR(paid->position().x - before.x, 0.33f, 1e-4f);
            } else {
                // The 0.331 bound gives a little slack over the 0.33 step for the diagonal walk.
                EXPECT_LE((paid->position() - before).length(), 0.331f) << "straight to its place";
            }
            // On the boat the customer never counts as left of the limit, so it always walks
            // straight to its place.
            if (boat) { EXPECT_FALSE(left) << "the boat's limit never holds"; }
        }
    }
}

}  // namespace parlour_testing

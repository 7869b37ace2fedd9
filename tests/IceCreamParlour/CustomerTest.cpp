// Customers on a level of the test data: the orders they make over many
// seeded draws (and that they still make at once from an inventory that
// cannot satisfy them), their patience through the waiting states, what a
// wrong cone, a treat and the right order do, the stars, the price, the tip
// their definition's rule gives, the order's reveal with its sounds, and the
// mood pictures' names.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlourTesting.h"
#include "gui/game/GameWidgetTesting.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

// An inventory with all three cones, six flavours including fish and banana, and four toppings, so
// a draw in the seeded-order test never runs short of a choice and only the customer's own rules
// narrow the order.
const char16_t* const EVERYTHING =
    u"( venue: 'parlour' cones: [ 'coneKid' 'coneWaffle' 'sundaeBowl' ] "
    u"  flavors: [ 'vanilla' 'chocolate' 'strawberry' 'mintChocolateChip' 'fish' 'banana' ] "
    u"  toppings: [ 'fudgeSauce' 'berrySauce' 'whippedCream' 'cherry' ] )";

std::u16string descriptionWithMaxScoops(unsigned maxScoops) {
    // Only maxScoops varies between the level texts. The number goes through std::to_string and
    // fromUtf8 because the rest is a UTF-16 literal, so 5 yields "maxScoops: 5".
    return u"( duration: 90 goal: 150 expertGoal: 250 customerSpawnDelay: 5 maxCustomers: 4 maxScoops: " +
           std::u16string(string::fromUtf8(std::to_string(maxScoops)).text()) +
           u" customers: [ 'normal' 'monkey' ] venue: 'parlour' )";
}

}  // namespace

class ParlourCustomerTest : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        // Starting on a level gives the engine a normal level. The patience, star and tutorial
        // checks below read from it.
        engine = startOnLevel();
        ASSERT_NE(engine->normalLevel(), nullptr);
        // Each sound is kept as "name volume pitch" with std::to_string's six decimals, for
        // example "waterDrop2 1.000000 1.100000", so tests compare prefixes of fixed length.
        Customer::setSoundListener([this](Symbol name, float volume, float pitch) {
            sounds.push_back(name.toNonNullString().toUtf8() + " " + std::to_string(volume) + " " +
                             std::to_string(pitch));
            // Pitches are also kept as floats, so the reveal test can compare them within a
            // tolerance instead of parsing the strings back.
            pitches.push_back(pitch);
        });
    }
    void TearDown() override {
        // The listener is static and captures this. Clearing it keeps a later test's customers
        // from pushing into the vectors of a destroyed fixture.
        Customer::setSoundListener(nullptr);
        ParlourFixture::TearDown();
    }

    std::unique_ptr<CustomerDefinition> definition(const char16_t* text) {
        // Parsing happens inside a CaptureStream so warnings from deliberately partial definitions
        // don't reach the test output. The caller holds the unique_ptr for as long as it builds
        // customers from it.
        testing_support::CaptureStream quiet;
        return std::make_unique<CustomerDefinition>(dictionary(text));
    }
    std::unique_ptr<Inventory> inventory(const char16_t* text) {
        testing_support::CaptureStream quiet;
        return std::make_unique<Inventory>(dictionary(text));
    }
    LevelDescription description(unsigned maxScoops) {
        // Each call reads a fresh description, so a case's limits never carry over into the next
        // one.
        LevelDescription made;
        made.read(dictionary(descriptionWithMaxScoops(maxScoops).c_str()));
        return made;
    }
    // A customer now waiting for its order.
    static void takeOrder(Customer& customer, Avatar& avatar) {
        // The state is forced rather than reached by walking. An interaction with an empty-handed
        // avatar is then what takes the order. A failed ASSERT here ends only this helper, not the
        // calling test.
        customer.setState(Customer::WAITING_TO_ORDER);
        customer.interact(avatar);
        ASSERT_EQ(customer.state(), Customer::WAITING_FOR_ORDER);
    }
    // The updates of about that many seconds.
    static void run(Customer& customer, float seconds) {
        // lround picks the nearest whole number of steps, so the simulated time is off from
        // seconds by at most half a STEP. A count of zero or less runs no update at all.
        for (long i = std::lround(seconds / STEP); i > 0; --i) customer.update(STEP);
    }

    IceCreamParlour* engine = nullptr;
    std::vector<std::string> sounds;
    std::vector<float> pitches;
};

TEST_F(ParlourCustomerTest, AThousandSeededOrdersKeepTheOrderRules) {
    struct Case {
        const char16_t* definition;
        unsigned maxScoops;
        unsigned mostScoops;   // what the orders may reach
    };
    // Each index of scoopCountPreferences weighs one more scoop, so [0 1 3] allows two or three.
    // maxScoops caps the count, which is why granny's only weight, at four, still yields one
    // scoop.
    const Case cases[] = {
        {u"( name: 'normal' scoopCountPreferences: [ 1 1 1 1 1 ] tip: { 0 } )", 5, 5},
        {u"( name: 'monkey' scoopCountPreferences: [ 0 1 3 ] tip: { 0 } )", 5, 3},
        {u"( name: 'granny' scoopCountPreferences: [ 0 0 0 4 ] tip: { 0 } )", 1, 1},
        {u"( name: 'mafia' tip: { 0 } )", 5, 1},   // no preferences: one scoop
    };
    const std::unique_ptr<Inventory> held = inventory(EVERYTHING);
    for (const Case& c : cases) {
        const std::unique_ptr<CustomerDefinition> kind = definition(c.definition);
        const LevelDescription limits = description(c.maxScoops);
        // Monkey orders are checked for a sundae bowl, a banana first scoop and no fish anywhere.
        const bool monkey = kind->kind() == CUSTOMER_MONKEY;
        unsigned sauces[3] = {};
        unsigned withToppings = 0;
        unsigned largest = 0;
        for (int i = 0; i < 1000; ++i) {
            const std::unique_ptr<Cone> order = makeOrder(*kind, limits, *held);
            const std::string seen = std::to_string(i) + " " + String(kind->name().text()).toUtf8();
            ASSERT_GE(order->scoopCount(), 1u) << seen;
            ASSERT_LE(order->scoopCount(), c.mostScoops) << seen;
            largest = std::max(largest, order->scoopCount());
            EXPECT_TRUE(held->hasCone(order->type())) << seen;
            if (monkey) {
                EXPECT_EQ(order->type(), Cone::SUNDAE_BOWL) << seen;
                EXPECT_EQ(order->scoop(0), BANANA) << seen;
            }
            for (unsigned s = 0; s < order->scoopCount(); ++s) {
                EXPECT_TRUE(held->hasFlavor(order->scoop(s))) << seen;
                if (monkey) { EXPECT_NE(order->scoop(s), FISH) << seen; }
                // Neighbouring scoops must differ. Scoops further apart may repeat.
                if (s > 0) { EXPECT_NE(order->scoop(s), order->scoop(s - 1)) << seen << " neighbours alike"; }
            }
            // The chain starts from NONE, so the first topping is checked as well as every later
            // pair.
            Topping last = NONE;
            unsigned sauceCount = 0;
            for (unsigned t = 0; t < order->toppingCount(); ++t) {
                EXPECT_TRUE(toppingCanFollow(last, order->topping(t))) << seen << " toppings out of order";
                last = order->topping(t);
                sauceCount += last == FUDGE_SAUCE || last == BERRY_SAUCE ? 1 : 0;
            }
            EXPECT_LE(sauceCount, 1u) << seen << " both sauces";
            // The slot is 0 for no sauce, 1 for fudge and 2 for berry. It reads topping(0), so a
            // fudge order lands in slot 1 only when its sauce comes first.
            sauces[sauceCount > 0 ? (order->topping(0) == FUDGE_SAUCE ? 1 : 2) : 0]++;
            withToppings += order->toppingCount() > 0 ? 1 : 0;
        }
        // Over 1000 draws the highest weighted count must appear at least once. For granny that is
        // the cap of one.
        EXPECT_EQ(largest, c.mostScoops) << "the preferences are drawn";
        // A bound of 100 in 1000 sits well below the expected rate, so the check rarely flakes on
        // a changed seed.
        EXPECT_GT(sauces[1], 100u) << "fudge sauce comes about three times in ten";
        EXPECT_GT(withToppings, 500u);
    }
}

TEST_F(ParlourCustomerTest, AnInventoryThatCannotSatisfyTheOrdersStillGivesAnOrderAtOnce) {
    struct Case {
        const char16_t* definition;
        const char16_t* inventory;
        unsigned scoops;
    };
    // In the vanilla case three scoops are wanted, but neighbours may not be alike and only one
    // flavour is usable, so the order stops at one scoop. An order with no scoop must also carry
    // no topping.
    const Case cases[] = {
        // A monkey without banana: no scoop at all, and so no topping.
        {u"( name: 'monkey' scoopCountPreferences: [ 1 ] tip: { 0 } )",
         u"( venue: 'parlour' cones: [ 'sundaeBowl' ] flavors: [ 'vanilla' 'fish' ] toppings: [ 'cherry' ] )", 0},
        // A second scoop with one usable flavour: one scoop.
        {u"( name: 'normal' scoopCountPreferences: [ 0 0 1 ] tip: { 0 } )",
         u"( venue: 'parlour' cones: [ 'coneKid' ] flavors: [ 'vanilla' 'vanilla' ] toppings: [ 'cherry' ] )", 1},
        // A monkey with banana and fish only: banana, then nothing it may have.
        {u"( name: 'monkey' scoopCountPreferences: [ 0 1 ] tip: { 0 } )",
         u"( venue: 'parlour' cones: [ 'sundaeBowl' ] flavors: [ 'banana' 'fish' ] toppings: [ ] )", 1},
        // No flavours.
        {u"( name: 'normal' scoopCountPreferences: [ 1 ] tip: { 0 } )",
         u"( venue: 'parlour' cones: [ 'coneKid' ] flavors: [ ] toppings: [ 'cherry' 'whippedCream' ] )", 0},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CustomerDefinition> kind = definition(c.definition);
        const std::unique_ptr<Inventory> held = inventory(c.inventory);
        // A hundred draws per case show that the fallback is the same every time, not merely on a
        // lucky draw.
        for (int i = 0; i < 100; ++i) {
            const std::unique_ptr<Cone> order = makeOrder(*kind, description(5), *held);
            EXPECT_EQ(order->scoopCount(), c.scoops) << String(c.inventory).toUtf8();
            if (order->scoopCount() == 0) { EXPECT_EQ(order->toppingCount(), 0u) << "no topping without a scoop"; }
        }
    }
}

TEST_F(ParlourCustomerTest, PatienceIsFreshInEachWaitingStateAndRunsOutIntoOutrage) {
    const auto kind = definition(u"( name: 'normal' timeToTakeOrder: 2 timeToReceiveOrder: 3 tip: { 0 } )");
    Customer customer(*kind, coneOf(Cone::KID, {VANILLA, CHOCOLATE}, {CHERRY}));
    EXPECT_EQ(customer.state(), Customer::PEEKING);
    // A peeking customer has no clock yet, so its full patience is zero.
    EXPECT_FLOAT_EQ(customer.fullPatience(), 0.0f);
    customer.setState(Customer::WAITING_TO_ORDER);
    EXPECT_FLOAT_EQ(customer.patience(), 2.0f);
    // After 1.6 of 2 seconds, 0.4 is left, a share of 0.2, which the test expects to show as one
    // star.
    run(customer, 1.6f);
    EXPECT_NEAR(customer.patience(), 0.4f, STEP);
    EXPECT_EQ(customer.stars(), 1u);
    Avatar avatar;
    customer.interact(avatar);
    EXPECT_EQ(customer.state(), Customer::WAITING_FOR_ORDER);
    EXPECT_FLOAT_EQ(customer.fullPatience(), 9.0f) << "three seconds for each of three items";
    EXPECT_FLOAT_EQ(customer.patience(), 9.0f) << "not carried over";
    // A fresh clock is a full share, and the test expects four stars for it.
    EXPECT_EQ(customer.stars(), 4u);
    run(customer, 8.9f);
    EXPECT_EQ(customer.state(), Customer::WAITING_FOR_ORDER);
    // While the order is awaited, the only sounds expected are the reveal drops. rfind(prefix, 0)
    // == 0 is a prefix test, and an empty list also passes.
    EXPECT_TRUE(sounds.empty() || sounds.back().rfind("waterDrop2", 0) == 0);
    sounds.clear();
    // Of the 9 seconds, 8.9 leave 0.1, and 0.2 more crosses zero. That makes exactly one "oops"
    // sound and the OUTRAGED state.
    run(customer, 0.2f);
    EXPECT_EQ(customer.state(), Customer::OUTRAGED);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].substr(0, 5), "oops ");
}

TEST_F(ParlourCustomerTest, AWrongConeFlashesDisgruntledForASecondWhilePatienceRuns) {
    const auto kind = definition(u"( name: 'mafia' timeToTakeOrder: 5 timeToReceiveOrder: 10 tip: { 0 } )");
    Customer customer(*kind, coneOf(Cone::WAFFLE, {VANILLA}));
    Avatar avatar;
    takeOrder(customer, avatar);
    // Twenty characters cover the kind and the mood, leaving out the frame letter appended to the
    // name.
    EXPECT_EQ(String(customer.moodBillboardName().text()).toUtf8().substr(0, 20), "customerMafiaWaiting");
    calls();
    avatar.giveItem(portableOf(Cone::KID, {VANILLA}));
    {
        testing_support::CaptureStream quiet;   // the test tutorial has no event "wrongOrder"
        EXPECT_TRUE(customer.interact(avatar));
    }
    EXPECT_TRUE(avatar.isCarrying()) << "the avatar keeps the wrong cone";
    EXPECT_EQ(customer.state(), Customer::WAITING_FOR_ORDER);
    // A wrong cone starts a one-second timer. The customer stays in WAITING_FOR_ORDER and the
    // avatar keeps the cone.
    EXPECT_FLOAT_EQ(customer.wrongOrderTime(), 1.0f);
    EXPECT_EQ(countCalls("wrongOrder"), 1u);
    const float before = customer.patience();
    // Twenty-nine steps stay under that second, and two more reach it. The timer is expected to
    // end at exactly zero and the mood to return to waiting.
    for (int i = 0; i < 29; ++i) {
        customer.update(STEP);
        const std::string mood = String(customer.moodBillboardName().text()).toUtf8();
        EXPECT_EQ(mood.substr(0, 24), "customerMafiaDisgruntled") << i;
    }
    // Patience falls by the same steps meanwhile, within 1e-3.
    EXPECT_NEAR(customer.patience(), before - 29 * STEP, 1e-3f) << "the clock keeps running";
    customer.update(STEP);
    customer.update(STEP);
    EXPECT_FLOAT_EQ(customer.wrongOrderTime(), 0.0f);
    EXPECT_EQ(String(customer.moodBillboardName().text()).toUtf8().substr(0, 20), "customerMafiaWaiting");
}

TEST_F(ParlourCustomerTest, ATreatAddsHalfThePatienceWhileWaitingForTheOrderAndIsJustEatenAtOrderTaking) {
    const auto kind = definition(u"( name: 'granny' timeToTakeOrder: 4 timeToReceiveOrder: 10 tip: { 0 } )");
    Customer customer(*kind, coneOf(Cone::KID, {VANILLA}));
    Avatar avatar;
    customer.setState(Customer::WAITING_TO_ORDER);
    // One second of the 4-second order clock runs down, then a treat is given before the order is
    // taken.
    run(customer, 1.0f);
    avatar.giveItem(makeTreat());
    // This single interaction both eats the treat and takes the order. The new clock is 10 seconds
    // for one item, with no bonus from the treat.
    customer.interact(avatar);
    EXPECT_FALSE(avatar.isCarrying()) << "the treat is eaten";
    EXPECT_EQ(customer.state(), Customer::WAITING_FOR_ORDER);
    EXPECT_FLOAT_EQ(customer.patience(), 10.0f) << "only the fresh clock";

    run(customer, 7.0f);
    avatar.giveItem(makeTreat());
    customer.interact(avatar);
    EXPECT_FALSE(avatar.isCarrying());
    // After 7 of 10 seconds, 3 are left. The treat adds half of 10, giving 8.
    EXPECT_NEAR(customer.patience(), 3.0f + 5.0f, STEP) << "half the full patience more";
    avatar.giveItem(makeTreat());
    customer.interact(avatar);
    // A further 5 would make 13, so the patience is capped at the full 10.
    EXPECT_FLOAT_EQ(customer.patience(), 10.0f) << "never more than full";
}

TEST_F(ParlourCustomerTest, TheRightOrderServesEvenAtTheLastMomentForAStarThenPaysAfterFourSeconds) {
    const auto kind = definition(u"( name: 'normal' timeToTakeOrder: 4 timeToReceiveOrder: 2 tip: { 0 } )");
    Customer customer(*kind, coneOf(Cone::WAFFLE, {VANILLA, CHOCOLATE}, {FUDGE_SAUCE, CHERRY}));
    // The expected price is 40 for this waffle with two scoops, fudge and a cherry.
    EXPECT_EQ(customer.price(), 40u);
    Avatar avatar;
    takeOrder(customer, avatar);
    // Four items at 2 seconds give a full patience of 8. After 7.95 seconds about 0.05 is left,
    // still one star.
    run(customer, 7.95f);
    ASSERT_EQ(customer.state(), Customer::WAITING_FOR_ORDER);
    EXPECT_EQ(customer.stars(), 1u);
    calls();
    avatar.giveItem(portableOf(Cone::WAFFLE, {VANILLA, CHOCOLATE}, {FUDGE_SAUCE, CHERRY}));
    customer.interact(avatar);
    EXPECT_FALSE(avatar.isCarrying());
    EXPECT_EQ(customer.state(), Customer::SERVED);
    EXPECT_EQ(countCalls("rightOrder"), 1u);
    EXPECT_GE(customer.stars(), 1u);
    // Serving adds a quarter of 8, which is 2, on top of the 0.05 left. Tolerance 0.02 absorbs the
    // rounding of run's step count.
    EXPECT_NEAR(customer.patience(), 0.05f + 2.0f, 0.02f) << "a quarter of the full patience more";
    EXPECT_EQ(String(customer.moodBillboardName().text()).toUtf8(), "customerNormalHolding");
    const float kept = customer.patience();
    run(customer, 3.99f);
    EXPECT_EQ(customer.state(), Customer::SERVED);
    EXPECT_FLOAT_EQ(customer.patience(), kept) << "no clock while eating";
    // Another 0.066 seconds carries the eating past four seconds, so the customer pays. The cash
    // equals the price because the tip rule yields 0.
    run(customer, 0.066f);
    EXPECT_EQ(customer.state(), Customer::PAID);
    EXPECT_EQ(customer.moodBillboardName(), Symbol::empty());
    const std::unique_ptr<Cash> cash = customer.makeCash();
    EXPECT_EQ(cash->amount(), 40u);
}

TEST_F(ParlourCustomerTest, TheOrderShowsItemByItemWithRisingDropsTheLastWithTheLastItem) {
    const auto kind = definition(u"( name: 'normal' timeToTakeOrder: 4 timeToReceiveOrder: 20 tip: { 0 } )");
    Customer customer(*kind, coneOf(Cone::KID, {VANILLA, CHOCOLATE}, {CHERRY}));
    Avatar avatar;
    takeOrder(customer, avatar);
    // The first update already shows the bare cone.
    customer.update(STEP);
    EXPECT_EQ(customer.revealed(), 1u) << "the bare cone from the first update on";
    std::vector<float> revealedAt;
    unsigned shown = customer.revealed();
    for (int i = 0; i < 100; ++i) {
        customer.update(STEP);
        // Only changes are logged, by the state time at which they happen, so revealedAt holds the
        // times of the three items after the cone.
        if (customer.revealed() != shown) revealedAt.push_back(customer.stateTime());
        shown = customer.revealed();
    }
    EXPECT_EQ(customer.revealed(), 4u) << "three items and the cone";
    ASSERT_EQ(revealedAt.size(), 3u);
    EXPECT_NEAR(revealedAt.back(), 0.9f + STEP, STEP) << "the whole order just after 0.3 s an item";
    ASSERT_EQ(pitches.size(), 4u);
    // One drop sounds per reveal, the cone included, and the kth drop's pitch is 1 + 0.1k: 1.1,
    // 1.2, 1.3, 1.4.
    for (unsigned k = 1; k <= 4; ++k) EXPECT_NEAR(pitches[k - 1], 1.0f + 0.1f * static_cast<float>(k), 1e-5f) << k;
    // The nineteen characters are the name, a space and the volume, so the first drop plays at
    // volume 1.
    EXPECT_EQ(sounds[0].substr(0, 19), "waterDrop2 1.000000");
}

TEST_F(ParlourCustomerTest, TheTipRuleSeesThePatienceShareAbovePriceAndOnlyANumberCountsAsCoins) {
    const auto noting =
        definition(u"( name: 'normal' timeToTakeOrder: 4 timeToReceiveOrder: 10 "
                   u"  tip: { [ 'tip' 3 index 3 index ] calls swap append pop pop pop 5 } )");
    Customer customer(*noting, coneOf(Cone::KID, {VANILLA}, {CHERRY}));
    Avatar avatar;
    takeOrder(customer, avatar);
    // A kid cone with vanilla and a cherry gives 2 × 10 = 20 seconds of patience. Fifteen seconds
    // leave 5, a share of 0.25, and the price passed in is 20.
    run(customer, 15.0f);
    calls();
    EXPECT_EQ(customer.tip(), 5u);
    const std::vector<std::string> seen = calls();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].substr(0, 7), "tip 20 ") << "the price below";
    EXPECT_NEAR(std::stof(seen[0].substr(7)), 0.25f, 0.01f) << "the share on top";

    struct Case {
        const char16_t* rule;
        std::uint32_t coins;
    };
    // These cases expect 2.7 truncated to 2, and a negative number, a word or an empty stack to
    // give no coins. Numbers of 20 and above give MAX_TIP_COINS.
    const Case cases[] = {
        {u"{ pop pop 3 }", 3},        {u"{ pop pop 2.7 }", 2},  {u"{ pop pop -3 }", 0},
        {u"{ pop pop 'many' }", 0},   {u"{ pop pop }", 0},
        // Beyond the most a customer tips, the most.
        {u"{ pop pop 20 }", Customer::MAX_TIP_COINS},   {u"{ pop pop 21 }", Customer::MAX_TIP_COINS},
        {u"{ pop pop 1000000000000 }", Customer::MAX_TIP_COINS},
    };
    for (const Case& c : cases) {
        const auto kind = definition((u"( name: 'normal' tip: " + std::u16string(c.rule) + u" )").c_str());
        Customer tipper(*kind, coneOf(Cone::KID, {VANILLA}));
        // The capture stream silences whatever the interpreter logs for a word or an empty stack.
        testing_support::CaptureStream quiet;
        EXPECT_EQ(tipper.tip(), c.coins) << String(c.rule).toUtf8();
    }
}

TEST_F(ParlourCustomerTest, NoWaitingTimesGiveNoStarsAndAShareOfZeroNeverNaN) {
    const auto kind = definition(u"( name: 'normal' tip: { [ 'tip' 3 index 3 index ] calls swap append pop pop pop 1 } )");
    Customer customer(*kind, coneOf(Cone::KID, {VANILLA}));
    customer.setState(Customer::WAITING_TO_ORDER);
    // With no times given, the waiting state starts with zero patience, so the share is 0 rather
    // than 0/0, and no stars show.
    EXPECT_FLOAT_EQ(customer.patienceFraction(), 0.0f);
    EXPECT_EQ(customer.stars(), 0u);
    calls();
    EXPECT_EQ(customer.tip(), 1u);
    const std::vector<std::string> seen = calls();
    ASSERT_EQ(seen.size(), 1u);
    // The rule sees the price 10 of a plain kid cone and a share printed as a plain 0.
    EXPECT_EQ(seen[0], "tip 10 0");
    // One step with no patience at all is enough to make the customer outraged. The share must
    // still not become NaN.
    customer.update(STEP);
    EXPECT_EQ(customer.state(), Customer::OUTRAGED) << "no patience at all";
    EXPECT_FALSE(std::isnan(customer.patienceFraction()));
}

TEST_F(ParlourCustomerTest, MoodPicturesAreNamedByKindMoodAndFrameAndOtherKindsHaveNone) {
    struct Case {
        const char16_t* name;
        float waited;   // of 8 seconds
        const char* mood;
    };
    // Of 8 seconds, the expected moods follow the share left: 4.5 seconds waited leave 0.4375
    // (disgruntled), 6.5 leave 0.1875 (mad), 3 leave 0.625 (waiting). The four sea kinds have no
    // pictures at all.
    const Case cases[] = {
        {u"normal", 0.0f, "customerNormalWaiting"}, {u"granny", 4.5f, "customerGrannyDisgruntled"},
        {u"monkey", 6.5f, "customerMonkeyMad"},     {u"mafia", 3.0f, "customerMafiaWaiting"},
        {u"dolphin", 0.0f, ""},                     {u"seal", 0.0f, ""},
        {u"orca", 4.5f, ""},                        {u"walrus", 0.0f, ""},
    };
    for (const Case& c : cases) {
        const auto kind = definition((u"( name: '" + std::u16string(c.name) + u"' timeToTakeOrder: 8 tip: { 0 } )").c_str());
        Customer customer(*kind, coneOf(Cone::KID, {VANILLA}));
        EXPECT_EQ(customer.moodBillboardName(), Symbol::empty()) << "none while peeking";
        customer.setState(Customer::WAITING_TO_ORDER);
        run(customer, c.waited);
        const std::string mood = String(customer.moodBillboardName().text()).toUtf8();
        // An empty expected mood means the kind must have no picture in any state.
        if (*c.mood == 0) {
            EXPECT_EQ(mood, "") << String(c.name).toUtf8();
            continue;
        }
        // The frame letter is A or B depending on customer.frame(), so the name alternates as the
        // frame changes.
        EXPECT_EQ(mood, std::string(c.mood) + (customer.frame() ? "B" : "A")) << String(c.name).toUtf8();
    }
}

TEST_F(ParlourCustomerTest, ADefinitionWithoutItsTipRuleIsReportedAndNotToBeUsed) {
    testing_support::CaptureStream log;
    // The tip is missing, and 'x' is not a number among the preferences.
    CustomerDefinition made(dictionary(u"( name: 'granny' timeToTakeOrder: 3 scoopCountPreferences: [ 1 'x' 2 ] )"));
    // The definition is invalid, yet every other field is still read.
    EXPECT_FALSE(made.isValid());
    EXPECT_NE(log.text().find("'granny' has no \"tip\""), std::string::npos);
    EXPECT_FLOAT_EQ(made.timeToTakeOrder(), 3.0f);
    EXPECT_EQ(made.kind(), CUSTOMER_GRANNY);
    ASSERT_EQ(made.scoopCountPreferences().size(), 2u) << "only numbers weigh";
    // Keys keep their place in the list: [1 'x' 2] yields keys 1 and 3, and the word is dropped
    // without shifting the 2.
    EXPECT_EQ(made.scoopCountPreferences()[1].key, 3u);
    Customer customer(made, coneOf(Cone::KID, {VANILLA}));
    // A customer built from the invalid definition still tips 0.
    EXPECT_EQ(customer.tip(), 0u);
}

TEST_F(ParlourCustomerTest, TheBalloonAlsoHitsWhileTheOrderIsAwaited) {
    const auto kind = definition(u"( name: 'normal' timeToTakeOrder: 8 timeToReceiveOrder: 8 tip: { 0 } )");
    Customer customer(*kind, coneOf(Cone::KID, {VANILLA}));
    customer.setState(Customer::WAITING_TO_ORDER);
    // Before the order, the point four units up lies outside the hit area. After the order is
    // taken it hits, though 7.5 units up still misses.
    EXPECT_TRUE(customer.hitTest(math::Vector2D(0.5f, 0.5f)));
    EXPECT_FALSE(customer.hitTest(math::Vector2D(0.0f, 4.0f)));
    Avatar avatar;
    customer.interact(avatar);
    EXPECT_TRUE(customer.hitTest(math::Vector2D(0.0f, 4.0f)));
    EXPECT_FALSE(customer.hitTest(math::Vector2D(0.0f, 7.5f)));
    customer.setPosition(3.0f, 1.0f);
    // From (3, 1), the waypoint check sits 0.5 below at (3, 0.5) and the stand point 2 below at
    // (3, -1).
    EXPECT_EQ(customer.waypointCheckPosition(), math::Vector2D(3.0f, 0.5f));
    EXPECT_EQ(customer.standPoint(), math::Vector2D(3.0f, -1.0f));
}

// The tutorial: no patience runs down, no star is drawn.
TEST_F(ParlourCustomerTest, StarsAreDrawnOnServingLevelsOnly) {
    const auto kind = definition(u"( name: 'walrus' timeToTakeOrder: 8 tip: { 0 } )");
    // The first pass uses the fixture's serving level. The second switches to the tutorial, where
    // 3 seconds leave the full 8 instead of 5.
    for (bool tutorial : {false, true}) {
        if (tutorial) {
            // standOn and beginLevel replace the engine's normal level, and the assertion confirms
            // it is now the tutorial.
            standOn(TUTORIAL_LEVEL);
            beginLevel(*engine);
            ASSERT_TRUE(engine->normalLevel()->isTutorial());
        }
        Customer customer(*kind, coneOf(Cone::KID, {VANILLA}));
        customer.setState(Customer::WAITING_TO_ORDER);
        run(customer, 3.0f);
        EXPECT_NEAR(customer.patience(), tutorial ? 8.0f : 5.0f, STEP) << tutorial;
        game_widget_testing::PieceCanvas canvas;
        {
            testing_support::CaptureStream quiet;   // no pictures in the test data
            customer.renderOverlays(canvas);
        }
        // The canvas counts the pieces drawn as overlays. The tutorial draws none.
        EXPECT_EQ(canvas.all().size(), tutorial ? 0u : 3u) << "the walrus shows nothing but its stars";
    }
}

}  // namespace parlour_testing

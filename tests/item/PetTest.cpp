// Pets: hatching, clicks, the choice of the next state by need, growth, the
// saved form (with the faults of saved data it survives), the kind's reading
// and the sell price.

#include <algorithm>
#include <map>
#include <string>

#include "PetTesting.h"

namespace {

using namespace pet_testing;
using item::ItemPet;
using math::Vector3D;

class PetTest : public PetFixture {};

// The point lies on the sand of the island "landItems" (left of x = 0) at its ground height of
// -40, so pets added here stand on the ground.
const Vector3D ON_THE_SAND(-100, -40, -100);

// The egg's timer must pass 300 s, not just reach it: 300 s leaves the egg, and 300.01 s hatches
// it. Hatching then lasts HATCHING_SECONDS (2) and also ends only after a further 0.01 s.
TEST_F(PetTest, AnEggHatchesOnTheFirstUpdateAfterFiveMinutesAndThenIdles) {
    ItemPet& pet = addPet(kiwiKind(), ON_THE_SAND, ItemPet::IN_EGG);
    EXPECT_EQ(pet.skeletonName(), Symbol(u"petEgg"));
    EXPECT_EQ(pet.displayName(), String()) << "an egg has the kind's name (none here)";
    pet.update(300.0f);
    EXPECT_EQ(pet.state(), ItemPet::IN_EGG) << "not at 300 s";
    pet.update(0.01f);
    EXPECT_EQ(pet.state(), ItemPet::HATCHING);
    // The kiwi kind's "hatch" script hook records its name, so one entry shows the hook ran once
    // when hatching began.
    EXPECT_EQ(island_testing::recordedNames(), std::vector<std::string>{"hatch"});
    EXPECT_EQ(pet.stateDuration(), HATCHING_SECONDS);
    EXPECT_EQ(pet.skeletonName(), Symbol(u"petHatching"));
    pet.update(HATCHING_SECONDS);
    EXPECT_EQ(pet.state(), ItemPet::HATCHING) << "the skeleton has not played past its end";
    pet.update(0.01f);
    EXPECT_EQ(pet.state(), ItemPet::IDLE);
    EXPECT_EQ(pet.skeletonName(), Symbol(u"petIdle"));
    // The kiwi's level-0 idle behaviour gives no durationRange, so the state lasts IDLE_SECONDS
    // (1.5), the length of "petIdle".
    EXPECT_EQ(pet.stateDuration(), IDLE_SECONDS) << "a behaviour without a range lasts as long as its skeleton";
    EXPECT_EQ(pet.displayName(), String(u"Chick"));
}

// Each row builds a fresh pet in the given state, clicks it once, and accepts any of the listed
// states afterwards, since some reactions are chosen at random.
TEST_F(PetTest, ClicksByState) {
    const struct {
        std::int32_t state;
        // For idle-like states the click picks among seeking food, flocking and playing, so the
        // test only checks membership.
        std::vector<std::int32_t> after;  // any of them
        // Every row here expects the click to be consumed, including states the click leaves
        // unchanged.
        bool consumed;
    } cases[] = {
        {ItemPet::IN_EGG, {ItemPet::HATCHING}, true},
        {ItemPet::SLEEP, {ItemPet::WAKE}, true},
        {ItemPet::IDLE, {ItemPet::SEEK_FOOD, ItemPet::FLOCK, ItemPet::PLAY}, true},
        {ItemPet::WANDER, {ItemPet::SEEK_FOOD, ItemPet::FLOCK, ItemPet::PLAY}, true},
        {ItemPet::SEEK_SLEEP, {ItemPet::SEEK_FOOD, ItemPet::FLOCK, ItemPet::PLAY}, true},
        {ItemPet::WAKE, {ItemPet::SEEK_FOOD, ItemPet::FLOCK, ItemPet::PLAY}, true},
        {ItemPet::HATCHING, {ItemPet::HATCHING}, true},
        {ItemPet::GROW, {ItemPet::GROW}, true},
        {ItemPet::HELD, {ItemPet::HELD}, true},
        {ItemPet::PLUCKED, {ItemPet::PLUCKED}, true},
        {ItemPet::MOVE_TO_BASE, {ItemPet::MOVE_TO_BASE}, true},
        {ItemPet::AT_BASE, {ItemPet::AT_BASE}, true},
    };
    item::ItemDefinition& kiwi = kiwiKind();
    for (const auto& c : cases) {
        ItemPet& pet = addPet(kiwi, ON_THE_SAND, c.state);
        EXPECT_EQ(pet.onClick(math::Vector2D(0, 0)), c.consumed) << ItemPet::stateName(c.state).toNonNullString().toUtf8();
        EXPECT_NE(std::find(c.after.begin(), c.after.end(), pet.state()), c.after.end())
            << ItemPet::stateName(c.state).toNonNullString().toUtf8() << " became "
            << ItemPet::stateName(pet.state()).toNonNullString().toUtf8();
    }
}

// The four frequent states take two shares each and idle and wander take one each, 10 shares in
// all. Over 3000 draws that is about 600 each (draws / 5) for the frequent states and 300 (draws /
// 10) for idle and wander, within 80 and 60.
TEST_F(PetTest, WithEveryNeedMetThePetSeeksPlaysAndFlocksTwiceAsOftenAsItIdlesOrWanders) {
    // One level: no growth, and goals of 0 count as met.
    const String rest = String(PET_SKELETONS) +
                        u"levels: [ ( skeletonTable: 'small' idleBehaviors: [ ( skeleton: 'idle' ) ] "
                        u"  playBehaviors: [ ( skeleton: 'play' ) ] ) ]";
    item::ItemDefinition& adult = kind(u"adult", u"kiwi", rest.text());
    ItemPet& pet = addPet(adult, ON_THE_SAND, ItemPet::HELD);
    ItemPet::Need need;
    // All goals are 0 here, and a goal of 0 counts as met, so no need is unmet.
    EXPECT_FALSE(pet.neediestNeed(need));
    std::map<std::int32_t, int> drawn;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        // Resetting to HELD before each draw makes every choice start from the same state, so the
        // previous pick cannot bias the next.
        pet.setState(ItemPet::HELD);
        pet.chooseNextState();
        ++drawn[pet.state()];
    }
    EXPECT_EQ(drawn.size(), 6u);
    for (std::int32_t often : {ItemPet::SEEK_FOOD, ItemPet::SEEK_SLEEP, ItemPet::PLAY, ItemPet::FLOCK})
        EXPECT_NEAR(drawn[often], draws / 5, 80) << ItemPet::stateName(often).toNonNullString().toUtf8();
    for (std::int32_t seldom : {ItemPet::IDLE, ItemPet::WANDER})
        EXPECT_NEAR(drawn[seldom], draws / 10, 60) << ItemPet::stateName(seldom).toNonNullString().toUtf8();
    // With a single level there is nowhere to grow to, so GROW is never drawn even though every
    // need is met.
    EXPECT_EQ(drawn.count(ItemPet::GROW), 0u);
}

// Each need's share is its points divided by its goal. In the first row the shares are 2/2 = 1,
// 0.5/2 = 0.25 and 1/2 = 0.5, so sleep is neediest. In the fourth row they are 1, 0.75 and 0.5, so
// play is neediest.
TEST_F(PetTest, TheNeediestNeedIsTheSmallestShareOfItsGoal) {
    const struct {
        const char16_t* goals;
        float points[3];
        bool needy;
        ItemPet::Need need;
    } cases[] = {
        {u"eatGoal: 2 sleepGoal: 2 playGoal: 2", {2, 0.5f, 1}, true, ItemPet::NEED_SLEEP},
        {u"eatGoal: 2 sleepGoal: 2 playGoal: 2", {1, 1, 1}, true, ItemPet::NEED_EAT},  // ties: the first
        {u"eatGoal: 2 sleepGoal: 4 playGoal: 2", {2, 1, 1}, true, ItemPet::NEED_SLEEP},
        {u"eatGoal: 2 sleepGoal: 4 playGoal: 2", {2, 3, 1}, true, ItemPet::NEED_PLAY},
        {u"eatGoal: 0 sleepGoal: -1 playGoal: 2", {0, 0, 1}, true, ItemPet::NEED_PLAY},  // no goal: met
        {u"eatGoal: 0 sleepGoal: -1 playGoal: 2", {0, 0, 5}, false, ItemPet::NEED_EAT},
    };
    int made = 0;
    for (const auto& c : cases) {
        // Each kind under a name of its own: a kind of the same name would take the place of one in use.
        const String name = u"goals" + string::fromInt(made++);
        const String rest = String(PET_SKELETONS) + u"levels: [ ( skeletonTable: 'small' " + c.goals + u" ) ]";
        ItemPet& pet = addPet(kind(name.text(), u"kiwi", rest.text()), ON_THE_SAND, ItemPet::HELD);
        readInto(pet, value(String(u"( eatPoints: " + string::fromFloat(c.points[0]) + u" sleepPoints: " +
                                   string::fromFloat(c.points[1]) + u" playPoints: " +
                                   string::fromFloat(c.points[2]) + u" )")
                               .text()));
        // When no need is unmet, the last row expects NEED_EAT, the value set here.
        ItemPet::Need need = ItemPet::NEED_EAT;
        EXPECT_EQ(pet.neediestNeed(need), c.needy) << String(c.goals).toUtf8();
        EXPECT_EQ(need, c.need) << String(c.goals).toUtf8();
    }
}

// Points of 2 against goals of 2 meet every need, so the next choice is GROW. After GROW_SECONDS
// the pet is at level 1 with its points reset and is playing.
TEST_F(PetTest, APetWhoseNeedsReachTheGoalsGrowsAndPlaysButNeverPastTheLastLevel) {
    ItemPet& pet = addPet(kiwiKind(), ON_THE_SAND, ItemPet::IDLE);
    readInto(pet, value(u"( eatPoints: 2 sleepPoints: 2 playPoints: 2 )"));
    pet.chooseNextState();
    ASSERT_EQ(pet.state(), ItemPet::GROW);
    EXPECT_EQ(pet.skeletonName(), Symbol(u"petGrow"));
    pet.update(GROW_SECONDS + 0.01f);
    EXPECT_EQ(pet.level(), 1u);
    EXPECT_EQ(pet.state(), ItemPet::PLAY);
    EXPECT_EQ(pet.points(ItemPet::NEED_EAT), 0.0f);
    EXPECT_EQ(pet.points(ItemPet::NEED_SLEEP), 0.0f);
    EXPECT_EQ(pet.points(ItemPet::NEED_PLAY), 1.0f) << "playing earns a point";
    EXPECT_EQ(pet.displayName(), String(u"Youngster"));

    // Level 2 is the last of the kind's three levels, so even 50 points in every need must never
    // lead to GROW over 200 draws.
    readInto(pet, value(u"( level: 2 eatPoints: 50 sleepPoints: 50 playPoints: 50 )"));
    for (int i = 0; i < 200; ++i) {
        pet.setState(ItemPet::HELD);
        pet.chooseNextState();
        ASSERT_NE(pet.state(), ItemPet::GROW) << "the last level";
    }
}

// Level 0 has scale 1 and level 1 has scale 1.5, so the projected size grows by 1.5 in both axes.
// The orientation is fixed first so both projections differ only by level.
TEST_F(PetTest, TheLevelScalesThePicture) {
    ItemPet& pet = addPet(kiwiKind(), ON_THE_SAND, ItemPet::IDLE);
    math::Vector2D at, small, grown;
    Color color;
    pet.setOrientation(item::Item::RIGHT);
    pet.screenProjection(pet.position(), at, small, color);
    readInto(pet, value(u"( level: 1 )"));
    pet.screenProjection(pet.position(), at, grown, color);
    island_testing::expectNear(grown, math::Vector2D(small.x * 1.5f, small.y * 1.5f));
}

// The Zs skeleton must exist before the pet renders asleep. The sleeping pet draws exactly one
// quad more than the awake one, and that quad comes last.
TEST_F(PetTest, ZsRiseOverASleepingPet) {
    skeletonLasting(u"sleepingZs", 1.0f);
    ItemPet& pet = addPet(kiwiKind(), ON_THE_SAND, ItemPet::IDLE);
    island_testing::QuadRecorder awake;
    pet.render3D(awake, Symbol::empty());
    pet.setState(ItemPet::SLEEP);
    island_testing::QuadRecorder asleep;
    pet.render3D(asleep, Symbol::empty());
    island_testing::QuadRecorder shadowPass;
    pet.render3D(shadowPass, Symbol(u"shadow"));
    ASSERT_EQ(asleep.drawnQuads().size(), awake.drawnQuads().size() + 1);
    EXPECT_NEAR(asleep.drawnQuads().back().bounds.m_w, 10 * 0.6f, 1e-3) << "the Zs at 0.6";
    // A pass named "shadow" draws nothing at all for the sleeping pet.
    EXPECT_TRUE(shadowPass.drawnQuads().empty()) << "only in the main pass";
}

// The state is saved as its symbol name and the kind under "definition". Item::restore rebuilds an
// ItemKiwi from the dictionary alone, with its state, level, points and position.
TEST_F(PetTest, TheSavedFormKeepsStateLevelAndPoints) {
    item::ItemDefinition& kiwi = kiwiKind();
    ItemPet& pet = addPet(kiwi, ON_THE_SAND, ItemPet::SLEEP);
    readInto(pet, value(u"( level: 1 eatPoints: 1.5 sleepPoints: 0.25 playPoints: 3 )"));
    bang::Dictionary saved;
    pet.write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"state"))->symbol(), Symbol(u"sleep"));
    EXPECT_EQ(saved.lookup(Symbol(u"definition"))->symbol(), Symbol(u"kiwi"));

    std::unique_ptr<item::Item> copy(item::Item::restore(saved));
    auto* back = dynamic_cast<item::ItemKiwi*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->state(), ItemPet::SLEEP);
    EXPECT_EQ(back->level(), 1u);
    EXPECT_EQ(back->points(ItemPet::NEED_EAT), 1.5f);
    EXPECT_EQ(back->points(ItemPet::NEED_SLEEP), 0.25f);
    EXPECT_EQ(back->points(ItemPet::NEED_PLAY), 3.0f);
    EXPECT_EQ(back->position(), ON_THE_SAND);
}

// A saved state of 'held' over an egg is not left by 20 s of updates. Only a pick-up followed by a
// drop ends it.
TEST_F(PetTest, APetSavedAsHeldStaysHeldUntilPickedUpAndDropped) {
    ItemPet& pet = addPet(kiwiKind(), ON_THE_SAND, ItemPet::IN_EGG);
    readInto(pet, value(u"( state: 'held' )"));
    for (int i = 0; i < 20; ++i) pet.update(1.0f);
    EXPECT_EQ(pet.state(), ItemPet::HELD);
    pet.onPickedUp(nullptr);
    EXPECT_TRUE(pet.isHeld());
    pet.onDropped(nullptr);
    EXPECT_FALSE(pet.isHeld());
    EXPECT_NE(pet.state(), ItemPet::HELD);
}

// An unknown state symbol, here 'dancing' or the empty symbol, falls back to IDLE with an "is no
// state" warning, while the level in the same form is still read. A quoted string is not taken as
// a state and gives no such warning. Levels are clamped to 0 through 2: 7 and 4000000000 give 2,
// and -3 gives 0.
TEST_F(PetTest, BadSavedStatesAndLevelsAreSurvived) {
    const struct {
        const char16_t* saved;
        std::int32_t state;
        unsigned level;
        bool warned;
    } cases[] = {
        {u"( state: 'dancing' level: 1 )", ItemPet::IDLE, 1, true},
        {u"( state: '' )", ItemPet::IDLE, 0, true},
        {u"( state: \"sleep\" )", ItemPet::IDLE, 0, false},  // a string is no state name: a log line only
        {u"( level: 7 )", ItemPet::IDLE, 2, false},
        {u"( level: 4000000000 state: 'play' )", ItemPet::PLAY, 2, false},
        {u"( level: -3 )", ItemPet::IDLE, 0, false},
    };
    item::ItemDefinition& kiwi = kiwiKind();
    for (const auto& c : cases) {
        ItemPet& pet = addPet(kiwi, ON_THE_SAND, ItemPet::IDLE);
        // The capture covers only this case's read, so each row sees only its own warnings.
        testing_support::CaptureStream warnings;
        readInto(pet, value(c.saved));
        EXPECT_EQ(pet.state(), c.state) << String(c.saved).toUtf8();
        EXPECT_EQ(pet.level(), c.level) << String(c.saved).toUtf8();
        EXPECT_EQ(warnings.text().find("is no state") != std::string::npos, c.warned) << String(c.saved).toUtf8();
        bang::Dictionary saved;
        pet.write(saved);
        // Writing the pet back stores the corrected state, so bad saved data does not survive a
        // save.
        EXPECT_EQ(ItemPet::stateNamed(saved.lookup(Symbol(u"state"))->symbol()), c.state);
    }
}

// A kind with no levels warns "has no levels" and gets one default level: walk 50, run 100, scale
// 1.
TEST_F(PetTest, AKindWithoutLevelsGetsOneLevelOfDefaults) {
    testing_support::CaptureStream warnings;
    auto& bare = static_cast<item::ItemPetDefinition&>(kind(u"bare", u"gecko", u""));
    EXPECT_NE(warnings.text().find("has no levels"), std::string::npos);
    ASSERT_EQ(bare.levelCount(), 1u);
    EXPECT_EQ(bare.level(0).walkSpeed, 50.0f);
    EXPECT_EQ(bare.level(0).runSpeed, 100.0f);
    EXPECT_EQ(bare.level(0).scale, 1.0f);

    // Pets of it live on: with no behaviours, idling and playing play nothing for no time.
    ItemPet& pet = addPet(bare, ON_THE_SAND, ItemPet::IDLE);
    EXPECT_EQ(pet.stateDuration(), 0.0f);
    EXPECT_FALSE(pet.hasSkeleton());
    pet.setState(ItemPet::PLAY);
    EXPECT_EQ(pet.stateDuration(), 0.0f);
    // With no behaviours, idle and play last 0 s. Three seconds of updates must keep cycling
    // through states without ever reaching NO_STATE.
    for (int i = 0; i < 30; ++i) pet.update(0.1f);
    EXPECT_NE(pet.state(), ItemPet::NO_STATE);
}

// At level 0 the price is 40 / 4 = 10. At level 2 it lies between 40 + 2·100 = 240 and 40 + 2·200
// = 440. Repeated calls must return the first answer, so any random part is fixed for the pet.
TEST_F(PetTest, AGrownPetAsksTheSamePriceEveryTime) {
    ItemPet& pet = addPet(kiwiKind(), ON_THE_SAND, ItemPet::IDLE);
    EXPECT_EQ(pet.sellPrice(), 10) << "level 0: a quarter of the cost";
    readInto(pet, value(u"( level: 2 )"));
    const std::int32_t price = pet.sellPrice();
    EXPECT_GE(price, 40 + 2 * 100);
    EXPECT_LE(price, 40 + 2 * 200);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pet.sellPrice(), price);
}

// startHatching runs the "hatch" hook, and pluckFromEgg makes the pet HELD and runs
// "pluckedFromEgg". resumeIdle returns it to IDLE.
TEST_F(PetTest, AGullPlucksAHatchingPetAndLetsItGo) {
    ItemPet& pet = addPet(kiwiKind(), ON_THE_SAND, ItemPet::IN_EGG);
    pet.startHatching();
    pet.pluckFromEgg();
    EXPECT_EQ(pet.state(), ItemPet::HELD);
    EXPECT_EQ(island_testing::recordedNames(), (std::vector<std::string>{"hatch", "pluckedFromEgg"}));
    pet.resumeIdle();
    EXPECT_EQ(pet.state(), ItemPet::IDLE);
    // The kind says pickUpable 'true', yet the pet reports false.
    EXPECT_FALSE(pet.isPickUpable()) << "no director lets pets be carried";
}

}  // namespace

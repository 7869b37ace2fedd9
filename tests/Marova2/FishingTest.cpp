// Fishing on the home island in process on data/: the monkey holding a pole
// casts where the player clicks the sea, and the player's click within two
// seconds of a bite reels the fish in. What bites is the director's draw
// from the run's seeded random numbers; the cases wait for what they need
// (a kind not yet caught, a bite) rather than for a given draw. The catch is
// shown on its page, pays its value once the player closes the page, and
// goes back to the sea; a late or early click reels in nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Marova2/FishingClicks.h"
#include "Marova2/GameFixture.h"
#include "animal/Action.h"
#include "gui/Label.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemFish.h"

namespace marova2_testing {

namespace {

// Where the pole is put down: on the grass in front, near the island's
// middle line; where the line is cast: the sea off the right-hand beach.
const math::Vector2D FISHING_PUT_DOWN(400.0f, 200.0f);
const math::Vector3D FISHING_POLE_AT(10.0f, 30.0f, 120.0f);
const math::Vector3D FISHING_SEA(420.0f, 0.0f, 0.0f);

const char16_t* const FISHING_SMALL_KINDS[] = {u"fishBlueTangSmall", u"fishParrotSmall", u"fishButterflySmall"};
const char16_t* const FISHING_BIG_KINDS[] = {u"fishSnapperBig", u"fishGrouperBig"};

std::string fishingName(Symbol name) { return name.toNonNullString().toUtf8(); }

}  // namespace

class FishingTest : public FishingClicks<GameFixture> {
protected:
    void SetUp() override {
        FishingClicks::SetUp();
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
        // Past the story's tasks: a purchase fills no task's chest.
        ASSERT_TRUE(reachHomeAtTask(u"enjoyOutsetIsland"));
        stillOthers();
    }
    // A pole of the kind lying near the middle line, picked up by the
    // player's click on it: the monkey holding it, or null.
    animal::Animal* monkeyWithPole(const char16_t* kind) {
        item::ItemDefinition* definition = item::ItemDatabase::instance().definition(Symbol(kind));
        if (!definition) return nullptr;
        item::Item* pole = definition->createItem();
        pole->setPosition(FISHING_POLE_AT);
        island().insertObject(pole);
        frames(1);
        return pickUp(pole);
    }
    animal::Animal* pickUp(item::Item* pole) {
        return pole && monkeyTakes(*pole) ? animalNamed(u"monkey") : nullptr;
    }
    static std::string actionOf(const animal::Animal& animal) {
        return animal.action() ? fishingName(animal.action()->name()) : std::string();
    }
    static std::string labelText(const char16_t* name) {
        auto* label = dynamic_cast<GUI::Label*>(widget(u"itemDiscovered", name));
        return label ? label->text().text().toUtf8() : std::string("(no label)");
    }
    bool cast(animal::Animal& monkey) { return FishingClicks::cast(monkey, FISHING_SEA); }
    // The click that reels the hooked fish in; the page shows the catch and
    // its OK closes it: the fish kind the page named, once the fish has paid
    // (the purse checked) and gone back to the sea.
    std::string reelInAndShow(animal::Animal& monkey) {
        item::ItemFishingPole* pole = poleOf(monkey);
        const Symbol hooked = pole && pole->fish() ? pole->fish()->definitionName() : Symbol();
        const auto* kind =
            dynamic_cast<const item::ItemFishDefinition*>(item::ItemDatabase::instance().definition(hooked));
        if (!kind) return "(nothing hooked)";
        draw();   // the fish hanging from the line, the bobber or spinner
        item::ItemFish* landed = reelIn(monkey, FISHING_SEA);
        EXPECT_EQ(labelText(u"text"), "Your monkey caught a fish!");
        EXPECT_NE(landed, nullptr) << "the catch lies landed under its page";
        if (!landed) return "(nothing landed)";
        EXPECT_EQ(landed->definitionName(), hooked);
        draw();
        const std::uint32_t purse = player()->sandDollars();
        clickWidget(u"itemDiscovered", u"ok");
        EXPECT_EQ(currentScreen(), "home");
        EXPECT_EQ(fishingOf(monkey), nullptr) << "closing the page ends the fishing";
        // Half a second later the fish pays and flies back to the sea.
        const auto paid = secondsUntil([&] { return player()->sandDollars() != purse; }, 2.0f);
        EXPECT_TRUE(paid);
        if (paid) {
            EXPECT_NEAR(*paid, 0.5f, 0.1f);
        }
        EXPECT_EQ(player()->sandDollars(), purse + static_cast<std::uint32_t>(kind->value()));
        if (itemNamed(hooked.toString().text()) == landed) {
            EXPECT_EQ(landed->state(), item::ItemFish::THROWN_BACK);
        }
        EXPECT_TRUE(secondsUntil([&] { return itemNamed(hooked.toString().text()) == nullptr; }, 2.0f))
            << "the fish is gone back to the sea";
        holdStill(monkey);
        return fishingName(hooked);
    }
};

// The player buys a pole and the monkey picks it up at a click; standing near
// the middle line, a click on the sea walks it to the beach first. Cast, a
// bite and a click in time: the page names the fish, whose value is paid
// half a second after its OK.
TEST_F(FishingTest, ABoughtPoleCatchesAFishShownOnItsPageThatPaysAndIsThrownBack) {
    const std::uint32_t purse = player()->sandDollars();
    ASSERT_TRUE(buyNamedFromDock(1, u"fishingPoleSmall", FISHING_PUT_DOWN));
    leaveTheShop();
    ASSERT_EQ(currentScreen(), "home");
    EXPECT_LT(player()->sandDollars(), purse);
    stillOthers();
    item::Item* pole = itemNamed(u"fishingPoleSmall");
    ASSERT_NE(pole, nullptr);
    animal::Animal* monkey = pickUp(pole);
    ASSERT_NE(monkey, nullptr);
    const float centre = island().definition()->animalArea().center.x;
    ASSERT_LT(std::abs(monkey->position().x - centre), Fish::MIN_CAST_DISTANCE) << "near the middle line";

    clickWorld(FISHING_SEA);
    Fish* fishing = fishingOf(*monkey);
    ASSERT_NE(fishing, nullptr) << interactionOf(*monkey);
    EXPECT_EQ(fishing->state(), Fish::WALKING_TO_SHORE);
    ASSERT_TRUE(secondsUntil([&] { return fishing->state() == Fish::READY_TO_CAST; }, 30.0f));
    const math::Vector3D stands = monkey->position();
    const math::Vector3D onSand = island().definition()->nearestPointInRegion(Symbol(u"sand"), stands);
    EXPECT_LT(math::Vector2D(stands.x - onSand.x, stands.z - onSand.z).length(), 2.0f)
        << "on the beach: " << stands.x << " " << stands.z;
    EXPECT_GE(monkey->position().x - centre, Fish::MIN_CAST_DISTANCE);
    EXPECT_EQ(actionOf(*monkey), "waitToCast");

    play(2.0f);
    bool sawCast = false;
    clickWorld(FISHING_SEA);
    ASSERT_TRUE(secondsUntil([&] {
        sawCast = sawCast || actionOf(*monkey) == "cast";
        return fishing->state() == Fish::WAITING_FOR_BITE;
    }, 10.0f));
    EXPECT_TRUE(sawCast);
    EXPECT_EQ(actionOf(*monkey), "waitForBite");
    const math::Vector3D lure = poleOf(*monkey)->lurePosition();
    const island::Region* landed = island().definition()->regionAtPoint(lure);
    EXPECT_TRUE(landed && landed->isWater()) << "the lure lands in the sea, not at " << lure.x << " " << lure.z;
    EXPECT_GT(lure.x, monkey->position().x + 60.0f) << "the lure flies out";
    ASSERT_TRUE(hook(*monkey));
    EXPECT_EQ(actionOf(*monkey), "fishOnLine");
    const std::string caught = reelInAndShow(*monkey);
    EXPECT_TRUE(caught == fishingName(Symbol(FISHING_SMALL_KINDS[0])) || caught == fishingName(Symbol(FISHING_SMALL_KINDS[1])) ||
                caught == fishingName(Symbol(FISHING_SMALL_KINDS[2])))
        << caught;
}

// The clicks that come too late or too early reel in an empty hook.
TEST_F(FishingTest, AClickTooLateOrBeforeAnyBiteReelsInNothing) {
    animal::Animal* monkey = monkeyWithPole(u"fishingPoleSmall");
    ASSERT_NE(monkey, nullptr);
    struct Case {
        const char* what;
        bool waitForBite;   // the fish bites, and gets away unclicked first
    };
    const Case cases[] = {{"a click after the fish got away", true}, {"a click before any bite", false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(cast(*monkey));
        Fish* fishing = fishingOf(*monkey);
        if (row.waitForBite) {
            ASSERT_TRUE(hook(*monkey));
            item::ItemFish* hooked = poleOf(*monkey)->fish();
            ASSERT_NE(hooked, nullptr);
            // Two seconds unclicked: the fish swims away and the line waits again.
            const auto lost = secondsUntil([&] { return fishing->state() == Fish::WAITING_FOR_BITE; }, 3.0f);
            ASSERT_TRUE(lost);
            EXPECT_NEAR(*lost, Fish::BITE_SECONDS, 0.1f);
            EXPECT_EQ(poleOf(*monkey)->fish(), nullptr);
        }
        ASSERT_EQ(fishing->state(), Fish::WAITING_FOR_BITE);
        const std::uint32_t purse = player()->sandDollars();
        clickWorld(FISHING_SEA);
        bool shrugged = false;
        ASSERT_TRUE(secondsUntil([&] {
            shrugged = shrugged || actionOf(*monkey) == "fishingRetrievedNothing";
            return fishingOf(*monkey) == fishing && fishing->state() == Fish::READY_TO_CAST;
        }, 10.0f));
        EXPECT_TRUE(shrugged);
        EXPECT_EQ(currentScreen(), "home") << "no catch is shown";
        EXPECT_EQ(player()->sandDollars(), purse);
        for (const char16_t* fish : FISHING_SMALL_KINDS) EXPECT_EQ(itemNamed(fish), nullptr);
    }
}

// Each fish kind is caught: the small ones on the small pole, which never
// draws a big one, and the big ones on the big pole.
TEST_F(FishingTest, EveryFishKindIsCaughtAndOnlyTheBigPoleCatchesTheBigOnes) {
    interaction::Director* director = island().interactionManager().director();
    std::set<std::string> smallDraws, bigDraws;
    for (int draw = 0; draw < 400; ++draw) {
        smallDraws.insert(fishingName(director->chooseFishCatch(false)));
        bigDraws.insert(fishingName(director->chooseFishCatch(true)));
    }
    std::set<std::string> small, all;
    for (const char16_t* fish : FISHING_SMALL_KINDS) small.insert(String(fish).toUtf8());
    all = small;
    for (const char16_t* fish : FISHING_BIG_KINDS) all.insert(String(fish).toUtf8());
    EXPECT_EQ(smallDraws, small);
    EXPECT_EQ(bigDraws, all);

    // What bites is the director's draw: each pole fishes until it has
    // landed every kind it is to catch.
    struct Case {
        const char16_t* pole;
        std::set<std::string> toCatch;
        const std::set<std::string>& mayBite;
    };
    std::set<std::string> big;
    for (const char16_t* fish : FISHING_BIG_KINDS) big.insert(String(fish).toUtf8());
    const Case cases[] = {{u"fishingPoleSmall", small, small}, {u"fishingPoleBig", big, all}};
    animal::Animal* monkey = nullptr;
    for (const Case& row : cases) {
        SCOPED_TRACE(String(row.pole).toUtf8());
        if (monkey && monkey->firstHeld()) {
            item::Item* old = monkey->firstHeld();
            monkey->dropHeld();
            old->markForRemoval();
            frames(1);
        }
        monkey = monkeyWithPole(row.pole);
        ASSERT_NE(monkey, nullptr);
        std::set<std::string> left = row.toCatch;
        unsigned catches = 0;
        for (; !left.empty() && catches < 40; ++catches) {
            ASSERT_TRUE(cast(*monkey)) << catches;
            ASSERT_TRUE(hook(*monkey)) << catches;
            const std::string caught = reelInAndShow(*monkey);
            EXPECT_TRUE(row.mayBite.count(caught)) << caught;
            left.erase(caught);
        }
        EXPECT_TRUE(left.empty()) << *left.begin() << " not caught in " << catches;
        std::printf("%s: every kind caught in %u catches\n", String(row.pole).toUtf8().c_str(), catches);
    }
}

}  // namespace marova2_testing

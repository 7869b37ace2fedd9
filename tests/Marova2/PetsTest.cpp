// The pets in process on data/, one row per kind: each is bought as an egg
// onto the front beach with its food and a palm tree beside it; the egg
// hatches on a click (one row waits out the five minutes instead); the pet
// eats its bowl empty, sleeps by the palm, runs with its flock on the sand
// and grows up. The chameleon at rest takes the ground's colour, and the
// tortoise's shell stays its own through a save.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Marova2/IslandLifeFixture.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "video/Billboard2DManager.h"
#include "item/ItemChameleon.h"
#include "item/ItemPet.h"
#include "item/ItemPetFood.h"
#include "item/ItemTortoise.h"

namespace marova2_testing {

using item::ItemPet;

// A kind of pet, its food and what it is called in its egg, young and grown.
struct PetRow {
    const char16_t* kind;
    const char16_t* food;
    const char* eggName;
    const char* youngName;
    const char* grownName;
    bool hatchedByClick;
};

const PetRow PET_ROWS[] = {
    {u"kiwi", u"petSeeds", "Kiwi egg", "Kiwi chick", "Kiwi", true},
    {u"gecko", u"petCrickets", "Gecko egg", "Baby gecko", "Gecko", true},
    {u"chameleon", u"petCrickets", "Chameleon egg", "Baby chameleon", "Chameleon", true},
    {u"tortoise", u"petGreens", "Tortoise egg", "Baby tortoise", "Tortoise", true},
    {u"pondTurtle", u"petGreens", "Pond turtle egg", "Pond turtle hatchling", "Pond turtle", false},
};

namespace {

std::string utf8(const String& text) { return text.toUtf8(); }

}  // namespace

class PetsTest : public IslandLifeFixture {
protected:
    // An egg of the kind bought onto the front beach and the island played
    // again: the pet, still in its egg.
    ItemPet* buyEgg(const char16_t* kind) {
        auto* pet = dynamic_cast<ItemPet*>(buy(FUN, kind, 40.0f, 240.0f));
        EXPECT_NE(pet, nullptr);
        return pet;
    }
    // Clicks the egg until it hatches.
    void hatchByClick(ItemPet& pet) {
        for (int attempt = 0; attempt < 3 && pet.state() == ItemPet::IN_EGG; ++attempt) clickOn(pet);
        EXPECT_NE(pet.state(), ItemPet::IN_EGG) << "the click does not hatch the egg";
    }
    // Out of its egg and up: past hatching.
    bool hatched(const ItemPet& pet) { return pet.state() > ItemPet::HATCHING; }
};

class PetKindTest : public PetsTest, public ::testing::WithParamInterface<PetRow> {};

TEST_P(PetKindTest, HatchesEatsSleepsFlocksAndGrowsUp) {
    const PetRow& row = GetParam();
    ItemPet* pet = buyEgg(row.kind);
    ASSERT_NE(pet, nullptr);
    auto* bowl = dynamic_cast<item::ItemPetFood*>(buy(FOOD, row.food, -60.0f, 250.0f));
    ASSERT_NE(bowl, nullptr);
    item::Item* palm = buy(COMFORT, u"palmTree", 120.0f, 220.0f);
    ASSERT_NE(palm, nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    ASSERT_EQ(pet->state(), ItemPet::IN_EGG);
    EXPECT_EQ(utf8(pet->displayName()), row.eggName);
    const unsigned sparklesBefore = effectsOf(u"pickupSparkle");

    if (row.hatchedByClick) {
        hatchByClick(*pet);
    } else {
        // Five minutes of island time (bought, it has been on the island a
        // little while already).
        play(290.0f);
        ASSERT_EQ(pet->state(), ItemPet::IN_EGG) << "hatched before its time";
        ASSERT_TRUE(secondsUntil([&] { return pet->state() != ItemPet::IN_EGG; }, 15.0f)) << "never hatched";
    }
    EXPECT_GT(effectsOf(u"pickupSparkle"), sparklesBefore) << "no \"hatch\" hook";
    ASSERT_TRUE(secondsUntil([&] { return hatched(*pet); }, 5.0f));
    EXPECT_EQ(utf8(pet->displayName()), row.youngName);
    EXPECT_EQ(pet->level(), 0u);

    // It eats the bowl a bite at a time: half, then empty, then gone. Sent
    // for food again whenever it turns to something else.
    std::set<std::string> looks;
    const auto eaten = [&] {
        if (!itemNamed(row.food)) return true;
        looks.insert(bowl->skeletonName().toNonNullString().toUtf8());
        if (pet->state() != ItemPet::SEEK_FOOD && pet->state() != ItemPet::EAT) pet->setState(ItemPet::SEEK_FOOD);
        return false;
    };
    ASSERT_TRUE(secondsUntil(eaten, 90.0f)) << "the food is never eaten up";
    EXPECT_TRUE(looks.count("petFoodHalf")) << "never half eaten";
    EXPECT_TRUE(looks.count("petFoodEmpty")) << "never empty";
    EXPECT_GE(pet->points(ItemPet::NEED_EAT), 4.0f);

    // It sleeps by the palm tree, where sleep counts double.
    pet->setState(ItemPet::SEEK_SLEEP);
    ASSERT_TRUE(secondsUntil([&] { return pet->state() == ItemPet::SLEEP; }, 15.0f)) << "never sleeps";
    EXPECT_LT((pet->position() - palm->position()).length(), 60.0f) << "asleep away from the palm";
    ASSERT_NE(pet->skeleton(), nullptr);
    EXPECT_NE(pet->skeleton()->node(Symbol(u"sleepingZs")), nullptr) << "nowhere to show its Zs";
    ASSERT_TRUE(secondsUntil([&] { return pet->state() != ItemPet::SLEEP; }, 15.0f)) << "never wakes";
    EXPECT_GE(pet->points(ItemPet::NEED_SLEEP), 6.0f);

    // It runs with its flock, and stays on the sand while it runs.
    pet->setState(ItemPet::FLOCK);
    const math::Vector3D start = pet->position();
    bool offTheSand = false;
    ASSERT_FALSE(secondsUntil([&] {
        offTheSand = offTheSand || !inRegion(u"sand", pet->position());
        return pet->state() != ItemPet::FLOCK;
    }, 4.0f)) << "the flock broke up early";
    EXPECT_FALSE(offTheSand);
    EXPECT_GT((pet->position() - start).length(), 20.0f) << "it never ran";

    // Fed, rested and played with, it grows up once the flock breaks up.
    ASSERT_TRUE(secondsUntil([&] { return pet->level() == 1u; }, 60.0f))
        << "never grew up; state " << pet->state() << " points " << pet->points(ItemPet::NEED_EAT) << " "
        << pet->points(ItemPet::NEED_SLEEP) << " " << pet->points(ItemPet::NEED_PLAY);
    EXPECT_EQ(utf8(pet->displayName()), row.grownName);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PetKindTest, ::testing::ValuesIn(PET_ROWS),
                         [](const ::testing::TestParamInfo<PetRow>& info) {
                             return String(info.param.kind).toUtf8();
                         });

// At rest the chameleon turns to the colour of the ground under it, all of
// it but its bumps, eye and tongue.
TEST_F(PetsTest, ARestingChameleonFadesToTheGroundsColour) {
    auto* chameleon = dynamic_cast<item::ItemChameleon*>(buyEgg(u"chameleon"));
    ASSERT_NE(chameleon, nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    hatchByClick(*chameleon);
    ASSERT_TRUE(secondsUntil([&] { return hatched(*chameleon); }, 5.0f));
    const auto nearGround = [&] {
        if (chameleon->state() != ItemPet::SLEEP) chameleon->setState(ItemPet::SLEEP);
        const Color ground = island().colorAt(chameleon->position());
        const Color& now = chameleon->currentColor();
        return std::abs(now.m_r - ground.m_r) < 0.02f && std::abs(now.m_g - ground.m_g) < 0.02f &&
               std::abs(now.m_b - ground.m_b) < 0.02f;
    };
    ASSERT_TRUE(secondsUntil(nearGround, 30.0f)) << "never took the ground's colour";
    // Its bumps, eye and tongue are drawn as parts of their own, which keep their colours.
    ASSERT_NE(chameleon->skeleton(), nullptr);
    std::set<std::string> drawn;
    for (animation::Node* node : chameleon->skeleton()->renderList()) drawn.insert(node->name().toNonNullString().toUtf8());
    for (const char* own : {"chameleonBumps", "eye", "tongue"}) EXPECT_TRUE(drawn.count(own)) << own;
    const Color ground = island().colorAt(chameleon->position());
    EXPECT_GT(std::abs(ground.m_g - item::ItemChameleon::NATURAL_COLOR.m_g) +
                  std::abs(ground.m_b - item::ItemChameleon::NATURAL_COLOR.m_b),
              0.1f)
        << "the sand's colour is its own green: the fade shows nothing";
}

// The tortoise's shell is one of the five, and the same after a save and a load.
TEST_F(PetsTest, ATortoiseKeepsItsShellThroughASave) {
    auto* tortoise = dynamic_cast<item::ItemTortoise*>(buyEgg(u"tortoise"));
    ASSERT_NE(tortoise, nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    hatchByClick(*tortoise);
    ASSERT_TRUE(secondsUntil([&] { return hatched(*tortoise); }, 5.0f));
    const Symbol shell = tortoise->carapace();
    ASSERT_NE(tortoise->skeleton(), nullptr);
    EXPECT_NE(tortoise->skeleton()->node(Symbol(u"carapace")), nullptr) << "nowhere to show its shell";
    EXPECT_NE(db()->billboard2DManager()->billboard(shell), nullptr) << shell.toNonNullString().toUtf8();
    ASSERT_NO_FATAL_FAILURE(saveAndLoadAgain());
    auto* read = dynamic_cast<item::ItemTortoise*>(itemNamed(u"tortoise"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->carapace(), shell);
    EXPECT_GT(read->state(), ItemPet::HATCHING) << "back in its egg";
}

}  // namespace marova2_testing

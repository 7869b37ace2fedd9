// Breeding on the home island in process on data/: once the coral castle's
// garden task lies behind the player, two grown flowers of different colours
// send out their pollen, and a seed of the two crossed, a
// 'customGeneticPlant', lands on the island; a save while the pollen flies
// keeps the seed and its DNA. Before that, grown flowers never breed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Marova2/StoryFixture.h"
#include "item/ItemDatabase.h"
#include "item/ItemGeneticPlant.h"
#include "item/ItemPickups.h"
#include "metagame/Progression.h"
#include "plant/DNA.h"
#include "plant/Plant.h"

namespace marova2_testing {

namespace {

const Color ORANGE(1.0f, 0.55f, 0.1f, 1.0f);

bool sameColor(const Color& a, const Color& b) {
    return a.m_r == b.m_r && a.m_g == b.m_g && a.m_b == b.m_b && a.m_a == b.m_a;
}

}  // namespace

class BreedingTest : public StoryFixture {
protected:
    // A new player on the home island with the story's last task begun (the
    // garden task behind it), its grown flower, and a second grown one beside
    // it whose petals are orange.
    void twoFlowers() {
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
        metagame::Progression::instance()->startTask(Symbol(u"enjoyOutsetIsland"));
        // Its film plays, and the island comes back.
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home" || currentScreen() == "questLog"; }, 60.0f));
        if (currentScreen() == "questLog") {
            ASSERT_TRUE(reachHomeIsland());
        }
        ASSERT_TRUE(island::gameServices().purpleAndOrangeFlowerGrown());
        ASSERT_NO_FATAL_FAILURE(secondFlower());
    }
    // The home island's grown flower, and a second grown one beside it whose
    // petals are orange.
    void secondFlower() {
        first = dynamic_cast<item::ItemGeneticPlant*>(itemNamed(u"islandFlowerGrown"));
        ASSERT_NE(first, nullptr);
        auto* kind = dynamic_cast<item::ItemGeneticPlantDefinition*>(
            item::ItemDatabase::instance().definition(Symbol(u"islandFlowerGrown")));
        ASSERT_NE(kind, nullptr);
        plant::DNA* orange = first->grownPlant().dna().clone();
        orange->flower.colorOuter = ORANGE;
        second = new item::ItemGeneticPlant(kind, orange, 11, 0);
        second->setPosition(first->position() + math::Vector3D(120.0f, 0.0f, -20.0f));
        island().insertObject(second);
        second->makeMature();
    }
    static std::vector<item::ItemPollen*> pollenFlying() {
        std::vector<item::ItemPollen*> pollen;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
            if (auto* cloud = dynamic_cast<item::ItemPollen*>(item)) pollen.push_back(cloud);
        return pollen;
    }
    // The seed's flower takes its heart colour (both parents' yellow) and its
    // petal colour (purple or orange) from the parents, the two perhaps
    // swapped; its stem is theirs.
    void expectCrossed(const plant::DNA& child) const {
        const plant::DNA& a = first->grownPlant().dna();
        const plant::DNA& b = second->grownPlant().dna();
        const Color& heart = a.flower.colorInner;
        const auto petal = [&](const Color& c) {
            return sameColor(c, a.flower.colorOuter) || sameColor(c, b.flower.colorOuter);
        };
        const bool kept = sameColor(child.flower.colorInner, heart) && petal(child.flower.colorOuter);
        const bool swapped = sameColor(child.flower.colorOuter, heart) && petal(child.flower.colorInner);
        EXPECT_TRUE(kept || swapped);
        EXPECT_EQ(child.trunk.visual, a.trunk.visual);
    }

    item::ItemGeneticPlant* first = nullptr;
    item::ItemGeneticPlant* second = nullptr;
};

// The two flowers send a cloud each, one carrying the crossed seed, which
// lands on the island's free ground four seconds later: a seed of the first
// generation.
TEST_F(BreedingTest, TwoGrownFlowersSendPollenAndACrossedSeedLands) {
    ASSERT_NO_FATAL_FAILURE(twoFlowers());
    ASSERT_TRUE(secondsUntil([] { return !pollenFlying().empty(); }, 30.0f)) << "no pollen";
    const std::vector<item::ItemPollen*> pollen = pollenFlying();
    ASSERT_EQ(pollen.size(), 2u) << "one cloud from each flower";
    item::ItemPollen* carrier = pollen[0]->plant() ? pollen[0] : pollen[1];
    ASSERT_NE(carrier->plant(), nullptr);
    EXPECT_EQ(pollen[0]->plant() && pollen[1]->plant(), false) << "only one carries the seed";
    auto* seed = dynamic_cast<item::ItemGeneticPlant*>(carrier->plant());
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->definitionName(), Symbol(u"customGeneticPlant"));
    EXPECT_EQ(seed->generation(), 1u);
    const math::Vector3D target = carrier->flightTarget();
    draw();

    ASSERT_TRUE(secondsUntil([&] { return carrier->hasLanded(); }, 5.0f));
    item::Item* landed = itemNamed(u"customGeneticPlant");
    ASSERT_EQ(landed, seed);
    EXPECT_EQ(seed->state(), item::ItemGeneticPlant::SEED);
    EXPECT_LT((seed->position() - target).length(), 2.0f);
    expectCrossed(seed->grownPlant().dna());
    EXPECT_TRUE(secondsUntil([] { return pollenFlying().empty(); }, 4.0f)) << "the clouds fade and go";
}

// Every crossed seed lands where the player sees it: the island clears away
// what lies outside the window whenever play starts on it, so a seed out of
// view would be lost with the next load.
TEST_F(BreedingTest, EveryCrossedSeedLandsInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(twoFlowers());
    for (int bred = 0; bred < 8; ++bred) {
        ASSERT_TRUE(secondsUntil([] { return !pollenFlying().empty(); }, 30.0f)) << "no pollen, seed " << bred;
        const std::vector<item::ItemPollen*> pollen = pollenFlying();
        item::ItemPollen* carrier = pollen[0]->plant() ? pollen[0] : pollen[1];
        ASSERT_TRUE(secondsUntil([&] { return carrier->hasLanded(); }, 5.0f));
        item::Item* seed = itemNamed(u"customGeneticPlant");
        ASSERT_NE(seed, nullptr);
        EXPECT_TRUE(seed->isOnScreen()) << "seed " << bred << " at " << seed->position().x << ", "
                                        << seed->position().z;
        // Gone again, so that the plants breed once more when the clouds have faded.
        seed->markForRemoval();
        ASSERT_TRUE(secondsUntil([] { return pollenFlying().empty(); }, 4.0f));
    }
}

// Saved while the pollen flies, the seed is on the island at once and in the
// saved game with its DNA; read back, it has its DNA (its generation is
// not kept).
TEST_F(BreedingTest, ASaveWhileThePollenFliesKeepsTheSeedAndItsDna) {
    ASSERT_NO_FATAL_FAILURE(twoFlowers());
    ASSERT_TRUE(secondsUntil([] { return !pollenFlying().empty(); }, 30.0f)) << "no pollen";
    play(1.0f);
    user::UserManager& users = user::UserManager::instance();
    ASSERT_TRUE(users.save());
    auto* seed = dynamic_cast<item::ItemGeneticPlant*>(itemNamed(u"customGeneticPlant"));
    ASSERT_NE(seed, nullptr) << "the seed is dropped when the game is saved";
    std::unique_ptr<plant::DNA> crossed(seed->grownPlant().dna().clone());
    expectCrossed(*crossed);

    ASSERT_TRUE(users.addProfile(String(u"Other")));
    ASSERT_TRUE(users.loadProfile(String(u"Other")));
    ASSERT_TRUE(users.loadProfile(String(u"Tester")));
    play(0.5f);
    auto* read = dynamic_cast<item::ItemGeneticPlant*>(itemNamed(u"customGeneticPlant"));
    ASSERT_NE(read, nullptr);
    const plant::DNA& dna = read->grownPlant().dna();
    EXPECT_TRUE(sameColor(dna.flower.colorOuter, crossed->flower.colorOuter));
    EXPECT_TRUE(sameColor(dna.flower.colorInner, crossed->flower.colorInner));
    EXPECT_EQ(dna.trunk.numSegments.m_first, crossed->trunk.numSegments.m_first);
    EXPECT_EQ(dna.trunk.numSegments.m_second, crossed->trunk.numSegments.m_second);
    EXPECT_EQ(read->generation(), 0u);
}

// Grown flowers breed only once the coral castle's garden task lies behind
// the player: not while an earlier task or the garden task itself is the
// story's, from the task after it on. The player sails home from the task's
// island to the two flowers there; each flower tries every 5 to 10 seconds.
TEST_F(BreedingTest, GrownFlowersBreedOnlyOnceTheGardenTaskLiesBehind) {
    newPlayer(PLAYER);
    ASSERT_TRUE(reachHomeIsland());
    const std::vector<Symbol> tasks = metagame::Progression::instance()->taskNames();
    const auto garden = std::find(tasks.begin(), tasks.end(), Symbol(u"growPurpleAndOrangeFlower"));
    ASSERT_TRUE(garden != tasks.end() && garden + 1 != tasks.end());
    const struct {
        const char16_t* task;
        bool breeds;
    } STAGES[] = {{u"digCannon", false}, {u"growPurpleAndOrangeFlower", false}, {(garden + 1)->text(), true}};
    for (const auto& stage : STAGES) {
        SCOPED_TRACE(String(stage.task).toUtf8());
        runScript(u"'" + std::u16string(stage.task) + u"' resetAndStartTask");
        ASSERT_TRUE(reachTaskHome()) << currentScreen();
        ASSERT_TRUE(travelToIsland(u"outsetIsland")) << currentScreen();
        if (itemsOf(u"islandFlowerGrown").size() < 2) {
            ASSERT_NO_FATAL_FAILURE(secondFlower());
        }
        EXPECT_EQ(island::gameServices().purpleAndOrangeFlowerGrown(), stage.breeds);
        EXPECT_EQ(secondsUntil([] { return !pollenFlying().empty(); }, 12.0f).has_value(), stage.breeds);
    }
}

}  // namespace marova2_testing

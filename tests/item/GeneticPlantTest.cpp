// Genetic plants on a fake wall clock: the kind's keys and seeds, the life
// of a seed (sprouting by itself, being held and dropped, a sprout dying
// unwatered, watering), the saved form with its 64-bit creation time, the
// prices, the picture budget, and breeding through pollen with what keeps it
// from happening.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "island/Area.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemDatabase.h"
#include "item/ItemGeneticPlant.h"
#include "item/ItemPickups.h"
#include "item/ItemTypes.h"
#include "math/Random.h"
#include "plant/DNA.h"
#include "plant/Plant.h"
#include "plant/PlantVisuals.h"
#include "platform/Clock.h"

namespace genetic_plant_testing {

// The progression has passed the purple and orange flower, or not.
class FlowerProgress : public island::GameServices {
public:
    // Answers purpleAndOrangeFlowerGrown with the flag given at construction. The breeding tests
    // install one with true, or false to hold breeding back.
    explicit FlowerProgress(bool grown) : m_grown(grown) {}
    bool purpleAndOrangeFlowerGrown() const override { return m_grown; }

private:
    bool m_grown;
};

// The fake calendar's starting value. New plants take it as their creation time until a test
// advances now.
constexpr std::int64_t GENETIC_PLANT_TEST_START = 1700000000;

// Registers the plant and pollen makers and points the platform calendar at now, so a test moves
// the wall clock by adding seconds to now. TearDown undoes these in reverse order.
class GeneticPlantFixture : public island_testing::ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        item::registerItemType(Symbol(u"geneticPlant"), &item::ItemGeneticPlantDefinition::make);
        item::registerItemType(Symbol(u"pollen"), &item::ItemPollenDefinition::make);
        // The lambda captures this, so TearDown must clear the source before the fixture is gone.
        platform::setCalendarSource([this] { return now; });
    }
    void TearDown() override {
        platform::setCalendarSource({});
        island::installGameServices(nullptr);
        item::unregisterItemType(Symbol(u"pollen"));
        item::unregisterItemType(Symbol(u"geneticPlant"));
        ItemFixture::TearDown();
    }

    // Files the parsed dictionary, then returns whatever the database holds under its name key.
    item::ItemDefinition* define(const char16_t* script) {
        const bang::Token t = value(script);
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(t.dictionary());
        const bang::Token* name = t.dictionary().lookup(Symbol(u"name"));
        return item::ItemDatabase::instance().definition(name ? name->symbol() : Symbol());
    }
    item::ItemGeneticPlantDefinition& plantKind(const char16_t* script) {
        auto* made = dynamic_cast<item::ItemGeneticPlantDefinition*>(define(script));
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // The unique_ptr owns the item and it is never inserted into the island, so such plants update
    // only when a test calls them.
    std::unique_ptr<item::ItemGeneticPlant> seedOf(item::ItemGeneticPlantDefinition& kind) {
        item::Item* made = kind.createItem();
        EXPECT_NE(made, nullptr);
        return std::unique_ptr<item::ItemGeneticPlant>(dynamic_cast<item::ItemGeneticPlant*>(made));
    }
    // Defined on first use (definitions are not made again while items of them live).
    item::ItemGeneticPlantDefinition& daisy() {
        if (auto* known = dynamic_cast<item::ItemGeneticPlantDefinition*>(
                item::ItemDatabase::instance().definition(Symbol(u"daisy"))))
            return *known;
        // daisy costs 40, gains 0.3 maturity per watering and matures at rate 0.5. Its sprout and
        // mature names differ, so the display name shows the stage.
        return plantKind(
            u"( type: 'geneticPlant' name: 'daisy' cost: 40 sproutDisplayName: \"Sprout\" "
            u"  matureDisplayName: \"Daisy\" dna: [ ( maturePerWatering: [ 0.3 0.3 ] matureRate: [ 0.5 0.5 ] ) ] )");
    }

    std::int64_t now = GENETIC_PLANT_TEST_START;
};

// ---- the kind -----------------------------------------------------------------------------------------

using GeneticPlantKindTest = GeneticPlantFixture;

TEST_F(GeneticPlantKindTest, TheKindReadsItsKeysAndMakesSeedsOfItsGenes) {
    item::ItemGeneticPlantDefinition& kind = plantKind(
        u"( type: 'geneticPlant' name: 'rose' randomSeed: 77 startMature: 'true' "
        u"  sproutDisplayName: \"Little rose\" matureDisplayName: \"Rose\" "
        u"  dna: [ ( recursionDepth: [ 2 2 ] ) 5 ( matureRate: [ 1 1 ] ) ] )");
    EXPECT_EQ(kind.dnaCount(), 2u) << "what is no dictionary is left out";
    EXPECT_EQ(kind.randomSeed(), 77u);
    EXPECT_TRUE(kind.startsMature());
    std::unique_ptr<item::ItemGeneticPlant> rose = seedOf(kind);
    ASSERT_NE(rose, nullptr);
    EXPECT_EQ(rose->grownPlant().randomSeed(), 77u);
    // startMature makes the seed MATURE with maturity 1 at generation 0, stamped with the
    // calendar's current value.
    EXPECT_EQ(rose->state(), item::ItemGeneticPlant::MATURE);
    EXPECT_EQ(rose->grownPlant().maturity(), 1.0f);
    EXPECT_EQ(rose->generation(), 0u);
    EXPECT_EQ(rose->creationTime(), GENETIC_PLANT_TEST_START);
    EXPECT_EQ(rose->displayName(), String(u"Rose"));
    EXPECT_EQ(rose->grownPlant().elementLimit(), item::ItemGeneticPlant::ELEMENT_LIMIT);
}

TEST_F(GeneticPlantKindTest, TheGemFlowerShowsAThousandPicturesOthersThirty) {
    std::unique_ptr<item::ItemGeneticPlant> gem =
        seedOf(plantKind(u"( type: 'geneticPlant' name: 'flowerGem' dna: [ ( ) ] )"));
    std::unique_ptr<item::ItemGeneticPlant> other = seedOf(daisy());
    // The kind named flowerGem gets 1000 pictures, where daisy gets 30.
    EXPECT_EQ(gem->grownPlant().elementLimit(), 1000u);
    EXPECT_EQ(other->grownPlant().elementLimit(), 30u);
}

TEST_F(GeneticPlantKindTest, AKindWithoutGenesMakesNoItemAndASavedOneIsLeftOut) {
    plantKind(u"( type: 'geneticPlant' name: 'barren' dna: [ ] )");
    testing_support::CaptureStream warnings;
    // Without genes, both making and restoring give null, and the warning names the missing dna
    // key.
    EXPECT_EQ(item::ItemDatabase::instance().definition(Symbol(u"barren"))->createItem(), nullptr);
    EXPECT_EQ(item::Item::restore(value(u"( type: 'item' definition: 'barren' state: 'seed' )").dictionary()),
              nullptr);
    EXPECT_NE(warnings.text().find("has no \"dna\""), std::string::npos);
}

// ---- a seed's life on the wall clock -------------------------------------------------------------

using GeneticPlantLifeTest = GeneticPlantFixture;

TEST_F(GeneticPlantLifeTest, AFreeSeedSproutsAfterHalfAnHourAHeldOneNever) {
    std::unique_ptr<item::ItemGeneticPlant> free = seedOf(daisy());
    std::unique_ptr<item::ItemGeneticPlant> held = seedOf(daisy());
    EXPECT_TRUE(free->isPickUpable());
    EXPECT_FALSE(free->canBeWatered());
    held->onPickedUp(nullptr);
    // At exactly 1800 s after creation the free seed still waits; one more second makes it sprout,
    // so the wait must be strictly longer than 1800.
    now += 1800;
    free->update(0.1f);
    EXPECT_EQ(free->state(), item::ItemGeneticPlant::SEED) << "not before 1800 s have passed";
    now += 1;
    free->update(0.1f);
    // The held seed ignores the clock: even 101801 s after creation it stays a seed, and its state
    // time just sums its own frames, 0.1 + 0.5 = 0.6.
    held->update(0.1f);
    EXPECT_EQ(free->state(), item::ItemGeneticPlant::SPROUT);
    EXPECT_FALSE(free->isPickUpable());
    EXPECT_TRUE(free->canBeWatered());
    EXPECT_EQ(held->state(), item::ItemGeneticPlant::SEED);
    now += 100000;
    held->update(0.5f);
    EXPECT_EQ(held->state(), item::ItemGeneticPlant::SEED);
    EXPECT_FLOAT_EQ(held->stateTime(), 0.6f);

    // Dropped: the clock of the state starts over, not the seed's age.
    held->onDropped(nullptr);
    EXPECT_EQ(held->stateTime(), 0.0f);
    EXPECT_EQ(held->creationTime(), GENETIC_PLANT_TEST_START);
    // Its age is already far past 1800 s, so the first update after dropping sprouts it.
    held->update(0.1f);
    EXPECT_EQ(held->state(), item::ItemGeneticPlant::SPROUT) << "sprouts on the next frame";
}

TEST_F(GeneticPlantLifeTest, ASproutDiesADayAfterItsSeedWasMadeUnlessWatered) {
    std::unique_ptr<item::ItemGeneticPlant> sprout = seedOf(daisy());
    std::unique_ptr<item::ItemGeneticPlant> watered = seedOf(daisy());
    sprout->plant();
    watered->plant();
    EXPECT_EQ(sprout->displayName(), String(u"Sprout"));
    // At exactly 86400 s after the seed was made the sprout lives, and at 86401 it dies. Watering
    // before then moves the other plant to GROW.
    now += 86400;
    sprout->update(0.1f);
    EXPECT_EQ(sprout->state(), item::ItemGeneticPlant::SPROUT);
    watered->onWatered();
    EXPECT_EQ(watered->state(), item::ItemGeneticPlant::GROW);
    EXPECT_FLOAT_EQ(watered->grownPlant().destinationMaturity(), 0.3f) << "the water counts at once";
    now += 1;
    sprout->update(0.1f);
    watered->update(0.1f);
    EXPECT_EQ(sprout->state(), item::ItemGeneticPlant::SPROUT_DIE);
    EXPECT_EQ(watered->state(), item::ItemGeneticPlant::GROW);
    EXPECT_EQ(sprout->displayName(), String(u"Sprout"));
    // A dying sprout keeps its name but can no longer be hit at its own projected position.
    EXPECT_FALSE(sprout->hitTest(island->camera().project(sprout->position())));

    // A sprout read back a day and more after its making dies on its first update.
    bang::Dictionary saved;
    // Set back to SPROUT and saved with its original creation time, now 86401 s old, so the
    // restored plant dies even on a zero-length update.
    watered->setState(item::ItemGeneticPlant::SPROUT);
    watered->write(saved);
    std::unique_ptr<item::Item> loaded(item::Item::restore(saved));
    auto* loadedPlant = dynamic_cast<item::ItemGeneticPlant*>(loaded.get());
    ASSERT_NE(loadedPlant, nullptr);
    EXPECT_EQ(loadedPlant->state(), item::ItemGeneticPlant::SPROUT);
    loadedPlant->update(0.0f);
    EXPECT_EQ(loadedPlant->state(), item::ItemGeneticPlant::SPROUT_DIE);
}

TEST_F(GeneticPlantLifeTest, AGrowingPlantMaturesByItsWater) {
    std::unique_ptr<item::ItemGeneticPlant> plant = seedOf(daisy());
    plant->plant();
    // Watered four times before growing; the loop allows up to 30 frames of 0.25 s, 7.5 s in all,
    // to reach MATURE.
    for (int i = 0; i < 4; ++i) plant->onWatered();
    for (int frame = 0; frame < 30 && plant->state() == item::ItemGeneticPlant::GROW; ++frame) plant->update(0.25f);
    EXPECT_EQ(plant->state(), item::ItemGeneticPlant::MATURE);
    EXPECT_EQ(plant->displayName(), String(u"Daisy"));
    EXPECT_GE(plant->grownPlant().maturity(), 1.0f);
    const float destination = plant->grownPlant().destinationMaturity();
    plant->onWatered();
    EXPECT_EQ(plant->grownPlant().destinationMaturity(), destination) << "a grown plant takes no more water";
}

// ---- the saved form and the price ---------------------------------------------------------------

using GeneticPlantSavedTest = GeneticPlantFixture;

TEST_F(GeneticPlantSavedTest, TheCreationTimeKeepsItsLow32BitsAsUnsignedText) {
    const struct {
        std::int64_t made;
        const char* written;
        std::int64_t readBack;
    } cases[] = {
        {1700000000, "1700000000", 1700000000},
        {(std::int64_t(1) << 31) + 5, "2147483653", (std::int64_t(1) << 31) + 5},
        {(std::int64_t(1) << 32) - 1, "4294967295", (std::int64_t(1) << 32) - 1},
        {(std::int64_t(1) << 32) + 7, "7", 7},
    };
    item::ItemGeneticPlantDefinition& kind = daisy();
    // write keeps only the low 32 bits, as unsigned decimal text. 2^31 + 5 prints as 2147483653,
    // 2^32 − 1 as 4294967295, and 2^32 + 7 loses its high bit and reads back as 7.
    for (const auto& c : cases) {
        std::unique_ptr<item::ItemGeneticPlant> plant = seedOf(kind);
        plant->setCreationTime(c.made);
        bang::Dictionary saved;
        plant->write(saved);
        const bang::Token* text = saved.lookup(Symbol(u"creationTime"));
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->type(), bang::TYPE_STRING);
        // Stored as a string token, not a number.
        EXPECT_EQ(text->string().toUtf8(), c.written);
        std::unique_ptr<item::Item> back(item::Item::restore(saved));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(static_cast<item::ItemGeneticPlant*>(back.get())->creationTime(), c.readBack) << c.written;
    }
}

TEST_F(GeneticPlantSavedTest, TheStateAndThePlantComeBackAndAnUnknownStateStandsStill) {
    std::unique_ptr<item::ItemGeneticPlant> grown = seedOf(daisy());
    grown->makeMature();
    grown->setPosition(math::Vector3D(-50, -40, -60));
    bang::Dictionary saved;
    grown->write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"state"))->symbol(), Symbol(u"mature"));
    EXPECT_EQ(saved.lookup(Symbol(u"definition"))->symbol(), Symbol(u"daisy"));
    std::unique_ptr<item::Item> back(item::Item::restore(saved));
    auto* plant = static_cast<item::ItemGeneticPlant*>(back.get());
    EXPECT_EQ(plant->state(), item::ItemGeneticPlant::MATURE);
    EXPECT_EQ(plant->grownPlant().maturity(), 1.0f);
    EXPECT_EQ(plant->grownPlant().randomSeed(), grown->grownPlant().randomSeed());

    // Replaces the state with an unknown name and the creation time with text that is no whole
    // number. The state falls to NONE and the time to the current now, with a warning.
    saved.insert(Symbol(u"state"), bang::Token(Symbol(u"wilted")));
    saved.insert(Symbol(u"creationTime"), bang::Token(String(u"soon")));
    testing_support::CaptureStream warnings;
    std::unique_ptr<item::Item> odd(item::Item::restore(saved));
    auto* stuck = static_cast<item::ItemGeneticPlant*>(odd.get());
    EXPECT_EQ(stuck->state(), item::ItemGeneticPlant::NONE);
    EXPECT_EQ(stuck->creationTime(), now) << "a creation time that is no number is kept as now";
    EXPECT_NE(warnings.text().find("no whole number"), std::string::npos);
    // NONE never advances, even 100000 s later. It has no name and zero-width bounds, and it
    // writes and restores as NONE again.
    now += 100000;
    stuck->update(1.0f);
    EXPECT_EQ(stuck->state(), item::ItemGeneticPlant::NONE);
    EXPECT_EQ(stuck->displayName(), String());
    // Starts from non-zero values, so a zero width shows that localBounds overwrote them.
    math::Rectangle bounds(1, 2, 3, 4);
    stuck->localBounds(bounds);
    EXPECT_EQ(bounds.m_w, 0.0f);
    bang::Dictionary again;
    stuck->write(again);
    std::unique_ptr<item::Item> still(item::Item::restore(again));
    EXPECT_EQ(static_cast<item::ItemGeneticPlant*>(still.get())->state(), item::ItemGeneticPlant::NONE);
}

TEST_F(GeneticPlantSavedTest, ThePriceFollowsTheStateTheGenerationAndTheCreationTime) {
    item::ItemGeneticPlantDefinition& kind = daisy();
    // The creation time 2^32 + 12345 has low 32 bits 12345, the seed priceDraw gives math::Random,
    // so the expected prices repeat the draws made for that creation time.
    const std::int64_t made = (std::int64_t(1) << 32) + 12345;
    const auto priceDraw = [](int a, int b) { return math::Random(12345).nextInt(a, b); };
    // A generation-0 seed sells at a quarter of the cost, 10. Seeds and mature plants of
    // generation 2 or 3 draw and triple, and those of generation 7 or 9 draw and quintuple.
    // Sprouts and NONE sell at 10, and dying sprouts at 1.
    const struct {
        std::int32_t state;
        unsigned generation;
        std::int32_t price;
    } cases[] = {
        {item::ItemGeneticPlant::SEED, 0, 10},  // a quarter of the cost 40
        {item::ItemGeneticPlant::SEED, 3, priceDraw(10, 50) * 3},
        {item::ItemGeneticPlant::SEED, 9, priceDraw(10, 50) * 5},
        {item::ItemGeneticPlant::SPROUT, 9, 10},
        {item::ItemGeneticPlant::SPROUT_DIE, 9, 1},
        {item::ItemGeneticPlant::GROW, 0, priceDraw(50, 100)},
        {item::ItemGeneticPlant::MATURE, 2, priceDraw(50, 100) * 3},
        {item::ItemGeneticPlant::MATURE, 7, priceDraw(50, 100) * 5},
        {item::ItemGeneticPlant::NONE, 7, 10},
    };
    for (const auto& c : cases) {
        // Built directly from the kind's first gene set, with random seed 1 and the case's
        // generation, without createItem.
        item::ItemGeneticPlant plant(&kind, kind.dna(0).clone(), 1, c.generation);
        plant.setCreationTime(made);
        plant.setState(c.state);
        // Asked twice: the price follows from the creation time rather than a fresh draw, so both
        // answers match.
        EXPECT_EQ(plant.sellPrice(), c.price) << "state " << c.state << " generation " << c.generation;
        EXPECT_EQ(plant.sellPrice(), c.price) << "the same every time";
    }
}

// ---- breeding -----------------------------------------------------------------------------------------

class GeneticPlantBreedingTest : public GeneticPlantFixture {
protected:
    // Loads a script library whose launchPollen records each call and lets the flower progress
    // through. It defines pollen unless a subclass turned definesPollen off.
    void SetUp() override {
        GeneticPlantFixture::SetUp();
        const std::string library = dir.file("pollenLaunch.!");
        ASSERT_TRUE(testing_support::writeFile(library, "( launchPollen: { 'launchPollen' recordCall } )"));
        ASSERT_TRUE(startUp->scriptManager().loadScriptLibrary(string::fromUtf8(library)));
        // Every cell of the walking area above the sea.
        for (island::AreaCell& cell : island->area()->cells()) cell.position.y = 5.0f;
        island::installGameServices(std::make_unique<FlowerProgress>(true));
        if (definesPollen) define(u"( type: 'pollen' name: 'pollen' )");
        // grownDaisy starts mature with a red inner flower colour, and customGeneticPlant is the
        // kind the children are made of.
        grown = &plantKind(
            u"( type: 'geneticPlant' name: 'grownDaisy' startMature: 'true' "
            u"  dna: [ ( flower: ( colorInner: [ 1 0 0 1 ] ) ) ] )");
        plantKind(u"( type: 'geneticPlant' name: 'customGeneticPlant' dna: [ ( ) ] )");
    }
    item::ItemGeneticPlant* plantOnIsland(item::ItemGeneticPlantDefinition& kind, const math::Vector3D& at,
                                          unsigned generation) {
        // Every plant gets random seed 5 and the given generation; a startMature kind is matured
        // before insertion.
        auto* made = new item::ItemGeneticPlant(&kind, kind.dna(0).clone(), 5, generation);
        if (kind.startsMature()) made->makeMature();
        made->setPosition(at);
        island->insertObject(made);
        return made;
    }
    std::vector<item::ItemPollen*> pollenOnIsland() const {
        std::vector<item::ItemPollen*> found;
        for (item::Item* i = island->firstItem(); i; i = island->nextItem(i))
            if (auto* pollen = dynamic_cast<item::ItemPollen*>(i)) found.push_back(pollen);
        return found;
    }
    // Runs the plant past its breed timer.
    static void breedOnce(item::ItemGeneticPlant& plant) {
        // One update of the timer plus 0.01 s passes the timer in a single frame.
        const float timer = plant.breedTimer();
        plant.update(timer + 0.01f);
    }

    item::ItemGeneticPlantDefinition* grown = nullptr;
    bool definesPollen = true;
};

TEST_F(GeneticPlantBreedingTest, TwoGrownPlantsSendAChildInPollenToTheSand) {
    item::ItemGeneticPlant* a = plantOnIsland(*grown, math::Vector3D(-100, -40, -50), 2);
    // Generations 2 and 6 give a child of generation 7, one above the larger.
    item::ItemGeneticPlant* b = plantOnIsland(*grown, math::Vector3D(-200, -40, -80), 6);
    EXPECT_GE(a->breedTimer(), 5.0f);
    EXPECT_LE(a->breedTimer(), 10.0f);
    breedOnce(*a);
    EXPECT_GE(a->breedTimer(), 5.0f) << "a new wait";
    const std::vector<item::ItemPollen*> pollen = pollenOnIsland();
    ASSERT_EQ(pollen.size(), 2u);
    // One of the two pollen items carries the seed child and the other is empty. The test does not
    // rely on their order in the list, so it tells them apart by plant().
    item::ItemPollen* carrying = pollen[0]->plant() ? pollen[0] : pollen[1];
    item::ItemPollen* plain = carrying == pollen[0] ? pollen[1] : pollen[0];
    ASSERT_NE(carrying->plant(), nullptr);
    EXPECT_EQ(plain->plant(), nullptr);
    auto* child = dynamic_cast<item::ItemGeneticPlant*>(carrying->plant());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->definitionName(), Symbol(u"customGeneticPlant"));
    EXPECT_EQ(child->generation(), 7u);
    EXPECT_EQ(child->state(), item::ItemGeneticPlant::SEED);
    // Both fly to the same cell at y 5, lifted there by SetUp.
    EXPECT_EQ(carrying->flightTarget(), plain->flightTarget());
    EXPECT_EQ(carrying->flightTarget().y, 5.0f) << "a cell above the sea";
    EXPECT_EQ(carrying->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(plain->color(), Color(1, 0, 0, 1)) << "the partner's flower colour";
    EXPECT_EQ(carrying->position(), carrying->flightStart()) << "placed where its flight starts";
    EXPECT_EQ(plain->position(), plain->flightStart());
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"launchPollen", "launchPollen"}));
    // Each recorded launch carries a worldPosition: the carrying pollen's flight start in x and y,
    // and each plant's own z.
    const math::Vector3D launchedAt = island_testing::g_recordedCalls[0].point(u"worldPosition");
    EXPECT_NEAR(launchedAt.x, carrying->flightStart().x, 0.01f);
    EXPECT_NEAR(launchedAt.y, carrying->flightStart().y, 0.01f);
    EXPECT_NEAR(launchedAt.z, a->position().z, 0.01f) << "on the plane through the plant";
    EXPECT_NEAR(island_testing::g_recordedCalls[1].point(u"worldPosition").z, b->position().z, 0.01f);

    // While pollen flies, no plant breeds again.
    breedOnce(*a);
    EXPECT_EQ(pollenOnIsland().size(), 2u);
}

// Each case sets up two grown plants and one obstacle, then breeds once. It expects no new pollen
// and no launch call, only a restarted wait. Afterwards the island is emptied and
// customGeneticPlant is redefined as a plant kind.
TEST_F(GeneticPlantBreedingTest, NothingBreedsWhileSomethingStandsInTheWay) {
    const struct {
        const char* what;
        bool flowerGrown;
        std::int32_t thirdState;  // of a third plant; -1 for none
        bool pollenFlying;
        bool childKind;
    } cases[] = {
        {"the flower task ahead", false, -1, false, true},
        {"a seed on the island", true, item::ItemGeneticPlant::SEED, false, true},
        {"a sprout on the island", true, item::ItemGeneticPlant::SPROUT, false, true},
        {"pollen on the island", true, -1, true, true},
        {"no child kind", true, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        island::installGameServices(std::make_unique<FlowerProgress>(c.flowerGrown));
        // Redefining customGeneticPlant with no type makes it a plain kind, and breeding rejects
        // it with a warning that names it.
        if (!c.childKind) define(u"( name: 'customGeneticPlant' )");
        item::ItemGeneticPlant* a = plantOnIsland(*grown, math::Vector3D(-100, -40, -50), 0);
        plantOnIsland(*grown, math::Vector3D(-200, -40, -80), 0);
        if (c.thirdState >= 0)
            plantOnIsland(*grown, math::Vector3D(-150, -40, -60), 0)->setState(c.thirdState);
        // This pollen is the only one counted afterwards.
        if (c.pollenFlying) island->insertObject(item::ItemDatabase::instance().definition(Symbol(u"pollen"))->createItem());
        testing_support::CaptureStream warnings;
        breedOnce(*a);
        EXPECT_EQ(pollenOnIsland().size(), c.pollenFlying ? 1u : 0u);
        EXPECT_GE(a->breedTimer(), 5.0f) << "the wait starts over in every case";
        EXPECT_TRUE(island_testing::g_recordedCalls.empty());
        if (!c.childKind) {
            EXPECT_NE(warnings.text().find("customGeneticPlant"), std::string::npos);
        }
        while (item::Item* left = island->firstItem()) island->removeObject(left);
        plantKind(u"( type: 'geneticPlant' name: 'customGeneticPlant' dna: [ ( ) ] )");
    }
}

TEST_F(GeneticPlantBreedingTest, PollinationNeedsAGeneticPlantKindAndMarksTheQuestChild) {
    // Kinds that are missing, plain or gene-less each warn that nothing is pollinated and launch
    // no pollen. A genetic plant kind, with true as the last argument, yields a special child
    // flying to the given target.
    item::ItemGeneticPlant* a = plantOnIsland(*grown, math::Vector3D(-100, -40, -50), 0);
    item::ItemGeneticPlant* b = plantOnIsland(*grown, math::Vector3D(-200, -40, -80), 0);
    define(u"( name: 'plainFlower' )");
    plantKind(u"( type: 'geneticPlant' name: 'barren' dna: [ ] )");
    for (const char16_t* kind : {u"missingFlower", u"plainFlower", u"barren"}) {
        testing_support::CaptureStream warnings;
        a->pollinate(*b, math::Vector3D(-120, 5, -70), Symbol(kind), true);
        EXPECT_TRUE(pollenOnIsland().empty()) << String(kind).toUtf8();
        EXPECT_NE(warnings.text().find("nothing is pollinated"), std::string::npos);
    }
    a->pollinate(*b, math::Vector3D(-120, 5, -70), Symbol(u"customGeneticPlant"), true);
    const std::vector<item::ItemPollen*> pollen = pollenOnIsland();
    ASSERT_EQ(pollen.size(), 2u);
    item::ItemPollen* carrying = pollen[0]->plant() ? pollen[0] : pollen[1];
    ASSERT_NE(carrying->plant(), nullptr);
    EXPECT_TRUE(carrying->plant()->isSpecial());
    EXPECT_EQ(carrying->flightTarget(), math::Vector3D(-120, 5, -70));
}

class GeneticPlantWithoutPollenTest : public GeneticPlantBreedingTest {
protected:
    // Set in the constructor, which runs before SetUp reads definesPollen.
    GeneticPlantWithoutPollenTest() { definesPollen = false; }
};

TEST_F(GeneticPlantWithoutPollenTest, APollenDefinitionOfTheWrongKindOrNoneDropsTheChildWithAWarning) {
    // The cases build on each other: the pollen name is first undefined, then a genetic plant
    // kind, then a plain item. Each time neither pollen nor seed appears, only the two plants
    // stay, and no launch script runs.
    item::ItemGeneticPlant* a = plantOnIsland(*grown, math::Vector3D(-100, -40, -50), 0);
    item::ItemGeneticPlant* b = plantOnIsland(*grown, math::Vector3D(-200, -40, -80), 0);
    const struct {
        const char* what;
        const char16_t* pollenDefinition;  // null: none
    } cases[] = {
        {"none", nullptr},
        {"an item of another kind", u"( type: 'geneticPlant' name: 'pollen' dna: [ ( ) ] )"},
        {"a plain item", u"( name: 'pollen' )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pollenDefinition) define(c.pollenDefinition);
        testing_support::CaptureStream warnings;
        a->pollinate(*b, math::Vector3D(-120, 5, -70), Symbol(u"customGeneticPlant"), false);
        EXPECT_TRUE(pollenOnIsland().empty());
        std::size_t items = 0;
        for (item::Item* i = island->firstItem(); i; i = island->nextItem(i)) ++items;
        EXPECT_EQ(items, 2u) << "only the two plants: no seed lands without its pollen";
        EXPECT_NE(warnings.text().find("no pollen definition 'pollen'"), std::string::npos);
        EXPECT_TRUE(island_testing::g_recordedCalls.empty());
    }
}

// ---- the picture --------------------------------------------------------------------------------------

class GeneticPlantPictureTest : public GeneticPlantFixture {
protected:
    void TearDown() override {
        // grownStick defines its visuals in the PlantVisuals instance, so that instance is
        // destroyed before the base fixture tears down.
        plant::PlantVisuals::destroyInstance();
        GeneticPlantFixture::TearDown();
    }
    std::unique_ptr<item::ItemGeneticPlant> grownStick() {
        // Defines one visual, 'single', a 10 by 100 billboard. The stick's trunk uses it with one
        // attachment, so a mature stick is one picture.
        const std::string path = dir.file("config/plantVisuals.!");
        EXPECT_TRUE(testing_support::writeFile(
            path, "[ 'single' [ ( billboard: ( size: [ 10 100 ] ) heightRatio: 1 chain: 'false' flip: 'false' ) ] ]"));
        plant::PlantVisuals::instance().define(database, string::fromUtf8(path));
        std::unique_ptr<item::ItemGeneticPlant> stick = seedOf(plantKind(
            u"( type: 'geneticPlant' name: 'stick' dna: [ ( trunk: ( visual: 'single' numAttachments: [ 1 1 ] ) ) ] )"));
        stick->setPosition(math::Vector3D(-100, -40, -50));
        return stick;
    }
    // The screen point of a point of the item's frame.
    math::Vector2D onScreen(item::ItemGeneticPlant& plant, const math::Vector2D& local) {
        // screenProjection gives the screen point and scale of the item's position; a local point
        // maps by scaling and adding.
        math::Vector2D at, scale;
        Color color;
        plant.screenProjection(plant.position(), at, scale, color);
        return math::Vector2D(at.x + local.x * scale.x, at.y + local.y * scale.y);
    }
};

TEST_F(GeneticPlantPictureTest, AGrownPlantIsHitAndMeasuredByItsPicturesAndANamelessStateShowsNothing) {
    std::unique_ptr<item::ItemGeneticPlant> stick = grownStick();
    stick->makeMature();
    math::Rectangle bounds;
    stick->localBounds(bounds);
    // A mature stick measures as its one 10 by 100 picture.
    EXPECT_FLOAT_EQ(bounds.m_w, 10.0f);
    EXPECT_FLOAT_EQ(bounds.m_h, 100.0f);
    std::vector<math::Rectangle> parts;
    stick->boundingRectangles(parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_FLOAT_EQ(parts[0].m_h, 100.0f);
    const math::Vector2D middle(bounds.m_x + bounds.m_w / 2, bounds.m_y + bounds.m_h / 2);
    EXPECT_TRUE(stick->hitTest(onScreen(*stick, middle)));
    // 40 to the right of the middle lies outside the 10-wide picture.
    EXPECT_FALSE(stick->hitTest(onScreen(*stick, middle + math::Vector2D(40, 0))));
    island_testing::QuadRecorder mature;
    stick->draw2D(mature);
    EXPECT_EQ(mature.drawnQuads().size(), 1u);

    // A dying sprout has nothing to hit and zero bounds, though its picture was shown before.
    stick->setState(item::ItemGeneticPlant::SPROUT_DIE);
    EXPECT_FALSE(stick->hitTest(onScreen(*stick, middle)));
    stick->localBounds(bounds);
    EXPECT_EQ(bounds.m_w, 0.0f);
    EXPECT_EQ(bounds.m_h, 0.0f);

    // With no named state, nothing is drawn and no rectangles come back; boundingRectangles
    // empties the list that held one.
    stick->setState(item::ItemGeneticPlant::NONE);
    island_testing::QuadRecorder none;
    stick->draw2D(none);
    EXPECT_TRUE(none.drawnQuads().empty());
    stick->boundingRectangles(parts);
    EXPECT_TRUE(parts.empty());
}

}  // namespace genetic_plant_testing

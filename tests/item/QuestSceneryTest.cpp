// Quest scenery: fixed positions, the waterfall that starts after its task
// and flows at once when play begins, the foliage that goes once the spiders
// are cleared, the door's gems of quests ahead, and the crystal boulder broken
// open and read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/GameServices.h"
#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemDatabase.h"
#include "item/ItemQuestScenery.h"
#include "item/ItemTypes.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"

namespace {

using namespace island_testing;
using math::Vector3D;

namespace scenery_testing {

// A progression of the task names, the current one at an index.
class Progression : public island::GameServices {
public:
    // Returns whatever the test last stored in current, with no check against the size of tasks.
    std::uint32_t currentTaskIndex() const override { return current; }
    // Searches tasks in order for the name, so "startWaterfall" gives 2 and "elderGame" gives 3. A
    // name not in the list gives 0, the same index as "first", so it is never ahead of any current
    // index.
    std::uint32_t taskIndex(Symbol name) const override {
        for (std::size_t i = 0; i < tasks.size(); ++i)
            if (Symbol(tasks[i].c_str()) == name) return static_cast<std::uint32_t>(i);
        return 0;
    }
    // The list order fixes the indices 0 to 4 that the tests assign to current: 1 is clearSpiders,
    // 2 is startWaterfall and 3 is elderGame.
    std::vector<std::u16string> tasks{u"first", u"clearSpiders", u"startWaterfall", u"elderGame", u"last"};
    std::uint32_t current = 0;
};

}  // namespace scenery_testing

class QuestSceneryTest : public ItemFixture {
protected:
    // Registers the five scenery types and installs the test progression. It also provides the
    // skeletons and the particle system that the definitions below name.
    void SetUp() override {
        ItemFixture::SetUp();
        // The order of this list matters: each registration below picks its type by its index in
        // types.
        for (const char16_t* type : {u"caveWaterfall", u"crystal", u"crystalBoulder", u"doorElements", u"doorFoliage"})
            types.push_back(Symbol(type));
        item::registerItemType(types[0], &item::ItemCaveWaterfallDefinition::make);
        item::registerItemType(types[1], &item::ItemCrystalDefinition::make);
        item::registerItemType(types[2], &item::ItemCrystalBoulderDefinition::make);
        item::registerItemType(types[3], &item::ItemDoorElementsDefinition::make);
        item::registerItemType(types[4], &item::ItemDoorFoliageDefinition::make);
        // The raw pointer is taken before the unique_ptr is moved into the services, because made
        // is empty after the move. The fixture only reads and writes current through it.
        auto made = std::make_unique<scenery_testing::Progression>();
        progression = made.get();
        island::installGameServices(std::move(made));
        // boulderBurst lasts 0.5 s, the span that the boulder test's 0.3 s and 0.6 s updates fall
        // on either side of; leaves backs the foliage.
        skeletonLasting(u"boulderBurst", 0.5f);
        skeletonLasting(u"leaves", 1.0f);
        // Three billboard bones of one quad each, so a door that shows everything renders 3 quads
        // and each hidden gem takes one away.
        skeletonFrom(u"dangerIslandDoorElements",
                     u"( root: ( name: 'root' children: [ "
                     u"  ( name: 'gemRed' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) "
                     u"  ( name: 'gemYellow' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) "
                     u"  ( name: 'gemGreen' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) ] ) )");
        // A one-emitter system registered as 'water' with a particle lifespan of 0.5 s, for the
        // waterfall's particleSystem key.
        auto* water = new ParticleSystemDefinition(Symbol(u"water"));
        auto* emitter = new EmitterDefinition();
        const bang::Token keys = value(u"( billboard: ( texture: 'dot' size: [ 1 1 ] ) chargeThreshold: 0.1 "
                                       u"particleLifespan: 0.5 )");
        {
            // Output written while the emitter reads its keys is captured, for the length of this
            // block only.
            testing_support::CaptureStream quiet;
            emitter->read(nullptr, keys.dictionary());
        }
        water->addEmitter(emitter);
        database->particleSystemFactory()->add(water);
    }
    void TearDown() override {
        // Every type registered in SetUp is removed again before the base teardown, so the
        // registrations do not carry over into other tests.
        for (Symbol type : types) item::unregisterItemType(type);
        ItemFixture::TearDown();
    }
    // Builds a script such as ( name: 'foliage' type: 'doorFoliage' skeleton: 'leaves' ) and
    // creates the definition from it. It then makes the item at (5, 5, 5) and inserts it into the
    // island, which holds it while the reference is used.
    item::Item& add(const char16_t* name, const char16_t* type, const char16_t* keys) {
        const String script = String(u"( name: '") + name + u"' type: '" + type + u"' " + keys + u" )";
        item::ItemDatabase::instance().createDefinition(value(script.text()).dictionary());
        item::Item* made = newItem(name, Vector3D(5, 5, 5));
        island->insertObject(made);
        return *made;
    }
    // Counts the quads of one main-pass render, the one with the empty pass name.
    static std::size_t quadsRendered(item::Item& item) {
        QuadRecorder canvas;
        item.render3D(canvas, Symbol::empty());
        return canvas.drawnQuads().size();
    }

    std::vector<Symbol> types;
    scenery_testing::Progression* progression = nullptr;
};

// Each fixed type is made at (5, 5, 5) yet reports its fixedPosition after insertion. The crystal,
// given the same key, stays where it was made.
TEST_F(QuestSceneryTest, FixedSceneryReturnsToItsPlaceOnInsertion) {
    const struct {
        const char16_t* name;
        const char16_t* type;
    } cases[] = {{u"waterfall", u"caveWaterfall"},
                 {u"boulder", u"crystalBoulder"},
                 {u"door", u"doorElements"},
                 {u"foliage", u"doorFoliage"}};
    for (const auto& c : cases) {
        item::Item& made = add(c.name, c.type, u"fixedPosition: [ -120 0 -60 ]");
        EXPECT_EQ(made.position(), Vector3D(-120, 0, -60)) << String(c.name).toUtf8();
    }
    item::Item& crystal = add(u"crystal", u"crystal", u"fixedPosition: [ -120 0 -60 ]");
    EXPECT_EQ(crystal.position(), Vector3D(5, 5, 5)) << "the crystal stands where it is put";
    EXPECT_FALSE(crystal.isTinted());
}

TEST_F(QuestSceneryTest, TheWaterfallRunsFromTheTaskAfterItsOwnAndFlowsAtPlayStart) {
    auto& waterfall = static_cast<item::ItemCaveWaterfall&>(add(u"waterfall", u"caveWaterfall",
                                                                 u"particleSystem: 'water'"));
    progression->current = 2;  // "startWaterfall" itself
    // isStarted is a static query answered from the progression. Index 2 is not enough; the index
    // after startWaterfall's own is needed.
    EXPECT_FALSE(item::ItemCaveWaterfall::isStarted());
    waterfall.onPlayMode();
    const std::size_t dry = quadsRendered(waterfall);
    // Half a second is the particles' whole lifespan. The rendered count must still equal the dry
    // count, so nothing was emitted.
    waterfall.update(0.5f);
    EXPECT_EQ(quadsRendered(waterfall), dry) << "off while its task is current";

    // At index 3 the waterfall counts as started. onPlayMode alone, without any update, already
    // gives more quads than the dry render.
    progression->current = 3;
    EXPECT_TRUE(item::ItemCaveWaterfall::isStarted());
    waterfall.onPlayMode();
    EXPECT_GT(quadsRendered(waterfall), dry) << "already flowing when play begins";
    QuadRecorder canvas;
    waterfall.render3D(canvas, Symbol(u"shadow"));
    EXPECT_TRUE(canvas.drawnQuads().empty()) << "the main pass only";
}

TEST_F(QuestSceneryTest, TheFoliageStaysUntilTheSpidersAreCleared) {
    item::Item& foliage = add(u"foliage", u"doorFoliage", u"skeleton: 'leaves'");
    // The foliage shows while the current index is 0 or 1, clearSpiders' own index included. It
    // renders nothing from 2, the first index past it.
    for (std::uint32_t current : {0u, 1u}) {
        progression->current = current;
        EXPECT_GT(quadsRendered(foliage), 0u) << current;
    }
    progression->current = 2;
    EXPECT_EQ(quadsRendered(foliage), 0u);
}

TEST_F(QuestSceneryTest, TheDoorHidesTheGemsOfQuestsAhead) {
    // "elderGame" (index 3) lies ahead, "startWaterfall" (2) is passed at 3,
    // "hatchTurtles" is not in the list: its gem always shows.
    item::Item& door = add(u"door", u"doorElements", u"");
    // At index 1 both 2 and 3 lie ahead, so 3 − 2 = 1 quad remains. At index 3 the quest at 2 is
    // passed and the one at 3 is current, and a current quest's gem shows.
    progression->current = 1;
    EXPECT_EQ(quadsRendered(door), 1u) << "gemRed and gemYellow hidden, gemGreen shows";
    progression->current = 3;
    EXPECT_EQ(quadsRendered(door), 3u) << "no quest ahead";
}

TEST_F(QuestSceneryTest, ABoulderBreaksOpenAndReplaysARevealReadBack) {
    auto& boulder = static_cast<item::ItemCrystalBoulder&>(
        add(u"boulder", u"crystalBoulder",
            u"skeletonExplode: 'boulderBurst' scripts: ( hit: { 'hit' recordCall } reveal: { 'reveal' recordCall } )"));
    // Two mallet hits go from ENCASED to CRACKED to CRYSTAL_REVEALING. From then on the boulder
    // refuses the mallet, and the third hit adds no recorded call.
    EXPECT_EQ(boulder.state(), item::ItemCrystalBoulder::ENCASED);
    EXPECT_TRUE(boulder.acceptsMallet());
    boulder.onHitWithMallet();
    EXPECT_EQ(boulder.state(), item::ItemCrystalBoulder::CRACKED);
    boulder.onHitWithMallet();
    EXPECT_EQ(boulder.state(), item::ItemCrystalBoulder::CRYSTAL_REVEALING);
    EXPECT_FALSE(boulder.acceptsMallet());
    boulder.onHitWithMallet();
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"hit", "reveal"}));

    bang::Dictionary saved;
    // The state is saved by name. Restoring it starts the reveal over, with timeInState at 0
    // instead of the saved time.
    boulder.write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"state"))->symbol(), Symbol(u"revealing"));
    std::unique_ptr<item::Item> again(item::Item::restore(saved));
    auto* read = dynamic_cast<item::ItemCrystalBoulder*>(again.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->state(), item::ItemCrystalBoulder::CRYSTAL_REVEALING);
    EXPECT_EQ(read->timeInState(), 0.0f) << "the reveal plays again";
    // 0.3 s is still inside the reveal and 0.6 s is past it, so the reveal ends in between. This
    // is in line with the 0.5 s boulderBurst skeleton named by skeletonExplode.
    read->update(0.3f);
    EXPECT_EQ(read->state(), item::ItemCrystalBoulder::CRYSTAL_REVEALING);
    read->update(0.3f);
    EXPECT_EQ(read->state(), item::ItemCrystalBoulder::CRYSTAL_REVEALED);

    // An unknown state name reads as STATE_NONE, and STATE_NONE writes no state key at all.
    read->read(value(u"( state: 'shattered' )").dictionary());
    EXPECT_EQ(read->state(), item::ItemCrystalBoulder::STATE_NONE);
    bang::Dictionary unnamed;
    read->write(unnamed);
    EXPECT_EQ(unnamed.lookup(Symbol(u"state")), nullptr);
}

}  // namespace

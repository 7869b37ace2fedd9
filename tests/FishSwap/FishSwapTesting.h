#pragma once
// What the fish-swap tests share: a level that answers the grid's and the
// fish's questions from plain fields, its fish set, pictures and skeletons of
// the test's own data folder, and a camera looking at the game plane.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FishSwap/source/BorderSet.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSet.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/LevelServices.h"
#include "FishSwap/source/Slot.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "sceneItems/CreatureTesting.h"

namespace fishswap_testing {

using namespace creature_testing;
using fishSwap::Fish;
using fishSwap::Grid;
using fishSwap::LevelServices;
using fishSwap::Slot;
using math::GridAddress;
using math::Vector3D;

// A swap level whose answers are fields; new fish come from its fish set.
class TestLevel : public fishSwap::LevelServices {
public:
    int state() const override { return levelState; }
    unsigned firstColumn() const override { return first; }
    unsigned lastColumn() const override { return last; }
    bool leftSideSettled() const override { return leftSettled; }
    Fish* createRandomFish() override {
        if (!fishSet) return nullptr;
        ++fishCreated;
        return fishSet->createFish(nextType);
    }
    bool specialDimsBoard() const override { return dims; }
    bool selectorHoldsFish() const override { return holdsFish; }
    Vector3D selectorPosition() const override { return selector; }
    Vector3D mermaidSwapPoint() override { return swapPoint; }
    void collectPickups(Fish& fish) override { collectedFor.push_back(&fish); }
    video::Camera* camera() override { return levelCamera; }
    Grid* grid() override { return levelGrid; }
    const fishSwap::BorderSet* borderSet() const override { return border; }
    Vector3D pearlPosition() const override { return pearl; }

    int levelState = PLAYING;
    unsigned first = 0;
    unsigned last = 1000;
    bool leftSettled = true;
    bool dims = false;
    bool holdsFish = false;
    Vector3D selector;
    Vector3D swapPoint;
    Vector3D pearl;
    video::Camera* levelCamera = nullptr;
    Grid* levelGrid = nullptr;
    const fishSwap::BorderSet* border = nullptr;
    fishSwap::FishSet* fishSet = nullptr;
    int nextType = 0;
    unsigned fishCreated = 0;
    std::vector<Fish*> collectedFor;
};

// The fixed frame step.
constexpr float STEP = 0.033f;

class FishSwapTest : public CreatureTest {
public:
    void SetUp() override {
        CreatureTest::SetUp();
        fishSwap::resetOptions();
        fish = std::make_unique<fishSwap::FishSet>(level);
        level.fishSet = fish.get();
    }
    void TearDown() override {
        grid.reset();
        fish.reset();
        fishSwap::resetOptions();
        CreatureTest::TearDown();
    }

    // A grid of the size at the origin, read from the script text of its
    // entries ("[ [ x y flags ] ... ]"); the level's grid.
    Grid& makeGrid(unsigned width, unsigned height, const std::string& entries,
                   const Vector3D& position = Vector3D(0, 0, 0)) {
        grid = std::make_unique<Grid>(level, Size2D(width, height), position, Color(0.5f, 0.5f, 0.3f, 0.7f));
        level.levelGrid = grid.get();
        grid->read(run(entries));
        return *grid;
    }
    // A fish of the type at the point, idle in the slot there when there is one.
    Fish* placeFish(int type, const GridAddress& address) {
        Fish* made = fish->createFish(type);
        Slot* slot = grid->slot(address);
        EXPECT_NE(slot, nullptr) << address.x << " " << address.y;
        if (slot) slot->replaceFish(made);
        return made;
    }
    // A particle system of the name with one emitter that emits while it is on.
    void addParticleSystem(const char16_t* name) {
        auto* definition = new ParticleSystemDefinition(Symbol(name));
        auto* emitter = new EmitterDefinition();
        emitter->read(nullptr, dictionary("( billboard: ( size: [ 1 1 ] ) chargeThreshold: 0.1 particleLifespan: 0.5 )"));
        definition->addEmitter(emitter);
        database->particleSystemFactory()->add(definition);
    }

    TestLevel level;
    std::unique_ptr<fishSwap::FishSet> fish;
    std::unique_ptr<Grid> grid;
};

}  // namespace fishswap_testing

// Pets: one frame of 30 flocking pets on an island with 200 other items.
// Every flocking pet looks at the pets of its kind and every move pushes it
// out of every object of the island: the frame grows with the square of
// what is on the island.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/SphereItems.h"
#include "item/ItemKiwi.h"
#include "math/Random.h"

namespace pet_benchmark {

// The island "beach" (its sand a 1000 by 600 box) with 200 shells and 30 kiwis.
struct FlockingIsland {
    FlockingIsland() {
        startUp = std::make_unique<bang::FrameworkStartUp>(false);
        bang::ScriptManager& scripts = startUp->scriptManager();
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'beach' seaLevel: 0 seaFloor: -40 gridSize: [ 50 30 ] gridOrigin: [ -500 0 0 ] "
                   u"gridScale: 20 regions: [ ( name: 'sand' type: 'land' lineMask: ( points: "
                   u"[ [ -500 0 0 ] [ 500 0 0 ] [ 500 0 -600 ] [ -500 0 -600 ] ] ) ) ] ) ]"),
            Symbol(u"defineIslands"));
        island::Islands::instance().defineIslands();
        scripts.defineProcedureFromText(String(u"[ ( definition: 'beach' ) ]"), Symbol(u"profile"));
        island::Islands::instance().read(scripts.runProcedure(Symbol(u"profile")).array());
        beach = island::Islands::instance().currentIsland();
        scripts.defineProcedureFromText(
            String(u"( name: 'kiwi' levels: [ ( walkSpeed: 50 runSpeed: 100 ) ] )"), Symbol(u"kiwiKind"));
        kiwi.read(scripts.runProcedure(Symbol(u"kiwiKind")).dictionary());
        math::seedRandom(23);
        for (int i = 0; i < 200; ++i) {
            item::Item* made = shell.createItem();
            made->setPosition(math::Vector3D(static_cast<float>(math::randomInt(-480, 480)), -40.0f,
                                             -static_cast<float>(math::randomInt(20, 580))));
            beach->insertObject(made);
        }
        for (int i = 0; i < 30; ++i) {
            auto* pet = static_cast<item::ItemPet*>(kiwi.createItem());
            pet->setPosition(math::Vector3D(static_cast<float>(math::randomInt(-200, 200)), -40.0f,
                                            -static_cast<float>(math::randomInt(200, 400))));
            beach->insertObject(pet);
            pet->setState(item::ItemPet::FLOCK);
            pets.push_back(pet);
        }
    }

    std::unique_ptr<bang::FrameworkStartUp> startUp;
    island_testing::SphereItemKind shell{u"shell", 10.0f, 5.0f};
    item::ItemKiwiDefinition kiwi;
    island::Island* beach = nullptr;
    std::vector<item::ItemPet*> pets;
};

FlockingIsland& flockingIsland() {
    static FlockingIsland* made = new FlockingIsland();
    return *made;
}

void BM_PetFlockingFrame(benchmark::State& state) {
    FlockingIsland& island = flockingIsland();
    for (auto _ : state) {
        for (item::ItemPet* pet : island.pets) {
            // A flock lasts 15 to 30 s: keep every pet in it.
            if (pet->state() != item::ItemPet::FLOCK) pet->setState(item::ItemPet::FLOCK);
            pet->update(0.033f);
        }
        benchmark::DoNotOptimize(island.pets.front()->position());
    }
    state.counters["pets"] = static_cast<double>(island.pets.size());
}
BENCHMARK(BM_PetFlockingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace pet_benchmark

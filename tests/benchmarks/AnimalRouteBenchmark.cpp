// Animal routes: planning the way between two long attach lines, where the
// animal searches along the first line, 10.0 at a time both ways, for a place
// from which it can jump onto a sample of the second.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/AnimalPath.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "island/Islands.h"
#include "island/WorldPath.h"
#include "item/AttachLine.h"

namespace {

// A level island with gravity 1000, an animal that jumps at 400 (160 across
// on the level), a line 2000 long and a second one 2000 long that begins 300
// beyond the first's end, out of reach: the take-off search tries every place
// of the first line against every sample of the second; made once.
struct TwoLines {
    TwoLines() : first(nullptr, nullptr), second(nullptr, nullptr) {
        startUp = new bang::FrameworkStartUp(false);
        bang::ScriptManager& scripts = startUp->scriptManager();
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'lines' seaFloor: 0 seaLevel: -50 gravity: 1000 gridSize: [ 10 10 ] gridScale: 20 ) ]"),
            Symbol(u"defineIslands"));
        island::Islands::instance().defineIslands();
        scripts.defineProcedureFromText(String(u"[ ( definition: 'lines' ) ]"), Symbol(u"profile"));
        island::Islands::instance().read(scripts.runProcedure(Symbol(u"profile")).array());
        scripts.defineProcedureFromText(
            String(u"( name: 'climber' walkSpeed: 100 jumpSpeed: 400 actions: ( default: ( ) hang: ( ) walk: ( ) ) )"),
            Symbol(u"climber"));
        kind.read(scripts.runProcedure(Symbol(u"climber")).dictionary());
        climber.reset(kind.createAnimal());
        first.setWorldPoints({math::Vector3D(0, 100, 0), math::Vector3D(1000, 100, 0), math::Vector3D(2000, 100, 0)});
        second.setWorldPoints(
            {math::Vector3D(2300, 100, -50), math::Vector3D(3300, 120, -50), math::Vector3D(4300, 100, -50)});
        link.from = &first;
        link.to = &second;
        link.leavePoint = math::Vector3D(2000, 100, 0);
        link.leavePosition = item::LinePosition{1, 1.0f};
        link.enterPoint = math::Vector3D(4300, 100, -50);
        link.enterPosition = item::LinePosition{1, 1.0f};
    }

    bang::FrameworkStartUp* startUp = nullptr;
    animal::AnimalDefinition kind;
    std::unique_ptr<animal::Animal> climber;
    item::AttachLine first;
    item::AttachLine second;
    island::WorldPathLink link;
};

TwoLines& twoLines() {
    static TwoLines* made = new TwoLines();
    return *made;
}

void BM_PlanBetweenLongLines(benchmark::State& state) {
    TwoLines& lines = twoLines();
    std::vector<island::WorldPathLink*> links = {&lines.link};
    std::size_t legs = 0;
    for (auto _ : state) {
        auto route = animal::AnimalPath::build(
            *lines.climber, &lines.first, math::Vector3D(0, 100, 0),
            std::make_unique<animal::AnimalPathTargetNode>(&lines.second, lines.link.enterPoint, 5.0f), links);
        legs = route->steps().size();
        benchmark::DoNotOptimize(route.get());
    }
    state.counters["legs"] = static_cast<double>(legs);
}
BENCHMARK(BM_PlanBetweenLongLines)->Unit(benchmark::kMillisecond);

}  // namespace

// The raft and cannon minigame's battle frame: the raft's update (the default
// raft on a 12 by 12 grid with its 8 blocks, two tiles burning, rocking and
// aiming at the mouse) and 40 of the player's projectiles in flight (coconuts
// on ballistic arcs and bananas on their spline paths through two barrels),
// with their tails.
//
// Goal: under 1 ms CPU for that frame in a Release build. Ships come with the
// later battle frame.

#include <memory>

#include <benchmark/benchmark.h>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/TileFloor.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/GameEngine.h"
#include "framework/Input.h"
#include "math/Point.h"
#include "math/Random.h"

namespace pirates_benchmark {

constexpr float FRAME = 0.033f;
constexpr unsigned SHOTS = 40;

// The engine with two kinds of ammunition and the captain, current, and a
// level in its battle; made once.
struct Battle {
    Battle() {
        startUp = std::make_unique<bang::FrameworkStartUp>(false);
        engine = new pirates::Pirates();
        framework::setCurrentGameEngine(engine);
        bang::ScriptManager& scripts = engine->scriptManager();
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'coconut' firingSpeed: 150 ) ( name: 'banana' firingSpeed: 150 ) ]"),
            Symbol(u"defineAmmo"));
        scripts.defineProcedureFromText(String(u"[ ( name: 'hannah' skeletons: ( behindCannon: 'hannah' ) ) ]"),
                                        Symbol(u"defineAnimals"));
        std::u16string grid = u"( definition: ( gravity: [ 0 -100 0 ] grid: [ ";
        for (int r = 0; r < 12; ++r) grid += u"[ 1 1 1 1 1 1 1 1 1 1 1 1 ] ";
        scripts.defineProcedureFromText(String((grid + u"] ) )").c_str()), Symbol(u"benchmarkLevel"));
        engine->defineAmmo();
        engine->defineAnimals();
        engine->createLevel(Symbol::empty());
        level = engine->level();
        level->read(scripts.runProcedure(Symbol(u"benchmarkLevel")).dictionary());
        raft = level->raft();
        framework::Input::instance()->setMousePosition(math::Point(420, 260));
        math::seedRandom(5);
        restore();
    }

    // Two tiles alight (lit again before their fires would spread), two
    // barrels afloat and 40 projectiles in flight.
    void restore() {
        for (pirates::TileFloor* burning : {raft->tile(3, 4), raft->tile(8, 7)}) {
            const pirates::RaftFire* fire = burning->fire();
            if (!fire || (fire->state() == pirates::RaftFire::STATE_BURNING && fire->stateTime() > 0.4f))
                burning->setFire(new pirates::RaftFire(0));
        }
        while (level->ammoBarrelCount() < 2) {
            auto* barrel = new pirates::AmmoBarrel(engine->ammoDefinition(Symbol(u"coconut")));
            barrel->setWorldPosition(math::Vector3D(level->ammoBarrelCount() == 0 ? -120.0f : 160.0f, 5.0f, -400.0f));
            level->addAmmoBarrel(barrel);
        }
        while (level->playerShotCount() < SHOTS) {
            const bool banana = level->playerShotCount() % 2 == 1;
            auto* shot = new pirates::Ammo(engine->ammoDefinition(Symbol(banana ? u"banana" : u"coconut")), 0);
            level->addPlayerAmmo(shot);
            math::Vector3D direction(math::randomFloat(-0.3f, 0.3f), 0.5f, -1.0f);
            direction.normalize();
            shot->launch(math::Vector3D(0.0f, 26.0f, 0.0f), direction, 150.0f, 20.0f);
        }
    }

    std::unique_ptr<bang::FrameworkStartUp> startUp;
    pirates::Pirates* engine = nullptr;
    pirates::Level* level = nullptr;
    pirates::Raft* raft = nullptr;
};

Battle& battle() {
    static Battle* made = new Battle();
    return *made;
}

void BM_PiratesRaftAndShotsFrame(benchmark::State& state) {
    Battle& live = battle();
    if (!live.raft || live.raft->blockCount() != 8) {
        state.SkipWithError("no default raft");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        live.restore();
        state.ResumeTiming();
        live.raft->update(FRAME);
        live.level->updatePlayerShots(FRAME);
    }
    state.counters["shots"] = static_cast<double>(live.level->playerShotCount());
}
BENCHMARK(BM_PiratesRaftAndShotsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace pirates_benchmark

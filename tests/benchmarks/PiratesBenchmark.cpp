// The raft and cannon minigame's battle frame: the raft's update (the default
// raft on a 12 by 12 grid with its 8 blocks, two tiles burning, rocking and
// aiming at the mouse) and 40 of the player's projectiles in flight (coconuts
// on ballistic arcs and bananas on their spline paths through two barrels),
// with their tails.
//
// Goal: under 1 ms CPU for that frame in a Release build.
//
// The whole battle frame adds the ships: eight sets in play (five pirate
// ships wandering with meander movers, two manned cannons each; a school of
// five piranhas; a tug towing three floats; a fire creature of five balls),
// the same raft with fire and 40 projectiles: the level's update of one frame.
//
// Goal: under 2 ms CPU for the level's update of that frame in a Release
// build. The world view of the frame drawn on the benchmarks' offscreen canvas
// is reported beside it.

#include <memory>

#include <benchmark/benchmark.h>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipSet.h"
#include "Pirates/source/TileFloor.h"
#include "BenchmarkCanvas.h"
#include "animation/SkeletonAssets.h"
#include "bang/KorveldDatabase.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "bang/Dictionary.h"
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
        canvas = benchmarking::sharedBenchmarkCanvas();
        animation::registerSkeletonAssets();
        animation::installSkeletonServices();
        startUp = std::make_unique<bang::FrameworkStartUp>(false);
        // The game's own pictures and skeletons: the ships show the crab's.
        KorveldDatabase& database = startUp->database();
        database.setPath(String(u"" MAROVA2_BENCHMARK_DATA));
        database.loadAll((1u << KorveldDatabase::STEP_TEXTURES) | (1u << KorveldDatabase::STEP_BILLBOARDS) |
                         (1u << KorveldDatabase::STEP_SKELETONS));
        engine = new pirates::Pirates();
        framework::setCurrentGameEngine(engine);
        bang::ScriptManager& scripts = engine->scriptManager();
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'coconut' firingSpeed: 150 ) ( name: 'banana' firingSpeed: 150 ) "
                   u"( name: 'cannonball' firingSpeed: 150 ) ( name: 'fire' damage: 2 ) ]"),
            Symbol(u"defineAmmo"));
        scripts.defineProcedureFromText(String(u"[ ( name: 'hannah' skeletons: ( behindCannon: 'crabIdle' ) ) "
                                               u"( name: 'pirate' skeletons: ( behindCannon: 'crabIdle' ) ) ]"),
                                        Symbol(u"defineAnimals"));
        // The ships: their pictures the crab's, their volumes spheres.
        std::u16string shown = u" referenceSkeleton: 'crabIdle' behaviors: ( ";
        for (const char16_t* behavior : {u"default", u"dive", u"submerged", u"leapUp", u"hover", u"fallDown"})
            shown += std::u16string(behavior) + u": ( steps: [ ( skeleton: 'crabIdle' ) ] ) ";
        shown += u"sink: ( steps: [ ( skeleton: 'crabHit' onExit: ( action: 'die' ) ) ] ) ) "
                 u"collisionSpheres: [ ( center: [ 0 10 0 ] radius: 20 ) ] )";
        scripts.defineProcedureFromText(
            String((u"[ ( name: 'brig' width: 120 initialHealth: 3 acceleration: 30 maxSpeed: 40 moveDelay: [ 1 2 ] "
                    u"actionOnDeath: ( action: 'sink' ) cannonData: ( cannonNodes: [ 'head' 'body' ] "
                    u"controller: 'pirate' shotDelay: [ 2 4 ] )" + shown +
                    u" ( name: 'piranha' width: 20" + shown + u" ( name: 'tug' width: 90 initialHealth: 4" + shown +
                    u" ( name: 'tugFloat' width: 30" + shown + u" ( name: 'fireFace' width: 40 maxSpeed: 3" + shown +
                    u" ( name: 'fireBall' width: 30 maxSpeed: 3" + shown + u" ]")
                       .c_str()),
            Symbol(u"defineShips"));
        scripts.defineProcedureFromText(
            String(u"( brig: ( type: 'single' ship: 'brig' entranceMover: ( type: 'enter' ) "
                   u"mover: ( type: 'meander' ) ) piranhas: ( type: 'piranhas' numPiranhas: 5 radius: 60 ) "
                   u"tug: ( type: 'tug' numFloats: 3 tugMover: ( type: 'meander' ) ) "
                   u"firepede: ( type: 'firepede' numBalls: 5 ) )"),
            Symbol(u"defineShipSets"));
        for (const char16_t* cue : {u"pirateFireCannon", u"shipWake", u"piratesScoreSplat", u"tileBroken",
                                    u"tileFloorBreak", u"blockBreak", u"raftWreckageSplash"})
            scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
        engine->defineShips();
        engine->defineShipSets();
        std::u16string grid = u"( definition: ( gravity: [ 0 -100 0 ] grid: [ ";
        for (int r = 0; r < 12; ++r) grid += u"[ 1 1 1 1 1 1 1 1 1 1 1 1 ] ";
        scripts.defineProcedureFromText(String((grid + u"] ) )").c_str()), Symbol(u"benchmarkLevel"));
        engine->defineAmmo();
        engine->defineAnimals();
        engine->createLevel(Symbol::empty());
        level = engine->level();
        level->read(scripts.runProcedure(Symbol(u"benchmarkLevel")).dictionary());
        raft = level->raft();
        raft->save(intactRaft);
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
            // Over the heads of the piranhas that swim to the raft.
            shot->launch(math::Vector3D(0.0f, 60.0f, 0.0f), direction, 150.0f, 20.0f);
        }
    }

    // The eight sets in play, each made again once it has finished; the raft
    // built again once it has lost a tile.
    void restoreFleet() {
        unsigned tiles = 0;
        for (std::uint32_t x = 0; x < 12; ++x)
            for (std::uint32_t y = 0; y < 12; ++y) tiles += raft->hasTile(x, y) ? 1 : 0;
        if (tiles < 36) {
            raft->load(intactRaft);
            raft->reset();
        }
        const char16_t* const fleet[] = {u"brig", u"brig", u"brig", u"brig", u"brig", u"piranhas", u"tug", u"firepede"};
        for (unsigned i = level->shipSetCount(); i < 8; ++i) {
            const char16_t* kind = fleet[kindsInPlay() % 8];
            pirates::ShipSet* set = pirates::ShipSet::create(engine->shipSet(Symbol(kind)));
            level->addShipSet(set);
            if (kind == std::u16string(u"firepede"))
                set->spawnAt(math::Vector3D(math::randomFloat(-200.0f, 200.0f), 60.0f, -600.0f));
            else
                set->launch();
        }
        restore();
    }
    // The first kind of the fleet that has fewer sets in play than it should.
    unsigned kindsInPlay() const {
        unsigned brigs = 0, others[3] = {0, 0, 0};
        for (unsigned i = 0; i < level->shipSetCount(); ++i) {
            const pirates::ShipSet* set = level->shipSet(i);
            if (dynamic_cast<const pirates::ShipSetSingle*>(set)) ++brigs;
            else if (dynamic_cast<const pirates::ShipSetPiranhas*>(set)) ++others[0];
            else if (dynamic_cast<const pirates::ShipSetTug*>(set)) ++others[1];
            else ++others[2];
        }
        if (brigs < 5) return brigs;
        for (unsigned k = 0; k < 3; ++k)
            if (others[k] == 0) return 5 + k;
        return 0;
    }
    unsigned shipCount() const {
        unsigned ships = 0;
        for (unsigned i = 0; i < level->shipSetCount(); ++i) ships += level->shipSet(i)->shipCount();
        return ships;
    }

    video::DirectXCanvas* canvas = nullptr;
    bang::Dictionary intactRaft;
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

void BM_PiratesBattleFrame(benchmark::State& state) {
    Battle& live = battle();
    live.restoreFleet();
    // Under way: every ship has entered.
    for (int i = 0; i < 90; ++i) {
        live.level->update(FRAME);
        live.restoreFleet();
    }
    if (live.level->phase() != pirates::Level::PHASE_BATTLE || live.level->shipSetCount() != 8) {
        state.SkipWithError("the battle did not stay with eight sets");
        return;
    }
    double ships = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        live.restoreFleet();
        ships += live.shipCount();
        state.ResumeTiming();
        live.level->update(FRAME);
    }
    state.counters["ships"] = benchmark::Counter(ships, benchmark::Counter::kAvgIterations);
    state.counters["shots"] = static_cast<double>(live.level->playerShotCount());
}
BENCHMARK(BM_PiratesBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_PiratesBattleView(benchmark::State& state) {
    Battle& live = battle();
    video::DirectXCanvas& canvas = *live.canvas;
    if (!video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no drawing device");
        return;
    }
    live.restoreFleet();
    for (int i = 0; i < 90; ++i) {
        live.level->update(FRAME);
        live.restoreFleet();
    }
    for (auto _ : state) {
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        live.level->render(canvas);
        canvas.endScene();
        canvas.swapBackBuffer();
    }
    state.counters["ships"] = static_cast<double>(live.shipCount());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PiratesBattleView)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace pirates_benchmark

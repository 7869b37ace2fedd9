// The ice-cream parlour's serving frame: a serving level in the resort with
// every station the venue places (five ice creams, fish, banana, three cones,
// four toppings, the treat station and the garbage eater), five customers at
// the counter revealing their orders, three paid customers in the exit queue
// of whom the first tips (its tip rule runs every step), and the avatar
// walking between the stations. One iteration is one frame: the level's
// update and the frame's scripts; the time per frame is reported as
// seconds_per_frame (goal: under 2 ms of CPU in a Release build).
//
// Beside it, the same frame's drawing on the benchmark canvas (800 by 600
// offscreen window, Mesa's software renderer without a display).

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "BenchmarkCanvas.h"
#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/Station.h"
#include "animation/SkeletonAssets.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "math/Random.h"
#include "platform/System.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/DirectXCanvas.h"
#include "video/KorveldD3DX.h"
#include "video/View2D.h"
#include "video/RendererAssets.h"

namespace parlour_benchmark {

using namespace iceCreamParlour;

constexpr float STEP = 0.033f;

const char16_t* const RESORT_LEVEL =
    u"( duration: 100000 goal: 100000 expertGoal: 200000 customerSpawnDelay: 5 maxCustomers: 5 maxScoops: 3 "
    u"  venue: 'resort' customers: [ 'normal' ] cones: [ 'coneKid' 'coneWaffle' 'sundaeBowl' ] "
    u"  flavors: [ 'vanilla' 'chocolate' 'strawberry' 'mintChocolateChip' 'bubblegum' 'fish' 'banana' ] "
    u"  toppings: [ 'fudgeSauce' 'berrySauce' 'whippedCream' 'cherry' ] "
    u"  tap: ( interTapDelay: 1000 sequence: [ [ 0 1000 ] ] ) )";

const char16_t* const CUES[] = {
    u"stationClicked", u"stationScoopScoop", u"stationScoopLaunch", u"stationScoopLanded", u"bananaLaunch",
    u"fishLaunch",     u"parrotSquawk",      u"sauceLaunch",        u"eatGarbage",         u"tipCoinAcquired",
    u"rightOrder",     u"wrongOrder",
};

class ParlourBenchmarkApplication : public Framework {
public:
    String applicationName() override { return String(u"Marova2"); }
};


// The engine current on a serving level in the resort, filled; made once.
struct ServingFrame {
    ServingFrame() {
        canvas = benchmarking::sharedBenchmarkCanvas();
        video::registerAssetManagers();
        animation::registerSkeletonAssets();
        animation::installSkeletonServices();
        startUp = new bang::FrameworkStartUp(false);
        KorveldDatabase& database = startUp->database();
        database.setPath(String(u"" MAROVA2_BENCHMARK_DATA));
        database.loadAll((1u << KorveldDatabase::STEP_TEXTURES) | (1u << KorveldDatabase::STEP_BILLBOARDS) |
                         (1u << KorveldDatabase::STEP_SKELETONS));
        // A player on the second level of the path: a serving level.
        const std::filesystem::path home = std::filesystem::temp_directory_path() / "marova2-parlour-benchmark";
        std::filesystem::create_directories(home);
        platform::setEnvironmentVariable("XDG_DATA_HOME", home.string());
        if (!Framework::instance()) Framework::setInstance(new ParlourBenchmarkApplication());
        user::UserManager::instance().addProfile(String(u"Bench"));
        user::UserManager::instance().loadProfile(String(u"Bench"));
        if (user::Profile* player = user::UserManager::currentProfile())
            player->setGameLevel(Symbol(u"iceCreamParlour"), 1);

        math::seedRandom(23);
        options().includeTreatStation = true;
        engine = new IceCreamParlour();
        framework::setCurrentGameEngine(engine);
        // The view the engine gives itself when it starts: 32 pixels a unit, world
        // (0, 0) at the window's middle, y up.
        video::View2D& view = engine->view();
        view.m_flipY = 0;
        view.m_screenOrigin = math::Vector2D(400.0f, 300.0f);
        view.setSizes(math::Vector2D(25.0f, 18.75f), math::Vector2D(800.0f, 600.0f));
        bang::ScriptManager& scripts = engine->scriptManager();
        // Each cue takes its argument (the cash its three numbers) and ends.
        for (const char16_t* cue : CUES) scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
        scripts.defineProcedureFromText(String(u"pop pop pop"), Symbol(u"earnedCash"));
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'normal' timeToTakeOrder: 100000 timeToReceiveOrder: 100000 "
                   u"    scoopCountPreferences: [ 1 1 1 ] tip: { pop pop 1000000 } ) ]"),
            Symbol(u"defineCustomers"));
        engine->defineCustomers();
        scripts.defineProcedureFromText(String(RESORT_LEVEL), Symbol(u"parlourBenchmarkLevel"));
        const bang::Token read = scripts.runProcedure(Symbol(u"parlourBenchmarkLevel"));
        engine->createLevel(Symbol::empty());
        level = engine->normalLevel();
        if (!level || read.type() != bang::TYPE_DICT) return;
        level->read(read.dictionary());
        Parlour* parlour = level->parlour();
        if (!parlour) return;
        // Five at the counter, waiting for their orders.
        const CustomerDefinition& kind = *engine->customerDefinition(CUSTOMER_NORMAL);
        for (int i = 0; i < 5; ++i) parlour->addCustomer(std::make_unique<Customer>(kind, level->description(), *level->inventory()));
        for (int i = 0; i < 120; ++i) level->update(STEP);
        Avatar avatar;
        for (unsigned n = 0; n < parlour->counter().customerCount(); ++n) parlour->counter().customerAt(n)->interact(avatar);
        // Three paid ones in the exit queue; the first tips a million coins.
        for (int i = 0; i < 3; ++i) {
            auto paid = std::make_unique<Customer>(kind, level->description(), *level->inventory());
            paid->setPosition(parlour->counterPlace(0));
            paid->setState(Customer::WAITING_FOR_ORDER);
            paid->setState(Customer::SERVED);
            paid->setState(Customer::PAID);
            parlour->counter().exitQueue().add(std::move(paid));
        }
        for (int i = 0; i < 200; ++i) level->update(STEP);
    }

    // The avatar always on its way to the next station.
    void keepWalking() {
        Avatar& avatar = level->avatar();
        if (avatar.state() == Avatar::WALKING) return;
        Parlour& parlour = *level->parlour();
        const unsigned count = parlour.stationCount();
        avatar.walkTo(parlour.station(next++ % count)->standPoint());
    }

    bool ready() const {
        return level && level->parlour() && level->parlour()->counter().customerCount() == 5 &&
               level->parlour()->counter().exitQueue().tipper() != nullptr;
    }

    video::DirectXCanvas* canvas = nullptr;
    bang::FrameworkStartUp* startUp = nullptr;
    IceCreamParlour* engine = nullptr;
    Level* level = nullptr;
    unsigned next = 0;
};

ServingFrame& servingFrame() {
    static ServingFrame* made = new ServingFrame();
    return *made;
}

void BM_IceCreamParlourFrameUpdate(benchmark::State& state) {
    ServingFrame& frame = servingFrame();
    if (!frame.ready()) {
        state.SkipWithError("the resort did not fill with five customers and a tipper");
        return;
    }
    bang::ScriptManager& scripts = frame.engine->scriptManager();
    for (auto _ : state) {
        frame.keepWalking();
        frame.level->update(STEP);
        scripts.update(10000, STEP);
        scripts.removeHalted();
    }
    state.counters["seconds_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["stations"] = static_cast<double>(frame.level->parlour()->stationCount());
    state.counters["coins_in_flight"] = static_cast<double>(frame.level->parlour()->counter().exitQueue().tipJar().coinCount());
}
BENCHMARK(BM_IceCreamParlourFrameUpdate)->Unit(benchmark::kMillisecond);

void BM_IceCreamParlourFrameDrawing(benchmark::State& state) {
    ServingFrame& frame = servingFrame();
    video::DirectXCanvas& canvas = *frame.canvas;
    if (!frame.ready() || !video::KorveldD3DX::instance().ready()) {
        state.SkipWithError("no filled level or no drawing device");
        return;
    }
    for (auto _ : state) {
        if (!canvas.beginScene()) continue;
        canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        frame.level->render(canvas);
        canvas.endScene();
        canvas.swapBackBuffer();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IceCreamParlourFrameDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace parlour_benchmark

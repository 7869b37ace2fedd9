#pragma once
// A minigame's level of the project's data folder, played in process as the
// game plays it, drawn on the benchmarks' 800 by 600 OpenGL canvas (Mesa's
// software renderer without a display): what the program registers, the
// application on data/ loaded to its running state, a player made and
// loaded, the quest log closed after the new player's intro film; from the
// home island the world map, the minigame's level map opened as the map
// opens it, its path and level index set and the level begun on the screen
// "game" as the level map's button begins it.
//
// frame() is one frame of the program's loop: the input's and the game's
// update of 0.033 s and the frame drawn, then one pixel read back, which
// waits until the renderer's threads have finished the frame. It returns the
// process's CPU seconds of it (every thread's: the software renderer draws
// on threads of its own).
//
// The game's random numbers start from a fixed seed as the program starts
// (MAROVA2_RANDOM_SEED, as the real-program runs set it) and again as the
// level begins, so that the same build draws the same frames where nothing is
// dealt from the clock: what was drawn before the level stays in the level
// (the soundscapes' sounds keep the start times they drew as they were read,
// and their later draws come between the level's own), so a seed from the
// clock at the start would move the fish under the dock from run to run.
// `frameHash` hashes every pixel of a frame (FNV-1a over its RGBA bytes), to
// compare the pictures of two builds byte for byte, and can keep the frame as
// a PNG file to look at.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "BenchmarkCanvas.h"
#include "Marova2/Marova2.h"
#include "Marova2/ProgramParts.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "framework/Input.h"
#include "game/GameBuiltins.h"
#include "math/Random.h"
#include "math/Rectangle.h"
#include "platform/System.h"
#include "screen/ScreenManager.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "video/DirectXCanvas.h"

namespace benchmarking {

class MinigameLevelFrame {
public:
    static constexpr float STEP = 0.033f;

    // The game's name as its scripts call it ('pufferPopper'), the path and
    // the level's index on it.
    MinigameLevelFrame(const std::string& game, const std::string& path, unsigned index) {
        const std::filesystem::path home = std::filesystem::temp_directory_path() / ("marova2-level-frame-" + game);
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        platform::setEnvironmentVariable("MAROVA2_USER_REGISTRY", (home / "user-registry.txt").string());
        platform::setEnvironmentVariable("MAROVA2_MACHINE_REGISTRY", (home / "machine-registry.txt").string());
        platform::setEnvironmentVariable("XDG_DATA_HOME", (home / "documents").string());
        platform::setEnvironmentVariable("MAROVA2_RANDOM_SEED", "20261214");

        marova2::registerProgramParts();
        video::DirectXCanvas::installGeometryDrawing();
        canvas = sharedBenchmarkCanvas();
        app = new Marova2();
        Framework::setInstance(app);
        game::registerGameBuiltins(app->scriptManager().system(), false);
        Database::defaultDatabase()->setPath(String(u"" MAROVA2_BENCHMARK_DATA));
        app->loadScriptLibraries();
        app->setState(Marova2::STATE_LOADING);
        for (unsigned update = 0; app->state() == Marova2::STATE_LOADING && update < 100; ++update) app->update(STEP);
        if (app->state() != Marova2::STATE_RUNNING) return;

        run("\"Bench\" addProfile \"Bench\" loadProfile");
        for (unsigned update = 0; screenName() != "questLog" && update < 1000; ++update) app->update(STEP);
        for (unsigned update = 0; update < 15; ++update) app->update(STEP);   // the book opens
        run("[ 'questLog' 'book' ] ( action: ( method: 'close' ) ) readDictPathed");
        for (unsigned update = 0; screenName() != "home" && update < 1000; ++update) app->update(STEP);
        // The world map, the game's level map opened as the map's zoom opens
        // it, and the level begun as the level map's button begins it.
        run("'map' screenSwitch");
        for (unsigned update = 0; update < 30; ++update) app->update(STEP);
        run("'" + game + "' giveKeyToUser '" + game + "' openGameMap");
        for (unsigned update = 0; screenName() != "gameMap" && update < 100; ++update) app->update(STEP);
        for (unsigned update = 0; update < 30; ++update) app->update(STEP);
        math::seedRandom(20261214);
        run("'" + path + "' setPath " + std::to_string(index) + " setLevelIndex playMinigameLevel");
        for (unsigned update = 0; screenName() != "game" && update < 100; ++update) app->update(STEP);
        begun = screenName() == "game";
    }

    // Whether the level began on the screen "game".
    bool ready() const { return begun; }

    // One frame of the program's loop; the process's CPU seconds of it.
    double frame() {
        const std::clock_t before = std::clock();
        framework::Input::instance()->update(STEP);
        app->update(STEP);
        app->render();
        surface::Surface pixel;
        canvas->screenshot(math::Rectangle(0.0f, 0.0f, 1.0f, 1.0f), pixel);
        return static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    }

    // FNV-1a over the RGBA bytes of the whole window as the last frame left it;
    // with a path, the frame is also saved there as a PNG file.
    std::uint32_t frameHash(const std::string& png = std::string()) {
        surface::Surface read;
        if (!canvas->screenshot(math::Rectangle(0.0f, 0.0f, 800.0f, 600.0f), read) || !read.pixels()) return 0;
        if (!png.empty()) surface::PNGLoader::savePNG(string::fromUtf8(png), read, 6);
        std::uint32_t hash = 2166136261u;
        const std::uint8_t* byte = read.pixels();
        for (std::size_t i = 0, n = static_cast<std::size_t>(read.width()) * read.height() * 4; i < n; ++i)
            hash = (hash ^ byte[i]) * 16777619u;
        return hash;
    }

    static std::string screenName() {
        screen::ScreenManager* screens = screen::ScreenManager::instance();
        return screens ? screens->currentName().toString().toUtf8() : std::string();
    }

    video::DirectXCanvas* canvas = nullptr;
    Marova2* app = nullptr;

private:
    void run(const std::string& text) {
        static const Symbol procedure(u"levelFrameBenchmarkScript");
        bang::ScriptManager& scripts = app->scriptManager();
        if (scripts.defineProcedureFromText(string::fromUtf8(text), procedure)) scripts.runProcedure(procedure);
    }

    bool begun = false;
};

}  // namespace benchmarking

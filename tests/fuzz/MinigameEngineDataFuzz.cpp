// A minigame's data from any bytes, played by the test minigame's engine
// (tests/minigame/MinigameTesting.h) under the game application: the bytes
// are decoded into its game data (paths, stages, level entries with their
// files and modes; wrong types included), its options file, its pages file
// and a level file (its pages, character, soundscape and clicks). The engine
// is switched to, begins the player's level, runs frames of any length with
// clicks, keys and hooks, completes or fails it; the player steps forward and
// back and begins again; the engine validates every level and is switched
// away from.
//
// Input form: the dictionaries, bytes and numbers in the order the target asks
// for them (see FuzzDictionaryBytes.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzDictionaryBytes.h"
#include "FuzzGameApplication.h"
#include "FuzzSupport.h"
#include "Marova2/Marova2.h"
#include "animation/SkeletonAssets.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "framework/InputEvent.h"
#include "game/GameBuiltins.h"
#include "gui/PageManager.h"
#include "gui/PageManagerServices.h"
#include "math/Point.h"
#include "minigame/GameData.h"
#include "minigame/MinigameTesting.h"
#include "platform/System.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/DirectXCanvas.h"

namespace {

using fuzzing::scriptText;
using fuzzing::writeText;

const char16_t* const MINIGAME_KEYS[] = {
    u"name",      u"music",    u"paths",    u"stages",   u"levels",   u"file",     u"type",
    u"nextPath",  u"locked",   u"label",    u"title",    u"pages",    u"intro",    u"complete",
    u"failed",    u"help",     u"clicks",   u"pointsPerClick", u"levelCompleteCharacter",
    u"soundscape", u"speed",   u"layer",    u"modal",    u"children", u"text",
};
const char16_t* const MINIGAME_SYMBOLS[] = {
    u"testGame", u"main",  u"extra",        u"challenge", u"refused", u"true",  u"false",
    u"menu",     u"level", u"levelComplete", u"fuzzIntro", u"",       u"inTheSands", u"host",
};
const char16_t* const LEVEL_FILES[] = {u"level.!", u"missing.!", u"../level.!", u""};

std::string& configFolder() {
    static std::string folder;
    return folder;
}

// Once per process: the application with its builtins, page services and a
// player; the minigame's folder among the scratch files.
void setUpMinigame() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::filesystem::path scratch = fuzzing::startGameApplication("minigame");
    configFolder() = (scratch / "testgame" / "CONFIG").string();
    std::filesystem::create_directories(configFolder());
    minigame_testing::registerTestEngine();
    minigame_testing::TestEngine::configFolder() = string::fromUtf8((scratch / "TestGame" / "config").string());
    writeText(configFolder() + "/scripts.!",
              "( defineMinigameObjects: { [ ] } defineMinigameCharacter2Ds: { [ ( name: 'host' ) ] } "
              "defineStrings: { ( ) } defineTutorial: { ( ) } preloadEngineResources: { } showGameInterface: { } "
              "hideGameInterface: { } testGameRestart: { pop levelRestart } testGameEnd: { pop nextLevel } )");
    user::UserManager& users = user::UserManager::instance();
    users.addProfile(String(u"Fuzz"));
    users.loadProfile(String(u"Fuzz"));
}

framework::Event fuzzEvent(fuzzing::DictionaryBytes& bytes) {
    const int atX = bytes.byte() * 4;
    const math::Point at(atX, bytes.byte() * 3);
    switch (bytes.byte() % 3) {
    case 0: return framework::Event(framework::Event::MOUSE_BUTTON_DOWN, at, 1);
    case 1: return framework::Event(framework::Event::KEY_DOWN, at, 0);
    default: return framework::Event(framework::Event::MOUSE_MOTION, at, 0);
    }
}

void playFrames(minigame_testing::TestEngine& engine, fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    const unsigned frames = bytes.byte() % 6;
    for (unsigned i = 0; i < frames; ++i) {
        engine.handleEvent(fuzzEvent(bytes));
        switch (bytes.byte() % 5) {
        case 0: engine.callScriptAtScreenPosition(Symbol(u"testGameRestart"), math::Vector2D(1.0f, 2.0f), true); break;
        case 1: engine.callScriptAtWorldPosition(Symbol(u"testGameEnd"), math::Vector3D(1.0f, 2.0f, 3.0f), bytes.byte() & 1); break;
        case 2: engine.forwardToLevel(bytes.number()); break;
        default: break;
        }
        engine.update(bytes.number());
        engine.render(&canvas);
        GUI::PageManager::instance()->update(0.5f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpMinigame();
    static video::DirectXCanvas canvas;
    fuzzing::DictionaryBytes bytes(data, size, MINIGAME_KEYS, MINIGAME_SYMBOLS);
    Marova2& application = *Marova2::instance();
    user::Profile& player = *user::UserManager::currentProfile();

    // The game data: the decoded dictionary with paths of stages of levels
    // whose files and modes the target picks.
    bang::Dictionary game = bytes.dictionary(1);
    if (bytes.byte() % 5 != 0) {
        bang::Array paths;
        const unsigned pathCount = bytes.byte() % 3;
        for (unsigned p = 0; p < pathCount; ++p) {
            bang::Dictionary path = bytes.dictionary(2);
            path.insert(Symbol(u"name"), bang::Token(Symbol(p == 0 ? u"main" : u"extra")));
            bang::Array stages;
            const unsigned stageCount = bytes.byte() % 3;
            for (unsigned s = 0; s < stageCount; ++s) {
                bang::Array levels;
                const unsigned levelCount = bytes.byte() % 4;
                for (unsigned l = 0; l < levelCount; ++l) {
                    bang::Dictionary entry;
                    entry.insert(Symbol(u"file"), bang::Token(String(LEVEL_FILES[bytes.byte() % 4])));
                    const std::uint8_t mode = bytes.byte() % 4;
                    if (mode) entry.insert(Symbol(u"type"), bang::Token(Symbol(mode == 1 ? u"challenge" : mode == 2 ? u"refused" : u"")));
                    levels.append(bang::Token(entry));
                }
                bang::Dictionary stage;
                stage.insert(Symbol(u"levels"), bang::Token(levels));
                stages.append(bang::Token(stage));
            }
            path.insert(Symbol(u"stages"), bang::Token(stages));
            paths.append(bang::Token(path));
        }
        game.insert(Symbol(u"paths"), bang::Token(paths));
    }
    game.insert(Symbol(u"name"), bang::Token(minigame_testing::TestEngine::defaultName()));
    minigame::GameData::define(game);

    // The options, pages and level files.
    writeText(configFolder() + "/options.!", scriptText(bang::Token(bytes.dictionary(1))));
    std::string pages = "( ";
    const unsigned pageCount = bytes.byte() % 3;
    for (unsigned i = 0; i < pageCount; ++i) {
        bang::Dictionary page = bytes.dictionary(1);
        page.insert(Symbol(u"name"), bang::Token(Symbol(i == 0 ? u"fuzzIntro" : u"levelComplete")));
        pages += "p" + std::to_string(i) + ": " + scriptText(bang::Token(page)) + " page ";
    }
    writeText(configFolder() + "/pages.!", pages + ")");
    bang::Dictionary level = bytes.dictionary(1);
    if (bytes.byte() & 1) level.insert(Symbol(u"pages"), bang::Token(bytes.dictionary(1)));
    writeText(configFolder() + "/level.!", bytes.byte() % 7 == 0 ? std::string("[ 1 2 ]") : scriptText(bang::Token(level)));

    player.setGamePath(minigame_testing::TestEngine::defaultName(), Symbol(bytes.byte() & 1 ? u"main" : u"extra"));
    player.setGameLevel(minigame_testing::TestEngine::defaultName(), bytes.byte() % 5);

    // Played, stepped and played again, validated, and left.
    application.beginGame(minigame_testing::TestEngine::defaultName());
    if (auto* engine = minigame_testing::runningTestEngine()) {
        engine->begin();
        playFrames(*engine, bytes, canvas);
        if (bytes.byte() & 1) player.nextLevel(); else player.previousLevel();
        engine->begin();
        playFrames(*engine, bytes, canvas);
        engine->validate();
    }
    application.beginGame(Symbol(u"null"));

    GUI::PageManager::instance()->purgeRemovedPages();
    minigame::clearGameData();
    Framework::instance()->scriptManager().removeHalted();
    return 0;
}

// The pirate-scrolls microgame's level from any bytes, under the game
// application: the bytes are decoded into the level file (a "scene3D" of
// scroll items and others at any translation, turn and scale, with any render
// scale; "pages"; wrong types and a file that leaves no dictionary included).
// The microgame is started on it and begun; frames of any length follow with
// clicks on the scrolls where the camera shows them and anywhere else,
// motion, keys and methods; every frame draws. The microgame is begun again
// and ended.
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
#include "microgame/Microgame.h"
#include "microgame/MicrogameManager.h"
#include "microgame/PirateScrolls.h"
#include "microgame/PirateScrollsLevel.h"
#include "microgame/Scroll.h"
#include "platform/System.h"
#include "video/Camera.h"
#include "video/DirectXCanvas.h"

namespace {

using fuzzing::scriptText;
using fuzzing::writeText;

const char16_t* const LEVEL_KEYS[] = {
    u"scene3D", u"pages",  u"items",       u"renderScale", u"type",    u"skeleton", u"translation",
    u"rotation", u"scale", u"tag",         u"complete",    u"failed",  u"intro",    u"background",
    u"color",   u"name",   u"layer",       u"modal",
};
const char16_t* const LEVEL_SYMBOLS[] = {
    u"skeleton", u"pirateScroll", u"ground", u"levelComplete", u"true", u"false", u"", u"billboard", u"rock",
};
const char16_t* const METHODS[] = {u"levelRestart", u"unknownMethod", u""};

std::string& gameFolder() {
    static std::string folder;
    return folder;
}

// Once per process: the application with its builtins and page services, the
// microgame's folder (its scripts and pages) in the scratch data folder.
void setUpPirateScrolls() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::filesystem::path scratch = fuzzing::startGameApplication("pirateScrolls");
    gameFolder() = (scratch / "config" / "microgame" / "pirateScrolls").string();
    std::filesystem::create_directories(gameFolder());
    writeText(gameFolder() + "/scripts.!",
              "( showGameInterface: { } hideGameInterface: { } scrollCollected: { 'worldPosition' lookup pop } "
              "photoBeginFlash: { } photoEndFlash: { } )");
    writeText(gameFolder() + "/pages.!", "( )");
}

bang::Token fuzzVector(fuzzing::DictionaryBytes& bytes, unsigned count) {
    bang::Array numbers;
    for (unsigned i = 0; i < count; ++i) numbers.append(bang::Token(bytes.number()));
    return bang::Token(numbers);
}

// A scene item: mostly a scroll, at any place, turn and scale.
bang::Dictionary fuzzItem(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary item = bytes.dictionary(2);
    item.insert(Symbol(u"type"), bang::Token(Symbol(bytes.byte() % 5 == 0 ? u"billboard" : u"skeleton")));
    item.insert(Symbol(u"skeleton"), bang::Token(Symbol(bytes.byte() % 4 == 0 ? u"rock" : u"pirateScroll")));
    item.insert(Symbol(u"translation"), fuzzVector(bytes, bytes.byte() % 5 == 0 ? 2 : 3));
    if (bytes.byte() & 1) item.insert(Symbol(u"rotation"), bang::Token(bytes.number() * 10.0f));
    if (bytes.byte() & 1) item.insert(Symbol(u"scale"), bytes.byte() & 1 ? fuzzVector(bytes, 2) : bang::Token(bytes.number()));
    return item;
}

std::string fuzzLevel(fuzzing::DictionaryBytes& bytes) {
    const std::uint8_t form = bytes.byte();
    if (form % 11 == 0) return "[ 1 2 ]";
    if (form % 11 == 1) return "5 pop";
    bang::Dictionary level = bytes.dictionary(1);
    bang::Dictionary scene = bytes.dictionary(2);
    if (bytes.byte() & 1) scene.insert(Symbol(u"renderScale"), bang::Token(bytes.number()));
    bang::Array items;
    const unsigned itemCount = bytes.byte() % 7;
    for (unsigned i = 0; i < itemCount; ++i) items.append(bang::Token(fuzzItem(bytes)));
    scene.insert(Symbol(u"items"), bang::Token(items));
    if (form % 11 != 2) level.insert(Symbol(u"scene3D"), bang::Token(scene));
    if (bytes.byte() & 1) level.insert(Symbol(u"pages"), bang::Token(bytes.dictionary(1)));
    return scriptText(bang::Token(level));
}

framework::Event fuzzEvent(fuzzing::DictionaryBytes& bytes, microgame::pirateScrolls::PirateScrolls& game) {
    const int atX = bytes.byte() * 4;
    math::Point at(atX, bytes.byte() * 3);
    // Often on a scroll, where the level's camera shows it.
    microgame::pirateScrolls::Level* level = game.pirateLevel();
    const std::uint8_t pick = bytes.byte();
    if (level && pick < 128 && level->scrollsRemaining() > 0) {
        const math::Vector2D shown = level->camera().project(level->scroll(pick % level->scrollsRemaining())->position());
        if (shown.x > -1.0e6f && shown.x < 1.0e6f && shown.y > -1.0e6f && shown.y < 1.0e6f)
            at = math::Point(static_cast<int>(shown.x), static_cast<int>(shown.y));
    }
    switch (bytes.byte() % 4) {
    case 0:
    case 1: return framework::Event(framework::Event::MOUSE_BUTTON_DOWN, at, 1);
    case 2: return framework::Event(framework::Event::KEY_DOWN, at, 0);
    default: return framework::Event(framework::Event::MOUSE_MOTION, at, 0);
    }
}

void playFrames(fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    const unsigned frames = bytes.byte() % 12;
    for (unsigned i = 0; i < frames; ++i) {
        auto* game = dynamic_cast<microgame::pirateScrolls::PirateScrolls*>(microgame::manager()->current());
        if (!game) return;
        game->handleEvent(fuzzEvent(bytes, *game));
        if (bytes.byte() % 8 == 0) {
            bang::Token result;
            game->callMethod(Symbol(METHODS[bytes.byte() % 3]), bang::Dictionary(), result);
        }
        // Mostly frames of a game's length; now and then any.
        const std::uint8_t length = bytes.byte();
        const unsigned repeats = 1 + length % 16;
        const float step = length < 230 ? 0.05f * static_cast<float>(length % 40) : bytes.number();
        for (unsigned r = 0; r < repeats && microgame::manager()->current() == game; ++r) game->update(step);
        if (microgame::manager()->current() != game) return;
        game->render(canvas);
        GUI::PageManager::instance()->update(0.5f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpPirateScrolls();
    static video::DirectXCanvas canvas;
    fuzzing::DictionaryBytes bytes(data, size, LEVEL_KEYS, LEVEL_SYMBOLS);
    writeText(gameFolder() + "/level.!", fuzzLevel(bytes));

    microgame::manager()->start(microgame::PIRATE_SCROLLS, String(u"level.!"));
    if (microgame::Microgame* game = microgame::manager()->current()) {
        game->restart();
        playFrames(bytes, canvas);
        if (microgame::Microgame* again = microgame::manager()->current()) {
            again->restart();
            playFrames(bytes, canvas);
        }
    }
    microgame::manager()->end();

    GUI::PageManager::instance()->purgeRemovedPages();
    Framework::instance()->scriptManager().removeHalted();
    return 0;
}

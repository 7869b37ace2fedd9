#pragma once
// What the engine and level tests share: the cascade engine current on a copy
// of tests/fixtures/cascade in a data folder of the test's own (its scripts
// note every procedure they run, with the dictionary they are given, through
// the builtin cascadeTestNote), the game data of "cascade" (the path "main":
// a stage of "level.!" and "stuck.!"), a loaded player, an 800 by 600 window
// without a device, and levels made from script text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Cascade/source/Cascade.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Database.h"
#include "bang/Lookup.h"
#include "bindings/EngineBuiltins.h"
#include "framework/BetaLog.h"
#include "game/GameTesting.h"
#include "math/Random.h"
#include "platform/Clock.h"
#include "support/ScriptNotes.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/SizedWindow.h"

namespace cascade_testing {

// What the fixture's scripts noted: the procedure, and the dictionary it was
// given (empty when none).
using Note = testing_support::ArgumentsNote;

inline std::vector<Note>& scriptNotes() {
    static std::vector<Note> notes;
    return notes;
}

// The notes of the procedure, which are then forgotten with the others.
inline std::vector<Note> takeNotes(const std::string& procedure) {
    return testing_support::takeNotesOf(scriptNotes(), procedure);
}

constexpr auto builtin_cascadeTestNote = &testing_support::builtin_noteWithArguments<scriptNotes>;

inline const char16_t* const CASCADE_GAME_DATA =
    u"( name: 'cascade' music: 'tune' paths: [ ( name: 'main' title: \"Main\" nextPath: 'main' stages: [ "
    u"  ( label: \"One\" levels: [ ( file: \"level.!\" ) ( file: \"stuck.!\" ) ] ) ] ) ] )";

class CascadeFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        bindings::installEngineBuiltins();
        GameFixture::SetUp();
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video_testing::SizedWindow::install(800, 600);
        addBackdropLayer();
        cascade::engineOptions() = cascade::EngineOptions();
        std::filesystem::copy(configSource(), data.file("Cascade"), std::filesystem::copy_options::recursive);
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        bang::defineBuiltin(app->scriptManager().system(), u"cascadeTestNote", builtin_cascadeTestNote);
        cascade::registerEngine();
        defineGameData();
        player = newPlayer();
        platform::setClockSource([this] {
            ++clockReads;
            return clock;
        });
        math::seedRandom(7);
        scriptNotes().clear();
        {
            testing_support::CaptureStream quiet;
            app->beginGame(Symbol(u"cascade"));
        }
        engine = cascade::currentEngine();
        ASSERT_NE(engine, nullptr);
        addCritterSkeletons();
    }

    // The layer the levels' backdrop pages open on, under the game's, as the
    // game's start-up makes it.
    static void addBackdropLayer() {
        video::LayerManager& layers = video::LayerManager::instance();
        for (unsigned i = 0; i < layers.layerCount(); ++i)
            if (layers.layerAt(i)->name() == Symbol(u"backgroundInput")) return;
        layers.insertLayer(new video::Layer(Symbol(u"backgroundInput")), 0);
    }

    // The skeleton of the name, read from the script's dictionary, written as
    // the data folder's skeleton file, which the asset database reads when
    // the skeleton is first asked for.
    void addSkeleton(const char16_t* name, const std::string& script) {
        animation::Skeleton made;
        made.read(db(), dictionary(string::fromUtf8(script).text()));
        const std::string path = data.file("config/skeletons/" + String(name).toUtf8() + ".bin");
        testing_support::writeFile(path, "");
        const std::string bytes =
            testing_support::writtenBytes([&](std::FILE* file) { return made.serialize(db(), file); }, path);
        EXPECT_FALSE(bytes.empty()) << script;
    }
    // A skeleton whose one node moves nowhere for `seconds`.
    void addTimedSkeleton(const char16_t* name, float seconds) {
        addSkeleton(name, "( name: '" + String(name).toUtf8() +
                              "' root: ( name: 'root' children: [ ( name: 'body' animation: ( channels: ( "
                              "translationX: ( frames: [ ( time: 0 value: 0 ) ( time: " +
                              std::to_string(seconds) + " value: 0 ) ] ) ) ) ) ] ) )");
    }
    // The critters of the fixture's scripts: the catchers' actions (eating
    // takes 1 s, eating on the way 0.5 s), the chameleon's meal (1.5 s), the
    // ladybug's spawning (0.5 s); the armoured tower stands with mounts for
    // three cannons 3 units up, -2, 0 and 2 across, and two target points,
    // (0, 2) and (1, 5); its hit lasts 0.5 s; the bare tower has no nodes.
    void addCritterSkeletons() {
        for (const char16_t* name : {u"critterIdle", u"critterWalk", u"critterCelebrate", u"critterDefeat"})
            addTimedSkeleton(name, 1.0f);
        addTimedSkeleton(u"critterEat", 1.0f);
        addTimedSkeleton(u"critterWalkEat", 0.5f);
        addTimedSkeleton(u"chameleonEat01Compressed", 1.5f);
        addTimedSkeleton(u"ladybugSpawn", 0.5f);
        addTimedSkeleton(u"towerHit", 0.5f);
        addTimedSkeleton(u"towerCollapse", 1.0f);
        addSkeleton(u"towerBare", "( name: 'towerBare' root: ( name: 'root' ) )");
        const float unit = 1.0f / 0.0313f;
        auto at = [unit](const char* name, float x, float y) {
            return std::string("( name: '") + name + "' animation: ( initialTranslation: [ " +
                   std::to_string(x * unit) + " " + std::to_string(y * unit) + " ] ) )";
        };
        addSkeleton(u"towerStand", "( name: 'towerStand' root: ( name: 'root' children: [ " + at("cannon0", -2, 3) +
                                       at("cannon1", 0, 3) + at("cannon2", 2, 3) + at("targetLow", 0, 2) +
                                       at("targetHigh", 1, 5) + " ] ) )");
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        scriptNotes().clear();
        cascade::engineOptions() = cascade::EngineOptions();
        BetaLog::destroyInstance();
        platform::setClockSource({});
        GameFixture::TearDown();
    }

    // The folder copied as the data folder's "Cascade": the tests' own.
    virtual std::string configSource() { return testing_support::fixturePath("cascade"); }
    virtual void defineGameData() { defineGame(CASCADE_GAME_DATA); }

    // A level of the normal mode read from the script text (its warnings
    // into `warnings`).
    cascade::Level& makeLevel(const char16_t* script) {
        engine->createLevel(Symbol::empty());
        testing_support::CaptureStream errors;
        engine->level()->read(dictionary(script));
        warnings = errors.text();
        return *engine->level();
    }
    cascade::Level& makeLevel(const bang::Dictionary& levelDictionary) {
        engine->createLevel(Symbol::empty());
        testing_support::CaptureStream errors;
        engine->level()->read(levelDictionary);
        warnings = errors.text();
        return *engine->level();
    }
    // How often the text occurs in the warnings of the last level made.
    unsigned warned(const std::string& text) const { return testing_support::countOf(warnings, text); }
    // The colours of the board, column by column.
    static std::vector<int> colours(const cascade::Board& board) {
        std::vector<int> found;
        for (int x = 0; x < board.width(); ++x)
            for (int y = 0; y < board.height(); ++y) found.push_back(board.piece(x, y).colour);
        return found;
    }
    // One frame of the engine (its level and script processes).
    void frame(float step = 0.033f) { engine->update(step); }
    // Frames until the level waits for input again (at most `limit`).
    int settle(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            frame();
            if (engine->level()->isWaitingForInput() && engine->level()->board().isStable() &&
                !engine->level()->board().anyMoving())
                return i + 1;
        }
        return limit;
    }
    // The window pixel of a cell's piece.
    math::Vector2D pixelOf(const cascade::Address& cell) {
        return engine->level()->camera()->project(engine->level()->board().piece(cell).position);
    }
    // A mouse event at the pixel (rounded as the input does).
    static framework::Event mouse(int kind, const math::Vector2D& at, int button = framework::MOUSE_BUTTON_LEFT) {
        framework::Event event(kind, math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))),
                               kind == framework::Event::MOUSE_BUTTON_UP ? 0 : button);
        event.setButton(button);
        return event;
    }
    bool click(const cascade::Address& cell, int button = framework::MOUSE_BUTTON_LEFT) {
        const bool taken = engine->level()->handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(cell), button));
        engine->level()->handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, pixelOf(cell), button));
        return taken;
    }

    testing_support::TempDir data;
    user::Profile* player = nullptr;
    cascade::Cascade* engine = nullptr;
    std::uint32_t clock = 1000;
    unsigned clockReads = 0;
    std::string warnings;
};

}  // namespace cascade_testing

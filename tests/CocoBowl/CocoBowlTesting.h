#pragma once
// What the bowling tests share: the bowling engine current on a copy of
// tests/fixtures/cocobowl in a data folder of the test's own (its scripts note
// every procedure they run, with what they are given, through the builtin
// cocoBowlTestNote), the game data of "cocoBowl" (the path "main": a stage
// of "level.!"), a loaded player, an 800 by 600 window without a device,
// and levels made from script text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/Lane.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Database.h"
#include "bang/Lookup.h"
#include "bindings/EngineBuiltins.h"
#include "framework/BetaLog.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "game/GameTesting.h"
#include "math/Atom3D.h"
#include "math/Random.h"
#include "video/SizedWindow.h"

namespace cocoBowl_testing {

// What the fixture's scripts noted: the procedure and what lay on its stack
// (in the order pushed).
struct Note {
    std::string procedure;
    std::vector<bang::Token> given;

    float number(unsigned index) const {
        return index < given.size() && given[index].type() == bang::TYPE_NUM ? given[index].number() : -1.0f;
    }
    std::string symbol(unsigned index) const {
        return index < given.size() && given[index].type() == bang::TYPE_SYMBOL
                   ? given[index].symbol().toNonNullString().toUtf8()
                   : std::string("?");
    }
};

inline std::vector<Note>& scriptNotes() {
    static std::vector<Note> notes;
    return notes;
}

// The notes of the procedure, which are then forgotten with the others.
inline std::vector<Note> takeNotes(const std::string& procedure) {
    std::vector<Note> found;
    for (const Note& note : scriptNotes())
        if (note.procedure == procedure) found.push_back(note);
    scriptNotes().clear();
    return found;
}
// How often the procedure ran (the notes stay).
inline unsigned countNotes(const std::string& procedure) {
    unsigned count = 0;
    for (const Note& note : scriptNotes()) count += note.procedure == procedure;
    return count;
}

inline void builtin_cocoBowlTestNote(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_cocoBowlTestNote");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    Note note{name.toNonNullString().toUtf8(), {}};
    while (interpreter.stackSize() > 0) {
        bang::Token given;
        interpreter.pop(given);
        note.given.insert(note.given.begin(), given);
    }
    scriptNotes().push_back(note);
}

inline const char16_t* const COCO_BOWL_GAME_DATA =
    u"( name: 'cocoBowl' music: 'tune' paths: [ ( name: 'main' title: \"Main\" nextPath: 'main' stages: [ "
    u"  ( label: \"One\" levels: [ ( file: \"level.!\" ) ] ) ] ) ] )";

// A level on the plain lane (one chunk definition) seen from behind the
// bowler, as the fixture's level file gives it.
inline const char16_t* const PLAIN_LEVEL =
    u"( lane: ( type: 'plain' chunkDefinitions: [ ( textureTop: 'laneTop' ) ] ) "
    u"  cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";

class CocoBowlFixture : public game_testing::GameFixture {
protected:
    void SetUp() override {
        bindings::installEngineBuiltins();
        GameFixture::SetUp();
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video_testing::SizedWindow::install(800, 600);
        cocoBowl::engineOptions() = cocoBowl::EngineOptions();
        std::filesystem::copy(testing_support::fixturePath("cocobowl"), data.file("CocoBowl"),
                              std::filesystem::copy_options::recursive);
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        bang::defineBuiltin(app->scriptManager().system(), u"cocoBowlTestNote", builtin_cocoBowlTestNote);
        cocoBowl::registerEngine();
        defineGame(COCO_BOWL_GAME_DATA);
        player = newPlayer();
        math::seedRandom(7);
        scriptNotes().clear();
        {
            testing_support::CaptureStream quiet;
            app->beginGame(Symbol(u"cocoBowl"));
        }
        engine = cocoBowl::currentEngine();
        ASSERT_NE(engine, nullptr);
        scriptNotes().clear();
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        scriptNotes().clear();
        cocoBowl::engineOptions() = cocoBowl::EngineOptions();
        BetaLog::destroyInstance();
        GameFixture::TearDown();
    }

    // A level of the normal mode read from the script text (its warnings into
    // `warnings`); the notes its making left are forgotten.
    cocoBowl::Level& makeLevel(const char16_t* script = PLAIN_LEVEL) { return makeLevel(dictionary(script)); }
    cocoBowl::Level& makeLevel(const bang::Dictionary& levelDictionary) {
        engine->createLevel(Symbol::empty());
        testing_support::CaptureStream errors;
        engine->level()->read(levelDictionary);
        warnings = errors.text();
        scriptNotes().clear();
        return *engine->level();
    }
    // How often the text occurs in the warnings of the last level made.
    unsigned warned(const std::string& text) const { return testing_support::countOf(warnings, text); }

    cocoBowl::Level& level() { return *engine->level(); }
    cocoBowl::Lane& lane() { return *engine->level()->lane(); }
    cocoBowl::Pin& pin(unsigned i) { return lane().pin(i); }
    physics::Atom3D& ball() { return *level().coconut().atom(0); }

    // Frames of the level alone (no scripts run in between).
    void frames(unsigned count, float step = 0.033f) {
        for (unsigned i = 0; i < count; ++i) level().update(step);
    }
    // Engine frames until the level leaves the throw state (at most `limit`).
    unsigned framesWhileThrowState(std::int32_t state, unsigned limit = 2000) {
        for (unsigned i = 0; i < limit; ++i) {
            if (!engine->level() || level().throwState() != state) return i;
            engine->update(0.033f);
        }
        return limit;
    }

    static framework::Event motion(const math::Vector2D& at, const math::Vector2D& delta) {
        framework::Event event(framework::Event::MOUSE_MOTION,
                               math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))), 0);
        event.setDelta(math::Point(static_cast<int>(std::lround(delta.x)), static_cast<int>(std::lround(delta.y))));
        return event;
    }
    static framework::Event press(const math::Vector2D& at, int button = framework::MOUSE_BUTTON_LEFT) {
        framework::Event event(framework::Event::MOUSE_BUTTON_DOWN,
                               math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))),
                               button);
        event.setButton(button);
        return event;
    }
    // The cursor's window point, as the input last saw it (no event is queued).
    static void moveCursor(const math::Vector2D& at) {
        if (framework::Input::exists())
            framework::Input::instance()->setMousePosition(
                math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))));
    }
    // The screen point of a world point.
    math::Vector2D screenOf(const math::Vector3D& point) { return level().camera()->project(point); }

    // A throw as a player makes it: the coconut to the screen x, a press,
    // motion that pulls back by `back` pixels and then pushes forward in
    // steps of `forward` pixels (turned by `sideways` pixels a step) until the
    // coconut leaves the hand. The number of forward steps (0: never left).
    unsigned throwCoconut(float x = 400.0f, float back = 60.0f, float forward = 20.0f, float sideways = 0.0f) {
        cocoBowl::Level& bowling = level();
        math::Vector2D at(x, screenOf(math::Vector3D(0.0f, 0.0f, 20.0f)).y);
        bowling.handleEvent(motion(at, math::Vector2D(0.0f, 0.0f)));
        bowling.handleEvent(press(at));
        for (float pulled = 0.0f; pulled < back; pulled += 10.0f) {
            at.y -= 10.0f;
            bowling.handleEvent(motion(at, math::Vector2D(0.0f, -10.0f)));
        }
        for (unsigned step = 1; step < 100; ++step) {
            at.y += forward;
            at.x += sideways;
            bowling.handleEvent(motion(at, math::Vector2D(sideways, forward)));
            if (bowling.throwState() != cocoBowl::Level::WINDUP) {
                moveCursor(at);
                return step;
            }
        }
        return 0;
    }

    testing_support::TempDir data;
    user::Profile* player = nullptr;
    cocoBowl::CocoBowl* engine = nullptr;
    std::string warnings;
};

}  // namespace cocoBowl_testing

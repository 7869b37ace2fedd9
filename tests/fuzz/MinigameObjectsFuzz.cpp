// Minigame objects and tutorials from any bytes, under the test minigame's
// engine (tests/minigame/MinigameTesting.h) running in the game application:
// the bytes are decoded into the engine's "defineMinigameObjects" (definitions
// with behaviours of steps and their actions, collision shapes, shadows;
// wrong types included) and "defineTutorial" (displays and events). Objects of
// those definitions, made directly and through markers, update by steps of
// any length, change behaviour and animation, turn, face either way, are hit
// and draw in both passes; tutorial events fire, displays show, update, draw
// and take clicks, keys and motion; the engine is switched away from.
//
// Input form: the dictionaries, bytes and numbers in the order the target asks
// for them (see FuzzDictionaryBytes.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
#include "math/Sphere.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "minigame/MinigameTesting.h"
#include "minigame/Object.h"
#include "minigame/Tutorial.h"
#include "platform/System.h"
#include "user/UserManager.h"
#include "video/DirectXCanvas.h"

namespace {

using fuzzing::scriptText;
using fuzzing::writeText;

// Keys handed to the DictionaryBytes decoder below: the definition, step, collision, shadow and
// tutorial keys that the object and tutorial readers look up, so decoded dictionaries can carry
// them with values of any type.
const char16_t* const OBJECT_KEYS[] = {
    u"name",          u"controller",  u"behaviors",       u"referenceSkeleton", u"collisionSpheres",
    u"collisionCapsules", u"width",   u"shadow",          u"skeleton",          u"duration",
    u"onEnter",       u"onExit",      u"script",          u"expire",            u"steps",
    u"center",        u"radius",      u"start",           u"end",               u"position",
    u"displays",      u"events",      u"text",            u"size",              u"pause",
    u"scrim",         u"spotlight",   u"arrow",           u"clickToContinue",   u"modal",
    u"spotlightRadius", u"scrimColor", u"display",        u"threshold",         u"onceOnly",
    u"displayPosition", u"displayFocus", u"texture",
};
// Names the definitions, displays and events share, skeletons of the data
// folder the fuzzer's scratch folder lacks, and flags.
const char16_t* const OBJECT_SYMBOLS[] = {
    u"crab",  u"fish",    u"default", u"walk",   u"tip", u"firstMatch", u"true", u"false",
    u"walker", u"shadow", u"",        u"nothing", u"animalPartDisc",
};

// A function-local static, so the folder chosen once in setUpObjects outlives that call and is
// shared with the file writes in every later run; it is empty until setUpObjects has run.
std::string& configFolder() {
    static std::string folder;
    return folder;
}

// One byte modulo the count of shared names (13) picks the symbol; for example byte 200 gives 200
// % 13 = 5, which is "firstMatch".
Symbol fuzzSymbol(fuzzing::DictionaryBytes& bytes) {
    return Symbol(OBJECT_SYMBOLS[bytes.byte() % (sizeof OBJECT_SYMBOLS / sizeof OBJECT_SYMBOLS[0])]);
}

// Once per process: the application with its builtins, page services and a
// player (the tutorial's once-only events live in its profile).
void setUpObjects() {
    // Set before the work, so later runs return at once and the application, folder and profile
    // are made once for the whole process.
    static bool done = false;
    if (done) return;
    done = true;
    const std::filesystem::path scratch = fuzzing::startGameApplication("objects");
    configFolder() = (scratch / "objectgame" / "config").string();
    std::filesystem::create_directories(configFolder());
    minigame_testing::registerTestEngine();
    // The test engine reads from the same folder the scripts, pages and level files are written
    // into on each run.
    minigame_testing::TestEngine::configFolder() = string::fromUtf8(configFolder());
    // Adding and loading a profile gives a current player for the run.
    user::UserManager& users = user::UserManager::instance();
    users.addProfile(String(u"Fuzz"));
    users.loadProfile(String(u"Fuzz"));
}

// A step: an animation, a duration or both, and actions at either end.
bang::Dictionary fuzzStep(fuzzing::DictionaryBytes& bytes) {
    // A decoded dictionary forms the base; the fixed keys below are then inserted into it.
    bang::Dictionary step = bytes.dictionary(2);
    // Bit 0 of the form byte adds a skeleton and bit 1 a duration; for example form 3 gives both
    // and form 0 neither.
    const std::uint8_t form = bytes.byte();
    if (form & 1) step.insert(Symbol(u"skeleton"), bang::Token(fuzzSymbol(bytes)));
    if (form & 2) step.insert(Symbol(u"duration"), bang::Token(bytes.number()));
    // For each end, one byte decides whether an action is made, then one byte each decides whether
    // it gets an expiry name and the fixed script text.
    for (const char16_t* end : {u"onEnter", u"onExit"}) {
        if (!(bytes.byte() & 1)) continue;
        bang::Dictionary action;
        if (bytes.byte() & 1) action.insert(Symbol(u"expire"), bang::Token(fuzzSymbol(bytes)));
        if (bytes.byte() & 1) action.insert(Symbol(u"script"), bang::Token(String(u"{ 'worldPosition' lookup pop }")));
        step.insert(Symbol(end), bang::Token(action));
    }
    return step;
}

// A definition of one of the shared names with behaviours of steps.
bang::Dictionary fuzzDefinition(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary definition = bytes.dictionary(2);
    // The name always comes from the shared names, so markers and look-ups by those names can find
    // this definition.
    definition.insert(Symbol(u"name"), bang::Token(fuzzSymbol(bytes)));
    bang::Array behaviors;
    const unsigned behaviorCount = bytes.byte() % 4;
    for (unsigned b = 0; b < behaviorCount; ++b) {
        bang::Dictionary behavior;
        behavior.insert(Symbol(u"name"), bang::Token(fuzzSymbol(bytes)));
        bang::Array steps;
        const unsigned stepCount = bytes.byte() % 4;
        for (unsigned s = 0; s < stepCount; ++s) steps.append(bang::Token(fuzzStep(bytes)));
        behavior.insert(Symbol(u"steps"), bang::Token(steps));
        behaviors.append(bang::Token(behavior));
    }
    // The behaviours are built and their bytes used even when this byte drops them, so a quarter
    // of definitions carry no behaviours key.
    if (bytes.byte() % 4 != 0) definition.insert(Symbol(u"behaviors"), bang::Token(behaviors));
    return definition;
}

// Displays and events named from the shared names.
bang::Dictionary fuzzTutorial(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary tutorial = bytes.dictionary(1);
    for (const char16_t* kind : {u"displays", u"events"}) {
        // A skipping byte leaves the key out entirely, and no count byte is read for that kind.
        if (bytes.byte() % 4 == 0) continue;
        bang::Array entries;
        const unsigned count = bytes.byte() % 4;
        for (unsigned i = 0; i < count; ++i) {
            bang::Dictionary entry = bytes.dictionary(2);
            entry.insert(Symbol(u"name"), bang::Token(fuzzSymbol(bytes)));
            // Only events, whose kind starts with 'e', may name a display, drawn from the same
            // names the displays use.
            if (kind[0] == u'e' && (bytes.byte() & 1)) entry.insert(Symbol(u"display"), bang::Token(fuzzSymbol(bytes)));
            entries.append(bang::Token(entry));
        }
        tutorial.insert(Symbol(kind), bang::Token(entries));
    }
    return tutorial;
}

framework::Event fuzzEvent(fuzzing::DictionaryBytes& bytes) {
    // The x byte is read into its own variable so it is taken before the y byte; argument
    // evaluation order is unspecified in C++. x runs from 0 to 1020 and y from 0 to 765.
    const int atX = bytes.byte() * 4;
    const math::Point at(atX, bytes.byte() * 3);
    switch (bytes.byte() % 4) {
    case 0: return framework::Event(framework::Event::MOUSE_BUTTON_DOWN, at, 1);
    case 1: return framework::Event(framework::Event::MOUSE_BUTTON_UP, at, 1);
    case 2: return framework::Event(framework::Event::KEY_DOWN, at, 0);
    default: return framework::Event(framework::Event::MOUSE_MOTION, at, 0);
    }
}

math::Vector2D fuzzPoint(fuzzing::DictionaryBytes& bytes) {
    // Kept in a variable for the same reason: x comes from the first number and y from the second.
    const float x = bytes.number() * 10.0f;
    return math::Vector2D(x, bytes.number() * 10.0f);
}

void playObjects(std::vector<std::unique_ptr<minigame::Object>>& objects, fuzzing::DictionaryBytes& bytes,
                 video::Canvas& canvas) {
    // Up to seven frames; the loop also stops when there are no objects, which keeps the modulo by
    // the object count from dividing by zero.
    const unsigned frames = bytes.byte() % 8;
    for (unsigned i = 0; i < frames && !objects.empty(); ++i) {
        minigame::Object& object = *objects[bytes.byte() % objects.size()];
        // Byte value 5 leaves the chosen object unchanged for that frame.
        switch (bytes.byte() % 6) {
        case 0: object.setBehavior(fuzzSymbol(bytes)); break;
        case 1: object.setAnimation(fuzzSymbol(bytes)); break;
        case 2: object.setFacingRight(bytes.byte() & 1); break;
        case 3: object.setAngle(bytes.number()); break;
        case 4: object.setOrientationMode(bytes.byte() % 4); break;
        default: break;
        }
        // Every object then updates by the same step and draws in the shadow pass and the unnamed
        // pass.
        const float step = bytes.number();
        for (auto& each : objects) {
            each->update(step);
            each->render3D(canvas, Symbol(u"shadow"));
            each->render3D(canvas, Symbol::empty());
            // Every collision sphere and capsule is fetched by index up to its count.
            for (unsigned s = 0; s < each->collisionSphereCount(); ++s) each->collisionSphere(s);
            for (unsigned c = 0; c < each->collisionCapsuleCount(); ++c) each->collisionCapsule(c);
            // The sphere's centre is read into variables so x, y and radius come in a fixed order.
            const float sphereX = bytes.number();
            const float sphereY = bytes.number();
            each->intersectsSphere(math::Sphere(math::Vector3D(sphereX, sphereY, 0.0f), bytes.number()));
        }
    }
}

void playTutorial(minigame::MinigameEngine& engine, fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    // Up to seven frames, each with at most one tutorial action, then an input event, an engine
    // update and a draw.
    const unsigned frames = bytes.byte() % 8;
    for (unsigned i = 0; i < frames; ++i) {
        switch (bytes.byte() % 5) {
        case 0: engine.tutorialEvent(fuzzSymbol(bytes)); break;
        case 1: {
            const Symbol event = fuzzSymbol(bytes);
            // The focus is read before the second point, keeping the byte order fixed.
            const math::Vector2D focus = fuzzPoint(bytes);
            engine.tutorialEventAt(event, focus, fuzzPoint(bytes));
            break;
        }
        case 2: {
            const Symbol display = fuzzSymbol(bytes);
            const math::Vector2D focus = fuzzPoint(bytes);
            engine.showTutorialDisplay(display, focus, fuzzPoint(bytes));
            break;
        }
        case 3:
            // The engine may have no tutorial, so hide is called only when one exists.
            if (minigame::Tutorial* tutorial = engine.tutorial()) tutorial->hide();
            break;
        default: break;
        }
        engine.handleEvent(fuzzEvent(bytes));
        engine.update(bytes.number());
        engine.render(&canvas);
        // Looked up again after the engine's update and draw, and used only when present.
        if (minigame::Tutorial* tutorial = engine.tutorial()) {
            tutorial->update(bytes.number());
            tutorial->render(canvas);
            tutorial->isIdle();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpObjects();
    static video::DirectXCanvas canvas;
    fuzzing::DictionaryBytes bytes(data, size, OBJECT_KEYS, OBJECT_SYMBOLS);
    Marova2& application = *Marova2::instance();

    // The engine's scripts give the definitions and the tutorial.
    bang::Array definitions;
    // Zero to three definitions; the tutorial byte is read next, so definition bytes come first.
    const unsigned definitionCount = bytes.byte() % 4;
    for (unsigned i = 0; i < definitionCount; ++i) definitions.append(bang::Token(fuzzDefinition(bytes)));
    // A byte divisible by 5 writes an array where the tutorial's dictionary goes, and fuzzTutorial
    // then reads no bytes.
    const std::string tutorial = bytes.byte() % 5 == 0 ? std::string("[ 1 ]") : scriptText(bang::Token(fuzzTutorial(bytes)));
    // Each script the engine asks for is given; defineStrings supplies a clickToContinue text.
    writeText(configFolder() + "/scripts.!",
              "( defineMinigameObjects: { " + scriptText(bang::Token(definitions)) +
                  " } defineMinigameCharacter2Ds: { [ ] } defineStrings: { ( clickToContinue: \"Click\" ) } "
                  "defineTutorial: { " + tutorial + " } preloadEngineResources: { } showGameInterface: { } "
                  "hideGameInterface: { } )");
    // An empty pages table and a level with zero clicks, so the objects and tutorial run under a
    // plain level.
    writeText(configFolder() + "/pages.!", "( )");
    writeText(configFolder() + "/level.!", "( clicks: 0 )");

    application.beginGame(minigame_testing::TestEngine::defaultName());
    // Null when the switch did not leave the test engine running, and then nothing is played.
    if (auto* engine = minigame_testing::runningTestEngine()) {
        // The level is given before any object is made.
        engine->giveLevel();
        std::vector<std::unique_ptr<minigame::Object>> objects;
        const unsigned objectCount = bytes.byte() % 5;
        for (unsigned i = 0; i < objectCount; ++i) {
            // An odd byte places the object through a marker; an even one makes it straight from a
            // definition.
            if (bytes.byte() & 1) {
                minigame::ObjectMarker marker;
                bang::Dictionary placed = bytes.dictionary(1);
                placed.insert(Symbol(u"name"), bang::Token(fuzzSymbol(bytes)));
                marker.read(placed);
                // createObject may return null; a made object becomes owned by the vector.
                if (minigame::Object* made = marker.createObject()) objects.emplace_back(made);
            } else if (const minigame::ObjectDefinition* definition = engine->objectDefinition(fuzzSymbol(bytes))) {
                objects.push_back(std::make_unique<minigame::Object>(*definition));
            }
        }
        playObjects(objects, bytes, canvas);
        playTutorial(*engine, bytes, canvas);
        // The objects are destroyed while the test engine is still running, before the switch away
        // below.
        objects.clear();
    }
    // Switching to "null" leaves the test engine.
    application.beginGame(Symbol(u"null"));

    // Removed pages and halted scripts are cleared so they do not pile up across runs.
    GUI::PageManager::instance()->purgeRemovedPages();
    Framework::instance()->scriptManager().removeHalted();
    return 0;
}

// The fish swap's challenge level from any bytes: object definitions for the
// engine (the chest and obstacles with the controllers "boulder", "puffer"
// and "shark", and others), and a challenge-level file (camera, "objects"
// naming those and unknown definitions, spawn box and delays, goal, fish
// count and kind, waves and floor names, colours, with values and extra keys
// from the bytes) are read by the fish swap's engine and its challenge level;
// then a few hundred fixed steps run with mouse motion at points from the
// bytes (the school follows, sand dollars fall and are collected, obstacles
// scare fish), the level drawn now and then.
//
// Input form: the dictionaries, bytes and numbers in the order the target
// asks for them (see FuzzDictionaryBytes.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FishSwap/source/ChallengeLevel.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FuzzDictionaryBytes.h"
#include "FuzzMinigame.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "video/SizedWindow.h"

namespace {

const char16_t* const CHALLENGE_KEYS[] = {
    // object definitions
    u"name", u"controller", u"behaviors", u"steps", u"skeleton", u"duration", u"onEnter", u"onExit", u"expire",
    u"collisionSpheres", u"collisionCapsules", u"center", u"radius", u"width", u"referenceSkeleton",
    // the level
    u"camera", u"position", u"fovX", u"clipFar", u"background", u"scene", u"objects", u"spawnCenter",
    u"spawnExtents", u"spawnDelayRange", u"initialFish", u"sandDollarGoal", u"objectColor", u"fishSpecies",
    u"floorHeight", u"floorDepth", u"waves", u"floor",
};
const char16_t* const CHALLENGE_SYMBOLS[] = {
    u"boulder", u"puffer", u"shark", u"treasureChest", u"crab", u"default", u"hitFloor", u"inflate", u"bite",
    u"open", u"clown", u"tetra", u"whale", u"sand", u"calm", u"true", u"false", u"",
};
const char16_t* const OBJECT_NAMES[] = {u"boulder", u"puffer", u"shark", u"treasureChest", u"crab"};
const char16_t* const BEHAVIOR_NAMES[] = {u"default", u"hitFloor", u"inflate", u"bite", u"open"};
const char16_t* const SPECIES_NAMES[] = {u"clown", u"tetra", u"blueTang", u"whale", u""};

bang::Token numbers(std::initializer_list<float> values) {
    bang::Array array;
    for (float value : values) array.append(bang::Token(value));
    return bang::Token(array);
}

bang::Token pointToken(fuzzing::DictionaryBytes& bytes, float scale) {
    const float x = bytes.number() * scale;
    const float y = bytes.number() * scale;
    return numbers({x, y, bytes.number()});
}

// An object definition in the engine's form: a name, a controller, a few
// behaviours of timed steps and collision spheres, over extra keys.
bang::Dictionary definitionFrom(fuzzing::DictionaryBytes& bytes, unsigned index) {
    bang::Dictionary definition = bytes.dictionary(2);
    definition.insert(Symbol(u"name"), bang::Token(Symbol(OBJECT_NAMES[index % 5])));
    definition.insert(Symbol(u"controller"), bang::Token(Symbol(OBJECT_NAMES[bytes.byte() % 5])));
    bang::Array behaviors;
    const unsigned count = bytes.byte() % 5;
    for (unsigned i = 0; i < count; ++i) {
        bang::Dictionary behavior;
        behavior.insert(Symbol(u"name"), bang::Token(Symbol(BEHAVIOR_NAMES[bytes.byte() % 5])));
        bang::Array steps;
        const unsigned stepCount = bytes.byte() % 3;
        for (unsigned s = 0; s < stepCount; ++s) {
            bang::Dictionary step;
            step.insert(Symbol(u"duration"), bang::Token(bytes.number() / 10.0f));
            if (bytes.byte() % 8 == 0) {
                bang::Dictionary action;
                action.insert(Symbol(u"expire"), bang::Token(Symbol(u"true")));
                step.insert(Symbol(u"onExit"), bang::Token(action));
            }
            steps.append(bang::Token(step));
        }
        behavior.insert(Symbol(u"steps"), bang::Token(steps));
        behaviors.append(bang::Token(behavior));
    }
    definition.insert(Symbol(u"behaviors"), bang::Token(behaviors));
    bang::Array spheres;
    const unsigned sphereCount = bytes.byte() % 3;
    for (unsigned i = 0; i < sphereCount; ++i) {
        bang::Dictionary sphere;
        sphere.insert(Symbol(u"center"), pointToken(bytes, 4.0f));
        sphere.insert(Symbol(u"radius"), bang::Token(bytes.number() * 4.0f));
        spheres.append(bang::Token(sphere));
    }
    definition.insert(Symbol(u"collisionSpheres"), bang::Token(spheres));
    definition.insert(Symbol(u"width"), bang::Token(bytes.number() * 8.0f));
    return definition;
}

bang::Dictionary levelFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary level = bytes.dictionary(1);
    bang::Dictionary camera = bytes.dictionary(2);
    camera.insert(Symbol(u"position"), numbers({bytes.number() * 10.0f, bytes.number() * 10.0f,
                                                bytes.byte() % 8 == 0 ? bytes.number() : 1500.0f}));
    level.insert(Symbol(u"camera"), bang::Token(camera));
    bang::Array objects;
    const unsigned count = bytes.byte() % 8;
    for (unsigned i = 0; i < count; ++i) {
        bang::Dictionary marker;
        marker.insert(Symbol(u"name"), bang::Token(Symbol(OBJECT_NAMES[bytes.byte() % 5])));
        marker.insert(Symbol(u"position"), pointToken(bytes, 20.0f));
        objects.append(bytes.byte() % 8 == 0 ? bytes.value(1) : bang::Token(marker));
    }
    level.insert(Symbol(u"objects"), bang::Token(objects));
    level.insert(Symbol(u"spawnCenter"), pointToken(bytes, 10.0f));
    level.insert(Symbol(u"spawnExtents"), pointToken(bytes, 10.0f));
    level.insert(Symbol(u"spawnDelayRange"), numbers({bytes.number() / 20.0f, bytes.number() / 20.0f}));
    level.insert(Symbol(u"initialFish"), bang::Token(bytes.number()));
    level.insert(Symbol(u"sandDollarGoal"), bang::Token(bytes.number()));
    level.insert(Symbol(u"fishSpecies"), bang::Token(Symbol(SPECIES_NAMES[bytes.byte() % 5])));
    if (bytes.byte() % 2 == 0) level.insert(Symbol(u"floor"), bang::Token(Symbol(bytes.byte() % 2 ? u"sand" : u"mud")));
    if (bytes.byte() % 4 == 0) level.insert(Symbol(u"waves"), bang::Token(Symbol(bytes.byte() % 2 ? u"calm" : u"rough")));
    level.insert(Symbol(u"floorHeight"), bang::Token(bytes.number() * 4.0f));
    return level;
}

std::u16string scriptText(const bang::Token& value) {
    const String text = value.toDisplayString();
    return std::u16string(text.text(), text.text() + text.numChars());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::minigameCanvas();

    fuzzing::DictionaryBytes bytes(data, size, CHALLENGE_KEYS, CHALLENGE_SYMBOLS);
    fishSwap::resetOptions();

    auto* engine = new fishSwap::FishSwap();
    framework::setCurrentGameEngine(engine);
    bang::ScriptManager& scripts = engine->scriptManager();
    scripts.defineProcedureFromText(String(u"pop"), Symbol(u"challengeSandDollarGrabbed"));
    scripts.defineProcedureFromText(String(u"( sand: ( height: 0 depth: 3000 ) )"), Symbol(u"defineFloors"));
    scripts.defineProcedureFromText(String(u"( calm: ( ) )"), Symbol(u"defineWaves"));
    bang::Array definitions;
    const unsigned definitionCount = bytes.byte() % 6;
    for (unsigned i = 0; i < definitionCount; ++i) definitions.append(bang::Token(definitionFrom(bytes, i)));
    scripts.defineProcedureFromText(String(scriptText(bang::Token(definitions)).c_str()), Symbol(u"defineMinigameObjects"));
    engine->defineObjects();
    engine->defineFloors();
    engine->defineWaves();

    engine->createLevel(Symbol(u"challenge"));
    fishSwap::ChallengeLevel& level = *engine->challengeLevel();
    level.read(levelFrom(bytes));
    if (bytes.byte() % 3 == 0) level.read(levelFrom(bytes));   // read again: replaced and kept
    level.begin();

    fuzzing::playFrames(
        level, canvas, 300, 50,
        [&](int) {
            const std::uint8_t what = bytes.byte();
            const float atX = bytes.byte() * 4.0f;
            const math::Point point(static_cast<int>(atX) - 100, static_cast<int>(bytes.byte() * 3.0f) - 100);
            fuzzing::pointAt(level, point, false);
            if (what == 255) level.setState(fishSwap::ChallengeLevel::CHEST_OPENING);
            return what == 254 ? 2.0f : fuzzing::FRAME_STEP;
        },
        [&](int) { (void)level.sandDollarsCollected(); });
    (void)level.isComplete();
    (void)level.isFailed();
    framework::deleteCurrentGameEngine();
    fishSwap::resetOptions();
    return 0;
}

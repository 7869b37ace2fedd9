// The bubble-chain game's data from any bytes: the options, level-object
// definitions of every kind (geometry, fixed states with contact procedures,
// path billboards), the challenge level's castle, puffer and crab
// definitions, a challenge level dictionary (castles, land outline, extents,
// camera, objects, puffers) and a surface effect's settings are read by the
// engine, its definitions, its challenge level and a surface effect, then
// used: each level object is made, updated, drawn, swept by a capsule and
// touched; the challenge level runs 90 fixed steps with mouse motion and held
// buttons (the crab walks and shoots, puffers come, swell, pop, smash and
// sink, sand dollars scatter), drawn every 30 steps on the recording canvas;
// the surface effect is updated and drawn and the builtin "surfaceEffect"
// handed what the bytes give. Everything is deleted at the end.
//
// Input form: the dictionaries, bytes and numbers in the order the target
// asks for them (see FuzzDictionaryBytes.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzDictionaryBytes.h"
#include "PufferPopperFuzzing.h"
#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/ObjectDefinition.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/SurfaceEffect.h"
#include "animation/SkeletonAssets.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "math/Capsule.h"
#include "math/Point.h"
#include "minigame/OptionTable.h"
#include "video/SizedWindow.h"
#include "video/VideoTesting.h"

namespace {

using namespace pufferpopper_fuzzing;

// Handed to the byte reader in the entry point together with PUFFER_SYMBOLS; the groups follow the
// parts that read them: the option table, level-object definitions, minigame objects, the
// challenge level and surface effects.
const char16_t* const PUFFER_KEYS[] = {
    // options
    u"launchSpeed", u"bubbleWiggle", u"shotsPerShower", u"closeAllGaps", u"chainCompletePoints",
    u"challengeBubbleLaunchSpeed", u"challengeBubbleMinSpeed", u"challengeBubbleDrag",
    // level objects
    u"type", u"name", u"geometry", u"faceCamera", u"states", u"popsBubbles", u"onContact", u"skeleton",
    u"skeletonScale", u"particleSystem", u"particleSystemPosition", u"particleSystemScale", u"billboard", u"center",
    u"radius", u"start", u"end", u"definition", u"tag", u"translation", u"axis", u"angle", u"scale",
    u"depthTestOverride", u"size", u"prototype",
    // minigame objects
    u"width", u"behaviors", u"steps", u"duration", u"collisionSpheres", u"collisionCapsules", u"shadow",
    // the challenge level
    u"cameraPosition", u"cameraPitch", u"background", u"scene3D", u"objects", u"worldExtents", u"castles",
    u"position", u"landLineMask", u"points", u"puffers", u"items",
    // surface effects
    u"lifespan", u"velocity", u"alignToSurface",
};
// Symbol values handed to the byte reader with the keys; they include the object kinds, state
// names, contact methods and behaviour names that the builders below also insert by name.
const char16_t* const PUFFER_SYMBOLS[] = {
    u"fixed", u"path", u"whirlpool", u"default", u"sphere", u"capsule", u"rock", u"clam", u"open", u"closed",
    u"true", u"false", u"", u"setState", u"deactivate", u"hopping", u"popping", u"sinking", u"smashing",
    u"collapsing", u"challengeCastle", u"challengePuffer", u"challengeCrab", u"fuzzyDot", u"whirlpool",
};
// The four definition names; useObjects places one object for each entry, whether or not a
// definition took that name.
const char16_t* const OBJECT_NAMES[] = {u"rock", u"clam", u"shell", u"pool"};
// Five kinds, picked with a remainder of 5 in objectDefinitionFrom.
const char16_t* const OBJECT_KINDS[] = {u"default", u"fixed", u"path", u"whirlpool", u"spiral"};
// Three state names, picked with a remainder of 3 for states and for setState contact results.
const char16_t* const STATE_NAMES[] = {u"open", u"closed", u"ajar"};
// These serve both as the names of the minigame definitions made in the entry point and as the
// names of the challenge level's object markers, picked with a remainder of 4.
const char16_t* const CHALLENGE_NAMES[] = {u"challengeCastle", u"challengePuffer", u"challengeCrab", u"palm"};
// Six behaviour names, picked with a remainder of 6 in minigameDefinitionFrom.
const char16_t* const BEHAVIOR_NAMES[] = {u"default", u"hopping", u"popping", u"sinking", u"smashing", u"collapsing"};

// A procedure that leaves what a contact may leave: a state change, a
// deactivation, a number, two values, or nothing.
bang::Token contactProcedure(fuzzing::DictionaryBytes& bytes) {
    // Every body opens with the word pop before the value that the case below pushes.
    bang::Array body;
    body.append(bang::Token(Symbol(u"pop"), true));
    bang::Dictionary result;
    // A remainder of 5 leaves only pop. For example, byte 11 gives 5 and pushes nothing, while
    // byte 10 gives 4 and pushes a dictionary.
    switch (bytes.byte() % 6) {
        case 0:
            result.insert(Symbol(u"method"), bang::Token(Symbol(u"setState")));
            // A setState result names one of the three state names, chosen by a further byte.
            result.insert(Symbol(u"state"), bang::Token(Symbol(STATE_NAMES[bytes.byte() % 3])));
            body.append(bang::Token(result));
            break;
        case 1:
            result.insert(Symbol(u"method"), bang::Token(Symbol(u"deactivate")));
            body.append(bang::Token(result));
            break;
        case 2: body.append(bang::Token(bytes.number())); break;
        case 3:
            // This case leaves two values where the other cases leave at most one.
            body.append(bytes.value(1));
            body.append(bytes.value(1));
            break;
        case 4: body.append(bang::Token(bytes.dictionary(2))); break;
        default: break;
    }
    // The true flag wraps the array as a procedure token rather than a plain array, the same form
    // defineLeaving builds.
    return bang::Token(body, true);
}

// Both the sphere fields and the capsule fields are inserted whichever type is chosen, all scaled
// by 0.1.
bang::Dictionary shapeFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary shape = bytes.dictionary(2);
    // An even byte gives a sphere and an odd byte gives a capsule.
    shape.insert(Symbol(u"type"), bang::Token(Symbol(bytes.byte() % 2 == 0 ? u"sphere" : u"capsule")));
    shape.insert(Symbol(u"center"), pointToken(bytes, 0.1f));
    shape.insert(Symbol(u"start"), pointToken(bytes, 0.1f));
    shape.insert(Symbol(u"end"), pointToken(bytes, 0.1f));
    shape.insert(Symbol(u"radius"), bang::Token(bytes.number() * 0.1f));
    return shape;
}

// The index-th definition: with zero bytes, each kind and each name in turn.
bang::Dictionary objectDefinitionFrom(fuzzing::DictionaryBytes& bytes, unsigned index) {
    // The fixed keys below are inserted after whatever entries the byte-made dictionary already
    // holds.
    bang::Dictionary definition = bytes.dictionary(1);
    // The kind depends on the index plus a byte. For example, index 3 with byte 4 gives 7 % 5 = 2,
    // which is "path".
    definition.insert(Symbol(u"type"), bang::Token(Symbol(OBJECT_KINDS[(index + bytes.byte()) % 5])));
    definition.insert(Symbol(u"name"), bang::Token(Symbol(OBJECT_NAMES[(index + bytes.byte()) % 4])));
    bang::Array geometry;
    // One to three geometry entries. The condition byte is read first, and one entry in eight
    // becomes an arbitrary value instead of a shape.
    for (unsigned i = 0, count = 1 + bytes.byte() % 3; i < count; ++i)
        geometry.append(bytes.byte() % 8 == 7 ? bytes.value(2) : bang::Token(shapeFrom(bytes)));
    definition.insert(Symbol(u"geometry"), bang::Token(geometry));
    bang::Array states;
    for (unsigned i = 0, count = 1 + bytes.byte() % 3; i < count; ++i) {
        bang::Dictionary state = bytes.dictionary(2);
        // The state name is (i + byte) % 3, so with zero bytes the states run open, closed, ajar.
        state.insert(Symbol(u"name"), bang::Token(Symbol(STATE_NAMES[(i + bytes.byte()) % 3])));
        state.insert(Symbol(u"onContact"), contactProcedure(bytes));
        states.append(bytes.byte() % 8 == 7 ? bytes.value(2) : bang::Token(state));
    }
    definition.insert(Symbol(u"states"), bang::Token(states));
    // Half of the definitions get a billboard whose prototype is fuzzyDot.
    if (bytes.byte() % 2 == 0) {
        bang::Dictionary billboard = bytes.dictionary(2);
        billboard.insert(Symbol(u"prototype"), bang::Token(Symbol(u"fuzzyDot")));
        definition.insert(Symbol(u"billboard"), bang::Token(billboard));
    }
    return definition;
}

// Builds one minigame object definition under the given name, with collision spheres and
// behaviours made from the bytes.
bang::Dictionary minigameDefinitionFrom(fuzzing::DictionaryBytes& bytes, const char16_t* name) {
    bang::Dictionary definition = bytes.dictionary(1);
    definition.insert(Symbol(u"name"), bang::Token(Symbol(name)));
    // The condition byte comes first. One width in eight is an arbitrary number; otherwise a
    // second byte gives 20 to 275, so byte 0 gives 20.
    definition.insert(Symbol(u"width"), bang::Token(bytes.byte() % 8 == 7 ? bytes.number() : 20.0f + bytes.byte()));
    bang::Array spheres;
    // Zero to two collision spheres, each with a centre at scale 1 and an unscaled radius.
    for (unsigned i = 0, count = bytes.byte() % 3; i < count; ++i) {
        bang::Dictionary sphere;
        sphere.insert(Symbol(u"center"), pointToken(bytes, 1.0f));
        sphere.insert(Symbol(u"radius"), bang::Token(bytes.number()));
        spheres.append(bang::Token(sphere));
    }
    definition.insert(Symbol(u"collisionSpheres"), bang::Token(spheres));
    bang::Array behaviors;
    // One to six behaviours, each with one to three steps.
    for (unsigned i = 0, count = 1 + bytes.byte() % 6; i < count; ++i) {
        bang::Dictionary behavior;
        behavior.insert(Symbol(u"name"), bang::Token(Symbol(BEHAVIOR_NAMES[(i + bytes.byte()) % 6])));
        bang::Array steps;
        for (unsigned j = 0, stepCount = 1 + bytes.byte() % 3; j < stepCount; ++j) {
            bang::Dictionary step = bytes.dictionary(2);
            const std::uint8_t length = bytes.byte();
            // A length with remainder 7 by 8 takes an arbitrary number. Otherwise the duration is
            // 0.1 times (length % 20), from 0 to 1.9. For example, length 45 gives 45 % 8 = 5 and
            // 45 % 20 = 5, so 0.5.
            step.insert(Symbol(u"duration"), bang::Token(length % 8 == 7 ? bytes.number() : 0.1f * (length % 20)));
            steps.append(bang::Token(step));
        }
        behavior.insert(Symbol(u"steps"), bang::Token(steps));
        behaviors.append(bang::Token(behavior));
    }
    definition.insert(Symbol(u"behaviors"), bang::Token(behaviors));
    return definition;
}

bang::Dictionary challengeFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary level = bytes.dictionary(1);
    // Three levels in four get a camera 600 plus a number above the origin; the fourth keeps only
    // what the byte-made dictionary holds.
    if (bytes.byte() % 4 != 3) level.insert(Symbol(u"cameraPosition"), numbers({0.0f, 600.0f + bytes.number(), 0.0f}));
    // One extent in eight is an arbitrary point at scale 3. Otherwise x and z each run 100 to 355
    // and y is 0.
    if (bytes.byte() % 8 == 7) {
        level.insert(Symbol(u"worldExtents"), pointToken(bytes, 3.0f));
    } else {
        const float x = 100.0f + bytes.byte();
        level.insert(Symbol(u"worldExtents"), numbers({x, 0.0f, 100.0f + bytes.byte()}));
    }
    bang::Array castles;
    // One to three castles. The x number is read before the condition byte, and 100 * i spreads
    // them, so the third castle with number 0 sits at x 200.
    for (unsigned i = 0, count = 1 + bytes.byte() % 3; i < count; ++i) {
        bang::Dictionary castle;
        const float x = bytes.number() * 3.0f;
        castle.insert(Symbol(u"position"), bytes.byte() % 8 == 7 ? pointToken(bytes, 3.0f)
                                                                 : numbers({x + 100.0f * i, 0.0f, bytes.number() * 3.0f}));
        // One castle entry in eight becomes an arbitrary value.
        castles.append(bytes.byte() % 8 == 7 ? bytes.value(2) : bang::Token(castle));
    }
    level.insert(Symbol(u"castles"), bang::Token(castles));
    // A byte with remainder 2 by 3 adds a land outline of zero to six points at scale 4.
    if (bytes.byte() % 3 == 2) {
        bang::Array points;
        for (unsigned i = 0, count = bytes.byte() % 7; i < count; ++i) points.append(pointToken(bytes, 4.0f));
        bang::Dictionary mask;
        mask.insert(Symbol(u"points"), bang::Token(points));
        level.insert(Symbol(u"landLineMask"), bang::Token(mask));
    }
    bang::Array objects;
    // Zero to two object markers, which may include "palm" as well as the three challenge names.
    for (unsigned i = 0, count = bytes.byte() % 3; i < count; ++i) {
        bang::Dictionary marker;
        marker.insert(Symbol(u"name"), bang::Token(Symbol(CHALLENGE_NAMES[bytes.byte() % 4])));
        marker.insert(Symbol(u"position"), pointToken(bytes, 3.0f));
        objects.append(bang::Token(marker));
    }
    level.insert(Symbol(u"objects"), bang::Token(objects));
    // One puffer count in eight is an arbitrary number; otherwise the count is 1 to 8.
    level.insert(Symbol(u"puffers"), bytes.byte() % 8 == 7 ? bang::Token(bytes.number())
                                                          : bang::Token(static_cast<float>(1 + bytes.byte() % 8)));
    return level;
}

// Places each named object, then drives it through update, both render passes, a capsule sweep,
// contacts and a reset.
void useObjects(pufferPopper::PufferPopper& engine, fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    for (const char16_t* name : OBJECT_NAMES) {
        bang::Dictionary placing = bytes.dictionary(2);
        placing.insert(Symbol(u"definition"), bang::Token(Symbol(name)));
        // The unique_ptr deletes each object at the end of its iteration.
        std::unique_ptr<pufferPopper::Object> object(engine.createObject(placing));
        // Names for which createObject returns null are skipped without reading further bytes for
        // them.
        if (!object) continue;
        object->update(bytes.number() * 0.01f);
        // Draws once with the empty pass symbol and once with the shadow pass.
        object->render3D(canvas, Symbol::empty());
        object->render3D(canvas, Symbol(u"shadow"));
        math::Vector3D contact;
        const math::Vector3D sweptFrom = pointFrom(bytes, 0.1f);
        const math::Vector3D sweptTo = pointFrom(bytes, 0.1f);
        (void)object->sweptContact(math::Capsule(sweptFrom, sweptTo, bytes.number() * 0.1f), contact);
        // Zero to three contacts. After each one, only objects that cast to FixedObject also get
        // setState with a byte % 4 index.
        for (unsigned i = 0, count = bytes.byte() % 4; i < count; ++i) {
            object->onContact(1.0f);
            if (auto* fixed = dynamic_cast<pufferPopper::FixedObject*>(object.get())) fixed->setState(bytes.byte() % 4);
        }
        (void)object->popsBubbles();
        object->reset();
    }
}

void playChallenge(pufferPopper::PufferPopper& engine, fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    // Creating the "challenge" level must come before challengeLevel() is dereferenced.
    engine.createLevel(Symbol(u"challenge"));
    pufferPopper::ChallengeLevel& level = *engine.challengeLevel();
    level.read(challengeFrom(bytes));
    // One input in four reads a second dictionary into the same level.
    if (bytes.byte() % 4 == 0) level.read(challengeFrom(bytes));   // read again: replaced and kept
    // 90 steps of 0.033 seconds, about three seconds of play.
    for (int step = 0; step < 90; ++step) {
        // The point runs from -100 to 920 across and from -100 to 665 down, past every edge of the
        // 800 by 600 window. For example, byte 0 gives -100 and byte 255 gives 920.
        const int pointX = bytes.byte() * 4 - 100;
        const math::Point point(pointX, bytes.byte() * 3 - 100);
        const std::uint8_t what = bytes.byte();
        // An even byte moves the mouse. A byte whose remainder by 3 is not 2 holds a button mask
        // of 1 << (what % 4). For example, what 6 moves the mouse and holds mask 4.
        if (what % 2 == 0) level.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, point, 0));
        if (what % 3 != 2) level.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_HELD, point, 1 << (what % 4)));
        level.update(0.033f);
        // Draws on steps 29, 59 and 89.
        if (step % 30 == 29) level.render(canvas);
    }
    (void)level.isComplete();
    (void)level.isFailed();
    // The empty level name is set only after completion and failure have been asked.
    engine.createLevel(Symbol::empty());
}

void useSurfaceEffect(pufferPopper::PufferPopper& engine, fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    bang::Dictionary settings = bytes.dictionary(1);
    // Half of the settings get a billboard dictionary.
    if (bytes.byte() % 2 == 0) settings.insert(Symbol(u"billboard"), bang::Token(bytes.dictionary(2)));
    pufferPopper::SurfaceEffect effect;
    effect.read(settings);
    // At most 10 steps, ending early once the effect reports it is done.
    for (int step = 0; step < 10 && !effect.isDone(); ++step) {
        effect.update(0.033f);
        effect.render3D(canvas, Symbol::empty());
    }
    // The builtin, with whatever the bytes give (there is no normal level).
    bang::Array body;
    // The body pushes either these settings or an arbitrary value and then calls the builtin word
    // on it.
    body.append(bytes.byte() % 2 == 0 ? bang::Token(settings) : bytes.value(1));
    body.append(bang::Token(Symbol(u"surfaceEffect"), true));
    engine.scriptManager().runToCompletion(engine.scriptManager().spawnUnnamed(body));
}

}  // namespace

// Each input reads options and definitions, plays objects, the challenge and a surface effect,
// then clears definitions and restores the options.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The engine is made once per process, and the options are copied before any reading so they
    // can be put back at the end.
    pufferPopper::PufferPopper& engine = pufferEngine();
    const pufferPopper::Options kept = pufferPopper::options();
    fuzzing::DictionaryBytes bytes(data, size, PUFFER_KEYS, PUFFER_SYMBOLS);
    video_testing::RecordingCanvas canvas;

    // The options are read from the bytes and then written into a dictionary that is dropped, so
    // both directions run.
    pufferPopper::optionTable().read(bytes.dictionary(0));
    bang::Dictionary written;
    pufferPopper::optionTable().write(written);

    bang::ScriptManager& scripts = engine.scriptManager();
    // Registered with false here; the call before returning passes true.
    engine.registerBuiltins(scripts.system(), false);
    bang::Array definitions;
    // One to six definitions, one in eight of them an arbitrary value.
    for (unsigned i = 0, count = 1 + bytes.byte() % 6; i < count; ++i)
        definitions.append(bytes.byte() % 8 == 7 ? bytes.value(1) : bang::Token(objectDefinitionFrom(bytes, i)));
    // One input in sixteen makes defineObjects leave an arbitrary value instead of the array.
    defineLeaving(scripts, u"defineObjects", bytes.byte() % 16 == 15 ? bytes.value(1) : bang::Token(definitions));
    bang::Array minigameObjects;
    // Each of the four names gets a definition seven times in eight.
    for (const char16_t* name : CHALLENGE_NAMES)
        if (bytes.byte() % 8 != 7) minigameObjects.append(bang::Token(minigameDefinitionFrom(bytes, name)));
    defineLeaving(scripts, u"defineMinigameObjects", bang::Token(minigameObjects));
    // Both define calls run only after the two procedures are placed in the script globals.
    engine.defineLevelObjects();
    engine.defineObjects();

    // All three parts read one byte stream in this order, so the order fixes which bytes each part
    // gets.
    useObjects(engine, bytes, canvas);
    playChallenge(engine, bytes, canvas);
    useSurfaceEffect(engine, bytes, canvas);

    // Sends whatever the recording canvas still holds in its batch.
    canvas.flushBatch();
    engine.registerBuiltins(scripts.system(), true);
    // Definitions are cleared and the options restored so the next input starts from the same
    // engine state.
    engine.clearObjectDefinitions();
    engine.deleteLevelObjectDefinitions();
    pufferPopper::options() = kept;
    return 0;
}

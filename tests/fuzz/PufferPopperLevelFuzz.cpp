// The bubble-chain game's normal level from any bytes: a level dictionary
// (tracks with paths whose splines have any number of control points, the
// pickup weights, waves, the castle and its scale, caustics, colours,
// speeds, batches of runs, spawn delays, chains and bubbles per track) is
// read into a level of the engine, which begins it and runs 120 fixed steps
// in which chains come out, push, take shots, pop and join (bubbles popped
// and shots inserted where the bytes say), drawn every 40 steps on the
// recording canvas; then the level is deleted. The bytes also move the
// cursor, click and hold the buttons, set off pickups and charge the meter,
// so that the shots, the pickups and the rainbow missiles run.
//
// Input form: the dictionaries, bytes and numbers in the order the target
// asks for them (see FuzzDictionaryBytes.h).

#include <cstddef>
#include <cstdint>

#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Bubble.h"
#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "PufferPopperFuzzing.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "video/VideoTesting.h"

namespace {

using namespace pufferpopper_fuzzing;

// Handed to the byte reader with LEVEL_SYMBOLS; these are the level, track, path, water and pickup
// names the level dictionary may use.
const char16_t* const LEVEL_KEYS[] = {
    u"cameraPosition", u"cameraPitch", u"numColors", u"pushSpeed", u"tracks", u"combosPerChain", u"waterColor",
    u"waterScreenY", u"waterTexture", u"waterTiles", u"waterBlend", u"showCaustics", u"waves", u"caustics",
    u"castle", u"castleScale", u"fadeoutScreenY", u"chainSpawnDelay", u"pickupWeights", u"path", u"type",
    u"spline", u"points", u"maxChains", u"bubblesPerChain", u"showPath", u"pathWidth", u"pathNoise",
    u"pathLocation", u"showPathCrumbs", u"pathCrumbDensity", u"pathCrumbLocation", u"pathCrumbDefinition",
    u"showPathPS", u"pathPSSpawnRate", u"pathGradient", u"frames", u"position", u"color", u"speed", u"tiles",
    u"bomb", u"shower", u"penguin", u"treasure",
};
// Symbol values for the byte reader, including the spline types, the castle, the crumb and wave
// names.
const char16_t* const LEVEL_SYMBOLS[] = {
    u"bspline", u"bSpline3D", u"catmullRom3D", u"none", u"calm", u"sandCastle", u"seafloor", u"surface",
    u"abovewater", u"crumb", u"true", u"false", u"", u"additive", u"bomb",
};
// Eleven pickup names, picked with a remainder of 11 for the weights.
const char16_t* const PICKUPS[] = {u"bomb", u"spread", u"starfish", u"colorBomb", u"stopRoll", u"slowRoll",
                                   u"shower", u"penguin", u"whirlwind", u"treasure", u"nothing"};

bang::Dictionary pathFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary spline;
    spline.insert(Symbol(u"type"), bang::Token(Symbol(bytes.byte() % 2 == 0 ? u"catmullRom3D" : u"bSpline3D")));
    bang::Array points;
    float x = 0.0f;
    const std::uint8_t size = bytes.byte();
    // A size with remainder 7 by 8 takes 0 to 12 points from a further byte, so fewer than four is
    // possible; otherwise there are 4 to 12. For example, size 15 reads a further byte, while size
    // 10 gives 4 + 1 = 5 points.
    for (unsigned i = 0, count = size % 8 == 7 ? bytes.byte() % 13 : 4 + size % 9; i < count; ++i) {
        // Mostly a row along x at the surface or below it.
        x += 2.0f + bytes.byte() % 8;
        // One form in eight gives an arbitrary point. Otherwise y is -(form % 3) and z is form % 5
        // - 2. For example, form 13 gives y -1 and z 1, while x grows by 2 to 9 at each point.
        const std::uint8_t form = bytes.byte();
        points.append(form % 8 == 7 ? pointToken(bytes, 1.0f)
                                    : numbers({x, -static_cast<float>(form % 3), static_cast<float>(form % 5) - 2.0f}));
    }
    spline.insert(Symbol(u"points"), bang::Token(points));
    bang::Dictionary path;
    // One path in eight is named "circle", and one in eight leaves the spline out.
    path.insert(Symbol(u"type"), bang::Token(Symbol(bytes.byte() % 8 == 7 ? u"circle" : u"bspline")));
    if (bytes.byte() % 8 != 7) path.insert(Symbol(u"spline"), bang::Token(spline));
    return path;
}

bang::Dictionary trackFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary track = bytes.dictionary(2);
    track.insert(Symbol(u"path"), bang::Token(pathFrom(bytes)));
    // Each track allows 1 to 4 chains.
    track.insert(Symbol(u"maxChains"), bang::Token(static_cast<float>(1 + bytes.byte() % 4)));
    const std::uint8_t length = bytes.byte();
    // A length with remainder 7 by 8 gives 0 to 3 bubbles per chain; otherwise 6 to 35. For
    // example, length 23 gives 3 and length 10 gives 16.
    track.insert(Symbol(u"bubblesPerChain"), bang::Token(static_cast<float>(length % 8 == 7 ? length % 4 : 6 + length % 30)));
    // Half of the tracks show crumbs using "crumb", which the entry point defines as a path
    // object.
    if (bytes.byte() % 2 == 0) {
        track.insert(Symbol(u"showPathCrumbs"), bang::Token(Symbol(u"true")));
        track.insert(Symbol(u"pathCrumbDefinition"), bang::Token(Symbol(u"crumb")));
    }
    // One track in four shows the path particle system.
    if (bytes.byte() % 4 == 0) track.insert(Symbol(u"showPathPS"), bang::Token(Symbol(u"true")));
    return track;
}

bang::Dictionary levelFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary level = bytes.dictionary(1);
    bang::Array tracks;
    // One to three tracks, one in sixteen of them an arbitrary value.
    for (unsigned i = 0, count = 1 + bytes.byte() % 3; i < count; ++i)
        tracks.append(bytes.byte() % 16 == 15 ? bytes.value(2) : bang::Token(trackFrom(bytes)));
    level.insert(Symbol(u"tracks"), bang::Token(tracks));
    // The colour count runs 0 to 8 and the combos per chain 0 to 5.
    level.insert(Symbol(u"numColors"), bang::Token(static_cast<float>(bytes.byte() % 9)));
    level.insert(Symbol(u"combosPerChain"), bang::Token(static_cast<float>(bytes.byte() % 6)));
    level.insert(Symbol(u"pushSpeed"), bang::Token(bytes.byte() % 8 == 7 ? bytes.number() : 2.0f + bytes.byte() % 8));
    // The spawn delay runs 0 to 3.8 in steps of 0.2.
    level.insert(Symbol(u"chainSpawnDelay"), bang::Token(0.2f * (bytes.byte() % 20)));
    bang::Dictionary weights;
    // Zero to three weights, whose names may repeat. Each is 1, or one in eight an arbitrary
    // number.
    for (unsigned i = 0, count = bytes.byte() % 4; i < count; ++i) {
        const Symbol name(PICKUPS[bytes.byte() % 11]);
        weights.insert(name, bang::Token(bytes.byte() % 8 == 7 ? bytes.number() : 1.0f));
    }
    level.insert(Symbol(u"pickupWeights"), bang::Token(weights));
    // When set, an odd byte chooses "calm", the one wave the fixture defines, and an even byte
    // chooses "none".
    if (bytes.byte() % 2 == 0) level.insert(Symbol(u"waves"), bang::Token(Symbol(bytes.byte() % 2 ? u"calm" : u"none")));
    // Three levels in four get "sandCastle", the fixture's minigame object.
    if (bytes.byte() % 4 != 3) level.insert(Symbol(u"castle"), bang::Token(Symbol(u"sandCastle")));
    if (bytes.byte() % 2 == 0) level.insert(Symbol(u"castleScale"), bang::Token(bytes.number()));
    if (bytes.byte() % 2 == 0) level.insert(Symbol(u"caustics"), bang::Token(bytes.dictionary(2)));
    return level;
}

// The chain the bytes point at on the level's tracks; null when there is none.
pufferPopper::Chain* chainFrom(pufferPopper::Level& level, fuzzing::DictionaryBytes& bytes) {
    if (level.trackCount() == 0) return nullptr;
    pufferPopper::Track& track = level.track(bytes.byte() % level.trackCount());
    if (track.chainCount() == 0) return nullptr;
    return &track.chain(bytes.byte() % track.chainCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pufferPopper::PufferPopper& engine = pufferEngine();
    const pufferPopper::Options kept = pufferPopper::options();
    fuzzing::DictionaryBytes bytes(data, size, LEVEL_KEYS, LEVEL_SYMBOLS);
    video_testing::RecordingCanvas canvas;
    // The first two bytes seed placement and randomness so that an input repeats its run; the
    // placement seed is cleared at the end.
    pufferPopper::setPlacementSeed(bytes.byte());
    math::seedRandom(bytes.byte());
    // Both options come from the bytes and are put back from the saved copy before returning.
    pufferPopper::options().closeAllGaps = bytes.byte() % 2 == 0;
    pufferPopper::options().rainbowMissileMinigun = bytes.byte() % 2 == 0;
    pufferPopper::resetRevealTimer();

    // The fixture engine: a castle, a crumb and calm waves.
    bang::ScriptManager& scripts = engine.scriptManager();
    // These fixture definitions are fixed in code, not taken from the bytes.
    bang::Dictionary castle;
    castle.insert(Symbol(u"name"), bang::Token(Symbol(u"sandCastle")));
    bang::Array minigameObjects;
    minigameObjects.append(bang::Token(castle));
    defineLeaving(scripts, u"defineMinigameObjects", bang::Token(minigameObjects));
    bang::Dictionary crumb;
    crumb.insert(Symbol(u"type"), bang::Token(Symbol(u"path")));
    crumb.insert(Symbol(u"name"), bang::Token(Symbol(u"crumb")));
    bang::Array levelObjects;
    levelObjects.append(bang::Token(crumb));
    defineLeaving(scripts, u"defineObjects", bang::Token(levelObjects));
    bang::Dictionary waves;
    waves.insert(Symbol(u"calm"), bang::Token(bang::Dictionary()));
    defineLeaving(scripts, u"defineWaves", bang::Token(waves));
    // The feedback procedures take their arguments and end.
    for (const char16_t* name : {u"bubblePop", u"bubblePickupPop", u"match", u"pufferSurface", u"motionWake",
                                 u"chainEmpty", u"showerPelletSplash", u"pathRevealEffects",
                                 u"pathRevealSourceEffects", u"pickup", u"colorBombEffects", u"areaBomb",
                                 u"spreadShot", u"starfishTailEffects", u"rainbowMissileTailEffects",
                                 u"penguinSplash", u"whirlwindEffects"})
        scripts.defineProcedureFromText(String(u"pop"), Symbol(name));
    // smashCastle and the supercharger procedures get two pops where the procedures above get one.
    scripts.defineProcedureFromText(String(u"pop pop"), Symbol(u"smashCastle"));
    for (const char16_t* name : {u"superchargerActivated", u"superchargerDeactivated"})
        scripts.defineProcedureFromText(String(u"pop pop"), Symbol(name));
    // Both define calls and the wave call run after their procedures are in the globals.
    engine.defineObjects();
    engine.defineLevelObjects();
    engine.defineWaveDefinitions();

    // The empty name makes the normal level that normalLevel() returns.
    engine.createLevel(Symbol::empty());
    pufferPopper::Level& level = *engine.normalLevel();
    level.read(levelFrom(bytes));
    // One input in four reads a second dictionary into the same level before it begins.
    if (bytes.byte() % 4 == 0) level.read(levelFrom(bytes));   // read again: replaced and kept
    level.begin();
    level.setHintsEnabled(bytes.byte() % 4 == 0);
    if (bytes.byte() % 2 == 0) level.setState(1);   // past the reveal
    framework::Input& input = *framework::Input::instance();
    // 120 steps of 0.033 seconds.
    for (int step = 0; step < 120; ++step) {
        const std::uint8_t what = bytes.byte();
        const std::uint8_t act = bytes.byte();
        // Scaled into the window: x runs 0 to 796 and y 0 to 597. For example, byte 128 gives x
        // 400.
        const int atX = bytes.byte() * 800 / 256;
        const math::Point at(atX, bytes.byte() * 600 / 256);
        // 0 moves, 1 and 2 press left or right, 3 and 4 set the left button's held state, 5 sets
        // off a pickup, 6 charges the meter, and 7 does nothing.
        switch (act % 8) {
            case 0: input.setMousePosition(at); break;
            case 1:
            case 2: {
                const std::int32_t button = act % 8 == 1 ? framework::MOUSE_BUTTON_LEFT : framework::MOUSE_BUTTON_RIGHT;
                framework::Event press(framework::Event::MOUSE_BUTTON_DOWN, at, button);
                press.setButton(button);
                level.handleEvent(press);
                break;
            }
            case 3: input.mouseButtonDown(at, framework::MOUSE_BUTTON_LEFT); break;
            case 4: input.mouseButtonUp(at, framework::MOUSE_BUTTON_LEFT); break;
            case 5: {
                // The bubble is null when there is no chain or the chain is empty, and the screen
                // point is turned into a water position.
                pufferPopper::Chain* chain = chainFrom(level, bytes);
                pufferPopper::Bubble* bubble =
                    chain && chain->bubbleCount() > 0 ? &chain->bubbleAt(bytes.byte() % chain->bubbleCount()) : nullptr;
                level.activatePickup(bubble, bytes.byte() % pufferPopper::PICKUP_KIND_COUNT, 0,
                                     level.screenToWater(math::Vector2D(at.x, at.y)));
                break;
            }
            // The charge may be any number the bytes give.
            case 6: level.supercharger().addCharge(bytes.number()); break;
            default: break;
        }
        // A byte divisible by 3 picks a chain. An even byte then pops a bubble and an odd one
        // inserts a shot, so 6 pops and 3 shoots.
        if (pufferPopper::Chain* chain = what % 3 == 0 ? chainFrom(level, bytes) : nullptr) {
            if (chain->bubbleCount() > 0) {
                const std::uint32_t index = bytes.byte() % chain->bubbleCount();
                if (what % 2 == 0) {
                    chain->bubbleAt(index).pop();
                } else {
                    // The shot sits offset from the chosen bubble, with colour byte % 7 and radius
                    // 0.5, and is aimed 3 units further along -z.
                    pufferPopper::Bubble shot;
                    shot.setColor(bytes.byte() % 7);
                    shot.setRadius(0.5f);
                    shot.setPosition(chain->bubbleAt(index).position() + math::Vector3D(0.3f, 0.0f, -0.4f));
                    chain->insertShot(index, shot, shot.position() + math::Vector3D(0.0f, 0.0f, -3.0f));
                }
            }
        }
        // 255 is divisible by 3 and odd, so it may also insert a shot before freezing a chain for
        // 0 to 12.75 seconds.
        if (what == 255) {
            if (pufferPopper::Chain* chain = chainFrom(level, bytes)) chain->freeze(bytes.byte() * 0.05f);
        }
        level.update(0.033f);
        // A byte with remainder 1 by 16, such as 17, adds a losing update on every track.
        if (what % 16 == 1) {
            for (std::uint32_t t = 0; t < level.trackCount(); ++t) level.track(t).updateLosing(0.033f);
        }
        // Draws on steps 39, 79 and 119.
        if (step % 40 == 39) level.render(canvas);
    }
    for (std::uint32_t t = 0; t < level.trackCount(); ++t) {
        (void)level.track(t).hasLost();
        (void)level.track(t).remainingDistance();
    }
    (void)level.bonusSandDollars();
    canvas.flushBatch();
    // Releases the left button and clears events so that the shared input carries nothing into the
    // next input.
    input.mouseButtonUp(math::Point(0, 0), framework::MOUSE_BUTTON_LEFT);
    input.clearEvents();
    // Naming "nothing" replaces the normal level before the definitions go.
    engine.createLevel(Symbol(u"nothing"));
    engine.clearObjectDefinitions();
    engine.deleteLevelObjectDefinitions();
    pufferPopper::setPlacementSeed(std::nullopt);
    pufferPopper::options() = kept;
    return 0;
}

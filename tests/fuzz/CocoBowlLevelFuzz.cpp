// Bowling levels, the kinds of coconut and the bowling engine's options from
// any bytes. The bytes are decoded into an options dictionary, an array of
// coconut definitions (which the engine's "defineCoconuts" hands it) and a
// level dictionary (every key a level reads, with values of every type,
// wrong ones included: the "lane" with any "type", its "dimensions" and
// "chunkDefinitions", the racks of "pinConfiguration", "numPickups", the
// "scene", the "waves", the camera's keys, "gravity" and "coconut"; the
// dock's "octopusConfigurations" and its splines "splinePreGap" and
// "splinePostGap", the lava lane's "numLifters", the moai's "moaiLists", the
// pirate chicks' "chickConfigurations", the tepui's "distortionLists" with
// the keys of their entries); the level reads them, takes
// presses and motion, runs frames, is drawn on a canvas without a device, and
// ends with its engine. The pickups of each frame and the dock's splines'
// points (near or far apart) come from the bytes too, and a list of lane
// distortions is read and applied to a strip of the level's lane.
//
// Input form: the options' entries, the coconuts (a count byte, then a
// dictionary each), the level's entries, a lane (a type byte and its
// entries, then a byte choosing the splines, two splines' point bytes and
// ten pickup counts), then rounds of a frame count, a step and events (a
// kind, a place, a motion and a button each), then the distortions' entries.
// Missing bytes read as 0.

#include <cstddef>
#include <cstdint>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/Distortion.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/Lane.h"
#include "FuzzDictionaryBytes.h"
#include "FuzzScene.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "math/Random.h"
#include "minigame/OptionTable.h"

namespace {

const char16_t* const COCO_BOWL_KEYS[] = {
    u"lane",          u"type",          u"dimensions",   u"chunkDefinitions", u"textureTop",
    u"textureSide",   u"textureFront",  u"pinConfiguration", u"positions",    u"grid",
    u"style",         u"size",          u"numPickups",   u"scene",            u"items",
    u"waves",         u"resolution",    u"screenBounds", u"waterLevel",       u"cameraPosition",
    u"cameraFOV",     u"cameraPitch",   u"gravity",      u"coconut",          u"pinDrag",
    u"pinRadius",     u"verticalLift",  u"background",   u"name",             u"radius",
    u"mass",          u"bounce",        u"minSpeed",     u"maxSpeed",         u"angleNormalizationFactor",
    u"skin",          u"debug3D",       u"debugPins",    u"velocityScale",    u"pinHeight",
    u"spinScale",     u"spinBegin",     u"mouseSamples", u"slideStanding",    u"slideFalling",
    u"fallingThreshold", u"wobblingThreshold", u"wobblingToFallingProbability", u"viewRollParameters",
    u"topView",       u"pages",         u"soundscape",   u"levelCompleteCharacter",
    u"octopusConfigurations", u"splinePreGap", u"splinePostGap", u"numLifters", u"points",
    u"active",        u"bobFrequency",  u"bobMagnitude", u"moveDuration",     u"waitDuration",
    u"pathStart",     u"pathEnd",       u"numReachingArms", u"reachTarget",   u"distortions",
    u"magnitude",     u"frequency",     u"offset",       u"speed",            u"moaiLists",
    u"moais",         u"windDirection", u"windStrength", u"windRadius",       u"onDuration",
    u"offDuration",   u"startDelay",    u"startOn",      u"chickConfigurations", u"idleDurationRange",
    u"facesRight",    u"position",
};
const char16_t* const COCO_BOWL_SYMBOLS[] = {
    u"default", u"heavy", u"dock",  u"lava",     u"plain", u"true", u"false",  u"",
    u"triangle", u"square", u"laneTop", u"coconutSkin", u"moon", u"tiki", u"instructionBox", u"unknown",
    u"catmullRom3D", u"bSpline3D", u"waveX", u"waveY", u"twist", u"sway",
};
const char16_t* const LANE_TYPES[] = {u"dock",  u"lava", u"moai",       u"plain", u"",
                                      u"tepui", u"tiki", u"underwater", u"pirate"};
const float COCO_BOWL_STEPS[] = {0.033f, 0.5f, 0.0f, 3.0f, 0.01f};

// The coconuts' definitions as "defineCoconuts" gives them: a procedure
// leaving the array.
void defineCoconuts(cocoBowl::CocoBowl& engine, fuzzing::DictionaryBytes& bytes) {
    bang::Array coconuts;
    const unsigned count = bytes.byte() % 4;
    for (unsigned i = 0; i < count; ++i) {
        bang::Dictionary coconut = bytes.dictionary(2);
        if (bytes.byte() % 3 != 0) coconut.insert(Symbol(u"name"), bang::Token(Symbol(i == 0 ? u"default" : u"heavy")));
        coconuts.append(bytes.byte() % 9 == 0 ? bytes.value(2) : bang::Token(coconut));
    }
    bang::Array procedure;
    procedure.append(bytes.byte() % 11 == 0 ? bytes.value(2) : bang::Token(coconuts));
    engine.scriptManager().globals().insert(Symbol(u"defineCoconuts"), bang::Token(procedure, true));
    engine.defineCoconuts();
}

// A spline along the lane of up to seven points, `scale` units a byte apart.
bang::Token splineFrom(fuzzing::DictionaryBytes& bytes, float scale) {
    bang::Array points;
    const unsigned count = bytes.byte() % 8;
    for (unsigned i = 0; i < count; ++i) {
        bang::Array point;
        point.append(bang::Token(0.0f));
        point.append(bang::Token((static_cast<float>(bytes.byte()) - 128.0f) * 0.1f));
        point.append(bang::Token(-static_cast<float>(bytes.byte()) * scale + 40.0f * static_cast<float>(i)));
        points.append(bang::Token(point));
    }
    bang::Dictionary spline;
    spline.insert(Symbol(u"type"), bang::Token(Symbol(bytes.byte() % 2 ? u"catmullRom3D" : u"bSpline3D")));
    spline.insert(Symbol(u"points"), bang::Token(points));
    return bang::Token(spline);
}

// Up to a dozen entries, one a frame: each a dictionary of the bytes, holding
// under `key` (when given) an array of up to four such dictionaries.
bang::Token frameEntries(fuzzing::DictionaryBytes& bytes, const char16_t* key) {
    bang::Array entries;
    const unsigned count = bytes.byte() % 13;
    for (unsigned i = 0; i < count; ++i) {
        bang::Dictionary entry = bytes.dictionary(1);
        if (key) {
            bang::Array inner;
            const unsigned innerCount = bytes.byte() % 5;
            for (unsigned k = 0; k < innerCount; ++k) inner.append(bang::Token(bytes.dictionary(2)));
            entry.insert(Symbol(key), bang::Token(inner));
        }
        entries.append(bytes.byte() % 17 == 0 ? bytes.value(2) : bang::Token(entry));
    }
    return bang::Token(entries);
}

// The level's pickups for each frame, 0 to 255 (above the most a rack places).
bang::Token pickupCounts(fuzzing::DictionaryBytes& bytes) {
    bang::Array counts;
    for (unsigned i = 0; i < 10; ++i) counts.append(bang::Token(static_cast<float>(bytes.byte() % 64 == 63 ? 255 : bytes.byte() % 8)));
    return bang::Token(counts);
}

// The distortions of the bytes applied to a strip over the lane.
void distort(const cocoBowl::Lane& lane, fuzzing::DictionaryBytes& bytes) {
    cocoBowl::DistortionList distortions;
    cocoBowl::readDistortions(distortions, bytes.dictionary(2));
    container::Vector<math::Vector3D> strip;
    for (float z = 0.0f; z > -lane.length() - 50.0f && strip.size() < 80; z -= 25.0f) {
        strip.put(math::Vector3D(-lane.width() / 2.0f, 0.0f, z));
        strip.put(math::Vector3D(lane.width() / 2.0f, 0.0f, z));
    }
    for (const std::unique_ptr<cocoBowl::Distortion>& distortion : distortions) distortion->apply(lane, strip);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::sceneCanvas();
    math::seedRandom(3);
    fuzzing::DictionaryBytes bytes(data, size, COCO_BOWL_KEYS, COCO_BOWL_SYMBOLS);

    cocoBowl::engineOptions() = cocoBowl::EngineOptions();
    cocoBowl::engineOptionTable().read(bytes.dictionary(1));
    {
        cocoBowl::CocoBowl engine;
        defineCoconuts(engine, bytes);
        bang::Dictionary level = bytes.dictionary(0);
        if (bytes.byte() % 4 != 0) {
            bang::Dictionary lane = bytes.dictionary(1);
            lane.insert(Symbol(u"type"), bang::Token(Symbol(LANE_TYPES[bytes.byte() % 9])));
            const unsigned splines = bytes.byte();
            const float scale = splines & 4 ? 2000.0f : 3.0f;
            if (splines & 1) lane.insert(Symbol(u"splinePreGap"), splineFrom(bytes, scale));
            if (splines & 2) lane.insert(Symbol(u"splinePostGap"), splineFrom(bytes, scale));
            if (splines & 8) lane.insert(Symbol(u"moaiLists"), frameEntries(bytes, u"moais"));
            if (splines & 16) lane.insert(Symbol(u"distortionLists"), frameEntries(bytes, u"distortions"));
            if (splines & 32) lane.insert(Symbol(u"chickConfigurations"), frameEntries(bytes, nullptr));
            level.insert(Symbol(u"lane"), bang::Token(lane));
            if (bytes.byte() % 2) level.insert(Symbol(u"numPickups"), pickupCounts(bytes));
        }
        engine.createLevel(Symbol::empty());
        cocoBowl::Level& played = *engine.level();
        played.read(level);
        played.begin();
        for (int round = 0; round < 5; ++round) {
            const unsigned frames = bytes.byte() % 60;
            const float step = COCO_BOWL_STEPS[bytes.byte() % 5];
            for (unsigned frame = 0; frame < frames; ++frame) engine.update(step);
            if (!engine.level()) break;
            const unsigned events = bytes.byte() % 12;
            for (unsigned i = 0; i < events; ++i) {
                const int kind = bytes.byte() % 3;
                const int atX = bytes.byte() * 4;
                const int atY = bytes.byte() * 3;
                const math::Point at(atX, atY);
                const int deltaX = static_cast<int>(bytes.byte()) - 128;
                const int deltaY = static_cast<int>(bytes.byte()) - 128;
                const math::Point delta(deltaX, deltaY);
                const int button = 1 << (bytes.byte() % 3);
                framework::Event event(kind == 0 ? framework::Event::MOUSE_BUTTON_DOWN : framework::Event::MOUSE_MOTION,
                                       at, button);
                event.setButton(button);
                event.setDelta(delta);
                engine.level()->handleEvent(event);
            }
            engine.level()->render(canvas);
            canvas.flushBatch();
        }
        if (cocoBowl::Level* left = engine.level()) {
            if (left->lane()) distort(*left->lane(), bytes);
            left->bonusSandDollars();
            left->showsCursor();
            left->scoreSheet().highestTotal();
        }
        engine.end();
    }
    cocoBowl::engineOptions() = cocoBowl::EngineOptions();
    return 0;
}

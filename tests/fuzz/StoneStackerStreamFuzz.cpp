// The stone stacker's stream challenge from any bytes: a challenge-level
// dictionary (the camera, "barrelContentsWeights", "objects", and a "stream"
// with its "size" and a "supply" of every type with addresses, spans and
// "hammer", in the level's own form with values and extra keys from the
// bytes) is read by a challenge level of the engine; then 150 fixed steps
// run with mouse motion and clicks, the level is drawn on the recording
// canvas now and then, and everything is deleted.
//
// Input form: the dictionaries, bytes and numbers in the order the target
// asks for them (see FuzzDictionaryBytes.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzDictionaryBytes.h"
#include "FuzzMinigame.h"
#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/Stream.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "minigame/MinigameEngine.h"
#include "minigame/OptionTable.h"
#include "video/SizedWindow.h"

namespace {

// Key names handed to the byte reader with STREAM_SYMBOLS. They cover the level, the stream and
// its supply, the barrel weights, the smasher and stream speeds, and the character fields.
const char16_t* const STREAM_KEYS[] = {
    u"cameraPosition", u"cameraPitch", u"background", u"scene3D", u"objects", u"barrelContentsWeights", u"stream",
    u"size", u"supply", u"type", u"address", u"span", u"hammer", u"none", u"sandDollars", u"stickyBurrs",
    u"smasherSpeed", u"smasherCurrent", u"smashLevel0", u"smashLevelMax", u"smashLifespan", u"streamSpeedStart",
    u"streamSpeedEnd", u"name", u"width", u"skeletons", u"referenceSkeleton",
};
const char16_t* const STREAM_SYMBOLS[] = {u"stone", u"barrel", u"log", u"chest", u"true", u"false", u"", u"whale",
                                          u"smasherCrab"};
// Indexed with byte % 5, so each of the five types can be reached; for example, byte 7 gives
// "log".
const char16_t* const SUPPLY_TYPES[] = {u"stone", u"barrel", u"log", u"chest", u"whale"};
// Before the level is read, each cue is defined as a procedure whose text is "pop".
const char16_t* const STREAM_CUES[] = {u"smasherHitStream", u"stickyBurrSmashed", u"pickupHammerAcquired",
                                       u"barrelSmashed",     u"logContacted",      u"pickupSandDollarAcquired",
                                       u"chestCracking",     u"stoneSmashed"};

// Builds an array token from the floats in the order given; for example, {3, 17} becomes a
// two-element address.
bang::Token numbers(std::initializer_list<float> values) {
    bang::Array array;
    for (float value : values) array.append(bang::Token(value));
    return bang::Token(array);
}

// Starts from a dictionary built from the bytes, then overwrites "type" and "address". Each of
// "span" and "hammer" is added on half of its bytes, and a span is any value one time in four,
// otherwise a number.
bang::Dictionary supplyEntryFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary entry = bytes.dictionary(1);
    entry.insert(Symbol(u"type"), bang::Token(Symbol(SUPPLY_TYPES[bytes.byte() % 5])));
    const float column = static_cast<float>(bytes.byte() % 12);
    // The condition's byte is read before the branch's own read. Byte 16 gives 16 % 8 == 0, so the
    // row comes from bytes.number(); byte 9 takes a further byte, and 130 % 60 gives row 10.
    const float row = bytes.byte() % 8 == 0 ? bytes.number() : static_cast<float>(bytes.byte() % 60);
    entry.insert(Symbol(u"address"), numbers({column, row}));
    if (bytes.byte() % 2 == 0) entry.insert(Symbol(u"span"), bytes.byte() % 4 == 0 ? bytes.value(1) : bang::Token(bytes.number()));
    if (bytes.byte() % 2 == 0) entry.insert(Symbol(u"hammer"), bytes.value(1));
    return entry;
}

// The bytes are taken in a fixed order: camera, pitch, optional weights, then the stream. A seed
// must follow the same order to mean the same level.
bang::Dictionary levelFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary level = bytes.dictionary(1);
    // Offsets 300 and 200 are added to the second and third components.
    level.insert(Symbol(u"cameraPosition"), numbers({bytes.number(), 300.0f + bytes.number(), 200.0f + bytes.number()}));
    // The pitch is 45 unless the byte is a multiple of 8.
    level.insert(Symbol(u"cameraPitch"), bang::Token(bytes.byte() % 8 == 0 ? bytes.number() : 45.0f));
    if (bytes.byte() % 2 == 0) {
        bang::Dictionary weights = bytes.dictionary(1);
        for (const char16_t* name : {u"none", u"sandDollars", u"stickyBurrs"})
            if (bytes.byte() % 2 == 0) weights.insert(Symbol(name), bang::Token(bytes.number()));
        level.insert(Symbol(u"barrelContentsWeights"), bang::Token(weights));
    }
    bang::Dictionary stream = bytes.dictionary(1);
    // One time in eight the size is any value; otherwise it is two numbers in 0..9 and 0..49.
    stream.insert(Symbol(u"size"), bytes.byte() % 8 == 0 ? bytes.value(1)
                                                        : numbers({static_cast<float>(bytes.byte() % 10),
                                                                   static_cast<float>(bytes.byte() % 50)}));
    bang::Array supply;
    // Between 0 and 63 entries. One in sixteen is an arbitrary value rather than a supply
    // dictionary.
    const unsigned count = bytes.byte() % 64;
    for (unsigned i = 0; i < count; ++i)
        supply.append(bytes.byte() % 16 == 0 ? bytes.value(1) : bang::Token(supplyEntryFrom(bytes)));
    stream.insert(Symbol(u"supply"), bang::Token(supply));
    level.insert(Symbol(u"stream"), bang::Token(stream));
    return level;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::minigameCanvas();

    fuzzing::DictionaryBytes bytes(data, size, STREAM_KEYS, STREAM_SYMBOLS);
    stoneStacker::resetOptions();
    // Options are reset here and at the end, so values read for one input do not carry over to the
    // next.
    stoneStacker::optionTable().read(bytes.dictionary(0));

    auto* engine = new stoneStacker::StoneStacker();
    framework::setCurrentGameEngine(engine);
    bang::ScriptManager& scripts = engine->scriptManager();
    for (const char16_t* cue : STREAM_CUES) scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
    bang::Dictionary crab = bytes.dictionary(1);
    crab.insert(Symbol(u"name"), bang::Token(Symbol(u"smasherCrab")));
    bang::Array characters;
    characters.append(bang::Token(crab));
    // The defineCharacters procedure is given the printed form of a one-element array: a
    // dictionary from the bytes whose "name" is smasherCrab.
    scripts.defineProcedureFromText(bang::Token(characters).toDisplayString(), Symbol(u"defineCharacters"));
    engine->defineCharacters();
    // Intro state one time in eight, play state otherwise.
    engine->setState(bytes.byte() % 8 == 0 ? minigame::MinigameEngine::STATE_INTRO : minigame::MinigameEngine::STATE_PLAY);

    engine->createLevel(Symbol(u"challenge"));
    stoneStacker::ChallengeLevel& level = *engine->challengeLevel();
    level.read(levelFrom(bytes));
    // One time in four, a second level dictionary is read over the first.
    if (bytes.byte() % 4 == 0) level.read(levelFrom(bytes));   // read again: the old supply goes
    level.begin();

    fuzzing::playFrames(level, canvas, 150, 30, [&](int) {
        const std::uint8_t what = bytes.byte();
        // X is read into its own variable so its byte comes before y's, since the order in which
        // call arguments are evaluated is unspecified. Byte 25 gives x 0, and the range is
        // -100..920 for x and -100..665 for y.
        const int pointX = bytes.byte() * 4 - 100;
        fuzzing::pointAt(level, math::Point(pointX, bytes.byte() * 3 - 100), what % 3 == 0);
        // When what % 32 == 5, the smasher's power is set to 0..11. A step of 0.5 is used when
        // what % 64 == 7.
        if (what % 32 == 5) level.smasher().setPower(bytes.byte() % 12);
        return what % 64 == 7 ? 0.5f : fuzzing::FRAME_STEP;
    });
    (void)level.isComplete();
    (void)level.isFailed();
    // The engine is deleted before the options are reset.
    framework::deleteCurrentGameEngine();
    stoneStacker::resetOptions();
    return 0;
}

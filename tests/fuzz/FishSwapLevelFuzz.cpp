// The fish swap's level from any bytes: the options, the gem-case definitions
// (the engine's "defineGemCases" made to leave them) and a swap-level file
// (its size, weights, rooms with their doors, sections and gems, grid, scene,
// positions and colours, built in the level's own form with values and extra
// keys from the bytes) are read by the fish swap's engine and its level;
// then a few hundred fixed steps run with mouse motion and clicks at points
// from the bytes, mostly over the grid's cells (drops, swaps, pops, schools),
// doors opened now and then (rooms, completion) and everything drawn. Special
// fish come into the supply by their weights and go off where they are
// dropped (and in chains); the first level's hints hold the drops now and then.
//
// Input form: the dictionaries, bytes and numbers in the order the target
// asks for them (see FuzzDictionaryBytes.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FishSwap/source/Door.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/Grid.h"
#include "FuzzDictionaryBytes.h"
#include "FuzzMinigame.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "minigame/OptionTable.h"
#include "video/SizedWindow.h"

namespace {

const char16_t* const LEVEL_KEYS[] = {
    // options
    u"fishScale", u"matchDuration", u"popDelay", u"moveApartTime", u"moveIntoPlaceTime", u"matchUnlockDelay",
    u"schoolMaxSpeed", u"darkLight", u"neighborsBreakCages", u"cameraMoveDuration", u"mermaidMoveDuration",
    // gem cases
    u"name", u"skeleton", u"sections", u"points", u"breakTime", u"onBreak", u"shadow", u"prototype",
    // the level
    u"background", u"borderSet", u"size", u"genericWeights", u"specialWeights", u"specialsPerHundred",
    u"maxSpecialsOnGrid", u"gridPosition", u"pearlPosition", u"glassColor", u"rooms", u"cameraPosition",
    u"mermaidPosition", u"firstColumn", u"door", u"type", u"address", u"gem", u"case", u"position", u"angle",
    u"scale", u"grid", u"scene", u"items", u"species0", u"species1", u"species2", u"crown", u"puffer", u"tuna",
};
const char16_t* const LEVEL_SYMBOLS[] = {
    u"small", u"big", u"missing", u"top", u"bottom", u"mid", u"true", u"false", u"", u"default", u"caseSkeleton",
};
const char16_t* const SPECIES_NAMES[] = {u"species0", u"species1", u"species2", u"species3", u"bombRow", u"tuna"};
const char16_t* const SPECIAL_NAMES[] = {u"puffer", u"crown", u"bombRow", u"bombColumn", u"shuffle", u"species1"};
const char16_t* const CASE_NAMES[] = {u"small", u"big", u"missing"};

// The cues the level and its pieces start: each takes its argument and ends.
const char16_t* const CUES[] = {
    u"breakCage", u"sandDollarGrabbed", u"gemReveal",  u"gemMoveToDoor", u"gemEnterSocket", u"gemClink",
    u"gemRotate", u"doorCrack",         u"preDiscardFish", u"discardFish", u"discardFishTransformed",
    u"mermaidOpenFan", u"levelCompleting", u"fishMatched", u"specialPufferActivated", u"specialCrownActivated",
    u"specialCrownApplied", u"specialBombActivated", u"specialShuffleActivated",
};

// The bytes are read in the order written (function arguments have none).
math::Vector3D pointFrom(fuzzing::DictionaryBytes& bytes) {
    const float x = bytes.number() * 8.0f;
    const float y = bytes.number() * 6.0f;
    return math::Vector3D(x, y, bytes.number());
}

bang::Token numbers(std::initializer_list<float> values) {
    bang::Array array;
    for (float value : values) array.append(bang::Token(value));
    return bang::Token(array);
}

bang::Token pointToken(fuzzing::DictionaryBytes& bytes) {
    const math::Vector3D point = pointFrom(bytes);
    return numbers({point.x, point.y, point.z});
}

// A dictionary of the bytes with some keys set as the level's own form has them.
bang::Dictionary roomFrom(fuzzing::DictionaryBytes& bytes, unsigned width, unsigned height) {
    bang::Dictionary room = bytes.dictionary(2);
    room.insert(Symbol(u"cameraPosition"), numbers({bytes.number() * 10.0f, bytes.number() * 5.0f,
                                                    bytes.byte() % 8 == 0 ? bytes.number() : 600.0f}));
    room.insert(Symbol(u"mermaidPosition"), pointToken(bytes));
    room.insert(Symbol(u"firstColumn"), bang::Token(static_cast<float>(bytes.byte() % (width + 2))));
    bang::Array sections;
    const unsigned count = bytes.byte() % 4;
    for (unsigned i = 0; i < count; ++i) {
        bang::Dictionary section = bytes.dictionary(2);
        section.insert(Symbol(u"address"), numbers({static_cast<float>(bytes.byte() % (width + 1)),
                                                    static_cast<float>(bytes.byte() % (height + 1))}));
        if (bytes.byte() % 2 == 0) {
            bang::Dictionary gem = bytes.dictionary(2);
            gem.insert(Symbol(u"case"), bang::Token(Symbol(CASE_NAMES[bytes.byte() % 3])));
            gem.insert(Symbol(u"position"), pointToken(bytes));
            section.insert(Symbol(u"gem"), bang::Token(gem));
        }
        sections.append(bang::Token(section));
    }
    bang::Dictionary door;
    door.insert(Symbol(u"sections"), bang::Token(sections));
    room.insert(Symbol(u"door"), bang::Token(door));
    return room;
}

bang::Dictionary levelFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary level = bytes.dictionary(1);
    const unsigned width = 1 + bytes.byte() % 16;
    const unsigned height = 1 + bytes.byte() % 8;
    level.insert(Symbol(u"size"), numbers({static_cast<float>(width), static_cast<float>(height)}));
    level.insert(Symbol(u"gridPosition"), pointToken(bytes));
    if (bytes.byte() % 4 != 0) {
        bang::Dictionary weights;
        const unsigned count = bytes.byte() % 6;
        for (unsigned i = 0; i < count; ++i) {
            const Symbol name(SPECIES_NAMES[bytes.byte() % 6]);
            weights.insert(name, bang::Token(bytes.number()));
        }
        level.insert(Symbol(u"genericWeights"), bang::Token(weights));
    }
    if (bytes.byte() % 2 == 0) {
        bang::Dictionary weights;
        const unsigned count = bytes.byte() % 6;
        for (unsigned i = 0; i < count; ++i) {
            const Symbol name(SPECIAL_NAMES[bytes.byte() % 6]);
            weights.insert(name, bang::Token(bytes.number()));
        }
        level.insert(Symbol(u"specialWeights"), bang::Token(weights));
        level.insert(Symbol(u"specialsPerHundred"), bang::Token(static_cast<float>(bytes.byte() % 101)));
        level.insert(Symbol(u"maxSpecialsOnGrid"), bang::Token(static_cast<float>(bytes.byte() % 8)));
    }
    bang::Array rooms;
    const unsigned roomCount = bytes.byte() % 4;
    for (unsigned i = 0; i < roomCount; ++i) rooms.append(bang::Token(roomFrom(bytes, width, height)));
    level.insert(Symbol(u"rooms"), bang::Token(rooms));
    // Most cells hold a slot; the flags feed, cage and hold sand dollars.
    bang::Array grid;
    for (unsigned x = 0; x < width; ++x)
        for (unsigned y = 0; y < height; ++y)
            if (bytes.byte() % 8 != 0)
                grid.append(numbers({static_cast<float>(x), static_cast<float>(y), static_cast<float>(bytes.byte() % 16)}));
    level.insert(Symbol(u"grid"), bytes.byte() % 16 == 0 ? bytes.value(1) : bang::Token(grid));
    return level;
}

// What a script file would hold for the value (gem-case definitions are read
// through the engine's procedure, as the game reads them).
std::u16string scriptText(const bang::Token& value) {
    const String text = value.toDisplayString();
    return std::u16string(text.text(), text.text() + text.numChars());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every script the data gives ends soon.
    video::DirectXCanvas& canvas = fuzzing::minigameCanvas();

    fuzzing::DictionaryBytes bytes(data, size, LEVEL_KEYS, LEVEL_SYMBOLS);
    fishSwap::resetOptions();
    fishSwap::optionTable().read(bytes.dictionary(0));

    auto* engine = new fishSwap::FishSwap();
    framework::setCurrentGameEngine(engine);
    bang::ScriptManager& scripts = engine->scriptManager();
    for (const char16_t* cue : CUES) scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
    scripts.defineProcedureFromText(String(u"pop pop pop"), Symbol(u"match"));
    scripts.defineProcedureFromText(String(u""), Symbol(u"swapFish"));
    scripts.defineProcedureFromText(String(u"[ ( name: 'default' ) ]"), Symbol(u"defineBorderSets"));
    bang::Array cases;
    const unsigned caseCount = bytes.byte() % 4;
    for (unsigned i = 0; i < caseCount; ++i) {
        bang::Dictionary definition = bytes.dictionary(1);
        definition.insert(Symbol(u"name"), bang::Token(Symbol(CASE_NAMES[i % 2])));
        cases.append(bytes.byte() % 8 == 0 ? bytes.value(1) : bang::Token(definition));
    }
    scripts.defineProcedureFromText(String(scriptText(bang::Token(cases)).c_str()), Symbol(u"defineGemCases"));
    engine->defineBorderSets();
    engine->defineGemCases();

    engine->createLevel(Symbol::empty());
    fishSwap::Level& level = *engine->swapLevel();
    level.tutorial().setEnabled(bytes.byte() % 4 == 0);
    level.read(levelFrom(bytes));
    if (bytes.byte() % 3 == 0) level.read(levelFrom(bytes));   // read again: replaced and kept
    level.begin();

    fuzzing::playFrames(level, canvas, 300, 50, [&](int) {
        const std::uint8_t what = bytes.byte();
        const float atX = bytes.byte() * 4.0f;
        math::Vector2D at(atX, bytes.byte() * 3.0f);
        // Most points lie on a cell of the grid, as the camera sees it.
        if (fishSwap::Grid* grid = level.grid(); grid && what % 4 != 0 && grid->width() > 0 && grid->height() > 0) {
            const unsigned column = bytes.byte() % grid->width();
            at = level.camera()->project(grid->cellPosition(column, bytes.byte() % grid->height()));
        }
        fuzzing::pointAt(level, fuzzing::windowPoint(at), what % 3 == 0);
        if (what == 254) level.tutorial().notify(Symbol(u"introMermaid"));
        if (what == 255 && level.description().roomCount() > 0) {
            const unsigned room = bytes.byte() % level.description().roomCount();
            const_cast<fishSwap::Door&>(level.description().room(room).door()).setState(fishSwap::Door::OPEN, level.grid());
        }
        return fuzzing::FRAME_STEP;
    });
    (void)level.bonusSandDollars();
    framework::deleteCurrentGameEngine();
    fishSwap::resetOptions();
    return 0;
}

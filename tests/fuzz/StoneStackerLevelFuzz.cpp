// The stone stacker's stacking level from any bytes: the options, the
// character definitions (the engine's "defineCharacters" made to leave them)
// and a stacking-level file (tableau sections with their layouts, floors and
// shadow masks, "numConnectionTypes", the special weights, wild and special
// rates, the four places of the tower hand-over, built in the level's own
// form with values and extra keys from the bytes) are read by the engine and
// its level, with or without the first level's hints; then 120 fixed steps
// run with mouse motion, clicks on picked stones and clicks on the next
// tower, and everything is deleted.
//
// The climb-structure definitions (tiles with and without billboards and
// heights, decoration lists, spacings of any sign) come from the bytes too;
// the level is drawn with its structure, and clicks also go to the docked
// marbles and the agents they start.
//
// Input form: the dictionaries, bytes and numbers in the order the target
// asks for them (see FuzzDictionaryBytes.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzDictionaryBytes.h"
#include "FuzzMinigame.h"
#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/SpecialDock.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "minigame/OptionTable.h"
#include "video/SizedWindow.h"

namespace {

const char16_t* const STACKER_KEYS[] = {
    // options
    u"stackScore", u"obscureInTableau", u"waveSpeed", u"waveMagnitude", u"towerSwaySpeed", u"towerSwayMagnitude",
    // characters
    u"name", u"width", u"skeletons", u"referenceSkeleton", u"idle", u"place", u"stackWrong", u"wait",
    // the level
    u"cameraPosition", u"cameraPitch", u"tableauSections", u"layout", u"floorPoint", u"floorPitch", u"shadowMask",
    u"points", u"numConnectionTypes", u"reconfigureWeight", u"specialsPerHundred", u"specialWeights",
    u"wildsPerHundred", u"underwater", u"builderShadowColor", u"climbStructure", u"buildPosition",
    u"carrierEntrance", u"carrierOffScreen", u"discardDestination", u"snapToGrid", u"hammer", u"cocoBomb",
    u"lightning", u"toucan", u"mermaid", u"scene3D",
    // climb structures
    u"base", u"shadow", u"shadowPosition", u"tiles", u"billboard", u"heightBelow", u"heightAbove",
    u"decorationsBack", u"decorationsFront", u"decorationSpacingBack", u"decorationSpacingFront", u"buildOffset",
    u"firstTilePosition", u"discardBehind", u"size", u"center", u"initialScale", u"centered",
};
const char16_t* const STACKER_SYMBOLS[] = {
    u"builderMonkey", u"tortoise", u"ladder", u"true", u"false", u"", u"hammer", u"mermaid", u"anvil", u"idle",
};
const char16_t* const CHARACTER_NAMES[] = {u"builderMonkey", u"tortoise", u"crab"};

// The cues of the stones, the tower and the builder: each takes its argument and ends.
const char16_t* const STACKER_CUES[] = {
    u"stoneLiftOff", u"stoneRejected", u"specialAcquired", u"stoneStack", u"stoneStackWrong", u"builderIdle",
    u"discardScore", u"scoreTower", u"towerGrade", u"specialClicked", u"stoneSmashed", u"specialHammerActivating",
    u"specialCocoBombActivating", u"specialCocoBombActivated", u"specialLightningActivating",
    u"specialLightningActivated", u"specialToucanActivating", u"specialToucanActivated", u"specialMermaidActivating",
    u"specialMermaidActivated"};

bang::Token numbers(std::initializer_list<float> values) {
    bang::Array array;
    for (float value : values) array.append(bang::Token(value));
    return bang::Token(array);
}

// The bytes are read in the order written (function arguments have none).
bang::Token pointToken(fuzzing::DictionaryBytes& bytes, float scale) {
    const float x = bytes.number() * scale;
    const float y = bytes.number() * scale;
    return numbers({x, y, bytes.number()});
}

bang::Dictionary sectionFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary section = bytes.dictionary(2);
    if (bytes.byte() % 8 != 0) {
        bang::Array layout;
        const unsigned count = bytes.byte() % 40;
        for (unsigned i = 0; i < count; ++i)
            layout.append(bytes.byte() % 16 == 0 ? bytes.value(2) : pointToken(bytes, 10.0f));
        section.insert(Symbol(u"layout"), bang::Token(layout));
    }
    if (bytes.byte() % 2 == 0) section.insert(Symbol(u"floorPoint"), pointToken(bytes, 10.0f));
    if (bytes.byte() % 4 == 0) {
        bang::Array points;
        const unsigned count = bytes.byte() % 6;
        for (unsigned i = 0; i < count; ++i) points.append(pointToken(bytes, 20.0f));
        bang::Dictionary mask;
        mask.insert(Symbol(u"points"), bang::Token(points));
        section.insert(Symbol(u"shadowMask"), bang::Token(mask));
    }
    return section;
}

// A climb-structure definition named "ladder": tiles, decorations and
// spacings from the bytes, some of them of the wrong kind.
bang::Dictionary climbStructureFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary structure = bytes.dictionary(1);
    structure.insert(Symbol(u"name"), bang::Token(Symbol(u"ladder")));
    bang::Array tiles;
    const unsigned tileCount = bytes.byte() % 5;
    for (unsigned i = 0; i < tileCount; ++i) {
        if (bytes.byte() % 8 == 0) {
            tiles.append(bytes.value(2));
            continue;
        }
        bang::Dictionary tile;
        if (bytes.byte() % 2 == 0) {
            bang::Dictionary billboard = bytes.dictionary(2);
            billboard.insert(Symbol(u"size"), numbers({bytes.number(), bytes.number()}));
            billboard.insert(Symbol(u"center"), numbers({bytes.number(), bytes.number()}));
            tile.insert(Symbol(u"billboard"), bang::Token(billboard));
        }
        if (bytes.byte() % 2 == 0) tile.insert(Symbol(u"heightBelow"), bang::Token(bytes.number()));
        if (bytes.byte() % 2 == 0) tile.insert(Symbol(u"heightAbove"), bang::Token(bytes.number()));
        tiles.append(bang::Token(tile));
    }
    structure.insert(Symbol(u"tiles"), bang::Token(tiles));
    for (const char16_t* side : {u"decorationsBack", u"decorationsFront"}) {
        bang::Array names;
        const unsigned count = bytes.byte() % 4;
        for (unsigned i = 0; i < count; ++i) names.append(bytes.value(1));
        structure.insert(Symbol(side), bang::Token(names));
    }
    for (const char16_t* spacing : {u"decorationSpacingBack", u"decorationSpacingFront"})
        structure.insert(Symbol(spacing), numbers({bytes.number(), bytes.number()}));
    return structure;
}

bang::Dictionary levelFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary level = bytes.dictionary(1);
    level.insert(Symbol(u"cameraPosition"), numbers({bytes.number() * 5.0f, bytes.number() * 5.0f,
                                                     bytes.byte() % 8 == 0 ? bytes.number() : 600.0f}));
    level.insert(Symbol(u"climbStructure"), bang::Token(Symbol(u"ladder")));
    for (const char16_t* place : {u"buildPosition", u"carrierEntrance", u"carrierOffScreen", u"discardDestination"})
        level.insert(Symbol(place), pointToken(bytes, 10.0f));
    if (bytes.byte() % 4 != 0) {
        bang::Array sections;
        const unsigned count = bytes.byte() % 4;
        for (unsigned i = 0; i < count; ++i) sections.append(bang::Token(sectionFrom(bytes)));
        level.insert(Symbol(u"tableauSections"), bytes.byte() % 16 == 0 ? bytes.value(1) : bang::Token(sections));
    }
    if (bytes.byte() % 2 == 0) level.insert(Symbol(u"numConnectionTypes"), bang::Token(bytes.number()));
    if (bytes.byte() % 2 == 0) level.insert(Symbol(u"wildsPerHundred"), bang::Token(bytes.number()));
    if (bytes.byte() % 2 == 0) level.insert(Symbol(u"specialsPerHundred"), bang::Token(bytes.number()));
    return level;
}

// What a script file would hold for the value (character definitions are
// read through the engine's procedure, as the game reads them).
String scriptText(const bang::Token& value) { return value.toDisplayString(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every script the data gives ends soon.
    video::DirectXCanvas& canvas = fuzzing::minigameCanvas();

    fuzzing::DictionaryBytes bytes(data, size, STACKER_KEYS, STACKER_SYMBOLS);
    stoneStacker::resetOptions();
    stoneStacker::optionTable().read(bytes.dictionary(0));

    auto* engine = new stoneStacker::StoneStacker();
    framework::setCurrentGameEngine(engine);
    bang::ScriptManager& scripts = engine->scriptManager();
    for (const char16_t* cue : STACKER_CUES) scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
    bang::Array characters;
    const unsigned characterCount = bytes.byte() % 4;
    for (unsigned i = 0; i < characterCount; ++i) {
        bang::Dictionary definition = bytes.dictionary(1);
        definition.insert(Symbol(u"name"), bang::Token(Symbol(CHARACTER_NAMES[bytes.byte() % 3])));
        characters.append(bytes.byte() % 8 == 0 ? bytes.value(1) : bang::Token(definition));
    }
    scripts.defineProcedureFromText(scriptText(bang::Token(characters)), Symbol(u"defineCharacters"));
    bang::Array structures;
    structures.append(bang::Token(climbStructureFrom(bytes)));
    scripts.defineProcedureFromText(scriptText(bang::Token(structures)), Symbol(u"defineClimbStructures"));
    engine->defineCharacters();
    engine->defineClimbStructures();

    engine->createLevel(Symbol::empty());
    stoneStacker::Level& level = *engine->stackingLevel();
    level.hints().setEnabled(bytes.byte() % 2 == 0);
    level.read(levelFrom(bytes));
    if (bytes.byte() % 3 == 0) level.read(levelFrom(bytes));   // read again: replaced and kept
    level.begin();

    fuzzing::playFrames(level, canvas, 120, 40, [&](int) {
        const std::uint8_t what = bytes.byte();
        const float atX = bytes.byte() * 4.0f;
        math::Vector2D at(atX, bytes.byte() * 3.0f);
        if (what % 4 == 1 && !level.stones().empty()) {
            const stoneStacker::Stone& stone = *level.stones()[bytes.byte() % level.stones().size()];
            math::Vector3D middle = stone.position();
            middle.y += stone.size().y / 2.0f;
            at = level.camera()->project(middle);
        } else if (what % 4 == 2) {
            at = level.camera()->project(level.carrierEntrance());
        } else if (what % 4 == 3 && level.dock().count() > 0) {
            at = level.dock().special(bytes.byte() % level.dock().count()).position();
        }
        fuzzing::pointAt(level, fuzzing::windowPoint(at), what % 4 != 0);
        return fuzzing::FRAME_STEP;
    });
    (void)level.bonusSandDollars();
    (void)level.isComplete();
    framework::deleteCurrentGameEngine();
    stoneStacker::resetOptions();
    return 0;
}

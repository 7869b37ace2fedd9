// Cascade levels and the cascade engine's options from any bytes. The bytes
// are decoded into an options dictionary, the fruit catcher and pirate tower
// definitions the engine keeps, and a level dictionary (every key a level
// reads, with values of every type, wrong ones included; the "grid" rows of
// cells, the backdrop "scene" and the "pickupTypes"); the level reads them,
// makes its critter and distributes its pieces, takes clicks and drags, runs
// frames with special pieces of every kind set off (the fruit they pop falls
// to the catcher or flies to the tower), is drawn on a canvas without a
// device, and ends with its engine.
//
// Input form: the options' entries, the catcher and tower definitions, the
// level's entries, the grid (a count byte of rows, per row a count byte of
// cells, per cell a flags number and a kind number), the pickup weights, then
// rounds of a frame count, a step, events (a kind, a place and a button each)
// and pickups set off (a kind and a cell each). Missing bytes read as 0.

#include <cstddef>
#include <cstdint>

#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"
#include "FuzzDictionaryBytes.h"
#include "FuzzScene.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "math/Random.h"
#include "minigame/OptionTable.h"

namespace {

const char16_t* const CASCADE_KEYS[] = {
    u"numColors",       u"colorSet",         u"goal",                    u"gridWidth",
    u"gridHeight",      u"zoom",             u"center",                  u"background",
    u"knownUseableSeed", u"fruitCatcherDefinition", u"fruitCatcherScale", u"fruitCatcherScreenY",
    u"fruitCatcherCatchOffset", u"includeFruitCatcher", u"includeGoldSandDollars", u"offset",
    u"pickupFrequency", u"maxPickups",       u"pirateTowerNumCannons",   u"pirateTowerDefinition",
    u"levelCompleteCharacter", u"soundscape", u"pages",                  u"fullFreeze",
    u"powerupPoints",   u"pieceRadius",      u"pieceShakeMagnitude",     u"pieceShakeFrequency",
    u"pieceShakeDecay", u"pieceShakeDelay",  u"lightningShakeProbability", u"layers",
    u"items",           u"speed",            u"color",                   u"type",
    u"name",            u"skeletonTable",    u"defaultScale",            u"defaultCatchOffset",
    u"transitionParticleSystems", u"idle0",  u"hit1",                    u"collapse",
};
const char16_t* const CASCADE_SYMBOLS[] = {
    u"red",   u"green", u"blue",  u"sandDollar", u"purple", u"even",   u"odd",       u"true",
    u"false", u"gecko", u"armoredTower", u"",    u"unknown", u"billboard", u"extra", u"backgroundDay",
    u"chameleon", u"kiwi", u"tortoise", u"towerCracks",
};
const char16_t* const PICKUP_NAMES[] = {u"normal", u"fire", u"colorBomb", u"areaBomb", u"shake", u"bouncer",
                                        u"heatWave", u"hummingbird", u"flower", u"cannon", u"ladder"};
const float STEPS[] = {0.033f, 0.25f, 0.0f, 1.5f};

// Rows of [flags kind] cells; now and then another value in a row's or a cell's place.
bang::Array gridRows(fuzzing::DictionaryBytes& bytes) {
    bang::Array rows;
    const unsigned rowCount = bytes.byte() % 70;
    for (unsigned r = 0; r < rowCount; ++r) {
        if (bytes.byte() % 11 == 0) {
            rows.append(bytes.value(2));
            continue;
        }
        bang::Array row;
        const unsigned cellCount = bytes.byte() % 70;
        for (unsigned c = 0; c < cellCount; ++c) {
            bang::Array cell;
            cell.append(bang::Token(bytes.number()));
            cell.append(bang::Token(bytes.number()));
            row.append(bytes.byte() % 13 == 0 ? bytes.value(1) : bang::Token(cell));
        }
        rows.append(bang::Token(row));
    }
    return rows;
}

bang::Dictionary pickupWeights(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary weights;
    const unsigned count = bytes.byte() % 8;
    for (unsigned i = 0; i < count; ++i) {
        const Symbol name(PICKUP_NAMES[bytes.byte() % (sizeof PICKUP_NAMES / sizeof *PICKUP_NAMES)]);
        weights.insert(name, bytes.byte() % 7 == 0 ? bytes.value(1) : bang::Token(bytes.number()));
    }
    return weights;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::sceneCanvas();
    math::seedRandom(5);
    fuzzing::DictionaryBytes bytes(data, size, CASCADE_KEYS, CASCADE_SYMBOLS);

    cascade::engineOptions() = cascade::EngineOptions();
    cascade::engineOptionTable().read(bytes.dictionary(1));
    bang::Dictionary catchers[2] = {bytes.dictionary(1), bytes.dictionary(1)};
    bang::Dictionary towers[2] = {bytes.dictionary(1), bytes.dictionary(1)};
    bang::Dictionary level = bytes.dictionary(0);
    if (bytes.byte() % 4 != 0) level.insert(Symbol(u"grid"), bang::Token(gridRows(bytes)));
    if (bytes.byte() % 3 != 0) level.insert(Symbol(u"pickupTypes"), bang::Token(pickupWeights(bytes)));
    if (bytes.byte() % 3 == 0) level.insert(Symbol(u"scene"), bang::Token(bytes.dictionary(1)));

    {
        cascade::Cascade engine;
        for (const bang::Dictionary& catcher : catchers) engine.addFruitCatcherDefinition(catcher);
        for (const bang::Dictionary& tower : towers) engine.addPirateTowerDefinition(tower);
        engine.createLevel(Symbol::empty());
        cascade::Level& played = *engine.level();
        played.enableCoach(bytes.byte() % 2 == 0);
        played.read(level);
        played.begin();
        // Drawn every other round: a board of 64 by 64 cells is some 16000 pictures.
        for (int round = 0; round < 4; ++round) {
            const unsigned frames = bytes.byte() % 40;
            const float step = STEPS[bytes.byte() % 4];
            for (unsigned frame = 0; frame < frames; ++frame) played.update(step);
            const unsigned events = bytes.byte() % 6;
            for (unsigned i = 0; i < events; ++i) {
                const int kind = bytes.byte() % 3;
                const int x = bytes.byte() * 4;
                const int y = bytes.byte() * 3;
                const int button = 1 << (bytes.byte() % 3);
                framework::Event event(kind == 0 ? framework::Event::MOUSE_BUTTON_DOWN
                                                 : (kind == 1 ? framework::Event::MOUSE_BUTTON_UP
                                                              : framework::Event::MOUSE_MOTION),
                                       math::Point(x, y), button);
                event.setButton(button);
                played.handleEvent(event);
            }
            const unsigned setOff = bytes.byte() % 4;
            for (unsigned i = 0; i < setOff; ++i) {
                const int kind = bytes.byte() % 11;
                const int x = bytes.byte() % 70;
                const int y = bytes.byte() % 70;
                if (!played.board().inBounds(x, y)) continue;
                played.board().piece(x, y).setPickupKind(kind);
                played.activatePowerup(x, y);
            }
            if (round % 2 == 0) continue;
            played.render(canvas);
            canvas.flushBatch();
        }
        played.progress();
        played.isStuck();
        played.bonusSandDollars();
        engine.end();
    }
    cascade::engineOptions() = cascade::EngineOptions();
    return 0;
}

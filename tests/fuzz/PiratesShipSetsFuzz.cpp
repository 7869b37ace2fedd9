// The raft and cannon minigame's ships from any bytes: ship definitions (with
// behaviours, actions, cannons, spawning, ramming and dropping), ship-set
// descriptions of every kind and their mover descriptions of every type are
// read into the engine's tables, made by the factories, launched or spawned
// in a level of a default raft under gravity, and used for 120 frames: ships
// move, fire, ram, drop, spawn, burst and sink, the player's projectiles and
// bursts hit them, and the world view and every ship's passes are drawn on the
// recording canvas. Then the level builds for 90 frames with the mouse and
// the space key from the bytes (grabs, turns, drags, drops), drawn, and the
// level and everything in it is deleted.
//
// Input form: the dictionaries and numbers in the order the target asks for
// them (see FuzzDictionaryBytes.h); the names of ships, sets and movers are
// chosen by a byte each from the lists below.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "Pirates/source/Ammo.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipMover.h"
#include "Pirates/source/ShipSet.h"
#include "animation/SkeletonAssets.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "math/Random.h"
#include "video/VideoTesting.h"

namespace {

const char16_t* const SHIP_KEYS[] = {
    // ships, behaviours, actions
    u"name", u"actionOnDeath", u"actionOnHit", u"actionOnContact", u"effectOnContact", u"behaviors", u"default",
    u"sideShot", u"dive", u"submerged", u"surface", u"ram", u"collide", u"hit", u"sink", u"drop", u"spawn",
    u"riseUp", u"bite", u"wait", u"eat", u"dance", u"leaveHappy", u"leaveSad", u"leapUp", u"hover", u"fallDown",
    u"steps", u"skeleton", u"onEnter", u"onExit", u"duration", u"script", u"action", u"referenceSkeleton",
    u"barrelOnHitWeight", u"barrelOnSinkWeight", u"collisionScaleStart", u"collisionScaleEnd", u"moveDelay",
    u"rangeNear", u"rangeFar", u"initialHealth", u"acceleration", u"maxSpeed", u"collisionSpheres",
    u"collisionCapsules", u"center", u"radius", u"start", u"end", u"width", u"hitDuration", u"cannonData",
    u"spawnData", u"ramData", u"dropData", u"ammoType", u"cannonNodes", u"controllerNodes", u"controller",
    u"missWeight", u"shotDelay", u"spawnPosition", u"spawnDelay", u"set", u"setsPerSpawn", u"automatic", u"ramDelay",
    u"collisionScale", u"healthDisplayPosition", u"value",
    // sets and movers
    u"type", u"entranceTimeExtend", u"ship", u"mover", u"entranceMover", u"captainMover", u"tugMover", u"numDucks",
    u"numBalls", u"numPiranhas", u"numMeteors", u"numFloats", u"distanceRange", u"atSurface", u"height",
    u"turnOnScreen", u"turnMove", u"heightRange", u"spreadVelocityRange",
};
const char16_t* const SHIP_SYMBOLS[] = {
    u"none",  u"sink",  u"drop",   u"dive",   u"surface", u"fireBurst", u"die",  u"spawn", u"collide", u"break",
    u"burn",  u"freeze", u"cannonball", u"fire", u"fish", u"coconut", u"pirate", u"true", u"false", u"setA",
    u"setB",  u"setC",  u"sloop",  u"hat",    u"chickSwim", u"bow",    u"stern", u"",
};
// Every ship definition a set kind names, and two of the data's own.
const char16_t* const SHIP_NAMES[] = {
    u"hat", u"fireFace", u"fireBall", u"piranha", u"shark", u"dolphin", u"meteor",
    u"tug", u"tugFloat", u"duckHeavy", u"duck",  u"sloop",  u"brig",
};
const char16_t* const SET_TYPES[] = {
    u"dolphins", u"duckLine", u"firepede", u"hat", u"meteors", u"piranhas", u"shark", u"single", u"tug",
    u"tutorial", u"armada",
};
const char16_t* const SET_NAMES[] = {u"setA", u"setB", u"setC"};
const char16_t* const MOVER_TYPES[] = {
    u"cross", u"enter", u"hat", u"meander", u"meteor", u"pace", u"piranha", u"ram", u"shark", u"still", u"sub", u"warp",
};
const char16_t* const MOVER_KEYS[] = {u"mover", u"entranceMover", u"captainMover", u"tugMover"};
// The behaviours the ships' states and movers ask for.
const char16_t* const BEHAVIOR_NAMES[] = {
    u"default", u"sideShot", u"dive", u"submerged", u"surface", u"ram", u"collide", u"hit", u"sink", u"drop",
    u"spawn", u"riseUp", u"bite", u"wait", u"eat", u"dance", u"leaveHappy", u"leaveSad", u"leapUp", u"hover",
    u"fallDown",
};
constexpr float FRAME = 1.0f / 30.0f;

class ShipSetsFuzzApplication : public Framework {
public:
    String applicationName() override { return String(u"Marova2"); }
};

// Once per process: the application and the minigame's engine, current, with
// the ammunition the ships fire and burst into, the cannons' crew and three
// piece layouts.
pirates::Pirates& shipsEngine() {
    static pirates::Pirates* engine = [] {
        fuzzing::answerMessageBoxes();
        animation::installSkeletonServices();
        Framework::setInstance(new ShipSetsFuzzApplication());
        bang::Interpreter::stepLimit = 20000;
        auto* made = new pirates::Pirates();
        framework::setCurrentGameEngine(made);
        bang::ScriptManager& scripts = made->scriptManager();
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'coconut' ) ( name: 'cannonball' firingSpeed: 150 ) ( name: 'fire' damage: 2 ) "
                   u"( name: 'fish' damage: 0 expiresInWater: 'false' ) ]"),
            Symbol(u"defineAmmo"));
        scripts.defineProcedureFromText(String(u"[ ( name: 'pirate' skeletons: ( behindCannon: 'pirateBehind' hit: 'pirateHit' ) ) ]"),
                                        Symbol(u"defineAnimals"));
        // The pieces the builder deals.
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'one' shapes: [ ( grid: [ [ 1 ] ] ) ] ) ( name: 'fourStraight' shapes: [ "
                   u"( grid: [ [ 1 1 1 1 ] ] ) ( grid: [ [ 1 ] [ 1 ] [ 1 ] [ 1 ] ] ) ] ) ( name: 'fourT' shapes: [ "
                   u"( grid: [ [ 1 1 1 ] [ 0 1 0 ] ] ) ( grid: [ [ 0 1 ] [ 1 1 ] [ 0 1 ] ] ) ] ) ]"),
            Symbol(u"definePieceLayouts"));
        made->defineAmmo();
        made->defineAnimals();
        made->definePieceLayouts();
        return made;
    }();
    return *engine;
}

// A procedure leaving the value, bound to the name in the engine's scripts.
void bindProcedure(pirates::Pirates& engine, const char16_t* name, const bang::Token& value) {
    bang::Array procedure;
    procedure.append(value);
    engine.scriptManager().globals().insert(Symbol(name), bang::Token(procedure, true));
}

// A mover description: the bytes' keys, most often a type of the list.
bang::Dictionary moverFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary mover = bytes.dictionary(2);
    if (bytes.byte() % 5 != 0) mover.insert(Symbol(u"type"), bang::Token(Symbol(MOVER_TYPES[bytes.byte() % 12])));
    return mover;
}

// Behaviours of names the ships use, each of up to three steps whose
// actions hold dictionaries (deeper than the bytes' own nesting reaches).
bang::Dictionary behaviorsFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary behaviors;
    const unsigned count = bytes.byte() % 5;
    for (unsigned i = 0; i < count; ++i) {
        const Symbol name(BEHAVIOR_NAMES[bytes.byte() % 21]);
        bang::Array steps;
        const unsigned stepCount = bytes.byte() % 4;
        for (unsigned s = 0; s < stepCount; ++s) steps.append(bang::Token(bytes.dictionary(1)));
        bang::Dictionary behavior;
        behavior.insert(Symbol(u"steps"), bang::Token(steps));
        behaviors.insert(name, bang::Token(behavior));
    }
    return behaviors;
}

// Every ship name defined afresh from the bytes, so that no input sees the
// definitions of the one before.
void defineShips(pirates::Pirates& engine, fuzzing::DictionaryBytes& bytes) {
    bang::Array ships;
    for (const char16_t* name : SHIP_NAMES) {
        bang::Dictionary ship = bytes.dictionary(0);
        ship.insert(Symbol(u"name"), bang::Token(Symbol(name)));
        if (bytes.byte() % 3 == 0) {
            bang::Array spheres;
            bang::Dictionary sphere;
            sphere.insert(Symbol(u"radius"), bang::Token(bytes.number()));
            spheres.append(bang::Token(sphere));
            ship.insert(Symbol(u"collisionSpheres"), bang::Token(spheres));
        }
        const bang::Dictionary behaviors = behaviorsFrom(bytes);
        if (!behaviors.isEmpty()) ship.insert(Symbol(u"behaviors"), bang::Token(behaviors));
        ships.append(bang::Token(ship));
    }
    bindProcedure(engine, u"defineShips", bang::Token(ships));
    engine.defineShips();
}

void defineShipSets(pirates::Pirates& engine, fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary sets;
    for (const char16_t* name : SET_NAMES) {
        bang::Dictionary set = bytes.dictionary(1);
        set.insert(Symbol(u"type"), bang::Token(Symbol(SET_TYPES[bytes.byte() % 11])));
        if (bytes.byte() % 4 != 0) set.insert(Symbol(u"ship"), bang::Token(Symbol(SHIP_NAMES[bytes.byte() % 13])));
        for (const char16_t* key : MOVER_KEYS)
            if (bytes.byte() % 4 != 0) set.insert(Symbol(key), bang::Token(moverFrom(bytes)));
        sets.insert(Symbol(name), bang::Token(set));
    }
    bindProcedure(engine, u"defineShipSets", bang::Token(sets));
    engine.defineShipSets();
}

// A level of a 12 by 12 grid of build cells under gravity: the default raft;
// the first level's tutorial hints on for an odd gravity byte.
pirates::Level& beginLevel(pirates::Pirates& engine, fuzzing::DictionaryBytes& bytes) {
    bang::Array grid;
    for (int r = 0; r < 12; ++r) {
        bang::Array row;
        for (int c = 0; c < 12; ++c) row.append(bang::Token(1.0f));
        grid.append(bang::Token(row));
    }
    const std::uint8_t pull = bytes.byte();
    bang::Array gravity;
    for (float axis : {0.0f, -100.0f - static_cast<float>(pull), 0.0f}) gravity.append(bang::Token(axis));
    bang::Array powerups;
    powerups.append(bang::Token(Symbol(u"coconut")));
    bang::Dictionary definition;
    definition.insert(Symbol(u"grid"), bang::Token(grid));
    definition.insert(Symbol(u"gravity"), bang::Token(gravity));
    definition.insert(Symbol(u"powerups"), bang::Token(powerups));
    bang::Dictionary described;
    described.insert(Symbol(u"definition"), bang::Token(definition));
    engine.createLevel(Symbol::empty());
    pirates::Level& level = *engine.level();
    level.read(described);
    level.setTutorialHints(pull % 2 == 1);
    level.begin();
    return level;
}

// A ship of the level chosen by two bytes; null without one.
pirates::Ship* someShip(pirates::Level& level, fuzzing::DictionaryBytes& bytes) {
    const unsigned sets = level.shipSetCount();
    const std::uint8_t setByte = bytes.byte();
    const std::uint8_t shipByte = bytes.byte();
    if (sets == 0) return nullptr;
    pirates::ShipSet& set = *level.shipSet(setByte % sets);
    return set.shipCount() > 0 ? set.ship(shipByte % set.shipCount()) : nullptr;
}

// What a frame may do to a ship besides its own life.
void actOn(pirates::Level& level, pirates::Ship& ship, fuzzing::DictionaryBytes& bytes) {
    pirates::Pirates& engine = *pirates::currentEngine();
    switch (bytes.byte() % 10) {
    case 0: {
        // A shot of the player falling on it.
        auto* shot = new pirates::Ammo(engine.ammoDefinition(Symbol(bytes.byte() % 2 ? u"coconut" : u"fish")),
                                       level.nextShotId());
        shot->launch(ship.worldPosition() + math::Vector3D(0.0f, 10.0f, 0.0f), math::Vector3D(0.0f, -1.0f, 0.0f),
                     100.0f, 10.0f);
        level.addPlayerAmmo(shot);
        break;
    }
    case 1: ship.ram(); break;
    case 2: {
        const float x = bytes.number(), y = bytes.number(), z = bytes.number();
        ship.drop(math::Vector3D(x, y, z));
        break;
    }
    case 3: ship.takeDamage(bytes.byte() % 3); break;
    case 4: ship.fireBurst(); break;
    case 5: ship.trySpawn(); break;
    case 6: {
        auto* cells = new std::vector<math::GridAddress>();
        const unsigned count = bytes.byte() % 4;
        for (unsigned i = 0; i < count; ++i) {
            const std::uint32_t x = bytes.byte() % 16;
            cells->emplace_back(x, bytes.byte() % 16);
        }
        ship.fireCannon(cells);
        break;
    }
    case 7: ship.setState(bytes.byte() % 12); break;
    case 8:
        if (pirates::ShipMover* mover = ship.mover()) mover->startMove();
        break;
    default: {
        auto shot = std::make_unique<pirates::Ammo>(engine.ammoDefinition(Symbol(u"fish")), 0);
        shot->launch(ship.worldPosition(), math::Vector3D(0.0f, 0.0f, -1.0f), 0.0f, 0.0f);
        ship.hitByAmmo(*shot);
        break;
    }
    }
}

void drawEverything(pirates::Level& level, video_testing::RecordingCanvas& canvas) {
    level.render(canvas);
    level.battleCamera().apply(canvas);
    for (unsigned s = 0; s < level.shipSetCount(); ++s) {
        pirates::ShipSet& set = *level.shipSet(s);
        set.render(canvas);
        for (unsigned i = 0; i < set.shipCount(); ++i)
            for (const char16_t* pass : {u"", u"reflection", u"shadow"}) set.ship(i)->render3D(canvas, Symbol(pass));
    }
    level.battleCamera().unapply(canvas);
    canvas.flushBatch();
}

// The build phase under the mouse: each frame maybe an event at a point of
// the window (motion, a left or right press, a left release, the space key
// with or without a control key), then the frame; drawn now and then.
void build(pirates::Level& level, fuzzing::DictionaryBytes& bytes, video_testing::RecordingCanvas& canvas) {
    level.setPhase(pirates::Level::PHASE_BUILD);
    pirates::RaftBuilder* builder = level.raftBuilder();
    if (builder && bytes.byte() % 4 == 0) builder->addPieces(bytes.byte() % 6, math::Vector3D(0.0f, 0.0f, 30.0f));
    for (int frame = 0; frame < 90 && level.phase() == pirates::Level::PHASE_BUILD; ++frame) {
        const std::uint8_t choice = bytes.byte();
        if (choice % 2 == 0) {
            const int mouseX = bytes.byte() * 4;
            framework::Input::instance()->setMousePosition(math::Point(mouseX, bytes.byte() * 3));
            static const std::int32_t kinds[] = {framework::Event::MOUSE_MOTION, framework::Event::MOUSE_BUTTON_DOWN,
                                                 framework::Event::MOUSE_BUTTON_UP, framework::Event::KEY_DOWN};
            const std::int32_t kind = kinds[(choice / 2) % 4];
            const std::int32_t button = (choice / 8) % 2 == 0 ? framework::MOUSE_BUTTON_LEFT : framework::MOUSE_BUTTON_RIGHT;
            framework::Event event(kind, math::Point(400, 300), button);
            event.setButton(button);
            if (kind == framework::Event::KEY_DOWN) {
                event.setKey(framework::KEY_SPACE);
                if ((choice / 16) % 2 != 0) event.setModifiers(framework::MODIFIER_LEFT_CTRL);
            }
            level.handleEvent(event);
        }
        level.update(FRAME);
        if (frame % 30 == 29) {
            level.render(canvas);
            if (builder) builder->renderHint(canvas);
            canvas.flushBatch();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pirates::Pirates& engine = shipsEngine();
    math::seedRandom(7);
    fuzzing::DictionaryBytes bytes(data, size, SHIP_KEYS, SHIP_SYMBOLS);
    video_testing::RecordingCanvas canvas;

    defineShips(engine, bytes);
    defineShipSets(engine, bytes);
    pirates::Level& level = beginLevel(engine, bytes);
    for (const char16_t* name : SET_NAMES) {
        pirates::ShipSet* set = pirates::ShipSet::create(engine.shipSet(Symbol(name)));
        if (!set) continue;
        level.addShipSet(set);
        if (bytes.byte() % 3 == 0) {
            const float spawnX = bytes.number() * 10.0f;
            const float spawnY = bytes.number();
            set->spawnAt(math::Vector3D(spawnX, spawnY, -std::abs(bytes.number()) * 20.0f));
        } else {
            set->launch();
        }
    }
    for (int frame = 0; frame < 120; ++frame) {
        const unsigned acts = bytes.byte() % 3;
        for (unsigned i = 0; i < acts; ++i)
            if (pirates::Ship* ship = someShip(level, bytes)) actOn(level, *ship, bytes);
        level.update(FRAME);
        if (frame % 30 == 29) drawEverything(level, canvas);
    }
    drawEverything(level, canvas);
    build(level, bytes, canvas);
    engine.end();
    return 0;
}

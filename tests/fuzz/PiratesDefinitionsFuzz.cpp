// The raft and cannon minigame's definitions from any bytes: a level
// dictionary (its "definition" with a build grid of rows of any lengths, rope
// borders, pickups, progression), ship, ammunition and animal definitions and
// piece layouts are read, then used: every cell of the grid is turned into a
// position and back (a cell that does not come back is a fault), the rope
// borders and grid lines are drawn on the recording canvas, a piece of every
// orientation of every layout is made, turned four times, offered to the
// level's empty raft and deleted, and a raft tile on fire runs its fire steps
// under tunables from the bytes.
//
// Input form: the dictionaries and numbers in the order the target asks for
// them (see FuzzDictionaryBytes.h); grids and shapes come as a size byte pair
// and one byte per cell.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AnimalDefinition.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/TileFloor.h"
#include "animation/SkeletonAssets.h"
#include "bang/Interpreter.h"
#include "framework/Framework.h"
#include "video/VideoTesting.h"

namespace {

const char16_t* const PIRATES_KEYS[] = {
    // level and definition
    u"definition", u"soundscape", u"pages", u"progression", u"background", u"underwaterSurface", u"waves",
    u"scene2D", u"scene3DAboveWater", u"scene3DBelowWater", u"gravity", u"grid", u"initialRaftSize",
    u"cameraBattlePosition", u"cameraBattleFOV", u"cameraBattlePitch", u"buildPickups", u"sandDollarPickupsPerRound",
    u"powerups", u"defaultPlayerAmmo", u"timed", u"timeLimit", u"winCondition", u"dolphinGoal", u"minActiveShips",
    u"maxActiveShips", u"shipGroups", u"set", u"type", u"center",
    // ships and their behaviours
    u"name", u"actionOnDeath", u"actionOnHit", u"actionOnContact", u"effectOnContact", u"behaviors", u"default",
    u"sink", u"steps", u"skeleton", u"onEnter", u"onExit", u"duration", u"script", u"action", u"referenceSkeleton",
    u"reflectionColor", u"barrelOnHitWeight", u"moveDelay", u"initialHealth", u"collisionSpheres",
    u"collisionCapsules", u"radius", u"start", u"end", u"width", u"shadow", u"cannonData", u"spawnData", u"ramData",
    u"dropData", u"cannonNodes", u"controllerNodes", u"controller", u"missWeight", u"shotDelay", u"spawnPosition",
    u"setsPerSpawn", u"automatic", u"collisionScale", u"particleSystems", u"particleSystem", u"node", u"value",
    // ammunition, animals, layouts
    u"firingDelay", u"autoFire", u"icon", u"damage", u"packetsPerBarrel", u"fireScript", u"flightScriptDelay",
    u"skeletons", u"artScale", u"shapes",
};
const char16_t* const PIRATES_SYMBOLS[] = {
    u"chick",      u"shipTwoSail", u"coconut", u"banana", u"cannonball", u"fire",     u"hannah",   u"horatio",
    u"none",       u"sink",        u"drop",    u"dive",   u"surface",    u"fireBurst", u"die",     u"spawn",
    u"collide",    u"break",       u"burn",    u"freeze", u"normal",     u"dolphins", u"sandDollar",
    u"extraCannonMonkey", u"extraCannonCrab", u"extraPieces", u"day", u"true", u"false", u"default", u"",
};

class PiratesFuzzApplication : public Framework {
public:
    String applicationName() override { return String(u"Marova2"); }
};

// Once per process: the application and the minigame's engine, current.
pirates::Pirates& piratesEngine() {
    static pirates::Pirates* engine = [] {
        fuzzing::answerMessageBoxes();
        animation::installSkeletonServices();
        Framework::setInstance(new PiratesFuzzApplication());
        bang::Interpreter::stepLimit = 20000;
        auto* made = new pirates::Pirates();
        framework::setCurrentGameEngine(made);
        return made;
    }();
    return *engine;
}

// Rows of numbers from the bytes: up to 20 by 20, rows one shorter or
// longer now and then, cells 0, 1 or 2.
bang::Array gridFrom(fuzzing::DictionaryBytes& bytes, unsigned largest) {
    const unsigned columns = bytes.byte() % (largest + 1);
    const unsigned rows = bytes.byte() % (largest + 1);
    bang::Array grid;
    for (unsigned r = 0; r < rows; ++r) {
        const std::uint8_t shape = bytes.byte();
        const unsigned length = shape % 8 == 0 ? columns + 1 : shape % 8 == 1 && columns > 0 ? columns - 1 : columns;
        bang::Array row;
        for (unsigned c = 0; c < length; ++c) row.append(bang::Token(static_cast<float>(bytes.byte() % 3)));
        grid.append(bang::Token(row));
    }
    return grid;
}

void useShip(fuzzing::DictionaryBytes& bytes) {
    pirates::ShipDefinition ship;
    ship.read(bytes.dictionary(0));
    for (const char16_t* name : {u"default", u"sink", u"sideShot", u"hit", u"collide", u"spawn"}) {
        if (!ship.hasBehavior(Symbol(name))) continue;
        const pirates::ShipBehavior& behavior = *ship.behavior(Symbol(name));
        for (unsigned i = 0; i < behavior.stepCount(); ++i) {
            const pirates::ShipBehaviorStep& step = *behavior.step(i);
            step.isFinished(bytes.number());
            step.onEnter().action();
            step.onExit().script().size();
        }
    }
    for (unsigned i = 0; i < ship.sphereCount(); ++i) ship.sphere(i);
    for (unsigned i = 0; i < ship.capsuleCount(); ++i) ship.capsule(i);
    for (unsigned i = 0; i < ship.particleSystemCount(); ++i) ship.particleSystem(i).node();
    if (ship.hasCannonData()) ship.cannonData()->ammoType();
}

void usePieces(fuzzing::DictionaryBytes& bytes, pirates::Level& level, video::Canvas& canvas) {
    pirates::PieceLayout layout;
    bang::Dictionary described = bytes.dictionary(0);
    if (bytes.byte() % 3 != 0) {
        bang::Array shapes;
        const unsigned count = bytes.byte() % 5;
        for (unsigned i = 0; i < count; ++i) {
            bang::Dictionary shape;
            shape.insert(Symbol(u"grid"), bang::Token(gridFrom(bytes, 6)));
            shapes.append(bang::Token(shape));
        }
        described.insert(Symbol(u"shapes"), bang::Token(shapes));
    }
    layout.read(described);
    pirates::Raft& raft = *level.raft();
    const pirates::LevelDefinition& definition = level.levelDefinition();
    for (unsigned i = 0; i < layout.shapeCount(); ++i) {
        pirates::Piece piece(&layout, i);
        piece.setWorldPosition(
            definition.positionOf(bytes.byte() % 24, bytes.byte() % 24) +
            math::Vector3D(bytes.number(), bytes.number(), bytes.number()));
        for (int turn = 0; turn < 4; ++turn) {
            piece.rotate();
            piece.setBobbing(bytes.byte() % 2 == 0);
            piece.update(1.0f / 30.0f);
            piece.containsPoint(math::Vector3D(bytes.number(), 0, bytes.number()));
        }
        definition.pieceTouchesBuildArea(piece);
        raft.canPlacePiece(piece);
        raft.snapPiecePosition(piece);
        raft.placePiece(piece);
        piece.render3D(canvas, Symbol::empty());
        piece.renderOutline(canvas, pirates::Piece::ACCEPTED_OUTLINE_COLOR, 4.0f);
    }
}

void burnATile(fuzzing::DictionaryBytes& bytes, pirates::Level& level) {
    pirates::Raft& raft = *level.raft();
    const math::GridAddress size = raft.gridSize();
    if (size.x == 0 || size.y == 0) return;
    const math::GridAddress at(bytes.byte() % size.x, bytes.byte() % size.y);
    raft.addTile(at);
    for (unsigned direction = 0; direction < pirates::Raft::DIRECTION_COUNT; ++direction) {
        math::GridAddress next;
        if (bytes.byte() % 2 == 0 && raft.neighbour(at, direction, next)) raft.addTile(next);
    }
    if (bytes.byte() % 4 == 0) raft.tile(at.x, at.y)->setBreakable(false);
    raft.tile(at.x, at.y)->setFire(new pirates::RaftFire(bytes.byte() % 4));
    pirates::Tunables& tunables = pirates::tunables();
    tunables.maxFireGeneration = bytes.byte() % 5;
    tunables.fireSpreadAllDirections = bytes.byte() % 2 == 0;
    for (int frame = 0; frame < 60; ++frame) level.update(1.0f / 30.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pirates::Pirates& engine = piratesEngine();
    const pirates::Tunables kept = pirates::tunables();
    fuzzing::DictionaryBytes bytes(data, size, PIRATES_KEYS, PIRATES_SYMBOLS);
    video_testing::RecordingCanvas canvas;

    // The level: its dictionary, its definition, and most often a grid of rows.
    bang::Dictionary levelDictionary = bytes.dictionary(0);
    const std::uint8_t form = bytes.byte();
    if (form % 4 != 0) {
        bang::Dictionary definition = bytes.dictionary(1);
        if (form % 4 != 1) definition.insert(Symbol(u"grid"), bang::Token(gridFrom(bytes, 20)));
        levelDictionary.insert(Symbol(u"definition"), bang::Token(definition));
    }
    engine.createLevel(Symbol::empty());
    pirates::Level& level = *engine.level();
    level.read(levelDictionary);
    level.begin();

    // Every cell there and back.
    const pirates::LevelDefinition& definition = level.levelDefinition();
    const math::GridAddress cells = definition.gridSize();
    for (std::uint32_t x = 0; x < cells.x; ++x)
        for (std::uint32_t y = 0; y < cells.y; ++y) {
            math::GridAddress back;
            if (!definition.addressUnder(definition.positionOf(x, y), back) || back != math::GridAddress(x, y))
                std::abort();
            definition.isBuildCell(back);
        }
    math::GridAddress anywhere;
    definition.addressUnder(math::Vector3D(bytes.number(), bytes.number(), bytes.number()), anywhere);
    level.levelDefinition().renderRopeBorders(canvas);
    definition.renderGridLines(canvas);
    definition.randomPowerup();

    const unsigned ships = bytes.byte() % 4;
    for (unsigned i = 0; i < ships; ++i) useShip(bytes);
    pirates::AmmoDefinition ammo;
    ammo.read(bytes.dictionary(0));
    pirates::AnimalDefinition animal;
    animal.read(bytes.dictionary(0));

    const unsigned layouts = bytes.byte() % 4;
    for (unsigned i = 0; i < layouts; ++i) usePieces(bytes, level, canvas);
    burnATile(bytes, level);
    canvas.flushBatch();

    engine.end();
    pirates::tunables() = kept;
    return 0;
}

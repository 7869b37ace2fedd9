// The raft and cannon minigame's definitions from any bytes: a level
// dictionary (its "definition" with a build grid of rows of any lengths, rope
// borders, pickups, progression), ship, ammunition and animal definitions and
// piece layouts are read, then used: every cell of the grid is turned into a
// position and back (a cell that does not come back is a fault), the rope
// borders and grid lines are drawn on the recording canvas, a piece of every
// orientation of every layout is made, turned four times, offered to the
// level's raft and deleted, and a raft tile on fire runs its fire steps under
// tunables from the bytes. Each ammunition kind read is then loaded into a
// cannon of the raft and into a free cannon and fired for 60 frames against
// the raft and two barrels (packets, projectiles, both movers, tails,
// scripts), the projectiles drawn; each animal read mans a raft cannon and a
// ship's cannon and takes every action of its table in every pose.
//
// Input form: the dictionaries and numbers in the order the target asks for
// them (see FuzzDictionaryBytes.h); grids and shapes come as a size byte pair
// and one byte per cell.

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Animal.h"
#include "Pirates/source/AnimalDefinition.h"
#include "Pirates/source/Block.h"
#include "Pirates/source/Cannon.h"
#include "Pirates/source/Horatio.h"
#include "Pirates/source/Packet.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/RaftFire.h"
#include "Pirates/source/ShipCannon.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/TileFloor.h"
#include "animation/SkeletonAssets.h"
#include "bang/Interpreter.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "math/Point.h"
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
    u"skeletons", u"artScale", u"shapes", u"firingSpeed", u"maxCannonAngle", u"projectilesPerShot",
    u"shotsPerPacket", u"splatScript", u"splashScript", u"flightScript", u"expiresOnContact", u"expiresInWater",
    u"tailDuration", u"tailWidthStart", u"tailWidthEnd", u"behindCannon", u"besideCannonLeft",
    u"besideCannonRight", u"frozen", u"win", u"lose", u"hit",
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
        const unsigned column = bytes.byte() % 24;
        const unsigned row = bytes.byte() % 24;
        const float offsetX = bytes.number(), offsetY = bytes.number(), offsetZ = bytes.number();
        piece.setWorldPosition(definition.positionOf(column, row) + math::Vector3D(offsetX, offsetY, offsetZ));
        for (int turn = 0; turn < 4; ++turn) {
            piece.rotate();
            piece.setBobbing(bytes.byte() % 2 == 0);
            piece.update(1.0f / 30.0f);
            const float pointX = bytes.number();
            piece.containsPoint(math::Vector3D(pointX, 0, bytes.number()));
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
    const std::uint32_t atX = bytes.byte() % size.x;
    const math::GridAddress at(atX, bytes.byte() % size.y);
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

// Every kind fired from the raft's cannons (through piles) and from a free
// cannon for 60 frames; two barrels float in range; projectiles, barrels and
// cannons drawn now and then.
void fireEveryKind(fuzzing::DictionaryBytes& bytes, pirates::Level& level, video::Canvas& canvas,
                   const std::vector<std::unique_ptr<pirates::AmmoDefinition>>& kinds) {
    pirates::Raft& raft = *level.raft();
    level.setPhase(pirates::Level::PHASE_BATTLE);
    if (raft.cannonCount() == 0) raft.addCannon(Symbol(u"hannah"), math::GridAddress(1, 1));
    for (unsigned i = 0; i < 2; ++i) {
        auto* barrel = new pirates::AmmoBarrel(kinds[i % kinds.size()].get());
        const float barrelX = bytes.number() * 10.0f;
        barrel->setWorldPosition(math::Vector3D(barrelX, 5.0f, -std::fabs(bytes.number()) * 20.0f));
        level.addAmmoBarrel(barrel);
    }
    for (const auto& kind : kinds) raft.addAmmoPile(new pirates::AmmoPile(kind.get(), bytes.byte() % 4));
    const int mouseX = bytes.byte() * 4;
    framework::Input::instance()->setMousePosition(math::Point(mouseX, bytes.byte() * 3));
    pirates::Cannon loose;
    loose.setPosition(math::Vector3D(0.0f, 26.0f, 0.0f));
    const float targetX = bytes.number() * 10.0f;
    const float targetY = bytes.number();
    loose.setTarget(math::Vector3D(targetX, targetY, -std::fabs(bytes.number()) * 20.0f));
    for (int frame = 0; frame < 60; ++frame) {
        const std::uint8_t choice = bytes.byte();
        if (choice % 3 == 0 && raft.canFire()) raft.fire();
        if (choice % 5 == 1 && !loose.isFiring())
            loose.fire(new pirates::Packet(kinds[frame % kinds.size()].get(), level.nextShotId()));
        if (choice % 7 == 2) raft.setFreezeTime(0.5f);
        if (choice % 11 == 3) raft.shake();
        loose.update(1.0f / 30.0f);
        level.update(1.0f / 30.0f);
        if (frame % 20 != 19) continue;
        for (unsigned i = 0; i < level.playerShotCount(); ++i) {
            pirates::Ammo& shot = *level.playerShot(i);
            shot.render3D(canvas, Symbol::empty());
            shot.render3D(canvas, Symbol(u"shadow"));
            shot.collisionCapsule();
        }
        for (unsigned i = 0; i < level.ammoBarrelCount(); ++i) level.ammoBarrel(i)->render3D(canvas, Symbol::empty());
        for (unsigned i = 0; i < raft.cannonCount(); ++i) raft.cannon(i)->render3D(canvas, Symbol::empty());
        for (unsigned i = 0; i < raft.blockCount(); ++i) raft.block(i)->render3D(canvas, Symbol::empty());
        loose.render3D(canvas, Symbol::empty());
    }
    std::vector<math::GridAddress> hit;
    for (unsigned i = 0; i < level.playerShotCount(); ++i) raft.tilesHitByCapsule(level.playerShot(i)->collisionCapsule(), hit);
    raft.randomTargetPoint();
}

// The animal mans a cannon of the raft and one of a ship and takes every
// action of its table, in every phase and frozen or not; a Horatio of its
// kind dives.
void manEveryCannon(fuzzing::DictionaryBytes& bytes, pirates::Level& level, video::Canvas& canvas,
                    pirates::AnimalDefinition& kind) {
    pirates::Raft& raft = *level.raft();
    pirates::RaftCannon manned(kind.name, new pirates::Animal(&kind), math::GridAddress(1, 1));
    manned.cannon().setParent(&raft);
    manned.animal()->setParent(&raft);
    const float cannonX = bytes.number();
    manned.cannon().setPosition(math::Vector3D(cannonX, 26.0f, bytes.number()));
    pirates::ShipCannon shipCannon(new pirates::Animal(&kind));
    pirates::Horatio horatio(&kind);
    horatio.dive();
    const container::Vector<Symbol> actions = kind.skeletons.keyVector();
    for (const std::int32_t phase : {pirates::Level::PHASE_BATTLE, pirates::Level::PHASE_COMPLETE,
                                     pirates::Level::PHASE_FAILED}) {
        level.setPhase(phase);
        for (const bool frozen : {false, true}) {
            manned.setFrozen(frozen);
            const float aimX = bytes.number(), aimY = bytes.number(), aimZ = bytes.number();
            manned.cannon().setTarget(math::Vector3D(aimX, aimY, aimZ));
            manned.placeAnimal(pirates::Raft::DECK_HEIGHT);
            manned.update(1.0f / 30.0f);
            manned.render3D(canvas, Symbol::empty());
            for (unsigned i = 0; i < actions.size(); ++i) {
                manned.animal()->setAnimation(actions.get(i));
                manned.animal()->render3D(canvas, Symbol::empty());
            }
        }
    }
    for (const std::int32_t state : {pirates::ShipCannon::STATE_MANNED, pirates::ShipCannon::STATE_HIT}) {
        shipCannon.setState(state);
        const float aimX = bytes.number(), aimY = bytes.number(), aimZ = bytes.number();
        shipCannon.cannon().setTarget(math::Vector3D(aimX, aimY, aimZ));
        shipCannon.update(1.0f / 30.0f);
        shipCannon.render3D(canvas, Symbol::empty());
        shipCannon.renderAnimal(canvas, Symbol::empty());
    }
    for (int i = 0; i < 3; ++i) {
        horatio.update(0.6f);
        horatio.render3D(canvas, Symbol::empty());
    }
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
    const float underX = bytes.number(), underY = bytes.number(), underZ = bytes.number();
    definition.addressUnder(math::Vector3D(underX, underY, underZ), anywhere);
    level.levelDefinition().renderRopeBorders(canvas);
    definition.renderGridLines(canvas);
    definition.randomPowerup();

    const unsigned ships = bytes.byte() % 4;
    for (unsigned i = 0; i < ships; ++i) useShip(bytes);
    std::vector<std::unique_ptr<pirates::AmmoDefinition>> kinds(1 + bytes.byte() % 3);
    for (auto& kind : kinds) {
        kind = std::make_unique<pirates::AmmoDefinition>();
        kind->read(bytes.dictionary(0));
    }
    // Bananas fly a mover of their own.
    if (bytes.byte() % 2 == 0) kinds.back()->name = Symbol(u"banana");
    std::vector<std::unique_ptr<pirates::AnimalDefinition>> animals(1 + bytes.byte() % 2);
    for (auto& animal : animals) {
        animal = std::make_unique<pirates::AnimalDefinition>();
        animal->read(bytes.dictionary(0));
    }

    const unsigned layouts = bytes.byte() % 4;
    for (unsigned i = 0; i < layouts; ++i) usePieces(bytes, level, canvas);
    burnATile(bytes, level);
    fireEveryKind(bytes, level, canvas, kinds);
    for (const auto& animal : animals) manEveryCannon(bytes, level, canvas, *animal);
    canvas.flushBatch();

    engine.end();
    pirates::tunables() = kept;
    return 0;
}

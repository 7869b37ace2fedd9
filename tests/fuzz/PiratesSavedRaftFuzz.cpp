// A player's saved rafts from any bytes: the profile's record "pirates" (its
// "savedRafts" by level number, each with "tiles", "cannons" and "ammo" of
// every type and odd numbers) is read for a level number and loaded onto the
// raft of a 12 by 12 level and of a level whose grid comes from the bytes.
// The second raft is then used: reset, its floor meshes drawn, a battle frame
// that fires, a pirates' volley at listed cells, and it is stored (the
// profile written) and read again onto a new raft, which must be the same
// raft: the same tiles, cannons and piles (a pile stored empty reads as the
// default count). Only a raft that is whole on build cells is compared: an
// invalid one is replaced by the default raft, and tiles outside the build
// cells are not read.
//
// Input form: the dictionaries and numbers in the order the target asks for
// them (see FuzzDictionaryBytes.h); a saved raft's dictionary may be followed
// by a longer list of tiles (a count byte and two numbers each); the second
// grid comes as a size byte pair and one byte per cell.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzDictionaryBytes.h"
#include "FuzzPlayerFiles.h"
#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesSavedRaft.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/TileFloor.h"
#include "animation/SkeletonAssets.h"
#include "framework/Input.h"
#include "math/Point.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/VideoTesting.h"

namespace {

const char16_t* const SAVED_RAFT_KEYS[] = {
    u"savedRafts", u"savedRaftsRejected", u"tiles", u"cannons", u"ammo", u"address", u"controller", u"type",
    u"count", u"0", u"1", u"2", u"3", u"other",
};
const char16_t* const SAVED_RAFT_SYMBOLS[] = {
    u"hannah", u"monkey", u"crab", u"coconut", u"banana", u"starfruit", u"kraken", u"0", u"1", u"",
};

// Once per process: the application with a player, and the minigame's
// engine, current, with a few ammunition kinds and animals.
pirates::Pirates& savedRaftEngine() {
    static pirates::Pirates* engine = [] {
        fuzzing::setUpPlayerFiles();
        animation::installSkeletonServices();
        user::UserManager& users = user::UserManager::instance();
        users.addProfile(String(u"Ann"));
        users.loadProfile(String(u"Ann"));
        auto* made = new pirates::Pirates();
        framework::setCurrentGameEngine(made);
        bang::ScriptManager& scripts = made->scriptManager();
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'coconut' ) ( name: 'banana' packetsPerBarrel: 5 ) ( name: 'starfruit' damage: 2 "
                   u"projectilesPerShot: 3 ) ]"),
            Symbol(u"defineAmmo"));
        // Every pose named, so that manning a cannon warns of no missing one.
        scripts.defineProcedureFromText(
            String(u"[ ( name: 'hannah' skeletons: ( behindCannon: 'hannahBehind' besideCannonLeft: 'hannahLeft' "
                   u"besideCannonRight: 'hannahRight' win: 'hannahWin' lose: 'hannahLose' frozen: 'hannahFrozen' "
                   u"aim: 'hannahBehind' hit: 'hannahLose' ) ) ( name: 'monkey' artScale: 0.8 skeletons: ( "
                   u"behindCannon: 'monkeyBehind' besideCannonLeft: 'monkeyBehind' besideCannonRight: 'monkeyBehind' "
                   u"win: 'monkeyBehind' lose: 'monkeyBehind' frozen: 'monkeyBehind' aim: 'monkeyBehind' "
                   u"hit: 'monkeyBehind' ) ) ]"),
            Symbol(u"defineAnimals"));
        made->defineAmmo();
        made->defineAnimals();
        return made;
    }();
    return *engine;
}

// A level of the engine on the grid (rows of cell numbers), begun.
pirates::Level& beginLevel(pirates::Pirates& engine, const bang::Array& grid) {
    bang::Dictionary definition;
    definition.insert(Symbol(u"grid"), bang::Token(grid));
    bang::Dictionary described;
    described.insert(Symbol(u"definition"), bang::Token(definition));
    engine.createLevel(Symbol::empty());
    pirates::Level& level = *engine.level();
    level.read(described);
    level.begin();
    return level;
}

bang::Array squareGrid(unsigned side) {
    bang::Array grid;
    for (unsigned r = 0; r < side; ++r) {
        bang::Array row;
        for (unsigned c = 0; c < side; ++c) row.append(bang::Token(1.0f));
        grid.append(bang::Token(row));
    }
    return grid;
}

// Up to 20 by 20 cells from the bytes, most of them build cells.
bang::Array gridFromBytes(fuzzing::DictionaryBytes& bytes) {
    const unsigned columns = bytes.byte() % 21;
    const unsigned rows = bytes.byte() % 21;
    bang::Array grid;
    for (unsigned r = 0; r < rows; ++r) {
        bang::Array row;
        for (unsigned c = 0; c < columns; ++c) row.append(bang::Token(bytes.byte() % 4 == 0 ? 0.0f : 1.0f));
        grid.append(bang::Token(row));
    }
    return grid;
}

// A longer list of tiles than the dictionaries hold: up to 63 [dx dy].
bang::Array tilesFromBytes(fuzzing::DictionaryBytes& bytes) {
    bang::Array tiles;
    const unsigned count = bytes.byte() % 64;
    for (unsigned i = 0; i < count; ++i) {
        bang::Array offset;
        offset.append(bang::Token(bytes.number()));
        offset.append(bang::Token(bytes.number()));
        tiles.append(bang::Token(offset));
    }
    return tiles;
}

// The raft as sets: tiles by address, cannons as "controller x,y", piles as
// "kind count" (an empty pile as the count it reads back with).
struct RaftShape {
    std::set<std::pair<std::uint32_t, std::uint32_t>> tiles;
    std::vector<std::string> cannons;
    std::vector<std::string> piles;
    bool operator==(const RaftShape&) const = default;
};

RaftShape shapeOf(const pirates::Raft& raft, bool emptyPilesAsRead) {
    RaftShape shape;
    for (std::uint32_t x = 0; x < raft.gridSize().x; ++x)
        for (std::uint32_t y = 0; y < raft.gridSize().y; ++y)
            if (raft.hasTile(x, y)) shape.tiles.insert({x, y});
    for (unsigned i = 0; i < raft.cannonCount(); ++i) {
        const pirates::RaftCannon& cannon = *raft.cannon(i);
        shape.cannons.push_back(cannon.controllerName().toNonNullString().toUtf8() + " " +
                                std::to_string(cannon.address().x) + "," + std::to_string(cannon.address().y));
    }
    for (unsigned i = 0; i < raft.ammoPileCount(); ++i) {
        const pirates::AmmoPile& pile = *raft.ammoPile(i);
        std::uint32_t count = pile.count();
        if (emptyPilesAsRead && count == 0) count = pirates::SavedRaft::DEFAULT_AMMO_COUNT;
        shape.piles.push_back((pile.definition() ? pile.definition()->name.toNonNullString().toUtf8() : "") + " " +
                              std::to_string(count));
    }
    return shape;
}

// Every tile of the raft on a build cell of the level.
bool onBuildCells(const pirates::Raft& raft, const pirates::Level& level) {
    for (std::uint32_t x = 0; x < raft.gridSize().x; ++x)
        for (std::uint32_t y = 0; y < raft.gridSize().y; ++y)
            if (raft.hasTile(x, y) && !level.levelDefinition().isBuildCellAt(x, y)) return false;
    return true;
}

// A battle frame in which the raft fires when it can, then a volley of the
// pirates at cells listed from the bytes (some outside the grid) and at the
// raft's middle, run until it has landed.
void fightOnce(fuzzing::DictionaryBytes& bytes, pirates::Pirates& engine, pirates::Level& level) {
    pirates::Raft& raft = *level.raft();
    level.setPhase(pirates::Level::PHASE_BATTLE);
    const int mouseX = bytes.byte() * 4;
    framework::Input::instance()->setMousePosition(math::Point(mouseX, bytes.byte() * 3));
    if (raft.canFire()) raft.fire();
    level.update(1.0f / 30.0f);

    pirates::AmmoDefinition* kind = engine.ammoDefinition(Symbol(u"coconut"));
    const unsigned shots = bytes.byte() % 4;
    for (unsigned i = 0; i < shots; ++i) {
        auto* shot = new pirates::Ammo(kind, static_cast<std::int32_t>(i));
        const std::uint32_t column = bytes.byte() % 24;
        const math::Vector3D at = level.levelDefinition().positionOf(column, bytes.byte() % 24);
        shot->launch(at + math::Vector3D(0.0f, 10.0f, 0.0f), math::Vector3D(0.0f, -1.0f, 0.0f), 50.0f, 0.0f);
        if (bytes.byte() % 2 == 0) {
            auto* cells = new std::vector<math::GridAddress>();
            const unsigned count = bytes.byte() % 5;
            for (unsigned c = 0; c < count; ++c) {
                const std::uint32_t column = bytes.byte() % 30;
                cells->emplace_back(column, bytes.byte() % 30);
            }
            shot->setTargetCells(cells);
        }
        level.addPirateAmmo(shot);
    }
    for (int frame = 0; frame < 30 && level.pirateShotCount() > 0; ++frame) level.update(1.0f / 30.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pirates::Pirates& engine = savedRaftEngine();
    fuzzing::DictionaryBytes bytes(data, size, SAVED_RAFT_KEYS, SAVED_RAFT_SYMBOLS);
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) std::abort();

    // The record: most often with saved rafts by level number.
    bang::Dictionary record = bytes.dictionary(0);
    if (bytes.byte() % 4 != 0) {
        bang::Dictionary rafts = bytes.dictionary(1);
        const unsigned levels = 1 + bytes.byte() % 3;
        for (unsigned i = 0; i < levels; ++i) {
            const Symbol key = pirates::SavedRaft::levelKey(bytes.byte() % 4);
            bang::Dictionary entry = bytes.dictionary(1);
            if (bytes.byte() % 2 == 0) entry.insert(Symbol(u"tiles"), bang::Token(tilesFromBytes(bytes)));
            rafts.insert(key, bang::Token(entry));
        }
        record.insert(Symbol(u"savedRafts"), bang::Token(rafts));
    }
    profile->storeSubDictionary(pirates::SavedRaft::recordKey(), record);
    const std::uint32_t number = bytes.byte() % 4;
    video_testing::RecordingCanvas canvas;

    beginLevel(engine, squareGrid(12)).raft()->load(pirates::SavedRaft::savedRaft(number));
    pirates::Level& level = beginLevel(engine, gridFromBytes(bytes));
    pirates::Raft& raft = *level.raft();
    raft.load(pirates::SavedRaft::savedRaft(number));
    raft.reset();
    raft.renderFloor(canvas);
    fightOnce(bytes, engine, level);
    canvas.flushBatch();

    // Stored and read back: the same raft.
    pirates::SavedRaft::storeSavedRaft(number, raft);
    const bool comparable = raft.isValid() && onBuildCells(raft, level);
    pirates::Raft again;
    again.load(pirates::SavedRaft::savedRaft(number));
    if (comparable && shapeOf(again, false) != shapeOf(raft, true)) std::abort();

    engine.end();
    return 0;
}

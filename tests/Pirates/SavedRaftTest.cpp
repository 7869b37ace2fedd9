// Saved rafts: the raft a completed level leaves in the profile, read back by
// the next level of the stage, and every malformed part of it read with its
// warning and default.

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/PiratesSavedRaft.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "bang/Array.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace {

using pirates::SavedRaft;
using pirates_testing::BattleTest;

using Cell = std::pair<std::uint32_t, std::uint32_t>;

// Gathers every grid cell that holds a tile by scanning the whole grid, so the result does not
// depend on the order in which tiles were added. A set lets two rafts be compared cell for cell,
// and a raft with no tiles gives an empty set.
std::set<Cell> tilesOf(const pirates::Raft& raft) {
    std::set<Cell> cells;
    for (std::uint32_t x = 0; x < raft.gridSize().x; ++x)
        for (std::uint32_t y = 0; y < raft.gridSize().y; ++y)
            if (raft.hasTile(x, y)) cells.insert({x, y});
    return cells;
}

// "controller x,y" for each cannon in order.
std::vector<std::string> cannonsOf(const pirates::Raft& raft) {
    // Unlike the tile set, this vector keeps the raft's cannon order, so a comparison against it
    // also checks which cannon comes first.
    std::vector<std::string> cannons;
    for (unsigned i = 0; i < raft.cannonCount(); ++i) {
        const pirates::RaftCannon& cannon = *raft.cannon(i);
        // The controller name goes through toNonNullString before conversion, so an empty
        // controller still yields a string that can be compared.
        cannons.push_back(cannon.controllerName().toNonNullString().toUtf8() + " " + std::to_string(cannon.address().x) +
                          "," + std::to_string(cannon.address().y));
    }
    return cannons;
}

// "kind count" for each pile in order.
std::vector<std::string> pilesOf(const pirates::Raft& raft) {
    // Piles are listed in index order with their ammo definition's name, so two rafts match only
    // if their piles hold the same kinds and counts in the same order.
    std::vector<std::string> piles;
    for (unsigned i = 0; i < raft.ammoPileCount(); ++i)
        piles.push_back(raft.ammoPile(i)->definition()->name.toNonNullString().toUtf8() + " " +
                        std::to_string(raft.ammoPile(i)->count()));
    return piles;
}

// Builds a two-number array token, the form a saved tile or cannon address takes. It puts values
// such as infinity, NaN or 1e9 straight into a token instead of writing them as dictionary text.
bang::Token numbers(float x, float y) {
    bang::Array pair;
    pair.append(bang::Token(x));
    pair.append(bang::Token(y));
    return bang::Token(pair);
}

// The fixture adds the raft helpers to BattleTest, whose engine, level raft, ammo lookup and
// dictionary parser these tests use after battle() has run.
class SavedRaftTest : public BattleTest {
protected:
    // A raft of the default square, tiles in column 0 and row 0, a monkey's
    // cannon, and two piles.
    void buildRaft() {
        // These cells lie on the grid's edges and far corner, so a wrong offset when loading would
        // push at least one of them off the grid or onto another cell.
        for (const Cell& cell : {Cell{0, 0}, Cell{0, 5}, Cell{5, 0}, Cell{11, 11}})
            raft->addTile(math::GridAddress(cell.first, cell.second));
        // A second cannon after the captain's: the loaded raft must list both, in the same order
        // and on the same cells.
        raft->addCannon(Symbol(u"monkey"), math::GridAddress(9, 4));
        raft->addAmmoPile(new pirates::AmmoPile(&ammo(u"banana"), 4));
        raft->addAmmoPile(new pirates::AmmoPile(&ammo(u"coconut"), 7));
    }
    // A new raft of the current level loading the entry of the level number.
    std::unique_ptr<pirates::Raft> loaded(std::uint32_t number) {
        // Built after battle() or readLevel, the new raft takes the grid of whichever level is
        // current, which is how the tests below load onto a larger or half-water grid.
        auto made = std::make_unique<pirates::Raft>();
        // For a level with no stored entry, savedRaft returns an empty dictionary, and loading
        // that gives the default raft, as the next-but-one test shows.
        made->load(SavedRaft::savedRaft(number));
        return made;
    }
};

// Stores the raft for level 1 and loads it back on a grid of the same size, so every cell, cannon
// and pile must return unchanged.
TEST_F(SavedRaftTest, AStoredRaftLoadsBackWholeOnItsGrid) {
    playPath(3, 1);
    battle();
    buildRaft();
    SavedRaft::storeSavedRaft(1, *raft);
    const std::unique_ptr<pirates::Raft> back = loaded(1);
    EXPECT_EQ(tilesOf(*back), tilesOf(*raft));
    EXPECT_TRUE(back->hasTile(0, 0));
    EXPECT_TRUE(back->hasTile(5, 0));
    // The captain's default cannon at 6,6 comes first, then the monkey's, which shows the stored
    // order is kept.
    EXPECT_EQ(cannonsOf(*back), (std::vector<std::string>{"hannah 6,6", "monkey 9,4"}));
    EXPECT_EQ(pilesOf(*back), (std::vector<std::string>{"banana 4", "coconut 7"}));
    // The captain's square and the monkey's are strong again, and anchors.
    EXPECT_FALSE(back->tile(9, 4)->isBreakable());
    EXPECT_TRUE(back->tile(5, 5)->isAnchor());
    // The level key is the plain decimal text of the number, from 0 up to the largest 32-bit
    // value.
    EXPECT_EQ(SavedRaft::levelKey(7), Symbol(u"7"));
    EXPECT_EQ(SavedRaft::levelKey(0), Symbol(u"0"));
    EXPECT_EQ(SavedRaft::levelKey(4294967295u), Symbol(u"4294967295"));

    // Only the build cells take tiles: a level whose left half is water.
    std::u16string text = u"( definition: ( grid: [ ";
    // Each row marks columns 0 to 5 as water and 6 to 11 as build cells, so tiles saved in the
    // left half have nowhere to go.
    for (int r = 0; r < 12; ++r) text += u"[ 0 0 0 0 0 0 1 1 1 1 1 1 ] ";
    readLevel(*engine, (text + u"] ) )").c_str());
    const std::unique_ptr<pirates::Raft> half = loaded(1);
    // The check only requires column 5 or beyond. The cell is printed on failure, so a stray tile
    // can be found.
    for (const Cell& cell : tilesOf(*half)) EXPECT_GE(cell.first, 5u) << cell.first << "," << cell.second;
    EXPECT_TRUE(half->hasTile(11, 11));
}

// Shows that storeSavedRaft also writes the record to the profile file, not only to the profile in
// memory.
TEST_F(SavedRaftTest, TheProfileOnDiskKeepsTheRaft) {
    playPath(3, 1);
    battle();
    buildRaft();
    SavedRaft::storeSavedRaft(1, *raft);
    // The record as the profile file holds it replaces the one in memory.
    user::Profile* player = user::UserManager::currentProfile();
    // A second profile with the player's name and file index, filled from the file on disk, holds
    // only what was written there.
    user::Profile read(player->name(), player->fileIndex());
    {
        // The capture keeps load's output about the bare test islands out of the test log.
        testing_support::CaptureStream quiet;   // the test's islands are bare
        ASSERT_TRUE(read.load(user::UserManager::profilePath(player->fileIndex())));
    }
    // Clearing the record in memory first proves that the raft loaded below can only have come
    // from the file's copy.
    player->storeSubDictionary(SavedRaft::recordKey(), bang::Dictionary());
    EXPECT_TRUE(SavedRaft::savedRaft(1).isEmpty());
    player->storeSubDictionary(SavedRaft::recordKey(), read.subDictionary(SavedRaft::recordKey()));
    const std::unique_ptr<pirates::Raft> back = loaded(1);
    EXPECT_EQ(tilesOf(*back), tilesOf(*raft));
    EXPECT_EQ(cannonsOf(*back), cannonsOf(*raft));
    EXPECT_EQ(pilesOf(*back), pilesOf(*raft));
}

// Saved addresses are kept relative to the grid's centre. Moving from a 12 by 12 grid to 16 by 16
// moves the centre from 6 to 8, so every cell shifts by 2 on both axes: the captain's 6,6 becomes
// 8,8 and the monkey's 9,4 becomes 11,6.
TEST_F(SavedRaftTest, OnALargerGridTheRaftKeepsItsPlaceAroundTheCentre) {
    playPath(3, 1);
    battle();
    buildRaft();
    SavedRaft::storeSavedRaft(1, *raft);
    const std::set<Cell> stored = tilesOf(*raft);
    battle(16, 16);
    const std::unique_ptr<pirates::Raft> back = loaded(1);
    std::set<Cell> moved;
    for (const Cell& cell : stored) moved.insert({cell.first + 2, cell.second + 2});
    EXPECT_EQ(tilesOf(*back), moved);
    EXPECT_EQ(cannonsOf(*back), (std::vector<std::string>{"hannah 8,8", "monkey 11,6"}));
}

TEST_F(SavedRaftTest, WithoutTheCaptainTheDefaultRaftIsLaidOverWhatWasRead) {
    playPath(3, 1);
    battle();
    // The default raft of the level, whose tiles form the square that a raft without a captain
    // gets laid over.
    const pirates::Raft& fresh = *raft;
    const std::set<Cell> square = tilesOf(fresh);
    // Saved offsets are from the centre 6,6: tile -6,-6 is cell 0,0 and the cannon's 4,4 is cell
    // 10,10. The cannon also covers x - 1 and y - 1, so cells 9 to 10 in both directions.
    bang::Dictionary saved = dictionary(
        u"( tiles: [ [ -6 -6 ] [ -5 -6 ] [ -6 -5 ] [ -5 -5 ] ] cannons: [ ( address: [ 4 4 ] controller: 'monkey' ) ] "
        u"ammo: [ ( type: 'banana' count: 3 ) ] )");
    pirates::Raft made;
    made.load(saved);
    std::set<Cell> expected = square;
    // The four saved tiles at the corner, plus the four cells under the monkey's cannon, join the
    // default square.
    for (const Cell& corner : {Cell{0, 0}, Cell{1, 0}, Cell{0, 1}, Cell{1, 1}}) expected.insert(corner);
    for (const Cell& cannon : {Cell{9, 9}, Cell{10, 9}, Cell{9, 10}, Cell{10, 10}}) expected.insert(cannon);
    EXPECT_EQ(tilesOf(made), expected);
    // The saved cannon keeps its place first, and the captain's default cannon is added after it.
    EXPECT_EQ(cannonsOf(made), (std::vector<std::string>{"monkey 10,10", "hannah 6,6"}));
    // The saved banana pile does not appear on the raft: the test expects no piles at all.
    EXPECT_TRUE(pilesOf(made).empty());
    EXPECT_TRUE(made.isValid());

    // Nothing saved: the default raft.
    pirates::Raft empty;
    // An empty dictionary, as savedRaft returns for a level never stored, gives exactly the
    // default square and the captain.
    empty.load(bang::Dictionary());
    EXPECT_EQ(tilesOf(empty), square);
    EXPECT_EQ(cannonsOf(empty), (std::vector<std::string>{"hannah 6,6"}));
}

// loadCannon reads one token into an address and a controller, starting from the defaults passed
// in (6,6 and the captain). Address numbers are offsets from the centre, so [1 -2] is cell 7,4 and
// [-5 -5] is cell 1,1.
TEST_F(SavedRaftTest, EachMalformedCannonIsOneWarningAndItsDefaults) {
    battle();
    struct Case {
        bang::Token token;
        const char* warning;   // empty: none
        std::uint32_t x, y;
        const char* controller;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {bang::Token(5.0f), "Cannon token has wrong type: number", 6, 6, "hannah"},
        {bang::Token(dictionary(u"( )")), "", 6, 6, "hannah"},
        {bang::Token(dictionary(u"( address: [ 1 -2 ] )")), "", 7, 4, "hannah"},
        {bang::Token(dictionary(u"( address: [ -5 -5 ] controller: 'monkey' )")), "", 1, 1, "monkey"},
        // The cannon covers x - 1 and y - 1: column 0 and row 0 are no address.
        {bang::Token(dictionary(u"( address: [ -6 0 ] )")), "Cannon address is invalid: 0,6", 6, 6, "hannah"},
        {bang::Token(dictionary(u"( address: [ 0 6 ] )")), "Cannon address is invalid: 6,12", 6, 6, "hannah"},
        {bang::Token(dictionary(u"( address: 'up' )")), "Cannon address has wrong type: symbol", 6, 6, "hannah"},
        {bang::Token(dictionary(u"( controller: 'kraken' )")), "Cannon controller invalid: 'kraken'", 6, 6, "hannah"},
        {bang::Token(dictionary(u"( controller: 5 )")), "Cannon controller has wrong type: number", 6, 6, "hannah"},
    };
    // Each case gets its own capture, so the count of WARNING lines is that case's alone.
    for (const Case& c : cases) {
        testing_support::CaptureStream log;
        math::GridAddress address;
        Symbol controller;
        SavedRaft::loadCannon(c.token, raft->gridSize(), math::GridAddress(6, 6), address, controller);
        const std::string text = pirates_testing::shown(c.token);
        EXPECT_EQ(address, math::GridAddress(c.x, c.y)) << text;
        EXPECT_EQ(controller, Symbol(string::fromUtf8(c.controller).text())) << text;
        // An empty warning in the table means the token must be read without any warning.
        if (*c.warning) {
            EXPECT_EQ(testing_support::countOf(log.text(), "WARNING"), 1u) << text << log.text();
            EXPECT_NE(log.text().find(c.warning), std::string::npos) << text << log.text();
            // The warning names the function and the source file that logged it.
            EXPECT_NE(log.text().find("pirates::SavedRaft::loadCannon"), std::string::npos) << log.text();
            EXPECT_NE(log.text().find("PiratesSavedRaft"), std::string::npos) << log.text();
        } else {
            EXPECT_EQ(log.text().find("WARNING"), std::string::npos) << text << log.text();
        }
    }

    // Numbers that are not finite or lie beyond the grid are refused before
    // they are added to the centre.
    for (const float far : {infinity, -infinity, std::nanf(""), 1e9f, 13.0f}) {
        // Each bad x is refused, including 13, which would be 19 once added to the centre 6. The
        // address stays at the default 6,6 instead of being wrapped or clamped.
        bang::Dictionary saved;
        saved.insert(Symbol(u"address"), numbers(far, 1.0f));
        testing_support::CaptureStream log;
        math::GridAddress address;
        Symbol controller;
        SavedRaft::loadCannon(bang::Token(saved), raft->gridSize(), math::GridAddress(6, 6), address, controller);
        EXPECT_EQ(address, math::GridAddress(6, 6)) << far;
        EXPECT_NE(log.text().find("Cannon address is invalid: "), std::string::npos) << far << log.text();
    }
}

// loadAmmo falls back to type starfruit and count 10 for whatever is missing or malformed, and
// keeps each part that was read correctly. For example, an unknown type still keeps the count 3.
TEST_F(SavedRaftTest, EachMalformedPileIsOneWarningAndItsDefaults) {
    battle();
    struct Case {
        bang::Token token;
        const char* warning;
        const char* type;
        std::uint32_t count;
    };
    const Case cases[] = {
        {bang::Token(5.0f), "AmmoPile token has wrong type: number", "starfruit", 10},
        {bang::Token(dictionary(u"( type: 'banana' count: 3 )")), "", "banana", 3},
        {bang::Token(dictionary(u"( count: 3 )")), "AmmoPile missing 'type' parameter: (count: 3)", "starfruit", 3},
        {bang::Token(dictionary(u"( type: 'banana' )")), "AmmoPile missing 'count' parameter: (type: 'banana')", "banana",
         10},
        {bang::Token(dictionary(u"( type: 'kraken' count: 3 )")), "AmmoPile type invalid: 'kraken'", "starfruit", 3},
        {bang::Token(dictionary(u"( type: 5 count: 3 )")), "AmmoPile 'type' parameter has wrong token type: number",
         "starfruit", 3},
        {bang::Token(dictionary(u"( type: 'banana' count: 0 )")), "AmmoPile count is zero", "banana", 10},
        // Not a positive number: as 0 (it would wrap round to billions).
        {bang::Token(dictionary(u"( type: 'banana' count: -3 )")), "AmmoPile count is zero", "banana", 10},
        {bang::Token(dictionary(u"( type: 'banana' count: 0.5 )")), "AmmoPile count is zero", "banana", 10},
        {bang::Token(dictionary(u"( type: 'banana' count: 5000000 )")), "AmmoPile count is too large", "banana",
         SavedRaft::MAX_AMMO_COUNT},
        {bang::Token(dictionary(u"( type: 'banana' count: 'many' )")), "AmmoPile count has wrong type: symbol", "banana",
         10},
    };
    // Each case is checked on its own log, for a single warning that names loadAmmo.
    for (const Case& c : cases) {
        testing_support::CaptureStream log;
        Symbol type;
        std::uint32_t count = 0;
        SavedRaft::loadAmmo(c.token, type, count);
        const std::string text = pirates_testing::shown(c.token);
        EXPECT_EQ(type, Symbol(string::fromUtf8(c.type).text())) << text;
        EXPECT_EQ(count, c.count) << text;
        if (*c.warning) {
            EXPECT_EQ(testing_support::countOf(log.text(), "WARNING"), 1u) << text << log.text();
            EXPECT_NE(log.text().find(c.warning), std::string::npos) << text << log.text();
            EXPECT_NE(log.text().find("pirates::SavedRaft::loadAmmo"), std::string::npos) << log.text();
        } else {
            EXPECT_EQ(log.text().find("WARNING"), std::string::npos) << text << log.text();
        }
    }
    // A count of infinity or NaN is reported like a count that is not positive and falls back to
    // 10.
    for (const float odd : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        bang::Dictionary saved;
        saved.insert(Symbol(u"type"), bang::Token(Symbol(u"banana")));
        saved.insert(Symbol(u"count"), bang::Token(odd));
        testing_support::CaptureStream log;
        Symbol type;
        std::uint32_t count = 0;
        SavedRaft::loadAmmo(bang::Token(saved), type, count);
        EXPECT_EQ(count, 10u) << odd;
        EXPECT_NE(log.text().find("AmmoPile count is zero"), std::string::npos) << log.text();
    }
}

// A raft part of the wrong token type gives one warning from Raft::load, and the raft falls back
// to the default square.
TEST_F(SavedRaftTest, PartsOfTheWrongTypeAreOneWarningEach) {
    playPath(3, 1);
    battle();
    const std::set<Cell> square = tilesOf(*raft);
    struct Case {
        const char16_t* saved;
        const char* warning;
    };
    const Case cases[] = {
        {u"( tiles: 5 )", "Tiles token has wrong type: number"},
        {u"( cannons: 'many' )", "Cannons token has wrong type: symbol"},
        {u"( ammo: ( ) )", "Ammo token has wrong type: dictionary"},
    };
    for (const Case& c : cases) {
        testing_support::CaptureStream log;
        pirates::Raft made;
        made.load(dictionary(c.saved));
        EXPECT_EQ(testing_support::countOf(log.text(), "WARNING"), 1u) << log.text();
        EXPECT_NE(log.text().find(c.warning), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("pirates::Raft::load"), std::string::npos) << log.text();
        EXPECT_EQ(tilesOf(made), square);
    }

    // Tiles whose numbers cannot be a cell are left out; column 0 and row 0 stay.
    bang::Array tiles;
    for (const float odd : {std::numeric_limits<float>::infinity(), std::nanf(""), 1e9f, -1e9f})
        tiles.append(numbers(odd, 0.0f));
    // With the centre at 6,6, the offset -6,-6 is cell 0,0 and the offset 5,0 is cell 11,6.
    tiles.append(numbers(-6.0f, -6.0f));
    tiles.append(numbers(5.0f, 0.0f));
    bang::Dictionary saved;
    saved.insert(Symbol(u"tiles"), bang::Token(tiles));
    // An empty cannons array has no captain, so the default square is laid over these tiles, which
    // gives two more cells than the square.
    saved.insert(Symbol(u"cannons"), bang::Token(bang::Array()));
    pirates::Raft made;
    made.load(saved);
    EXPECT_TRUE(made.hasTile(0, 0));
    EXPECT_TRUE(made.hasTile(11, 6));
    EXPECT_EQ(tilesOf(made).size(), square.size() + 2);
}

// The record's savedRafts entry holds a number instead of a dictionary. Reading it warns and finds
// nothing, and storing keeps the bad value under savedRaftsRejected without a warning.
TEST_F(SavedRaftTest, TheProfilesRecordOfTheWrongTypeIsReadAsNothingAndReplacedOnStore) {
    playPath(3, 1);
    battle();
    user::Profile* player = user::UserManager::currentProfile();
    bang::Dictionary record;
    record.insert(Symbol(u"savedRafts"), bang::Token(12.0f));
    player->storeSubDictionary(SavedRaft::recordKey(), record);
    {
        testing_support::CaptureStream log;
        EXPECT_TRUE(SavedRaft::savedRaft(1).isEmpty());
        EXPECT_NE(log.text().find("savedRaftsToken has wrong type: number"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("pirates::SavedRaft::savedRaft"), std::string::npos) << log.text();
    }
    {
        testing_support::CaptureStream log;
        SavedRaft::storeSavedRaft(1, *raft);
        EXPECT_EQ(log.text().find("WARNING"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("savedRaftsRejected"), std::string::npos) << log.text();
    }
    const bang::Dictionary kept = player->subDictionary(SavedRaft::recordKey());
    ASSERT_NE(kept.lookup(Symbol(u"savedRaftsRejected")), nullptr);
    // The rejected value is kept as it was, 12.
    EXPECT_EQ(kept.lookup(Symbol(u"savedRaftsRejected"))->number(), 12.0f);
    // This test's raft is the default one, so the stored entry loads back as the captain alone.
    EXPECT_EQ(cannonsOf(*loaded(1)), (std::vector<std::string>{"hannah 6,6"}));
    EXPECT_FALSE(SavedRaft::savedRaft(1).isEmpty());

    // An entry of the wrong type.
    bang::Dictionary rafts = kept.lookup(Symbol(u"savedRafts"))->dictionary();
    // An entry keyed "2" that is a symbol, not a dictionary, is reported by savedRaft as
    // levelToken of the wrong type.
    rafts.insert(Symbol(u"2"), bang::Token(Symbol(u"raft")));
    testing_support::CaptureStream log;
    EXPECT_TRUE(SavedRaft::savedRaft(2).isEmpty());
    EXPECT_NE(log.text().find("levelToken has wrong type: symbol"), std::string::npos) << log.text();
    // Reading changed nothing.
    EXPECT_TRUE(SavedRaft::savedRaft(3).isEmpty());
    EXPECT_EQ(rafts.lookup(Symbol(u"3")), nullptr);
}

// The profile's .bin path is replaced by a folder that is not empty, so writing the file cannot
// succeed.
TEST_F(SavedRaftTest, AFailedWriteIsOneLogLineAndTheRaftStaysForTheNextSave) {
    playPath(3, 1);
    battle();
    buildRaft();
    user::Profile* player = user::UserManager::currentProfile();
    // The profile's file cannot be replaced: a folder stands in its place.
    const std::string file = user::UserManager::profilePath(player->fileIndex()).toUtf8() + ".bin";
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file + "/held");
    testing_support::CaptureStream log;
    SavedRaft::storeSavedRaft(1, *raft);
    // The failure appears once in the log, under storeSavedRaft, and names the profile's path.
    EXPECT_EQ(testing_support::countOf(log.text(), "pirates::SavedRaft::storeSavedRaft"), 1u) << log.text();
    EXPECT_NE(log.text().find(user::UserManager::profilePath(player->fileIndex()).toUtf8()), std::string::npos)
        << log.text();
    // After the failed write, the record in memory still holds the raft, so it loads back with the
    // same piles.
    EXPECT_EQ(pilesOf(*loaded(1)), pilesOf(*raft));
    // Removes the folder so later tests find the profile path free.
    std::filesystem::remove_all(file);
}

}  // namespace

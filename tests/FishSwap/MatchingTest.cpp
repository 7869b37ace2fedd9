// Matching and the supply of fish: which drops make a group, how a group is
// cut at the room's edge, how its fish pop, and what new fish are.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FishSwap/SwapLevelTesting.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/MatchPop.h"
#include "FishSwap/source/MatchSet.h"
#include "FishSwap/source/School.h"
#include "math/Random.h"

namespace {

using namespace fishswap_testing;
using fishSwap::Level;

// A level of two rooms of 3 columns each over a 6 by 3 grid, no door.
std::string roomsOfThree(const std::string& weights = "( species0: 1 species1: 1 species2: 1 )") {
    // Special fish are turned off, and each room's camera position and first column are given.
    return "( size: [ 6 3 ] specialsPerHundred: 0 genericWeights: " + weights +
           " rooms: [ ( cameraPosition: [ 64 46 600 ] firstColumn: 0 ) ( cameraPosition: [ 256 46 600 ] firstColumn: 3 ) ] "
           " grid: " + SwapLevelTest::fullGrid(6, 3) + " )";
}

// Fixture for matching over swap levels; each test reads its own level.
class MatchingTest : public SwapLevelTest {};

// Dropping a fish of a type at a cell makes a group when three or more of that type join side by
// side, counting the dropped fish in place of the one it lands on.
TEST_F(MatchingTest, WhichDropsMakeAGroup) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;   // from the top
        unsigned x, y;
        int type;
        bool matches;
    };
    // Rows are from the top, so row 1 of three is y 1.
    const Case cases[] = {
        {"three in a row", {"222", "001", "121"}, 2, 1, 0, true},
        {"two are refused", {"222", "102", "121"}, 2, 1, 0, false},
        {"round a corner", {"202", "012", "121"}, 1, 1, 0, true},
        {"diagonals do not join", {"202", "212", "021"}, 1, 1, 0, false},
        {"its own kind in place counts", {"222", "000", "121"}, 1, 1, 0, true},
        {"the fish dropped on is replaced", {"222", "101", "121"}, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readLevel(roomsOfThree());
        std::vector<std::string> rows = c.rows;
        // Filling the second room with 2s keeps it out of every group below.
        for (std::string& row : rows) row += "222";
        fill(rows);
        const std::vector<std::string> before = types();
        // Without marking, wouldMatch only answers; canDropAt with a held fish of the same type
        // must agree with it.
        EXPECT_EQ(swap().wouldMatch(GridAddress(c.x, c.y), c.type, false), c.matches);
        fishSwap::Fish* held = swap().fishSet().createFish(c.type);
        EXPECT_EQ(swap().canDropAt(GridAddress(c.x, c.y), *held), c.matches);
        swap().deleteFish(held);
        EXPECT_EQ(types(), before) << "asking changes nothing";
    }
}

// While playing, a group may not cross the room's last column; while the camera moves between
// rooms it may.
TEST_F(MatchingTest, AGroupStopsAtTheRoomsLastColumnUnlessTheCameraMoves) {
    readLevel(roomsOfThree());
    // In row 1 the 0 at column 2 has its partners at columns 3 and 4, which lie in the second
    // room.
    fill({"222222", "110001", "222222"});
    const GridAddress edge(2, 1);
    fishSwap::MatchSet group(*swap().grid());
    EXPECT_FALSE(swap().wouldMatch(edge, 0, false)) << "the 0 0 beyond column 2 is in the next room";
    EXPECT_EQ(swap().collectGroup(3, 1, 0, group), 0u) << "outside the room nothing is collected";
    swap().setState(Level::MOVING_ROOMS);
    EXPECT_TRUE(swap().wouldMatch(edge, 0, false));
    group.clear();
    // While the camera moves the group is (2, 1), (3, 1) and (4, 1).
    EXPECT_EQ(swap().collectGroup(3, 1, 0, group), 3u);

    // A fish that is not idle joins no group.
    swap().setState(Level::PLAYING);
    fill({"222222", "000111", "222222"});
    EXPECT_TRUE(swap().wouldMatch(edge, 0, false));
    // Making the middle fish move in breaks the row of three 0s.
    swap().grid()->slot(GridAddress(1, 1))->fish()->setState(Fish::MOVING_IN);
    EXPECT_FALSE(swap().wouldMatch(edge, 0, false));
}

// Dropping a 0 on (2, 0) joins the three 0s of row 1, four cells in all, but only the three fish
// already there are marked; locking holds the partners beside the drop cell.
TEST_F(MatchingTest, MarkingFlagsTheGroupButTheDropCellAndLockingHoldsThePartners) {
    readLevel(roomsOfThree());
    fill({"222222", "000111", "121111"});
    fishSwap::MatchSet group(*swap().grid());
    ASSERT_TRUE(swap().wouldMatch(GridAddress(2, 0), 0, true, &group));
    EXPECT_EQ(group.count(), 4u);
    std::string marked;
    for (unsigned x = 0; x < 3; ++x)
        for (unsigned y = 0; y < 3; ++y)
            if (swap().grid()->slot(GridAddress(x, y))->isMarked()) marked += std::to_string(x) + std::to_string(y) + " ";
    EXPECT_EQ(marked, "01 11 21 ");
    fishSwap::Fish* held = swap().fishSet().createFish(0);
    swap().lockMatchPartners(GridAddress(2, 0), *held);
    for (const auto& [x, y, locked] : {std::tuple{0u, 1u, true}, std::tuple{2u, 1u, true}, std::tuple{2u, 0u, false},
                                      std::tuple{1u, 0u, false}})
        EXPECT_EQ(swap().grid()->slot(GridAddress(x, y))->isLocked(), locked) << x << y;
    EXPECT_FALSE(swap().canDropAt(GridAddress(0, 1), *held)) << "a locked slot takes no drop";
    swap().deleteFish(held);
}

// The level's single room is the whole row of 0, 0 and the caged 1.
TEST_F(MatchingTest, TheHeldFishCanMatchInTheRoomOnlyBesideUncagedFish) {
    readLevel("( size: [ 3 1 ] genericWeights: ( species0: 1 ) rooms: [ ( firstColumn: 0 ) ] "
              "  grid: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 4 ] ] )");
    fill({"001"});
    // A 0 can make three only by landing on the 1, and that slot is caged.
    EXPECT_FALSE(swap().canTypeMatchInRoom(0)) << "the fish that would give way is caged";
    swap().grid()->slot(GridAddress(2, 0))->setCaged(false);
    EXPECT_TRUE(swap().canTypeMatchInRoom(0));
    // There is only one 1, and the dropped fish replaces one fish, so a 1 never reaches three.
    EXPECT_FALSE(swap().canTypeMatchInRoom(1));
}

// Marking a match plays the match script once, then pops its fish one by one into one school, each
// running fishMatched.
TEST_F(MatchingTest, AMatchPopsOneFishEveryPopDelayInRandomOrderIntoOneSchool) {
    // fishMatched notes the species of each fish; match notes the values it is given.
    define(u"fishMatched", u"'species' lookup fishSwapNote");
    define(u"match", u"fishSwapNote fishSwapNote fishSwapNote");
    Level& level = readLevel(roomsOfThree());
    fill({"222222", "000111", "111111"});
    takeNotes();
    // Row 1 holds the group of three 0s in the first room.
    level.markMatch(GridAddress(1, 1));
    const Vector3D middle = level.grid()->cellPosition(1, 1);
    const math::Vector2D screen = level.camera()->project(middle);
    // Formats a number as the script would show it, so the notes can be compared as text.
    const auto number = [](float value) { return bang::Token(value).toDisplayString().toUtf8(); };
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"3", number(screen.y), number(screen.x)}))
        << "the count, then y and x of the group's middle as the camera projects it";
    EXPECT_EQ(level.biggestSchool(), 3u);
    EXPECT_EQ(level.results().biggestSchool, 3u);
    ASSERT_EQ(level.matchPops().size(), 1u);
    const fishSwap::MatchPop& pop = *level.matchPops()[0];
    fishSwap::School* school = pop.school();
    for (unsigned x = 0; x < 3; ++x) EXPECT_EQ(level.grid()->slot(GridAddress(x, 1))->fish()->state(), Fish::MATCHED);

    // popDelay 0.1 at steps of 0.033: pops in updates 1, 5 and 9.
    std::vector<unsigned> popsAt;
    // Records each update in which the school gained a fish.
    for (unsigned update = 1; update <= 10 && !level.matchPops().empty(); ++update) {
        const unsigned before = school->fishCount();
        level.update(STEP);
        if (school->fishCount() != before) popsAt.push_back(update);
    }
    // Three steps of 0.033 make 0.099, under 0.1, so each pop waits four updates.
    EXPECT_EQ(popsAt, (std::vector<unsigned>{1, 5, 9}));
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"0", "0", "0"})) << "fishMatched with each fish's species";
    EXPECT_TRUE(level.matchPops().empty()) << "done with its last fish";
    EXPECT_EQ(school->state(), fishSwap::School::MATCHED);
    EXPECT_EQ(school->fishCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(school->fishAt(i)->state(), Fish::POPPED);
}

// Six seeds give at least two different orders in which the fish join the school.
TEST_F(MatchingTest, TheOrderOfThePopsIsRandom) {
    std::vector<std::vector<float>> orders;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        readLevel(roomsOfThree());
        fill({"222222", "000111", "111111"});
        // Seeded just before the match, so each run's pop order follows from its own seed.
        math::seedRandom(seed);
        swap().markMatch(GridAddress(1, 1));
        fishSwap::School* school = swap().matchPops()[0]->school();
        // Ten updates pop all three fish.
        steps(10);
        // The fish join the school as they pop, still where their slots are.
        std::vector<float> xs;
        for (unsigned i = 0; i < school->fishCount(); ++i) xs.push_back(school->fishAt(i)->position().x);
        orders.push_back(xs);
    }
    // Sorting brings equal orders together so unique can count the distinct ones.
    std::sort(orders.begin(), orders.end());
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1) << "not always the same order";
}

// A swap level that keeps the pitches of the sounds it plays.
class PitchLevel : public Level {
public:
    using Level::Level;
    // Checks that each sound played is waterDrop2 at full volume and keeps its pitch.
    void playSound(Symbol name, const math::Vector3D&, float volume, float pitch) override {
        EXPECT_EQ(name, Symbol(u"waterDrop2"));
        EXPECT_EQ(volume, 1.0f);
        pitches.push_back(pitch);
    }
    // The pitch of each sound played, in order.
    std::vector<float> pitches;
};

// A group of 64 fish pops with a pitch of 1 + 0.05 per pop, held at 3 from the fortieth pop on: 1
// + 0.05 x 40 = 3.
TEST_F(MatchingTest, ThePopsPitchRisesByAStepAPopWithinZeroAndThree) {
    PitchLevel level(*engine);
    level.read(dictionary("( size: [ 64 1 ] genericWeights: ( species0: 1 ) rooms: [ ( firstColumn: 0 ) ] grid: " +
                          fullGrid(64, 1) + " )"));
    // Every cell of the single row gets a species 0 fish.
    for (unsigned x = 0; x < 64; ++x) level.placeFish(GridAddress(x, 0), 0);
    level.setState(Level::PLAYING);
    level.markMatch(GridAddress(0, 0));
    // At most four updates a pop, so 64 x 4 updates are enough for every fish.
    for (int i = 0; i < 64 * 4 && !level.matchPops().empty(); ++i) level.update(STEP);
    ASSERT_EQ(level.pitches.size(), 64u);
    for (std::size_t i = 0; i < level.pitches.size(); ++i) {
        const float rise = 1.0f + 0.05f * static_cast<float>(i);
        EXPECT_GE(level.pitches[i], std::min(rise - 0.1f, 3.0f)) << i;
        EXPECT_LE(level.pitches[i], std::min(rise + 0.1f, 3.0f)) << i;
    }
    EXPECT_EQ(level.pitches.back(), 3.0f) << "held at the top";
}

// Row 1 holds only two 0s and one of them is locked, so the match checked when marking fails and
// is logged by its condition.
TEST_F(MatchingTest, AMatchThatIsNoLongerThereIsReportedAndPlaysNothing) {
    Level& level = readLevel(roomsOfThree());
    fill({"222222", "001111", "111111"});
    level.grid()->slot(GridAddress(0, 1))->lock();   // a partner left locked by the swap
    testing_support::CaptureStream log;
    level.markMatch(GridAddress(1, 1));
    EXPECT_NE(log.text().find("isMatching( address, allMatches )"), std::string::npos) << log.text();
    EXPECT_TRUE(level.matchPops().empty());
    EXPECT_EQ(level.biggestSchool(), 0u);
    // The failed match still unlocks the slot.
    EXPECT_FALSE(level.grid()->slot(GridAddress(0, 1))->isLocked()) << "the partners are let go";
    EXPECT_EQ(types()[1], "001111");
}

class SupplyTest : public SwapLevelTest {};

// A new fish is special only while the level plays or the camera moves, the chance allows it, and
// the grid holds fewer specials than its limit.
TEST_F(SupplyTest, NewFishAreSpecialOnlyByChanceWithinTheLimitsAndNeverOutsidePlay) {
    struct Case {
        const char* what;
        const char* settings;
        int state;
        bool specials;
    };
    const Case cases[] = {
        {"always", "specialsPerHundred: 100", Level::PLAYING, true},
        {"while the camera moves", "specialsPerHundred: 100", Level::MOVING_ROOMS, true},
        {"at 0 per hundred", "specialsPerHundred: 0", Level::PLAYING, false},
        {"with no room left on the grid", "specialsPerHundred: 100 maxSpecialsOnGrid: 0", Level::PLAYING, false},
        {"while settling", "specialsPerHundred: 100", Level::SETTLING, false},
        {"while completing", "specialsPerHundred: 100", Level::COMPLETING, false},
        {"once complete", "specialsPerHundred: 100", Level::COMPLETE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The only special weight is bombRow, so any special made is a row bomb.
        Level& level = readLevel(std::string("( size: [ 2 1 ] specialWeights: ( bombRow: 1 ) ") + c.settings +
                                 " rooms: [ ( ) ] grid: [ [ 0 0 0 ] [ 1 0 0 ] ] )");
        if (c.specials) {
            // The weight must be read for any special to be made.
            EXPECT_TRUE(level.hasSpecialWeights());
        }
        level.setState(c.state);
        for (int i = 0; i < 20; ++i) {
            // Twenty fish are made and deleted in turn.
            Fish* made = level.createRandomFish();
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->type() == fishSwap::FISH_BOMB_ROW, c.specials) << made->type();
            level.deleteFish(made);
        }
    }
    // Without special weights (a table read empty) every fish is a species fish.
    Level& plain = readLevel("( size: [ 2 1 ] specialsPerHundred: 100 specialWeights: ( ) rooms: [ ( ) ] "
                             "  grid: [ [ 0 0 0 ] [ 1 0 0 ] ] )");
    plain.setState(Level::PLAYING);
    EXPECT_FALSE(plain.hasSpecialWeights());
    EXPECT_TRUE(fishSwap::isSpeciesType(plain.createRandomFish()->type()));
    // The limit counts the specials on the grid.
    Level& level = readLevel("( size: [ 2 1 ] specialsPerHundred: 100 maxSpecialsOnGrid: 1 specialWeights: ( shuffle: 1 ) "
                             "  rooms: [ ( ) ] grid: [ [ 0 0 0 ] [ 1 0 0 ] ] )");
    level.setState(Level::PLAYING);
    level.placeFish(GridAddress(0, 0), fishSwap::FISH_SHUFFLE);
    EXPECT_EQ(level.countSpecialsOnGrid(), 1u);
    EXPECT_TRUE(fishSwap::isSpeciesType(level.createRandomFish()->type()));
}

// The helpful type is one that can make a group in the room; when none can, a type picked from a
// random start, and across 60 picks each of the three types comes up.
TEST_F(SupplyTest, TheHelpfulFishIsOneThatCanMatchOrTheOneAtTheRandomStart) {
    Level& level = readLevel("( size: [ 6 1 ] genericWeights: ( species0: 1 species1: 1 species2: 1 ) "
                             "  rooms: [ ( firstColumn: 0 ) ( firstColumn: 3 ) ] grid: " + fullGrid(6, 1) + " )");
    // The room spans columns 0 to 2, so only a 1 dropped there makes three with the two 1s.
    fill({"110000"});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(level.chooseHelpfulType(), 1) << "only a 1 makes a group in the room";
    EXPECT_EQ(level.createHelpfulFish()->type(), 1);
    // With nothing to match, the type at the random start: every type comes up.
    fill({"012000"});
    std::vector<int> seen;
    // Every pick must be one of the three species the level weights.
    for (int i = 0; i < 60; ++i) seen.push_back(level.chooseHelpfulType());
    for (int type : {0, 1, 2}) EXPECT_NE(std::find(seen.begin(), seen.end(), type), seen.end()) << type;
    for (int type : seen) EXPECT_TRUE(type >= 0 && type <= 2) << type;
}

}  // namespace

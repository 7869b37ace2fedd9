// The swap level: reading its rooms, doors and grid, its states from settling
// to complete, the helpful fish and the discard, the move between rooms, its
// input, its bonus and results, and the order it draws in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FishSwap/SwapLevelTesting.h"
#include "FishSwap/source/Door.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/Pickup.h"
#include "framework/InputEvent.h"
#include "gui/game/LevelComplete.h"
#include "math/Point.h"

namespace {

using namespace fishswap_testing;
using fishSwap::Level;

// Two rooms of three columns over a 6 by 3 grid: the door of the first stands
// on column 2 with a socket in its middle section; column 0 feeds.
std::string twoRooms(const std::string& more = "") {
    // The flags the expectations below bear out: the 4 at 1 0 cages that slot, which starts
    // holding a fish, and the 8 at 4 2 puts a pickup on that cell. The three cells of column 0
    // carry 1. Text passed as more lands inside the level's dictionary after the grid, so a caller
    // can add keys.
    return "( size: [ 6 3 ] gridPosition: [ 0 0 0 ] specialsPerHundred: 0 pearlPosition: [ 300 -60 0 ] "
           "  genericWeights: ( species0: 1 species1: 1 species2: 1 species3: 1 ) "
           "  rooms: [ ( cameraPosition: [ 64 46 600 ] mermaidPosition: [ -120 0 0 ] firstColumn: 0 "
           "             door: ( sections: [ ( type: 'top' address: [ 2 2 ] ) "
           "                                 ( address: [ 2 1 ] gem: ( case: 'small' position: [ 60 -90 0 ] ) ) "
           "                                 ( type: 'bottom' address: [ 2 0 ] ) ] ) ) "
           "           ( cameraPosition: [ 256 46 600 ] mermaidPosition: [ 400 0 0 ] firstColumn: 3 ) ] "
           "  grid: " +
           SwapLevelTest::fullGrid(6, 3, {"0 0 1", "0 1 1", "0 2 1", "4 2 8", "1 0 4"}) + " " + more + " )";
}

class SwapLevelReadTest : public SwapLevelTest {};

TEST_F(SwapLevelReadTest, TwoRoomsAreReadWithTheirDoorsCellsBlockedAndTheGridPopulated) {
    Level& level = readLevel(twoRooms());
    // An ASSERT rather than an EXPECT, because room(0) is read further down and must exist.
    ASSERT_EQ(level.description().roomCount(), 2u);
    EXPECT_EQ(level.currentRoomIndex(), 0u);
    // The first room's columns run from its firstColumn 0 to one before the next room's
    // firstColumn 3, which gives 0 to 2.
    EXPECT_EQ(level.firstColumn(), 0u);
    EXPECT_EQ(level.lastColumn(), 2u);
    Grid& grid = *level.grid();
    // The door's three sections stand on column 2, so every cell of that column is blocked while
    // the column beside it stays free.
    for (unsigned y = 0; y < 3; ++y) {
        EXPECT_TRUE(grid.slot(GridAddress(2, y))->isBlocked()) << y;
        EXPECT_FALSE(grid.slot(GridAddress(1, y))->isBlocked()) << y;
    }
    const fishSwap::Door& door = level.description().room(0).door();
    ASSERT_EQ(door.sections().size(), 3u);
    EXPECT_EQ(door.sections()[0]->kind(), fishSwap::DoorSection::TOP);
    EXPECT_EQ(door.sections()[1]->kind(), fishSwap::DoorSection::MID);
    EXPECT_EQ(door.sections()[2]->kind(), fishSwap::DoorSection::BOTTOM);
    // Only the middle section was given a gem, and its socket sits on that section's own cell, 2
    // 1.
    const fishSwap::Gem* gem = door.sections()[1]->gem();
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->state(), fishSwap::Gem::IN_CASE);
    EXPECT_EQ(gem->socketPosition(), grid.cellPosition(2, 1));
    EXPECT_EQ(gem->position(), Vector3D(60, -90, 0)) << "the case's node 'gem' lies at its origin";
    // The level hands this gem to schools because it is the only gem it has.
    EXPECT_EQ(level.gemForSchool(), gem);

    // The caged slot starts with its fish, the sand-dollar slot with its pickup.
    ASSERT_NE(grid.slot(GridAddress(1, 0))->fish(), nullptr);
    // The caged fish is present and idle straight after reading, before any update.
    EXPECT_EQ(grid.slot(GridAddress(1, 0))->fish()->state(), Fish::IDLE);
    // Before the first update the caged fish is the only fish in the set.
    EXPECT_EQ(level.fishSet().fishCount(), 1u);
    ASSERT_EQ(level.pickups().size(), 1u);
    // The pickup stands on the 8-flagged cell, which lies in the second room.
    EXPECT_EQ(level.pickups()[0]->position(), grid.cellPosition(4, 2));
    // The camera and the mermaid are in the first room; the pearl rests.
    EXPECT_EQ(level.camera()->position(), Vector3D(64, 46, 600));
    EXPECT_EQ(level.mermaid().position(), Vector3D(-120, 0, 0));
    EXPECT_TRUE(level.mermaid().isFacingRight());
    EXPECT_EQ(level.pearl().state(), fishSwap::Pearl::RESTING);
    EXPECT_EQ(level.pearl().position(), Vector3D(300, -60, 0));
    // A freshly read level waits in SETTLING and does not play yet.
    EXPECT_EQ(level.state(), Level::SETTLING);
}

TEST_F(SwapLevelReadTest, DataFaultsAreReportedAndLeftOut) {
    // Everything the reading reports goes into this capture and is searched as text below.
    testing_support::CaptureStream log;
    Level& level = readLevel(
        "( size: [ 3 1 ] genericWeights: ( species2: 2 tuna: 5 species0: 0 species5: 1 ) "
        "  specialWeights: ( crown: 1 ) background: 'noSuchBackdrop' "
        "  rooms: [ 7 ( firstColumn: 0 door: ( sections: [ ( address: [ 1 0 ] gem: ( case: 'huge' ) ) 'wall' "
        "                                                ( address: [ 2 0 ] gem: ( position: [ 1 2 3 ] ) ) ] ) ) ] "
        "  grid: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] ] )");
    const std::string text = log.text();
    EXPECT_NE(text.find("'tuna' of genericWeights is no fish type"), std::string::npos) << text;
    EXPECT_NE(text.find("the gem's case 'huge' is not defined; the door section has no socket"), std::string::npos);
    EXPECT_NE(text.find("the gem's case '' is not defined"), std::string::npos) << "a gem without a case";
    // The number 7 in the rooms list is dropped, so only the dictionary after it makes a room.
    EXPECT_NE(text.find("room 0 is a number, not a dictionary; left out"), std::string::npos) << text;
    EXPECT_NE(text.find("section 1 is a symbol, not a dictionary; left out"), std::string::npos) << text;
    // The missing backdrop is reported exactly once.
    EXPECT_EQ(testing_support::countOf(text, "there is no page 'noSuchBackdrop' to show behind the level"), 1u) << text;
    ASSERT_EQ(level.description().roomCount(), 1u);
    // The symbol 'wall' between the two sections is dropped, which leaves two of the three
    // entries.
    EXPECT_EQ(level.description().room(0).door().sections().size(), 2u);
    const fishSwap::FishWeights& weights = level.description().genericWeights();
    // Of the four genericWeights entries, 'tuna' is no fish type and species0 weighs 0, so only
    // two are kept.
    ASSERT_EQ(weights.size(), 2u) << "no entry of type 13, none of weight 0";
    // The kept entries keep the order they were written in: species2 first, then species5.
    EXPECT_EQ(weights[0].key, 2);
    EXPECT_EQ(weights[1].key, 5);
    EXPECT_EQ(level.description().specialWeights().size(), 1u);
    // Neither gem is kept: one names an undefined case and the other names none.
    for (const auto& section : level.description().room(0).door().sections()) EXPECT_EQ(section->gem(), nullptr);
    // A section whose gem is dropped still blocks its cell.
    EXPECT_TRUE(level.grid()->slot(GridAddress(1, 0))->isBlocked()) << "the section still stands";

    // Weights without a species: one warning however often a fish is made.
    testing_support::CaptureStream empty;
    // Every genericWeights entry here is unknown, so the level has no species to choose from.
    Level& bare = readLevel("( size: [ 2 1 ] genericWeights: ( tuna: 1 ) grid: [ [ 0 0 0 ] [ 1 0 0 ] ] )");
    // With no species available, both the generic type and the helpful type come out as 0.
    EXPECT_EQ(bare.genericType(), 0);
    EXPECT_EQ(bare.chooseHelpfulType(), 0);
    // Five fish are made, yet the warning below is counted only once.
    for (int i = 0; i < 5; ++i) bare.createRandomFish();
    EXPECT_EQ(testing_support::countOf(empty.text(), "genericWeights hold no species"), 1u) << empty.text();
}

TEST_F(SwapLevelReadTest, ReadingAgainReplacesTheGridAndFishButKeepsWhatItLeavesOut) {
    Level& level = readLevel(twoRooms());
    // Sixty updates let the level fill the first room, so there are more fish than the single
    // caged one.
    steps(60);
    ASSERT_GT(level.fishSet().fishCount(), 1u);
    // A dictionary holding only a grid replaces the grid and empties the fish set, the pickups and
    // the hand.
    level.read(dictionary("( grid: " + fullGrid(6, 3) + " )"));
    EXPECT_EQ(level.fishSet().fishCount(), 0u);
    EXPECT_TRUE(level.pickups().empty());
    EXPECT_FALSE(level.selector().holdsFish());
    // The kept door is applied again to the new grid, so cell 2 1 is blocked once more.
    EXPECT_TRUE(level.grid()->slot(GridAddress(2, 1))->isBlocked()) << "the rooms were kept, their doors applied again";
    EXPECT_EQ(level.description().roomCount(), 2u);
    // The fish set is empty just after the read, so any fish counted now were made by these
    // updates.
    steps(60);   // and play goes on
    EXPECT_GT(level.fishSet().fishCount(), 0u);

    // New rooms on the grid that stays: their doors block their own cells.
    level.read(dictionary("( rooms: [ ( firstColumn: 0 door: ( sections: [ ( address: [ 1 1 ] "
                          "  gem: ( case: 'small' ) ) ] ) ) ] )"));
    EXPECT_EQ(level.description().roomCount(), 1u);
    EXPECT_FALSE(level.grid()->slot(GridAddress(2, 1))->isBlocked());
    EXPECT_TRUE(level.grid()->slot(GridAddress(1, 1))->isBlocked());
    // The gem's socket follows its section to the new cell.
    EXPECT_EQ(door(0).sections()[0]->gem()->socketPosition(), level.grid()->cellPosition(1, 1));
    // Thirty more updates run on the level with its single new room.
    steps(30);
}

class SwapLevelStatesTest : public SwapLevelTest {};

TEST_F(SwapLevelStatesTest, TheLevelSettlesThenPlaysAndOffersAHelpfulFishOnceItMayBeDropped) {
    Level& level = readLevel(twoRooms());
    unsigned updates = 0;
    // The loop is capped at 600 updates so that a level which never settles fails the test instead
    // of hanging.
    while (level.state() == Level::SETTLING && updates < 600) {
        EXPECT_FALSE(level.selector().holdsFish());
        level.update(STEP);
        ++updates;
    }
    // The message reports how many updates the settling took.
    ASSERT_EQ(level.state(), Level::PLAYING) << "settled after " << updates;
    EXPECT_TRUE(level.isSettled());
    // The helpful fish is handed out on the first update after the level starts playing.
    level.update(STEP);
    ASSERT_TRUE(level.selector().holdsFish());
    const Fish* held = level.selector().fish();
    EXPECT_EQ(held->state(), Fish::HELD);
    EXPECT_TRUE(fishSwap::isSpeciesType(held->type()));
    // A fish within 41 units of the swap point counts as being in the mermaid's hand.
    EXPECT_LT(distance(held->position(), level.mermaid().swapPoint()), 41.0f) << "it starts in the mermaid's hand";
    // The swap point is the room's mermaidPosition plus an offset of (30, 20) scaled by 0.85: -120
    // + 25.5 = -94.5 and 20 × 0.85 = 17.
    EXPECT_EQ(level.mermaid().swapPoint(), Vector3D(-120 + 30 * 0.85f, 20 * 0.85f, 0));
    // Only the first room filled; the door's cells and the room beyond stay empty.
    for (const std::string& row : types()) EXPECT_EQ(row.substr(2), "....") << row;
}

TEST_F(SwapLevelStatesTest, AHeldFishThatCanMatchNowhereIsDiscardedAndReplaced) {
    Level& level = readLevel("( size: [ 3 1 ] genericWeights: ( species0: 1 ) rooms: [ ( firstColumn: 0 ) ] "
                             "  grid: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] ] )");
    // Every cell holds a fish of species 1: a species 0 fish matches nowhere.
    fill({"111"});
    // Species 0 is the only weight, so the hand gets a 0 that cannot join any 1. The discard
    // starts in this same update.
    level.update(STEP);
    ASSERT_TRUE(level.selector().holdsFish());
    const Fish* first = level.selector().fish();
    EXPECT_EQ(first->type(), 0);
    // The discarded fish stands exactly on the swap point, not merely near it.
    EXPECT_EQ(first->position(), level.mermaid().swapPoint());
    EXPECT_EQ(level.state(), Level::DISCARDING);
    EXPECT_EQ(level.fishDiscarded(), 1u);
    // The discard is counted both on the level and in its results.
    EXPECT_EQ(level.results().fishDiscarded, 1u);
    EXPECT_TRUE(level.mermaid().isBusy());
    EXPECT_TRUE(first->isAttracted());
    // Updates are counted until the discard ends, with a cap of 300.
    unsigned updates = 0;
    while (level.state() == Level::DISCARDING && updates < 300) {
        level.update(STEP);
        ++updates;
    }
    EXPECT_NEAR(updates * STEP, 3.0f, 0.1f) << "2 s and the swap's 1 s";
    ASSERT_TRUE(level.selector().holdsFish());
    // A fish that is not attracted is the replacement, not the fish being discarded.
    EXPECT_FALSE(level.selector().fish()->isAttracted()) << "a new fish";
    // Still nothing to match: the new fish goes the same way.
    level.update(STEP);
    // The grid still holds only 1s, so the next helpful fish is discarded as well and the count
    // goes up to 2.
    EXPECT_EQ(level.state(), Level::DISCARDING);
    EXPECT_EQ(level.fishDiscarded(), 2u);
}

TEST_F(SwapLevelStatesTest, TheDoorOfTheLastButOneRoomLeadsIntoTheLastAndTheLevelCompletesSevenSecondsLater) {
    Level& level = readLevel(twoRooms());
    // Two hundred updates are enough for the level to settle and play.
    steps(200);
    ASSERT_EQ(level.state(), Level::PLAYING);
    // Opening the door unblocks its cells at once, before the next update.
    door(0).setState(fishSwap::Door::OPEN, level.grid());
    EXPECT_FALSE(level.grid()->slot(GridAddress(2, 1))->isBlocked());
    // Room 1 is the last room, so entering it through the door turns the level to COMPLETING.
    level.update(STEP);
    EXPECT_EQ(level.currentRoomIndex(), 1u);
    EXPECT_EQ(level.state(), Level::COMPLETING);
    EXPECT_TRUE(level.isCameraMoving());
    EXPECT_NE(engine->scriptManager().findInterpreter(Symbol(u"levelCompleting")), nullptr) << "left to run";
    // The second room spans columns 3 to 5, where 5 is the grid's last column.
    EXPECT_EQ(level.firstColumn(), 3u);
    EXPECT_EQ(level.lastColumn(), 5u);
    // The loose fish leave in schools; nothing enters the grid any more.
    EXPECT_GT(level.fishSet().schoolCount(), 0u);
    // Updates are counted until the level completes, with a cap of 400.
    unsigned updates = 0;
    while (!level.isComplete() && updates < 400) {
        level.update(STEP);
        ++updates;
    }
    // The level completes on the first update that passes seven seconds, so the time lies within
    // one step of it.
    EXPECT_GT(updates * STEP, 7.0f);
    EXPECT_LE(updates * STEP, 7.0f + STEP);
    EXPECT_EQ(level.camera()->position(), Vector3D(256, 46, 600));
    EXPECT_EQ(level.pearl().state(), fishSwap::Pearl::FOLLOWING);
    EXPECT_EQ(level.mermaid().state(), fishSwap::Mermaid::SWIMMING_AWAY);
    EXPECT_FALSE(level.isFailed());
    // No digit is left in any row, which means every species fish has left the grid.
    for (const std::string& row : types()) EXPECT_EQ(row.find_first_of("0123456789"), std::string::npos) << row;
}

// The quads of the picture the canvas drew since it was last cleared.
unsigned quadsOf(sceneitems_testing::DrawingCanvas& drawn, Texture* picture) {
    // Each drawn quad is four vertices, so the vertex count of each batch with the picture is
    // divided by 4.
    unsigned quads = 0;
    for (const auto& batch : drawn.drawnBatches())
        if (batch.texture == picture) quads += static_cast<unsigned>(batch.vertices.size() / 4);
    return quads;
}

// The last door opens while a swap in its room runs: the swap still finishes
// and its match plays; the fish it hands out of the grid leaves with the
// loose fish; neither fish vanishes, no slot stays locked, and the hand takes
// and drops nothing more.
TEST_F(SwapLevelStatesTest, ASwapUnderWayWhenTheLastDoorOpensFinishesWhileTheLevelCompletes) {
    // Three rooms of three columns each on a 9 by 1 grid. Every fish made is species 1.
    Level& level = readLevel(
        "( size: [ 9 1 ] genericWeights: ( species1: 1 ) pearlPosition: [ 450 -40 0 ] "
        "  rooms: [ ( cameraPosition: [ 64 0 600 ] mermaidPosition: [ -100 0 0 ] firstColumn: 0 ) "
        "           ( cameraPosition: [ 256 0 600 ] mermaidPosition: [ 100 0 0 ] firstColumn: 3 ) "
        "           ( cameraPosition: [ 448 0 600 ] mermaidPosition: [ 300 0 0 ] firstColumn: 6 ) ] "
        "  grid: " + fullGrid(9, 1) + " )");
    // Species 1 (fishYellowTang) beside the one fish of species 2 (fishSquirrel).
    fill({"000112000"});
    // Opening the first door moves play into the middle room. The loop waits until that room is
    // the current one and the level plays again.
    door(0).setState(fishSwap::Door::OPEN, level.grid());
    for (int i = 0; i < 100 && (level.currentRoomIndex() != 1 || level.state() != Level::PLAYING); ++i) level.update(STEP);
    ASSERT_EQ(level.state(), Level::PLAYING);
    // This update hands out the helpful fish, a species 1 because that is the only weight.
    level.update(STEP);
    ASSERT_TRUE(level.selector().holdsFish());
    ASSERT_EQ(level.selector().fish()->type(), 1);
    // The drop lands on the 2 at cell 5, beside the 1s at cells 3 and 4. The held 1 makes three 1s
    // in a row, and the 2 is swapped out of the grid.
    pointAt(5, 0);
    level.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(0, 0), 1));
    ASSERT_NE(level.selector().swapper(), nullptr);
    level.update(STEP);
    // The middle room's door opens onto the last room while the swap is still running.
    door(1).setState(fishSwap::Door::OPEN, level.grid());
    level.update(STEP);
    ASSERT_EQ(level.state(), Level::COMPLETING);
    ASSERT_NE(level.selector().swapper(), nullptr) << "under way";

    Texture* const held = texture(u"fishYellowTang");
    Texture* const fromTheGrid = texture(u"fishSquirrel");
    unsigned updates = 0, matches = 0, matchedDrawn = 0;
    while (!level.isComplete() && updates < 400) {
        level.update(STEP);
        ++updates;
        // Every "match" note is counted over the whole run, so a repeated match would show up as
        // well.
        for (const std::string& note : takeNotes()) matches += note == "match";
        // The batches are cleared before each render, so quadsOf counts this frame's drawing only.
        canvas.batches.clear();
        level.render(canvas);
        SCOPED_TRACE(updates);
        EXPECT_EQ(quadsOf(canvas, fromTheGrid), 1u) << "the fish out of the grid, in the swap or its school";
        // The held fish and its two partners, in the grid, the swap or their
        // school until the school has swum off.
        const unsigned matched = quadsOf(canvas, held);
        // Three 1s are drawn until their school has swum off. Zero is allowed only after they have
        // been drawn at least once.
        EXPECT_TRUE(matched == 3 || (matched == 0 && matchedDrawn > 0)) << matched;
        if (matched == 3) ++matchedDrawn;
        // Once the swap has ended, the hand is empty and a click on a grid cell starts no new
        // swap.
        if (!level.selector().swapper()) {
            EXPECT_FALSE(level.selector().holdsFish());
            pointAt(1, 0);
            level.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(0, 0), 1));
            EXPECT_EQ(level.selector().swapper(), nullptr) << "no drop";
        }
    }
    ASSERT_TRUE(level.isComplete());
    EXPECT_EQ(matches, 1u) << "the swap's match played";
    EXPECT_GT(updates * STEP, Level::COMPLETING_TIME) << "7 s after the last door";
    EXPECT_LE(updates * STEP, Level::COMPLETING_TIME + STEP);
    // No slot stays locked once the swap and the completion are over.
    for (unsigned x = 0; x < 9; ++x) EXPECT_FALSE(level.grid()->slot(GridAddress(x, 0))->isLocked()) << x;
    for (const std::string& row : types()) EXPECT_EQ(row.find_first_of("0123456789"), std::string::npos) << row;
}

TEST_F(SwapLevelStatesTest, ALevelOfOneRoomNeverCompletes) {
    // The only room has a door at 2 0. Opening it leads nowhere, because there is no further room.
    Level& level = readLevel("( size: [ 3 1 ] rooms: [ ( firstColumn: 0 door: ( sections: [ ( address: [ 2 0 ] ) ] ) ) ] "
                             "  grid: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] ] )");
    steps(100);
    door(0).setState(fishSwap::Door::OPEN, level.grid());
    steps(400);
    EXPECT_EQ(level.currentRoomIndex(), 0u);
    EXPECT_FALSE(level.isComplete());
    EXPECT_NE(level.state(), Level::COMPLETING);
}

TEST_F(SwapLevelStatesTest, WhileTheCameraGlidesDropsStillWorkAndTheMermaidFollows) {
    Level& level = readLevel(
        "( size: [ 9 1 ] genericWeights: ( species0: 1 ) "
        "  rooms: [ ( cameraPosition: [ 64 0 600 ] mermaidPosition: [ -100 0 0 ] firstColumn: 0 ) "
        "           ( cameraPosition: [ 256 0 600 ] mermaidPosition: [ 100 0 0 ] firstColumn: 3 ) "
        "           ( cameraPosition: [ 448 0 600 ] mermaidPosition: [ 300 0 0 ] firstColumn: 6 ) ] "
        "  grid: " + fullGrid(9, 1) + " )");
    // The 0s sit at cells 1, 2, 4, 5, 7 and 8, and the 1s at 0, 3 and 6. The hand will hold a 0.
    fill({"100100100"});
    level.update(STEP);
    ASSERT_TRUE(level.selector().holdsFish());
    door(0).setState(fishSwap::Door::OPEN, level.grid());
    // Opening the door starts the glide into the second room, and the level still takes input
    // during it.
    level.update(STEP);
    ASSERT_EQ(level.state(), Level::MOVING_ROOMS);
    EXPECT_EQ(level.mermaid().state(), fishSwap::Mermaid::MOVING);
    EXPECT_TRUE(level.canInteract());
    // A drop on the fish at 3 makes 0 0 0 across the rooms' edge.
    pointAt(3, 0);
    level.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(0, 0), 1));
    EXPECT_NE(level.selector().swapper(), nullptr) << "a group may span rooms while the camera moves";
    // Updates are counted until the glide ends, with a cap of 100.
    unsigned updates = 0;
    while (level.state() == Level::MOVING_ROOMS && updates < 100) {
        level.update(STEP);
        ++updates;
    }
    EXPECT_EQ(level.state(), Level::PLAYING);
    // The glide takes about one second.
    EXPECT_NEAR(updates * STEP, 1.0f, 0.04f);
    // The mermaid ends the glide on the second room's mermaidPosition.
    EXPECT_EQ(level.mermaid().position(), Vector3D(100, 0, 0));
    EXPECT_EQ(level.mermaid().state(), fishSwap::Mermaid::IDLE);
}

class SwapLevelInputTest : public SwapLevelTest {};

TEST_F(SwapLevelInputTest, MouseMotionMovesTheHandOnTheGamePlaneAndIsNeverConsumed) {
    Level& level = readLevel(twoRooms());
    // The window's middle (400, 300) looks at the camera's own x and y.
    EXPECT_FALSE(level.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(400, 300), 0)));
    EXPECT_NEAR(level.worldMouse().x, 64.0f, 1.0f);
    EXPECT_NEAR(level.worldMouse().y, 46.0f, 1.0f);
    // The hand's point lies on the plane z = 0.
    EXPECT_NEAR(level.worldMouse().z, 0.0f, 0.01f);
    // The hand's position follows the point the mouse meets on the plane.
    EXPECT_EQ(level.selector().position(), level.worldMouse());
    // Right and up in the window is right and up on the plane.
    level.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(500, 400), 0));
    EXPECT_GT(level.worldMouse().x, 64.0f);
    EXPECT_GT(level.worldMouse().y, 46.0f);
    // Projecting the found point back through the camera returns the pixel the mouse stood on.
    EXPECT_NEAR(level.camera()->project(level.worldMouse()).x, 500.0f, 0.01f);
    EXPECT_NEAR(level.camera()->project(level.worldMouse()).y, 400.0f, 0.01f);
    // A click is taken, whatever it does; other events are not.
    EXPECT_TRUE(level.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(1, 1), 2)));
    EXPECT_FALSE(level.handleEvent(framework::Event(framework::Event::KEY_DOWN, math::Point(1, 1), 0)));
}

TEST_F(SwapLevelInputTest, AMouseRayThatMissesThePlaneIsReportedAndThePointStays) {
    // The camera stands on the plane looking along it: no ray meets it within reach.
    Level& level = readLevel("( rooms: [ ( cameraPosition: [ 0 0 -20000 ] ) ] )");
    const Vector3D before = level.worldMouse();
    testing_support::CaptureStream log;
    // The failed intersection check is written to the log with a WARNING, and the event is not
    // consumed.
    EXPECT_FALSE(level.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(10, 20), 0)));
    EXPECT_NE(log.text().find("mouseLine.intersectsPlane( gamePlane, m_worldMouse, mouseNormal, distanceToPlane )"),
              std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("WARNING"), std::string::npos);
    // When the ray misses, the previous world point stays unchanged.
    EXPECT_EQ(level.worldMouse(), before);
    // Not again for every motion while the rays keep missing.
    level.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(30, 40), 0));
    // Only the first miss is logged.
    EXPECT_EQ(testing_support::countOf(log.text(), "mouseLine.intersectsPlane"), 1u);
}

TEST_F(SwapLevelInputTest, InTheDiscardTheHandIsDrawnButStandsStill) {
    Level& level = readLevel("( size: [ 3 1 ] genericWeights: ( species0: 1 ) rooms: [ ( firstColumn: 0 ) ] "
                             "  grid: [ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] ] )");
    // Only 1s fill the grid, so the first helpful fish is discarded straight away.
    fill({"111"});
    level.update(STEP);
    ASSERT_EQ(level.state(), Level::DISCARDING);
    Fish* held = level.selector().fish();
    const Vector3D before = held->position();
    // The mouse moves far from the held fish, and one update follows.
    level.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(700, 500), 0));
    level.update(STEP);
    // The mermaid holds it up (its own update, toward nowhere new): the hand does not pull it.
    EXPECT_LT(distance(held->position(), before), 1.0f);
    // Nothing starts a swap during the discard.
    EXPECT_EQ(level.selector().swapper(), nullptr);
}

class SwapLevelResultsTest : public SwapLevelTest {};

TEST_F(SwapLevelResultsTest, TheBonusPaysForTheBiggestSchoolByTheNumberOfSpecies) {
    const char* names[] = {"species0", "species1", "species2", "species3", "species4", "species5", "species6", "species7"};
    // The pay per fish depends on how many species the weights hold: 0 for one to three species,
    // then 10, 15, 20, 25 and 30 for four to eight. Entry 0 is never read. For example, five
    // species pay 15 × 4 = 60.
    const unsigned perFish[] = {0, 0, 0, 0, 10, 15, 20, 25, 30};
    for (unsigned n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        std::string weights = "( ";
        for (unsigned i = 0; i < n; ++i) weights += std::string(names[i]) + ": 1 ";
        Level& level = readLevel("( size: [ 4 1 ] genericWeights: " + weights +
                                 ") rooms: [ ( firstColumn: 0 ) ] grid: " + fullGrid(4, 1) + " )");
        EXPECT_EQ(level.bonusSandDollars(), 0u) << "no school yet";
        fill({"0000"});
        // Marking a match at 0 0 forms one school out of all four 0s.
        level.markMatch(GridAddress(0, 0));
        EXPECT_EQ(level.biggestSchool(), 4u);
        EXPECT_EQ(level.bonusSandDollars(), perFish[n] * 4);
    }
}

TEST_F(SwapLevelResultsTest, TheLevelCompleteDisplayShowsTheBiggestSchoolAndTheDiscards) {
    Level& level = readLevel("( size: [ 4 1 ] genericWeights: ( species0: 1 species1: 1 ) rooms: [ ( firstColumn: 0 ) ] "
                             "grid: " + fullGrid(4, 1) + " )");
    fill({"0000"});
    level.markMatch(GridAddress(1, 0));
    // The level is sent into DISCARDING twice, with PLAYING in between, and the display below
    // shows that as 2.
    level.setState(Level::DISCARDING);
    level.setState(Level::PLAYING);
    level.setState(Level::DISCARDING);
    fill({"0001"});
    // Only the three 0s match this time. The biggest school stays 4.
    level.markMatch(GridAddress(0, 0));   // a smaller school does not count
    GUI::LevelComplete::Stats stats;
    // The display reads its rows from a script list, one row for each named stat.
    stats.read(run("[ ( stat: 'biggestSchool' ) ( stat: 'fishDiscarded' ) ]"));
    stats.start(0);
    ASSERT_EQ(stats.rowCount(), 2u);
    EXPECT_EQ(stats.row(0)->valueText().toUtf8(), "4");
    EXPECT_EQ(stats.row(1)->valueText().toUtf8(), "2");
}

}  // namespace

namespace {

// The sand-dollar coin's picture of the frame, "sandDollarGold00" to "sandDollarGold24".
std::u16string coinPicture(int frame) {
    // Frames below 10 get a leading zero: frame 7 gives "07" and frame 24 gives "24".
    const std::string digits = (frame < 10 ? "0" : "") + std::to_string(frame);
    // Each digit is ASCII, so widening it char by char to char16_t keeps its value.
    return u"sandDollarGold" + std::u16string(digits.begin(), digits.end());
}

class SwapLevelDrawingTest : public SwapLevelTest {};

TEST_F(SwapLevelDrawingTest, ThePiecesAreDrawnInTheLevelsOrder) {
    for (const char16_t* picture : {u"caseShadow", u"cage"}) addPicture(picture, 20, 20);
    for (int frame = 0; frame < 25; ++frame) addPicture(coinPicture(frame).c_str(), 20, 20);
    // The crown special is drawn from this skeleton picture.
    addPictureSkeleton(u"specialCrown", 20, 20);
    // Defines a gem case 'shaded' whose shadow uses the caseShadow picture. The engine reads it in
    // the next line.
    define(u"defineGemCases", u"[ ( name: 'shaded' skeleton: 'caseSmall' sections: [ ( points: 4 breakTime: 1 ) ] "
                              u"    shadow: ( prototype: 'caseShadow' ) ) ]");
    engine->defineGemCases();
    // Crown is the only weight, so the hand holds a crown. The 4 cages cell 1 0, the 8 puts a coin
    // pickup on 2 0, and the door at 3 0 carries a shaded gem.
    Level& level = readLevel(
        "( size: [ 4 1 ] genericWeights: ( crown: 1 ) pearlPosition: [ 50 -40 0 ] "
        "  rooms: [ ( cameraPosition: [ 96 0 500 ] mermaidPosition: [ 0 -40 0 ] firstColumn: 0 "
        "             door: ( sections: [ ( address: [ 3 0 ] gem: ( case: 'shaded' position: [ 100 -30 0 ] ) ) ] ) ) ] "
        "  grid: [ [ 0 0 0 ] [ 1 0 4 ] [ 2 0 8 ] [ 3 0 0 ] ] )");
    fill({"00"});
    level.update(STEP);
    ASSERT_TRUE(level.selector().holdsFish());
    pointAt(1, 0);
    // The held fish is placed over cell 1 0, which puts it among the board's pieces.
    level.selector().fish()->setPosition(level.grid()->cellPosition(1, 0));
    // A celebrating mermaid is drawn with mermaidCelebrate.
    level.mermaid().setState(fishSwap::Mermaid::CELEBRATING);
    canvas.batches.clear();
    level.render(canvas);
    const auto& batches = canvas.drawnBatches();
    // Where the first of the pictures shows in the drawing; -1 when none does.
    const auto firstOf = [&](std::vector<std::u16string> names) {
        for (std::size_t i = 0; i < batches.size(); ++i)
            for (const std::u16string& name : names)
                if (batches[i].texture == texture(name.c_str())) return static_cast<int>(i);
        return -1;
    };
    std::vector<std::u16string> coins;
    for (int frame = 0; frame < 25; ++frame) coins.push_back(coinPicture(frame));
    const std::vector<std::pair<const char*, std::vector<std::u16string>>> order = {
        {"the gem's shadow", {u"caseShadow"}}, {"the grid's fish", {u"fishBlueTang"}}, {"the cage", {u"cage"}},
        {"the door", {u"doorMidSocket"}},      {"the gem's glow", {u"gemGlow"}},       {"the gem", {u"gemInCase"}},
        {"the pearl", {u"pearl"}},              {"the mermaid", {u"mermaidCelebrate"}}, {"the pickup", coins},
        {"the held fish", {u"specialCrown"}}};
    int previous = -1;
    // Each piece must first appear strictly after the one before it. A missing piece gives -1,
    // which can never pass the check.
    for (const auto& [what, names] : order) {
        const int at = firstOf(names);
        EXPECT_GT(at, previous) << what;
        previous = at;
    }
}

}  // namespace

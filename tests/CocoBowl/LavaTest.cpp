// The lava lane: its grid of blocks from a fixed seed, the lifters chosen for
// each frame and their cycle, what stands on them, the pit of lava, the
// gecko's celebrations and the chunk definitions it needs.

#include <gtest/gtest.h>

#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LaneLava.h"
#include "CocoBowlTesting.h"

namespace cocoBowl_testing {

namespace {

// Five chunk definitions, indexed 0 to 4. The tests below expect 0 on the approach block, 1 on
// lifter cells, and 2 to 4 spread over the other cells.
const char16_t* const FIVE_DEFINITIONS =
    u"chunkDefinitions: [ ( textureTop: 'laneTop' ) ( textureTop: 'laneSide' ) ( textureTop: 'laneFront' ) "
    u"( textureTop: 'shadow' ) ( textureTop: 'dot' ) ] ";

// Splices the lane's own keys inside the lane's parentheses, right after its type, and the level's
// other keys after the lane, so callers pass only what differs from a bare lava level.
std::u16string lavaLevel(const std::u16string& lane, const std::u16string& level = u"") {
    return u"( lane: ( type: 'lava' " + lane + u") " + level + u" cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";
}

}  // namespace

class LavaTest : public CocoBowlFixture {
protected:
    // The static_cast holds only for lanes that makeLava has asserted to be of type lava. Call it
    // after makeLava.
    cocoBowl::LaneLava& lava() { return static_cast<cocoBowl::LaneLava&>(lane()); }
    void makeLava(const std::u16string& lane, std::uint32_t seed = 1234, const std::u16string& rest = u"") {
        // The generator is seeded before the level is read because the grid and the lifters are
        // drawn while reading. Equal seeds then give equal lanes, as the repeat tests rely on.
        math::seedRandom(seed);
        makeLevel(lavaLevel(lane, rest).c_str());
        // An ASSERT inside a helper returns from the helper only, so a test calling makeLava goes
        // on after this fails.
        ASSERT_EQ(level().lane()->typeName(), Symbol(u"lava"));
    }
    // The grid's definitions, row by row (the approach block left out).
    std::vector<const cocoBowl::ChunkDefinition*> grid() {
        std::vector<const cocoBowl::ChunkDefinition*> definitions;
        // Stopping at i + 1 < blockCount() leaves out the last block, the approach, and with no
        // blocks at all gives an empty vector instead of wrapping the unsigned count below zero.
        for (unsigned i = 0; i + 1 < lane().blockCount(); ++i) definitions.push_back(lane().block(i).definition());
        return definitions;
    }
    std::vector<float> heights() {
        std::vector<float> found;
        // Heights in lifter index order, so two vectors compare lifter by lifter.
        for (unsigned i = 0; i < lava().lifterCount(); ++i) found.push_back(lava().lifter(i).height());
        return found;
    }
    // Steps the lifter until it is raised.
    void raise(cocoBowl::Lifter& lifter) {
        lifter.start(0.0f);
        // At most 200 steps of 0.02 s, 4 s in all, which is just over the 3.9 s cycle measured in
        // the delay test. A lifter that never reaches RAISED fails the assertion below instead of
        // looping forever.
        for (unsigned i = 0; i < 200 && lifter.phase() != cocoBowl::Lifter::RAISED; ++i) lifter.update(0.02f);
        ASSERT_EQ(lifter.phase(), cocoBowl::Lifter::RAISED);
    }
};

TEST_F(LavaTest, WithoutLiftersEveryRackHasTheSameGrid) {
    makeLava(FIVE_DEFINITIONS);
    EXPECT_EQ(warned("WARNING\n"), 0u) << warnings;
    ASSERT_EQ(lane().blockCount(), 37u) << "36 cells and the approach";
    const auto first = grid();
    std::set<const cocoBowl::ChunkDefinition*> used(first.begin(), first.end());
    EXPECT_EQ(used.size(), 3u) << "definitions 2 to 4";
    EXPECT_EQ(used.count(lane().chunkDefinition(1)), 0u) << "1 is the lifters'";
    // Reseeding with another seed and resetting for a frame must leave the grid as it was. Without
    // lifters, the cells do not depend on the generator's state at reset.
    math::seedRandom(99);
    lane().resetForFrame();
    EXPECT_EQ(grid(), first);
    EXPECT_EQ(lane().block(36).definition(), lane().chunkDefinition(0));
    EXPECT_FLOAT_EQ(lane().block(36).position().z, 50.0f);
    // The cells: tops at 0, row 0 at the foul line, column 0 at -x.
    EXPECT_FLOAT_EQ(lane().block(0).position().y + lane().block(0).halfExtents().y, 0.0f);
    EXPECT_FLOAT_EQ(lane().block(0).position().x, -lane().width() / 3.0f);
    // Block 3 is row 1, column 0, by the row * 3 + column indexing used below, so rows lie length
    // / 8 apart along -z.
    EXPECT_FLOAT_EQ(lane().block(3).position().z, -3.0f * lane().length() / 24.0f);
    // Face masks: the first row shows its front, the last row's box its back.
    EXPECT_EQ(lane().block(0).faceMask(), 4 | 16 | 2);
    EXPECT_EQ(lane().block(1).faceMask(), 4 | 16);
    // Block 34 is row 11, column 1, in the last of the twelve rows.
    EXPECT_EQ(lane().block(34).box().faceMask, 4 | 8 | 32);
    EXPECT_FALSE(lane().hasSolidFloor());
    EXPECT_EQ(lane().sandDollarBonus(), 100);
}

TEST_F(LavaTest, TheSameLifterCellsGiveTheSameTexturesAndHeights) {
    // numLifters lists a count per frame; both frames here ask for six.
    makeLava(std::u16string(FIVE_DEFINITIONS) + u"numLifters: [ 6 6 ]");
    math::seedRandom(5);
    lane().resetForFrame();
    // Each cell is (row, column), and its block index is row * 3 + column.
    const auto cells = lava().lifterCells();
    const auto definitions = grid();
    const auto lifted = heights();
    ASSERT_EQ(lava().lifterCount(), 6u);
    math::seedRandom(5);
    lane().resetForFrame();
    EXPECT_EQ(lava().lifterCells(), cells);
    EXPECT_EQ(grid(), definitions);
    EXPECT_EQ(heights(), lifted);
    for (float h : lifted) {
        EXPECT_GE(h, 20.0f);
        EXPECT_LE(h, 40.0f);
    }
    for (const auto& cell : cells) {
        EXPECT_GE(cell.first, 1u);
        // Lifters only take rows 1 to 9, never row 0, 10 or 11, which is why 27 = 9 × 3 is the
        // most there can be.
        EXPECT_LE(cell.first, 9u);
        const cocoBowl::LaneBlock& block = lane().block(cell.first * 3 + cell.second);
        EXPECT_EQ(block.definition(), lane().chunkDefinition(1));
        // A lifter's block keeps a face mask of -1, unlike the fixed cells' masks checked in the
        // first test.
        EXPECT_EQ(block.faceMask(), -1);
    }
    // The delays come after the fixed part, from the shared generator again.
    for (unsigned i = 0; i < lava().lifterCount(); ++i) {
        EXPECT_GE(lava().lifter(i).delay(), 0.0f);
        EXPECT_LE(lava().lifter(i).delay(), 1.0f);
    }
}

// A game seeded once repeats itself: every rack's lifters, their delays and
// the pickups on them, and where the thrown coconut leaves the pins.
TEST_F(LavaTest, TwoGamesFromOneSeedRepeatTheirRacks) {
    // Each call rebuilds the level from seed 31 and flattens everything it sees into one float
    // vector, cell indices included, so two whole games compare with one EXPECT_EQ.
    auto play = [this] {
        std::vector<float> seen;
        makeLava(std::u16string(FIVE_DEFINITIONS) + u"numLifters: [ 2 3 4 5 ]", 31, u"numPickups: [ 2 2 2 2 ]");
        for (int rack = 0; rack < 4; ++rack) {
            EXPECT_EQ(level().scoreSheet().currentFrame(), rack);
            for (const auto& cell : lava().lifterCells()) seen.insert(seen.end(), {1.0f * cell.first, 1.0f * cell.second});
            for (unsigned i = 0; i < lava().lifterCount(); ++i)
                seen.insert(seen.end(), {lava().lifter(i).height(), lava().lifter(i).delay()});
            for (unsigned i = 0; i < lane().pickupCount(); ++i)
                seen.insert(seen.end(), {lane().pickup(i).position().x, lane().pickup(i).position().z});
            // Both rolls of the frame, the second a little to the side.
            for (float x : {400.0f, 420.0f}) {
                // A strike on the first roll moves the score sheet to the next frame, and then the
                // second roll is skipped.
                if (level().scoreSheet().currentFrame() != rack) break;
                throwCoconut(x);
                // Waits until the throw leaves RELEASED before reading the pins, then waits out
                // SETTLING so the next roll starts from POSITIONING.
                framesWhileThrowState(cocoBowl::Level::RELEASED);
                for (unsigned i = 0; i < 10; ++i) seen.insert(seen.end(), {pin(i).position().x, pin(i).position().z});
                framesWhileThrowState(cocoBowl::Level::SETTLING);
            }
        }
        return seen;
    };
    const std::vector<float> first = play();
    const std::vector<float> second = play();
    // The size check keeps the comparison from passing on two empty or near-empty games.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

TEST_F(LavaTest, TwentySevenLiftersFillRowsOneToNineAndMoreAreCapped) {
    makeLava(std::u16string(FIVE_DEFINITIONS) + u"numLifters: [ 27 27 ]");
    EXPECT_EQ(warned("WARNING\n"), 0u) << warnings;
    ASSERT_EQ(lava().lifterCount(), 27u);
    std::set<std::pair<unsigned, unsigned>> cells(lava().lifterCells().begin(), lava().lifterCells().end());
    EXPECT_EQ(cells.size(), 27u);
    for (const auto& cell : cells) {
        EXPECT_GE(cell.first, 1u);
        EXPECT_LE(cell.first, 9u);
    }
    EXPECT_EQ(lava().numLifters(1), 27u);
    // Read again with a count past the cells: one warning.
    makeLava(std::u16string(FIVE_DEFINITIONS) + u"numLifters: [ 28 50 ]");
    // Both entries are past 27 yet only one warning is given, and each is capped at 27.
    EXPECT_EQ(warned("WARNING\n"), 1u) << warnings;
    EXPECT_EQ(lava().numLifters(0), 27u);
    EXPECT_EQ(lava().numLifters(1), 27u);
    EXPECT_EQ(lava().lifterCount(), 27u);
}

TEST_F(LavaTest, ARaisedLiftersTopIsTheSurfaceInsideItsEdges) {
    makeLava(std::u16string(FIVE_DEFINITIONS) + u"numLifters: [ 1 ]");
    ASSERT_EQ(lava().lifterCount(), 1u);
    cocoBowl::Lifter& lifter = lava().lifter(0);
    raise(lifter);
    const math::Vector3D at = lifter.block().position();
    const math::Vector3D half = lifter.block().halfExtents();
    EXPECT_NEAR(at.y + half.y, lifter.height(), 1e-4f);
    EXPECT_NEAR(lane().surfaceHeight(math::Vector3D(at.x, 0.0f, at.z)), lifter.height(), 1e-4f);
    // A point exactly on the lifter's side edge reads 0, so only points strictly inside its top
    // take its height.
    EXPECT_EQ(lane().surfaceHeight(math::Vector3D(at.x + half.x, 0.0f, at.z)), 0.0f) << "on its edge";
    EXPECT_EQ(lane().surfaceHeight(math::Vector3D(at.x, 0.0f, at.z - half.z - 0.01f)), 0.0f);
    // Pickups ride on a lifter.
    level().read(dictionary(u"( numPickups: [ 2 ] )"));
    ASSERT_EQ(lane().pickupCount(), 2u);
    EXPECT_FLOAT_EQ(lane().pickup(0).position().x, lava().lifter(0).position().x);
    EXPECT_FLOAT_EQ(lane().pickup(0).position().z, lava().lifter(0).position().z);
}

TEST_F(LavaTest, ALifterWaitsOutItsDelayLevelThenCyclesAndLiftsOncePerRise) {
    makeLava(std::u16string(FIVE_DEFINITIONS) + u"numLifters: [ 1 ]");
    cocoBowl::Lifter& lifter = lava().lifter(0);
    // A delay of 0.5 s with only 0.3 s stepped: the lifter has not started, so the phase time and
    // scroll stay at zero and its top stays flush with the surface.
    lifter.start(0.5f);
    lifter.update(0.3f);
    EXPECT_EQ(lifter.phase(), cocoBowl::Lifter::RESTING);
    EXPECT_EQ(lifter.phaseTime(), 0.0f);
    EXPECT_EQ(lifter.scroll(), 0.0f);
    EXPECT_FLOAT_EQ(lifter.block().position().y + lifter.block().halfExtents().y, 0.0f);
    EXPECT_EQ(lifter.block().transform().angle(), 0.0f);
    // Notes are cleared so that the count below holds only the lifts of the restarted lifter.
    scriptNotes().clear();
    lifter.start(0.0f);
    // One step past a whole cycle (3.9 s) and into the next rise.
    lifter.update(5.4f);
    EXPECT_EQ(lifter.phase(), cocoBowl::Lifter::RISING);
    EXPECT_NEAR(lifter.phaseTime(), 0.1f, 1e-4f);
    EXPECT_EQ(countNotes("lifterLifting"), 2u);
    EXPECT_GT(lifter.liftFactor(), 0.0f);
    EXPECT_LT(lifter.liftFactor(), 1.0f);
    EXPECT_GE(lifter.scroll(), 0.0f);
    EXPECT_LT(lifter.scroll(), 1.0f);
    // A step of years ends (its place in the cycle kept, its rises not all run).
    lifter.update(1.0e9f);
    EXPECT_GE(lifter.phase(), 0);
    // The phase time stays under its phase's duration, so the huge step is folded into the cycle
    // instead of being left as an overlong phase.
    EXPECT_LT(lifter.phaseTime(), cocoBowl::Lifter::phaseDuration(lifter.phase()) + 1e-3f);
    EXPECT_GE(lifter.scroll(), 0.0f);
    EXPECT_LT(lifter.scroll(), 1.0f);
}

TEST_F(LavaTest, TooFewChunkDefinitionsTakeTheLastOneOrThePlaceholder) {
    // Two definitions where five are expected: one warning. Every cell, lifter cells included,
    // takes definition 1, the last one given.
    makeLava(u"chunkDefinitions: [ ( textureTop: 'laneTop' ) ( textureTop: 'laneSide' ) ] numLifters: [ 2 ]");
    EXPECT_EQ(warned("WARNING\n"), 1u) << warnings;
    for (unsigned i = 0; i + 1 < lane().blockCount(); ++i)
        EXPECT_EQ(lane().block(i).definition(), lane().chunkDefinition(1)) << i;
    // With no definitions at all, every block still gets a definition whose top texture exists.
    makeLava(u"numLifters: [ 2 ]");
    for (unsigned i = 0; i < lane().blockCount(); ++i) {
        ASSERT_NE(lane().block(i).definition(), nullptr) << i;
        EXPECT_NE(lane().block(i).definition()->top(), nullptr) << "the placeholder texture";
    }
    // Runs a few frames on those placeholder definitions, so that updating them is exercised too.
    frames(3);
}

TEST_F(LavaTest, TheCoconutInThePitTurnsInactiveAndTheGeckoCelebrates) {
    makeLava(FIVE_DEFINITIONS);
    ASSERT_NE(lava().lavaPit().m_influence, nullptr);
    // The pit's top lies at y = −80, below the lane's surface at 0.
    EXPECT_FLOAT_EQ(lava().lavaPit().m_position.y + lava().lavaPit().m_halfExtents.y, -80.0f);
    // At y −90 the coconut is below the pit's top, so a single frame finds it in the lava.
    ball().placeAt(math::Vector3D(200.0f, -90.0f, -300.0f));
    frames(1);
    EXPECT_FALSE(level().coconut().isActive());
    EXPECT_EQ(countNotes("coconutContactedLava"), 1u);

    // A strike sets off the volcano's fire note and the gecko's full celebration; a spare, further
    // down, gives smoke and the small one.
    lane().onStrike();
    EXPECT_EQ(countNotes("volcanoFire"), 1u);
    EXPECT_EQ(lava().gecko().animation(), Symbol(u"geckoCelebrate"));
    {
        testing_support::CaptureStream quiet;   // the fixture's skeletons are placeholders, 0 s long
        frames(2);
    }
    EXPECT_EQ(lava().gecko().animation(), Symbol(u"geckoBreathIdle")) << "back to idling once it is over";
    // After the celebration the gecko is back at scale 0.2 and not facing.
    EXPECT_FLOAT_EQ(lava().gecko().scale(), 0.2f);
    EXPECT_FALSE(lava().gecko().isFacing());
    lane().onSpare();
    EXPECT_EQ(countNotes("volcanoSmoke"), 1u);
    EXPECT_EQ(lava().gecko().animation(), Symbol(u"geckoCelebrateSmall"));
}

}  // namespace cocoBowl_testing

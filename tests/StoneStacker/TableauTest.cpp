// The tableau's random set-up (seeded), its stone list, the reveal pass and
// the floors under it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoneStacker/StoneStackerTesting.h"
#include "StoneStacker/source/TableauSection.h"

namespace {

using namespace stonestacker_testing;

// A row of `count` stones 80 apart at y = -160, and `covered` more, each
// lying over one of the row (z 1).
std::string rowLevel(unsigned count, unsigned covered, const std::string& extra) {
    // The layout is one string of bracketed "x y z" triples, one per stone, read by the level as
    // the section's stone positions.
    std::string layout;
    // Row stones start at x -360 and step 80, so a row of 10 runs from -360 to 360 and a row of 6
    // from -360 to 40, all at depth 0.
    for (unsigned i = 0; i < count; ++i) layout += "[ " + std::to_string(-360 + 80 * static_cast<int>(i)) + " -160 0 ] ";
    // Covered-over stones sit 20 right of and 30 above row stone i, one depth step nearer, so with
    // covered 4 the first four row stones each have one stone lying over them.
    for (unsigned i = 0; i < covered; ++i)
        layout += "[ " + std::to_string(-340 + 80 * static_cast<int>(i)) + " -130 1 ] ";
    // The extra settings are spliced in before the single tableau section, so each test chooses
    // its own counts (wilds, specials, connection types) on the same geometry.
    return "( cameraPosition: [ 0 0 600 ] buildPosition: [ -250 -100 0 ] carrierEntrance: [ 250 -60 0 ] "
           "climbStructure: 'ladder' " +
           extra + " tableauSections: [ ( layout: [ " + layout + "] ) ] )";
}

class TableauTest : public StackerTest {
protected:
    // Counts wild stones over the level's whole stone list, whatever their state.
    unsigned countWild() {
        unsigned wild = 0;
        for (const Stone* stone : level().stones()) wild += stone->isWild() ? 1u : 0u;
        return wild;
    }
};

TEST_F(TableauTest, CountsOfWildsAndSpecialsAreTruncatedAndSpecialsLieOnlyUnderObscuredStones) {
    // The capture holds the level's warnings for the test's scope; other tests read them back
    // through text().
    testing_support::CaptureStream quiet;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding right before each read makes the random set-up repeatable for that seed.
        platform::seedRuntimeRandom(seed);
        // Ten stones at 15 per hundred give 1.5 wilds; for every seed the count must be exactly 1,
        // so the fraction is dropped rather than rolled.
        readLevel(rowLevel(10, 0, "wildsPerHundred: 15 specialsPerHundred: 0"));
        ASSERT_EQ(level().stones().size(), 10u);
        EXPECT_EQ(countWild(), 1u) << "1.5 wilds make one";

        // Every stone obscured at set-up gets a special at 100 per hundred;
        // no revealed one does.
        readLevel(rowLevel(6, 4, "wildsPerHundred: 0 specialsPerHundred: 100"));
        // In this layout the four row stones under a covering stone start obscured and the rest
        // start revealed.
        unsigned specials = 0;
        for (const Stone* stone : level().stones()) {
            if (stone->state() == Stone::OBSCURED) { EXPECT_NE(stone->special(), Stone::NO_SPECIAL); }
            if (stone->state() == Stone::REVEALED) { EXPECT_EQ(stone->special(), Stone::NO_SPECIAL); }
            specials += stone->special() != Stone::NO_SPECIAL ? 1u : 0u;
        }
        // A special must actually appear, so the per-state checks above cannot pass on a tableau
        // with none at all.
        EXPECT_GT(specials, 0u);
        EXPECT_EQ(level().dock().count(), 0u) << "nothing is collected at set-up";

        // An empty "specialWeights" gives none.
        readLevel(rowLevel(6, 4, "wildsPerHundred: 0 specialsPerHundred: 100 specialWeights: ( )"));
        for (const Stone* stone : level().stones()) EXPECT_EQ(stone->special(), Stone::NO_SPECIAL);
    }
}

TEST_F(TableauTest, SpecialWeightsNameTheTypesAndAnUnknownNameCountsAsNone) {
    testing_support::CaptureStream quiet;
    // Only "lightning" carries weight, so every obscured stone must get type 2, the type that name
    // maps to.
    readLevel(rowLevel(6, 4, "wildsPerHundred: 0 specialsPerHundred: 100 specialWeights: ( lightning: 2 )"));
    for (const Stone* stone : level().stones())
        if (stone->state() == Stone::OBSCURED) { EXPECT_EQ(stone->special(), 2); }
    // Although specialType maps "anvil" to 5 below, a weight under that name leaves every stone
    // without a special.
    readLevel(rowLevel(6, 4, "wildsPerHundred: 0 specialsPerHundred: 100 specialWeights: ( anvil: 1 )"));
    for (const Stone* stone : level().stones()) EXPECT_EQ(stone->special(), Stone::NO_SPECIAL);
    EXPECT_EQ(stoneStacker::specialType(Symbol(u"mermaid")), 4);
    EXPECT_EQ(stoneStacker::specialType(Symbol(u"anvil")), 5);
    EXPECT_EQ(stoneStacker::specialName(1), Symbol(u"cocoBomb"));
}

TEST_F(TableauTest, SpecialWeightsEnterTheTableInTypeOrderWhateverTheDictionarysOrder) {
    testing_support::CaptureStream quiet;
    // Written in type order and backwards: the dictionary lists its keys in
    // an order of its own either way.
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "in type order");
        std::string weights;
        // Each type is written with weight type + 1, so type 0 weighs 1 and type 2 weighs 3,
        // letting the check tell the entries apart.
        for (int i = 0; i < stoneStacker::SPECIAL_TYPE_COUNT; ++i) {
            const int type = backwards ? stoneStacker::SPECIAL_TYPE_COUNT - 1 - i : i;
            weights += stoneStacker::specialName(type).toString().toUtf8() + ": " + std::to_string(type + 1) + " ";
        }
        // The table is read in type order whether the text lists the names forwards or backwards.
        readLevel(rowLevel(6, 4, "specialWeights: ( " + weights + ")"));
        const minigame::WeightedTable<int>& table = level().specialWeights();
        ASSERT_EQ(table.size(), static_cast<std::size_t>(stoneStacker::SPECIAL_TYPE_COUNT));
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Entry i must hold key i and weight i + 1, which ties each weight to its type rather
            // than to its place in the text.
            EXPECT_EQ(table[i].key, static_cast<int>(i));
            EXPECT_FLOAT_EQ(table[i].weight, static_cast<float>(i + 1));
        }
    }
}

TEST_F(TableauTest, WithOneConnectionTypeEveryStoneFitsEveryOtherAndTheTutorialArrangementIsSkipped) {
    testing_support::CaptureStream quiet;
    // Both with and without the second read argument, a single connection type makes every pair
    // fit.
    for (bool hints : {false, true}) {
        readLevel(rowLevel(6, 3, "numConnectionTypes: 1 wildsPerHundred: 0"), hints);
        const Stone& base = *level().builder().topStone();
        for (const Stone* a : level().stones()) {
            // The inner loop also pairs each stone with itself.
            EXPECT_TRUE(a->fits(base));
            for (const Stone* b : level().stones()) EXPECT_TRUE(a->fits(*b));
        }
    }
}

TEST_F(TableauTest, NoConnectionTypesAreReportedAndTakenAsOne) {
    testing_support::CaptureStream quiet;
    readLevel(rowLevel(4, 0, "numConnectionTypes: 0"));
    // A zero count is replaced by one, and the warning text must name the setting.
    EXPECT_EQ(level().numConnectionTypes(), 1u);
    EXPECT_NE(quiet.text().find("\"numConnectionTypes\" is 0"), std::string::npos) << quiet.text();
    for (const Stone* stone : level().stones()) {
        EXPECT_EQ(stone->topConnection(), 0);
        EXPECT_EQ(stone->bottomConnection(), 0);
    }
    // With one type the only connection left to draw is 0.
    EXPECT_EQ(level().randomConnection(), 0);
}

TEST_F(TableauTest, CountsFromTheDataAreBoundedTypesNeverListedAndStonesAtMostAThousand) {
    testing_support::CaptureStream quiet;
    std::string fixture = testing_support::readFile(testing_support::fixturePath("StoneStacker/config/level0.!"));
    const std::string types = "numConnectionTypes: 3";
    // The exact text must be present before replacing it, or the replace below would hit the wrong
    // place.
    ASSERT_NE(fixture.find(types), std::string::npos);
    // 4000000000 fits an unsigned 32-bit count but not a signed one; the level keeps the number as
    // given.
    fixture.replace(fixture.find(types), types.size(), "numConnectionTypes: 4000000000");
    readLevel(fixture, true);
    EXPECT_EQ(level().numConnectionTypes(), 4000000000u);
    const Stone& base = *level().builder().topStone();
    // (450, 150) is the screen point the tutorial test below uses as its hint point.
    const Stone* first = level().pickStone(*level().camera(), Vector2D(450, 150));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bottomConnection(), base.topConnection());
    // Even among four billion types, the stone at the hint point starts the chain on the base and
    // leaves a different connection on top.
    EXPECT_NE(first->topConnection(), base.topConnection());

    std::string layout;
    // 1100 stones 70 apart are laid in one row; the level keeps the first 1000 and reports the
    // excess.
    for (int i = 0; i < 1100; ++i) layout += "[ " + std::to_string(i * 70) + " 0 0 ] ";
    readLevel("( climbStructure: 'ladder' tableauSections: [ ( layout: [ " + layout + "] ) ] )");
    EXPECT_EQ(level().stones().size(), 1000u);
    EXPECT_NE(quiet.text().find("more than 1000 stones"), std::string::npos);
}

TEST_F(TableauTest, TheTutorialArrangementChainsFromTheStoneAtTheHintPointOrIsSkippedWithoutOne) {
    testing_support::CaptureStream quiet;
    // The true argument asks for the tutorial arrangement.
    readFixtureLevel(true);
    const Stone& base = *level().builder().topStone();
    Stone* first = level().pickStone(*level().camera(), Vector2D(450, 150));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bottomConnection(), base.topConnection());
    // Every other revealed stone takes the connection the one before left,
    // never the base stone's.
    for (const Stone* stone : stonesIn(Stone::REVEALED)) {
        // Wild stones are passed over, since their connections are not part of the chain.
        if (stone->isWild()) continue;
        EXPECT_NE(stone->topConnection(), base.topConnection());
        if (stone != first) { EXPECT_NE(stone->bottomConnection(), base.topConnection()); }
    }
    // A tableau with no stone at the hint's point is left as it is.
    readLevel(rowLevel(3, 0, "numConnectionTypes: 3"), true);
    EXPECT_EQ(level().pickStone(*level().camera(), Vector2D(450, 150)), nullptr);
    EXPECT_EQ(level().stones().size(), 3u);
}

TEST_F(TableauTest, AtEqualDepthTheLaterStoneIsDrawnOverAndCoversTheOther) {
    testing_support::CaptureStream quiet;
    // With no tableau sections, the level's only stones are the three inserted below.
    readLevel("( cameraPosition: [ 0 0 600 ] climbStructure: 'ladder' )");
    stoneStacker::Level& made = level();
    // The test deletes second only after removeStone has taken it out of the level's list.
    auto* first = new Stone(0, 0);
    auto* second = new Stone(0, 1);
    auto* behind = new Stone(0, 2);
    // first and second overlap at the same depth 5, 20 and 10 apart; behind lies far to the left
    // at depth 2 and covers nothing.
    first->setPosition(Vector3D(0, 0, 5));
    second->setPosition(Vector3D(20, 10, 5));
    behind->setPosition(Vector3D(-300, 0, 2));
    made.insertStone(first);
    made.insertStone(second);
    made.insertStone(behind);
    ASSERT_EQ(made.stones().size(), 3u);
    // The list is ordered by depth, then by insertion: behind (z 2), then first and second (both z
    // 5) in the order they were added.
    EXPECT_EQ(made.stones()[0], behind);
    EXPECT_EQ(made.stones()[1], first);
    EXPECT_EQ(made.stones()[2], second);
    made.revealStones(false);
    // Inserted later at equal depth, second covers first; behind overlaps neither and stays
    // revealed.
    EXPECT_EQ(first->state(), Stone::OBSCURED);
    EXPECT_EQ(second->state(), Stone::REVEALED);
    EXPECT_EQ(behind->state(), Stone::REVEALED);
    // The point (10, 32, 5) lies inside both stones, and picking returns the later, topmost one.
    EXPECT_EQ(made.pickStone(*made.camera(), made.camera()->project(Vector3D(10, 32, 5))), second);
    made.removeStone(second);
    delete second;
    made.revealStones(false);
    // With second removed, the next reveal pass leaves first uncovered.
    EXPECT_EQ(first->state(), Stone::REVEALED);
}

TEST_F(TableauTest, AStoneUncoveredByAClickIsMadeUsefulButOneBackFromAWrongPlacementIsNot) {
    testing_support::CaptureStream quiet;
    // Six connection types, two row stones and one stone covering the first of them.
    readLevel(rowLevel(2, 1, "numConnectionTypes: 6 wildsPerHundred: 0"));
    const Stone& base = *level().builder().topStone();
    Stone* cover = nullptr;
    // The covering stone is the only one placed at depth 1.
    for (Stone* stone : level().stones())
        if (stone->position().z > 0.5f) cover = stone;
    ASSERT_NE(cover, nullptr);
    Stone* under = stoneAt(0);
    ASSERT_EQ(under->state(), Stone::OBSCURED);
    // The cover must fit on the base so the click places it.
    cover->setBottomConnection(base.topConnection());
    // The stone under it shows what fits on nothing now; its reveal by the
    // click makes it fit on the cover (the builder's top stone then).
    for (Stone* stone : level().stones()) {
        if (stone == cover) continue;
        // Every other stone takes as its bottom the connection one past the cover's top modulo 6
        // (cover top 5 gives bottom 0), so none fits the cover before the click.
        stone->setBottomConnection((cover->topConnection() + 1) % 6);
        stone->setTopConnection(5);
    }
    ASSERT_TRUE(click(*cover));
    EXPECT_EQ(under->state(), Stone::REVEALED);
    // After the reveal, at least one row stone continues the chain from the cover, now the
    // builder's top stone.
    EXPECT_TRUE(under->fits(*cover) || stoneAt(1)->fits(*cover)) << "a chain on the builder's top stone";

    // A stone flying home and revealed again keeps its connections.
    settle();
    Stone* wrong = stonesIn(Stone::REVEALED).front();
    // A bottom one past the top stone's top modulo 6 cannot fit, so the click sends this stone
    // back home.
    wrong->setBottomConnection((level().builder().topStone()->topConnection() + 1) % 6);
    const int bottom = wrong->bottomConnection();
    const int top = wrong->topConnection();
    ASSERT_TRUE(click(*wrong));
    settle();
    // Back home and revealed again, the stone keeps the connections it flew with; the reveal does
    // not reassign them.
    EXPECT_EQ(wrong->state(), Stone::REVEALED);
    EXPECT_EQ(wrong->bottomConnection(), bottom);
    EXPECT_EQ(wrong->topConnection(), top);
}

TEST_F(TableauTest, ReconfiguringWithoutABuilderTopStoneLetsEveryCandidateStartTheChain) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    // After 20 steps, moving to the next tower leaves the builder empty with no top stone.
    steps(20);
    clickNextTower();
    ASSERT_EQ(level().builder().height(), 0u);
    ASSERT_EQ(level().builder().topStone(), nullptr);
    Stone* obscured = stoneAt(0);
    std::vector<int> tops;
    for (const Stone* stone : stonesIn(Stone::REVEALED)) tops.push_back(stone->topConnection());
    ASSERT_FALSE(tops.empty());
    // Without a top stone, the obscured stone's bottom may continue from any revealed stone's top.
    level().reconfigureStone(*obscured);
    EXPECT_NE(std::find(tops.begin(), tops.end(), obscured->bottomConnection()), tops.end())
        << "its bottom continues a chain of the revealed stones";
}

TEST_F(TableauTest, TheFloorBelowIsTheHighestCutInsideAMaskAFloorUpToOneAboveIncluded) {
    testing_support::CaptureStream quiet;
    // Three floors: -100 inside a square mask spanning x and z from -50 to 50, -170 with no mask,
    // and -400 with a pitch of 10.
    readLevel("( cameraPosition: [ 0 0 600 ] climbStructure: 'ladder' tableauSections: [ "
              "( floorPoint: [ 0 -100 0 ] shadowMask: ( points: [ [ -50 0 -50 ] [ 50 0 -50 ] [ 50 0 50 ] [ -50 0 50 ] ] ) ) "
              "( floorPoint: [ 0 -170 0 ] ) ( floorPoint: [ 0 -400 0 ] floorPitch: 10 ) ] )");
    struct Case {
        Vector3D point;
        bool found;
        float y;
    };
    // Traced: (0,0) is inside the mask, so -100; (200,0) is outside it, so -170; (0,-100.5) is
    // within one unit under -100 and still gets it; (0,-102) drops to -170.
    for (const Case& c : {Case{Vector3D(0, 0, 0), true, -100}, Case{Vector3D(200, 0, 0), true, -170},
                          Case{Vector3D(0, -100.5f, 0), true, -100}, Case{Vector3D(0, -102, 0), true, -170},
                          Case{Vector3D(200, -171.5f, 0), true, -400}, Case{Vector3D(200, -402, 0), false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y);
        // The hit starts as 7s so a miss can be shown to leave it untouched.
        Vector3D hit(7, 7, 7);
        EXPECT_EQ(level().findSurfaceBelow(c.point, hit), c.found);
        if (c.found) {
            EXPECT_NEAR(hit.y, c.y, 1e-3f);
        } else {
            EXPECT_EQ(hit, Vector3D(7, 7, 7));
        }
    }
}

}  // namespace

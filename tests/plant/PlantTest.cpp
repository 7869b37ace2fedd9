// The plant generator and its growth: the same DNA and seed grow the same
// plant, the saved form rebuilds it, the order of the seeded draws, segment
// chains and their growth windows, evenly spaced parts, maturing, the
// lay-out, hit tests and bounds, and the element budget.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "math/BoundsCollector.h"
#include "plant/Plant.h"
#include "plant/PlantTesting.h"
#include "plant/PlantVisuals.h"

namespace {

using plant::Plant;
using plant_testing::PlantFixture;

// Every drawn value of a stem and its parts, as text (not the lay-out: the
// wobble starts from the run-time generator).
void describePlantStem(const plant::Stem& stem, std::ostringstream& out) {
    out << "stem " << stem.attachPosition.x << ' ' << stem.attachPosition.y << ' ' << stem.angle << ' ' << stem.scale
        << ' ' << stem.wobble.m_speed << ' ' << stem.animationAngle << '\n';
    // Segments are listed with their relative angle and scale, picture flip and growth window.
    for (const plant::Segment& s : stem.segments)
        out << " seg " << s.relativeAngle << ' ' << s.relativeScale << ' ' << s.element.flip << ' ' << s.window.start
            << ' ' << s.window.end << '\n';
    // Child stems are described before the parent's leaves and flowers, depth first, so nested
    // stems keep a fixed place in the text.
    for (const auto& child : stem.children) describePlantStem(*child, out);
    for (const plant::Leaf& leaf : stem.leaves)
        out << " leaf " << leaf.attachPosition.x << ' ' << leaf.attachPosition.y << ' ' << leaf.angle << ' '
            << leaf.scale << '\n';
    for (const plant::Flower& flower : stem.flowers)
        out << " flower " << flower.angle << ' ' << flower.scale << ' ' << flower.window.start << ' '
            << flower.window.end << '\n';
    // A crown is printed only when the stem has one.
    if (stem.crown) out << " crown " << stem.crown->angle << ' ' << stem.crown->scale << ' ' << stem.crown->window.start << '\n';
}

// Opens with the three whole-plant values, then the base if there is one, then each stem; two
// plants with equal text drew the same values everywhere.
std::string describePlant(const Plant& plant) {
    std::ostringstream out;
    out << plant.recursionDepth() << ' ' << plant.maturePerWatering() << ' ' << plant.matureRate() << '\n';
    if (plant.base()) out << "base " << plant.base()->fullScale << ' ' << plant.base()->window.end << '\n';
    for (const auto& stem : plant.stems()) describePlantStem(*stem, out);
    return out.str();
}

class PlantTest : public PlantFixture {
protected:
    void SetUp() override {
        // The fixture's own SetUp runs first, then the picture lists that the genes in these tests
        // name by symbol are defined.
        PlantFixture::SetUp();
        // Pictures 100 high (10 for the leaf and the petals), without coins
        // for mirroring unless asked.
        defineVisuals(
            "[ 'stick' [ ( billboard: ( size: [ 10 100 ] ) heightRatio: 1 flip: 'false' ) ]"
            "  'knotty' [ ( billboard: ( size: [ 10 100 ] ) heightRatio: 1 )"
            "             ( billboard: ( size: [ 12 100 ] ) heightRatio: 1 ) ]"
            "  'single' [ ( billboard: ( size: [ 10 100 ] ) heightRatio: 1 chain: 'false' flip: 'false' ) ]"
            "  'leaf' [ ( billboard: ( size: [ 10 10 ] ) ) ]"
            "  'petal' [ ( billboard: ( size: [ 10 10 ] ) ) ]"
            "  'tuft' [ ( billboard: ( size: [ 20 20 ] ) ) ]"
            "  'pot' [ ( billboard: ( size: [ 40 20 ] ) ) ] ]");
    }
    // The parsed genes are released into the Plant together with an element budget (1000 unless a
    // test asks for less) and the seed.
    std::unique_ptr<Plant> grow(const char16_t* genes, std::uint32_t seed, unsigned limit = 1000) {
        return std::make_unique<Plant>(dna(genes).release(), limit, seed);
    }
    // With the flag true, the target is reached on an update of zero seconds, as the saved-form
    // test shows by reading back exactly 0.7.
    static void matureNow(Plant& plant) {
        plant.setDestinationMaturity(1.0f, true);
        plant.update(0.0f);
    }
};

// Nearly every gene is a range with distinct ends, so a different seed changes the description,
// and the crown flowers on every seed.
constexpr const char16_t* BUSHY_PLANT =
    u"( recursionDepth: [ 1 2 ] matureRate: [ 0.1 0.5 ] base: ( visual: 'pot' scale: [ 0.5 1.5 ] )"
    u"  trunk: ( visual: 'knotty' numAttachments: [ 1 3 ] xRange: [ -1 1 ] angle: [ -20 20 ] scale: [ 0.5 1 ]"
    u"           numSegments: [ 2 4 ] segmentAngle: [ -10 10 ] segmentScale: [ 0.7 1 ] mirror: 'true'"
    u"           animationSpeed: [ 0.5 1 ] animationAngle: [ 1 5 ]"
    u"           foliage: ( visual: 'leaf' numAttachments: [ 1 3 ] yRange: [ 0 1 ] angle: [ -50 50 ] mirror: 'true' )"
    u"           flower: ( numAttachments: [ 0 2 ] yRange: [ 0.5 1 ] ) )"
    u"  branch: ( visual: 'stick' numAttachments: [ 1 2 ] yRange: [ 0.3 0.9 ] angle: [ 20 40 ] scale: [ 0.5 0.8 ]"
    u"            numSegments: [ 1 3 ] )"
    u"  flower: ( inner: 'petal' outer: 'petal' colorInner: [ 1 0 0 1 ] )"
    u"  crown: ( foliage: 'tuft' angle: [ -5 5 ] flower: ( numAttachments: [ 1 2 ] xRange: [ -1 1 ] ) ) )";

// ---- generation ------------------------------------------------------------------------------------

TEST_F(PlantTest, TheSameGenesAndSeedGrowTheSamePlantAndTheSavedFormRebuildsIt) {
    const auto first = grow(BUSHY_PLANT, 4711);
    const auto second = grow(BUSHY_PLANT, 4711);
    EXPECT_EQ(describePlant(*first), describePlant(*second));
    // One seed higher must change the plant, so the equality above is not just two empty
    // descriptions.
    EXPECT_NE(describePlant(*first), describePlant(*grow(BUSHY_PLANT, 4712)));
    ASSERT_FALSE(first->stems().empty());
    ASSERT_NE(first->base(), nullptr);

    // The maturity is set to 0.7 before saving, so the saved form must carry it as well as the
    // genes and the seed.
    first->setDestinationMaturity(0.7f, true);
    first->update(0.0f);
    bang::Dictionary saved;
    first->write(saved);
    // The rebuilt plant starts from empty genes and seed 1; read must replace both, which the seed
    // check of 4711 confirms.
    auto rebuilt = grow(u"( )", 1);
    rebuilt->read(database, saved);
    EXPECT_EQ(describePlant(*rebuilt), describePlant(*first));
    EXPECT_EQ(rebuilt->maturity(), 0.7f);
    EXPECT_EQ(rebuilt->randomSeed(), 4711u);
}

TEST_F(PlantTest, ASmallPlantFromSeedOneDrawsInItsFixedOrder) {
    const auto plant = grow(
        u"( trunk: ( visual: 'stick' numAttachments: [ 1 1 ] angle: [ 0 10 ] scale: [ 1 2 ] numSegments: [ 2 2 ]"
        u"           segmentAngle: [ 0 20 ] segmentScale: [ 0.5 1 ] ) )",
        1);
    // A second generator with the same seed replays the plant's draws, one call here for each draw
    // the plant makes, in the same order.
    math::Random twin(1);
    const float matureRate = twin.nextFloat(0.2f, 0.3f);   // equal ends draw nothing
    const float angle = twin.nextFloat(0.0f, 10.0f);
    const float scale = twin.nextFloat(1.0f, 2.0f);
    // 'stick' has one picture, yet a draw is still spent on choosing it.
    twin.next();   // the first segment's picture
    twin.next();   // the second's
    const float segmentScale = twin.nextFloat(0.5f, 1.0f);
    const float segmentAngle = twin.nextFloat(0.0f, 20.0f);

    EXPECT_EQ(plant->matureRate(), matureRate);
    ASSERT_EQ(plant->stems().size(), 1u);
    const plant::Stem& stem = *plant->stems()[0];
    EXPECT_EQ(stem.angle, angle);
    EXPECT_EQ(stem.scale, scale);
    ASSERT_EQ(stem.segments.size(), 2u);
    // The first segment takes the stem's angle unchanged and uses no segment draw; the segment
    // draws that follow belong to the second segment.
    EXPECT_EQ(stem.segments[0].relativeAngle, angle);
    // Segment values are scaled and turned by the stem's values, for example a stem scale of 1.5
    // and a segment scale of 0.8 give 1.2.
    EXPECT_EQ(stem.segments[1].relativeScale, segmentScale * scale);
    EXPECT_EQ(stem.segments[1].relativeAngle, segmentAngle + angle);
    // The crown's growth window comes last.
    const float crownStart = twin.nextFloat(0.5f, 0.9f);
    ASSERT_NE(stem.crown, nullptr);
    EXPECT_EQ(stem.crown->window.start, crownStart);
}

TEST_F(PlantTest, APictureThatDoesNotChainGivesOneSegment) {
    // 'single' does not chain, so a count of five still yields one segment on each of the two
    // stems.
    const auto plant = grow(u"( trunk: ( visual: 'single' numAttachments: [ 2 2 ] numSegments: [ 5 5 ] ) )", 3);
    ASSERT_EQ(plant->stems().size(), 2u);
    for (const auto& stem : plant->stems()) EXPECT_EQ(stem->segments.size(), 1u);
}

TEST_F(PlantTest, NoSegmentsDrawnStillGivesOne) {
    // A count of zero segments is raised to one.
    const auto plant = grow(u"( trunk: ( visual: 'stick' numAttachments: [ 1 1 ] numSegments: [ 0 0 ] ) )", 3);
    ASSERT_EQ(plant->stems().size(), 1u);
    EXPECT_EQ(plant->stems()[0]->segments.size(), 1u);
}

// Six segments on a trunk with a branch at depth 1 and depth 2 show the window rule at the top and
// at the bottom of the tree.
TEST_F(PlantTest, SegmentWindowsFollowTheirIndexAndDepth) {
    const auto plant = grow(
        u"( recursionDepth: [ 2 2 ] trunk: ( visual: 'stick' numAttachments: [ 1 1 ] numSegments: [ 6 6 ] )"
        u"  branch: ( visual: 'stick' numAttachments: [ 1 1 ] yRange: [ 1 1 ] numSegments: [ 6 6 ] ) )",
        9);
    ASSERT_EQ(plant->stems().size(), 1u);
    const plant::Stem& trunk = *plant->stems()[0];
    ASSERT_EQ(trunk.segments.size(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        // Trunk segment i starts at 0.1·i and lasts 0.2, so segment 5 runs from 0.5 to 0.7.
        EXPECT_FLOAT_EQ(trunk.segments[i].window.start, 0.1f * i) << i;
        EXPECT_FLOAT_EQ(trunk.segments[i].window.end, 0.1f * i + 0.2f) << i;
    }
    // A recursion depth of 2 gives exactly two nested branches under the trunk, and the deepest
    // has no children.
    ASSERT_EQ(trunk.children.size(), 1u);
    ASSERT_EQ(trunk.children[0]->children.size(), 1u);
    const plant::Stem& deepest = *trunk.children[0]->children[0];
    EXPECT_TRUE(deepest.children.empty());
    ASSERT_EQ(deepest.segments.size(), 6u);
    // At depth 2 the windows start 0.4 later, so index 4 starts at 0.4 + 0.4 = 0.8, and index 5,
    // which would start at 0.9, stays at 0.8.
    EXPECT_FLOAT_EQ(deepest.segments[0].window.start, 0.4f);
    EXPECT_FLOAT_EQ(deepest.segments[4].window.start, 0.8f);
    EXPECT_FLOAT_EQ(deepest.segments[5].window.start, 0.8f);
}

TEST_F(PlantTest, EvenlySpacedPartsTakeNoDraws) {
    // spaceConstant spreads the three leaves evenly over yRange, (0.8 − 0.2) / 2 = 0.3 apart, and
    // sets x to 0 despite xRange [ -1 1 ].
    const auto plant = grow(
        u"( trunk: ( visual: 'stick' numAttachments: [ 1 1 ]"
        u"           foliage: ( visual: 'leaf' numAttachments: [ 3 3 ] spaceConstant: 'true'"
        u"                      xRange: [ -1 1 ] yRange: [ 0.2 0.8 ] ) ) )",
        5);
    const plant::Stem& stem = *plant->stems()[0];
    ASSERT_EQ(stem.leaves.size(), 3u);
    const float expected[] = {0.2f, 0.5f, 0.8f};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(stem.leaves[i].attachPosition.x, 0.0f);
        EXPECT_FLOAT_EQ(stem.leaves[i].attachPosition.y, expected[i]);
    }
}

TEST_F(PlantTest, BaseAndFlowerWindowsStayInTheirStretches) {
    // Five seeds spread far apart test the stretches: the base finishes between 0.3 and 0.6, and
    // crown flowers start at 0.8 or later and end by 1 (with 1e-6 slack for rounding).
    for (std::uint32_t seed : {1u, 2u, 77u, 1234u, 30000u}) {
        const auto plant = grow(BUSHY_PLANT, seed);
        ASSERT_NE(plant->base(), nullptr);
        EXPECT_GE(plant->base()->window.end, 0.3f);
        EXPECT_LE(plant->base()->window.end, 0.6f);
        unsigned flowers = 0;
        for (const auto& stem : plant->stems()) {
            ASSERT_NE(stem->crown, nullptr);
            for (const plant::Flower& flower : stem->crown->flowers) {
                ++flowers;
                EXPECT_GE(flower.window.start, 0.8f);
                EXPECT_LE(flower.window.end, 1.0f + 1e-6f);
            }
        }
        // The crown's flower count is drawn from [ 1 2 ], so each seed must give at least one
        // flower and the loop is never empty.
        EXPECT_GT(flowers, 0u);
    }
}

TEST_F(PlantTest, AMissingPictureListLeavesThePartOut) {
    // Names with no picture list drop the leaves entirely, while the crown is still made, only
    // without foliage.
    const auto plant = grow(
        u"( trunk: ( visual: 'stick' numAttachments: [ 1 1 ] foliage: ( visual: 'noSuchLeaf' numAttachments: [ 2 2 ] ) )"
        u"  crown: ( foliage: 'noSuchTuft' ) )",
        5);
    ASSERT_EQ(plant->stems().size(), 1u);
    EXPECT_TRUE(plant->stems()[0]->leaves.empty());
    ASSERT_NE(plant->stems()[0]->crown, nullptr);
    EXPECT_EQ(plant->stems()[0]->crown->foliage, nullptr);
    const auto bare = grow(u"( trunk: ( visual: 'noSuchStick' numAttachments: [ 1 1 ] ) )", 5);
    ASSERT_EQ(bare->stems().size(), 1u);
    EXPECT_TRUE(bare->stems()[0]->segments.empty());
    // A trunk with no segments still updates, and randomCrownPoint gives x 0.
    bare->update(1.0f);
    EXPECT_EQ(bare->randomCrownPoint().x, 0.0f);
}

TEST_F(PlantTest, HugeCountsAreBounded) {
    // Counts in the billions with a budget of 30: growing still finishes with stems, and the plant
    // reports that it is over budget.
    const auto plant = grow(
        u"( recursionDepth: [ 4000000000 4000000000 ]"
        u"  trunk: ( visual: 'stick' numAttachments: [ 3000000000 3000000000 ] numSegments: [ 3000000000 3000000000 ] )"
        u"  branch: ( visual: 'stick' numAttachments: [ 2 2 ] yRange: [ 1 1 ] ) )",
        5, 30);
    EXPECT_FALSE(plant->stems().empty());
    EXPECT_TRUE(plant->isOverBudget());
}

// ---- growth and lay-out ----------------------------------------------------------------------------

TEST_F(PlantTest, AQuarterPerSecondMaturesInFourSecondsAndStays) {
    // Equal ends fix the rate at 0.25 per second: 2 s reach 0.5, 4 s reach 1, and 3 more seconds
    // do not go past 1.
    const auto plant = grow(u"( matureRate: [ 0.25 0.25 ] )", 1);
    plant->water();
    EXPECT_EQ(plant->destinationMaturity(), 1.0f);
    plant->update(2.0f);
    EXPECT_FLOAT_EQ(plant->maturity(), 0.5f);
    plant->update(2.0f);
    EXPECT_FLOAT_EQ(plant->maturity(), 1.0f);
    plant->update(3.0f);
    EXPECT_EQ(plant->maturity(), 1.0f);
    // Without the flag the maturity moves at the same rate towards 0.9, so 0.2 s take it from 1 to
    // 1 − 0.05 = 0.95.
    plant->setDestinationMaturity(0.9f, false);
    plant->update(0.2f);
    EXPECT_FLOAT_EQ(plant->maturity(), 0.95f);
}

TEST_F(PlantTest, ASegmentPointingBelowTheGroundIsMirroredUpward) {
    // At 150 degrees the one 100-high segment would point below the ground; its end lies at
    // 100·cos 30° ≈ 86.6 above it instead.
    const auto plant = grow(u"( trunk: ( visual: 'single' numAttachments: [ 1 1 ] angle: [ 150 150 ] ) )", 1);
    matureNow(*plant);
    const plant::Segment& segment = plant->stems()[0]->segments[0];
    EXPECT_GT(segment.end.y, 0.0f);
    EXPECT_NEAR(segment.end.y, 100.0f * std::cos(30.0f * 3.14159265f / 180.0f), 1e-2f);
    math::Vector2D along(0.0f, 100.0f);
    // The end equals (0, 100) turned by currentAngle, so currentAngle holds the mirrored angle and
    // not the drawn one.
    along.rotate(segment.currentAngle);
    EXPECT_NEAR(along.x, segment.end.x, 1e-2f);
    EXPECT_NEAR(along.y, segment.end.y, 1e-2f);
}

TEST_F(PlantTest, WithoutABaseStemsStandAtTheOriginAndChainTipToTail) {
    // With no base, both stems stand at the origin despite xRange [ -1 1 ], and each segment
    // starts where the one before it ends.
    const auto plant = grow(
        u"( trunk: ( visual: 'stick' numAttachments: [ 2 2 ] xRange: [ -1 1 ] numSegments: [ 3 3 ]"
        u"           segmentAngle: [ 10 10 ] ) )",
        1);
    matureNow(*plant);
    for (const auto& stem : plant->stems()) {
        EXPECT_EQ(stem->attachPoint, math::Vector2D(0.0f, 0.0f));
        EXPECT_EQ(stem->segments[0].start, math::Vector2D(0.0f, 0.0f));
        EXPECT_EQ(stem->segments[1].start, stem->segments[0].end);
        // stemPointAt maps (0, 1) to the tip of the last segment and (0, 0) to the start of the
        // first, and the crown sits at the tip.
        EXPECT_EQ(plant::stemPointAt(*stem, math::Vector2D(0.0f, 1.0f)), stem->segments[2].end);
        EXPECT_EQ(plant::stemPointAt(*stem, math::Vector2D(0.0f, 0.0f)), stem->segments[0].start);
        EXPECT_EQ(stem->crown->position, stem->segments[2].end);
    }
}

TEST_F(PlantTest, HitTestsAndBoundsFollowThePictures) {
    const auto plant = grow(u"( trunk: ( visual: 'single' numAttachments: [ 1 1 ] ) )", 1);
    // Before it grows nothing has a size.
    EXPECT_FALSE(plant->hitTest(math::Vector2D(0.0f, 0.0f)));
    matureNow(*plant);
    // The picture is 10 wide, so a point 2 from the stem hits and one 30 away does not.
    EXPECT_TRUE(plant->hitTest(math::Vector2D(2.0f, 0.0f)));
    EXPECT_FALSE(plant->hitTest(math::Vector2D(30.0f, 0.0f)));
    math::BoundsCollector collector(true, true);
    plant->collectBounds(collector);
    ASSERT_TRUE(collector.hasAny());
    // The bounds match the 10 by 100 picture of the single segment.
    EXPECT_FLOAT_EQ(collector.bounds().m_w, 10.0f);
    EXPECT_FLOAT_EQ(collector.bounds().m_h, 100.0f);
}

// ---- the element budget ----------------------------------------------------------------------------

TEST_F(PlantTest, TheBudgetHidesTheStemThatPassesItAndEverythingAfter) {
    // Each stem has eight segments and two leaves, ten elements in all, so the first three stems
    // fill the budget of 30 exactly and the fourth would take it to 40.
    const auto plant = grow(
        u"( trunk: ( visual: 'stick' numAttachments: [ 5 5 ] numSegments: [ 8 8 ]"
        u"           foliage: ( visual: 'leaf' numAttachments: [ 2 2 ] yRange: [ 0 1 ] ) ) )",
        1, 30);
    ASSERT_EQ(plant->stems().size(), 5u);
    const bool expected[] = {true, true, true, false, false};
    // The stem that would pass the budget is hidden, and so is every stem after it.
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(plant->stems()[i]->visible, expected[i]) << i;
    EXPECT_EQ(plant->elementCount(), 30u);
    EXPECT_TRUE(plant->isOverBudget());

    // Raising the budget shows all five stems again, and the count becomes 5 × 10 = 50.
    plant->applyElementBudget(1000);
    for (const auto& stem : plant->stems()) EXPECT_TRUE(stem->visible);
    EXPECT_EQ(plant->elementCount(), 50u);
    EXPECT_FALSE(plant->isOverBudget());
}

}  // namespace

// Plant DNA: the dictionary form (only what differs from the defaults is
// written, ranges keep their order, wrong types count as absent), cloning,
// and crossing on run-time coins.

#include <gtest/gtest.h>

#include <memory>

#include "bang/Lookup.h"
#include "math/Random.h"
#include "plant/DNA.h"
#include "plant/PlantTesting.h"

namespace {

using plant::DNA;
using plant_testing::PlantFixture;

// Adds two helpers on top of the fixture's database and its dna helper, both built on write and
// read, so the tests can check a whole DNA through its dictionary form.
class DNATest : public PlantFixture {
protected:
    // The DNA written and read back.
    std::unique_ptr<DNA> roundTrip(const DNA& original) {
        bang::Dictionary written;
        original.write(written);
        auto back = std::make_unique<DNA>();
        back->read(database, written);
        return back;
    }
    // Compares the display text of the two written forms instead of field by field, so every gene
    // that write covers is checked at once, and genes left at their defaults match by both being
    // absent.
    static bool sameGenes(const DNA& a, const DNA& b) {
        bang::Dictionary writtenA;
        bang::Dictionary writtenB;
        a.write(writtenA);
        b.write(writtenB);
        return bang::Token(writtenA).toDisplayString() == bang::Token(writtenB).toDisplayString();
    }
};

// ---- the dictionary form --------------------------------------------------------------------------

TEST_F(DNATest, TheDefaultsWriteNothingAndAnEmptyDictionaryReadsThem) {
    bang::Dictionary written;
    DNA().write(written);
    EXPECT_TRUE(written.isEmpty());

    // An empty dictionary leaves every gene at its default, so the values checked below are the
    // defaults themselves.
    const auto read = dna(u"( )");
    EXPECT_EQ(read->recursionDepth.m_first, 0u);
    EXPECT_EQ(read->maturePerWatering.m_second, 1.0f);
    EXPECT_EQ(read->matureRate.m_first, 0.2f);
    EXPECT_EQ(read->matureRate.m_second, 0.3f);
    EXPECT_EQ(read->trunk.numSegments.m_first, 1u);
    EXPECT_EQ(read->trunk.scale.m_first, 1.0f);
    EXPECT_EQ(read->trunk.visual, Symbol::empty());
    EXPECT_EQ(read->crown.scale.m_second, 1.0f);
    EXPECT_EQ(read->flower.colorInner, Color(1, 1, 1, 1));
    // Neither flower test holds with only the default genes.
    EXPECT_FALSE(read->hasFlowers());
    EXPECT_FALSE(read->crownHasFlowers());
}

TEST_F(DNATest, OnlyARangeThatDiffersFromItsDefaultIsWritten) {
    // Assigning the default range explicitly still writes nothing, so the comparison is by value
    // and not by whether the gene was ever set.
    DNA genes;
    genes.matureRate = math::FloatRange(0.2f, 0.3f);
    bang::Dictionary written;
    genes.write(written);
    EXPECT_TRUE(written.isEmpty());

    // (0.2, 0.2) differs from the default (0.2, 0.3) only in its second end, and that alone is
    // enough to have it written.
    genes.matureRate = math::FloatRange(0.2f, 0.2f);
    genes.write(written);
    math::FloatRange back;
    // ASSERT so the checks below never read a range that the lookup did not fill.
    ASSERT_TRUE(bang::lookup(written, Symbol(u"matureRate"), bang::TYPE_ARRAY, back));
    EXPECT_EQ(back.m_first, 0.2f);
    EXPECT_EQ(back.m_second, 0.2f);
}

TEST_F(DNATest, AReversedRangeStaysReversedAndDrawsBetweenItsEnds) {
    // [ 5 2 ] has its first end above its second, and reading keeps that order instead of swapping
    // the ends.
    const auto read = dna(u"( recursionDepth: [ 5 2 ] trunk: ( visual: 'stick' angle: [ 5 2 ] ) )");
    EXPECT_EQ(read->recursionDepth.m_first, 5u);
    EXPECT_EQ(read->recursionDepth.m_second, 2u);
    const auto back = roundTrip(*read);
    EXPECT_EQ(back->recursionDepth.m_first, 5u);
    EXPECT_EQ(back->recursionDepth.m_second, 2u);
    EXPECT_EQ(back->trunk.angle.m_first, 5.0f);
    EXPECT_EQ(back->trunk.angle.m_second, 2.0f);

    // A fixed seed makes the fifty draws repeat; each must land between 2 and 5 even though the
    // range runs downward.
    math::Random generator(7);
    for (int i = 0; i < 50; ++i) {
        const std::uint32_t depth = back->recursionDepth.random(generator);
        EXPECT_GE(depth, 2u);
        EXPECT_LE(depth, 5u);
        const float angle = back->trunk.angle.random(generator);
        EXPECT_GE(angle, 2.0f);
        EXPECT_LE(angle, 5.0f);
    }
}

TEST_F(DNATest, EveryGeneRoundTrips) {
    // Every gene is set away from its default here, so the round trip and the clone below have
    // something to write for each one.
    const auto read = dna(
        u"( recursionDepth: [ 1 2 ] maturePerWatering: [ 0.5 0.5 ] matureRate: [ 0.1 0.4 ]"
        u"  base: ( visual: 'pot' scale: [ 2 3 ] )"
        u"  trunk: ( visual: 'stick' numSegments: [ 3 4 ] segmentAngle: [ -5 5 ] segmentScale: [ 0.9 0.8 ]"
        u"           xRange: [ -1 1 ] yRange: [ 0 0.5 ] numAttachments: [ 1 2 ] angle: [ -10 10 ]"
        u"           scale: [ 0.5 0.6 ] mirror: 'true' spaceConstant: 'true' animationSpeed: [ 1 2 ]"
        u"           animationAngle: [ 3 4 ]"
        u"           foliage: ( visual: 'leaf' numAttachments: [ 2 2 ] mirror: 'true' )"
        u"           flower: ( numAttachments: [ 1 1 ] yRange: [ 1 1 ] ) )"
        u"  branch: ( visual: 'twig' )"
        u"  flower: ( inner: 'petalIn' outer: 'petalOut' colorInner: [ 1 0 0 1 ] colorOuter: [ 0 0 1 0.5 ] )"
        u"  crown: ( foliage: 'tuft' angle: [ -3 3 ] scale: [ 1 2 ] flower: ( numAttachments: [ 2 3 ] ) ) )");
    EXPECT_TRUE(read->trunk.mirror);
    EXPECT_TRUE(read->trunk.foliage.mirror);
    EXPECT_EQ(read->trunk.foliage.visual, Symbol(u"leaf"));
    EXPECT_EQ(read->flower.colorOuter, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(read->crown.flower.numAttachments.m_second, 3u);
    EXPECT_TRUE(read->hasFlowers());
    EXPECT_TRUE(read->crownHasFlowers());

    const auto back = roundTrip(*read);
    // sameGenes already covers the whole written form; the two field checks after it are spot
    // checks on the rebuilt copy.
    EXPECT_TRUE(sameGenes(*read, *back));
    EXPECT_EQ(back->base.visual, Symbol(u"pot"));
    EXPECT_EQ(back->trunk.segmentScale.m_first, 0.9f);
    // clone hands back a raw pointer, which the unique_ptr takes over here.
    const std::unique_ptr<DNA> copy(read->clone());
    EXPECT_TRUE(sameGenes(*read, *copy));
}

TEST_F(DNATest, OnlyTheSymbolFalseIsFalse) {
    // mirror: 0 is a number and mirror: 'no' a different symbol, yet both read as true; only the
    // symbol 'false' turns a switch off.
    const auto read = dna(u"( trunk: ( mirror: 0 spaceConstant: 'false' ) branch: ( mirror: 'no' ) )");
    EXPECT_TRUE(read->trunk.mirror);
    EXPECT_FALSE(read->trunk.spaceConstant);
    EXPECT_TRUE(read->branch.mirror);
}

TEST_F(DNATest, AValueOfTheWrongTypeCountsAsAbsent) {
    // Each gene below is given in the wrong shape: a symbol or an array where a dictionary
    // belongs, a number where a range belongs, a one-element array, and a quoted string where a
    // symbol belongs.
    const auto read = dna(
        u"( trunk: 'stick' branch: [ 1 2 ] crown: ( flower: 3 foliage: 'tuft' )"
        u"  recursionDepth: 4 matureRate: [ 1 ] base: ( visual: \"pot\" scale: [ 2 2 ] ) )");
    EXPECT_EQ(read->trunk.visual, Symbol::empty());
    EXPECT_EQ(read->branch.visual, Symbol::empty());
    // A bad flower entry in the crown does not stop its well-formed foliage symbol from being
    // read.
    EXPECT_EQ(read->crown.foliage, Symbol(u"tuft"));
    EXPECT_FALSE(read->crownHasFlowers());
    // recursionDepth: 4 is a plain number, not a range, so the default second end 0 stays.
    EXPECT_EQ(read->recursionDepth.m_second, 0u);
    // [ 1 ] has only one element, so the default range (0.2, 0.3) is kept.
    EXPECT_EQ(read->matureRate.m_second, 0.3f);
    // "pot" in double quotes is a string, not a symbol, so the visual stays empty while its
    // sibling scale is still read.
    EXPECT_EQ(read->base.visual, Symbol::empty());
    EXPECT_EQ(read->base.scale.m_first, 2.0f);
}

// ---- crossing -------------------------------------------------------------------------------------

TEST_F(DNATest, ParentsWithoutATrunkGiveAChildWithoutOne) {
    const auto a = dna(u"( branch: ( visual: 'twig' ) flower: ( inner: 'in' ) )");
    const auto b = dna(u"( crown: ( foliage: 'tuft' ) )");
    for (std::uint32_t seed : {1u, 2u, 3u, 17u, 99u}) {
        // cross draws from the global run-time generator, so seeding it here makes each pass
        // repeat; five seeds guard against the result depending on a lucky draw.
        math::seedRandom(seed);
        const std::unique_ptr<DNA> child(DNA::cross(*a, *b));
        // The trunk stays entirely at its defaults: an empty visual and one segment.
        EXPECT_EQ(child->trunk.visual, Symbol::empty()) << seed;
        EXPECT_EQ(child->trunk.numSegments.m_first, 1u) << seed;
    }
}

TEST_F(DNATest, WithoutCrownsTheChildFlowersExactlyWhenThePartnerDoes) {
    const auto flowering = dna(u"( flower: ( inner: 'in' outer: 'out' ) )");
    const auto plain = dna(u"( )");
    for (std::uint32_t seed : {1u, 2u, 3u, 17u, 99u}) {
        math::seedRandom(seed);
        // The partner, the second argument, passes its flowers on for every seed tried.
        const std::unique_ptr<DNA> fromPartner(DNA::cross(*plain, *flowering));
        EXPECT_EQ(fromPartner->flower.inner, Symbol(u"in")) << seed;
        EXPECT_EQ(fromPartner->flower.outer, Symbol(u"out")) << seed;
        // Kept as the game has always bred: the breeding plant's own flowers
        // are not passed on without crowns.
        const std::unique_ptr<DNA> fromBreeder(DNA::cross(*flowering, *plain));
        // With the arguments swapped, the child ends up with no flowers for every seed tried.
        EXPECT_FALSE(fromBreeder->hasFlowers()) << seed;
    }
}

TEST_F(DNATest, ACrownFromOneParentIsInheritedOnACoinOnlyWhenTheChildFlowers) {
    const auto crowned = dna(u"( crown: ( foliage: 'tuft' ) flower: ( inner: 'in' ) )");
    // Both parents flower, but only the first has a crown.
    const auto bare = dna(u"( flower: ( inner: 'in' ) )");
    // Five picks, the flower's parent, two colours, the exchange, the crown's
    // angle and scale, then the coin for the foliage.
    std::vector<bool> coins(11, true);
    // The twelfth coin is false, so the tuft is not passed on; setting it to true below passes it
    // on.
    coins.push_back(false);
    // The ASSERT stops the test if the coin script is not accepted, since the expected foliage
    // depends on it.
    ASSERT_TRUE(plant_testing::scriptRuntimeCoins(coins));
    std::unique_ptr<DNA> child(DNA::cross(*crowned, *bare));
    EXPECT_EQ(child->crown.foliage, Symbol::empty());
    // Only the last coin changes and the list is scripted again before the second cross, so that
    // coin alone decides the foliage.
    coins.back() = true;
    ASSERT_TRUE(plant_testing::scriptRuntimeCoins(coins));
    child.reset(DNA::cross(*crowned, *bare));
    EXPECT_EQ(child->crown.foliage, Symbol(u"tuft"));

    // Without flowers the crown is always inherited.
    const auto crownedPlain = dna(u"( crown: ( foliage: 'tuft' ) )");
    const auto barePlain = dna(u"( )");
    for (std::uint32_t seed : {1u, 2u, 3u, 17u, 99u}) {
        math::seedRandom(seed);
        // The crowned plant is the second argument here, and its tuft reaches the child for every
        // seed tried.
        child.reset(DNA::cross(*barePlain, *crownedPlain));
        EXPECT_EQ(child->crown.foliage, Symbol(u"tuft")) << seed;
    }
}

TEST_F(DNATest, ABranchFromOneParentComesWholeOrNotAtAll) {
    // Only the first parent has a trunk, with a non-default segment count and its own foliage, so
    // a partial copy would show as a mix of these and the defaults.
    const auto a = dna(u"( trunk: ( visual: 'stick' numSegments: [ 4 4 ] foliage: ( visual: 'leaf' ) ) )");
    const auto b = dna(u"( )");
    bool sawWhole = false;
    bool sawNone = false;
    // Nineteen seeds are tried, and each outcome is recorded so that both can be required at the
    // end.
    for (std::uint32_t seed = 1; seed < 20; ++seed) {
        math::seedRandom(seed);
        const std::unique_ptr<DNA> child(DNA::cross(*a, *b));
        if (child->trunk.visual == Symbol(u"stick")) {
            sawWhole = true;
            EXPECT_EQ(child->trunk.numSegments.m_first, 4u);
            EXPECT_EQ(child->trunk.foliage.visual, Symbol(u"leaf"));
        } else {
            sawNone = true;
            EXPECT_EQ(child->trunk.numSegments.m_first, 1u);
            EXPECT_EQ(child->trunk.foliage.visual, Symbol::empty());
        }
    }
    // Both outcomes must appear among the seeds, which shows the inheritance comes from a draw and
    // not from a fixed rule.
    EXPECT_TRUE(sawWhole);
    EXPECT_TRUE(sawNone);
}

}  // namespace

/*
 * Checks the seeded generator and the free helpers that draw from one shared generator. It covers
 * the exact raw sequence for a fixed seed, how seeds are reduced, and how nextInt, nextFloat and
 * nextBool each derive from a single raw draw. It also covers range types that swap reversed ends
 * and draw from either a given generator or the shared one. Tests that compare against earlier
 * draws seed the shared generator first, so they depend on that order and not on what ran before.
 */
#include <gtest/gtest.h>

#include <set>

#include "math/Random.h"
#include "math/Range.h"
#include "platform/RuntimeRandom.h"

namespace {

TEST(RandomTest, GeneratorSequenceFromSeedOne) {
    math::Random generator(1);
    // Pinned raw outputs for seed 1. Any change to the step, or to how an output is taken from the
    // state, breaks this list.
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (int value : expected) EXPECT_EQ(generator.next(), value);
}

TEST(RandomTest, FirstStepOfSeedOneLeavesKnownState) {
    math::Random generator(1);
    generator.next();
    EXPECT_EQ(generator.seed(), 1103527590u);
}

TEST(RandomTest, SeedIsTakenModulo32767) {
    struct Case {
        std::uint32_t seed;
        std::uint32_t state;
    };
    // 40000 reduces to 40000 - 32767 = 7233, and 32767 itself reduces to state 0.
    for (const Case& c : {Case{32767, 0}, Case{40000, 7233}, Case{5, 5}, Case{0xFFFFFFFFu, 0xFFFFFFFFu % 32767u}}) {
        math::Random generator;
        generator.setSeed(c.seed);
        EXPECT_EQ(generator.seed(), c.state) << c.seed;
    }
    EXPECT_EQ(math::Random::max(), 0x7FFF);
}

TEST(RandomTest, GeneratorDrawsStayInsideTheirRanges) {
    math::Random generator(77);
    for (int i = 0; i < 2000; ++i) {
        const float f = generator.nextFloat(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        const int n = generator.nextInt(-3, 3);
        EXPECT_GE(n, -3);
        EXPECT_LE(n, 3);
    }
    // Reversed ends are not swapped here: nextInt returns the first end and nextFloat returns the
    // second.
    EXPECT_EQ(generator.nextInt(6, 5), 6);
    EXPECT_EQ(generator.nextFloat(6.0f, 5.0f), 5.0f);
}

TEST(RandomTest, GeneratorDerivedDrawsFollowTheRawSequence) {
    math::Random reference(9);
    math::Random generator(9);
    for (int i = 0; i < 20; ++i) {
        // The reference advances one raw step per iteration, so each derived draw must also
        // consume exactly one step or later iterations drift. Because nextInt(10, 14) spans five
        // values, a raw 23 gives 10 + 23 % 5 = 13.
        const int raw = reference.next();
        switch (i % 3) {
            case 0: EXPECT_EQ(generator.nextBool(), raw % 2 == 0); break;
            case 1: EXPECT_EQ(generator.nextInt(10, 14), 10 + raw % 5); break;
            default: EXPECT_FLOAT_EQ(generator.nextFloat(1.0f, 3.0f), 1.0f + raw / 32767.0f * 2.0f); break;
        }
    }
}

TEST(RandomTest, RunTimeHelpersUseTheSharedGenerator) {
    platform::seedRuntimeRandom(1234);
    const int first = platform::runtimeRandom();
    const int second = platform::runtimeRandom();
    // Re-seeding with the same value restarts the shared sequence, so the math helpers must see
    // the same two raw values that the platform calls drew.
    math::seedRandom(1234);
    EXPECT_EQ(math::random(), first);
    EXPECT_EQ(math::randomInt(100, 109), 100 + second % 10);

    math::seedRandom(1234);
    EXPECT_FLOAT_EQ(math::randomFloat(0.0f, 10.0f), static_cast<float>(first / 32767.0 * 10.0));
    EXPECT_EQ(math::randomBool(), second % 2 == 0);
}

TEST(RandomTest, EmptyOrReversedEndsGiveOneEnd) {
    EXPECT_EQ(math::randomFloat(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(math::randomFloat(6.0f, 5.0f), 5.0f);
    EXPECT_EQ(math::randomInt(6, 5), 6);
    EXPECT_EQ(math::randomInt(4, 4), 4);
}

TEST(RandomTest, WidestIntegerRangeDoesNotOverflow) {
    math::seedRandom(3);
    for (int i = 0; i < 100; ++i) {
        // The span of 2^32 values does not fit in an int. Raw draws are at most 32767, so results
        // stay within the lowest 32768 values.
        const int n = math::randomInt(INT32_MIN, INT32_MAX);
        EXPECT_GE(n, INT32_MIN);
        EXPECT_LE(n, INT32_MIN + 32767);
    }
}

TEST(RandomTest, BothEndsOfAFloatRangeAreReachable) {
    // The raw values 0 and 32767 give exactly the two ends.
    math::seedRandom(1);
    bool low = false, high = false;
    // Stops early once both ends have been seen.
    for (int i = 0; i < 200000 && !(low && high); ++i) {
        const float f = math::randomFloat(2.0f, 4.0f);
        low = low || f == 2.0f;
        high = high || f == 4.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST(RangeTest, RangesOrderTheirEndsFirst) {
    math::Random generator(5);
    const math::FloatRange floats(3.0f, 1.0f);
    const math::IntRange ints(4, -4);
    const math::UIntRange uints(9, 7);
    std::set<int> seenInts;
    std::set<unsigned> seenUInts;
    for (int i = 0; i < 500; ++i) {
        // Odd iterations draw from the shared generator and even ones from the local generator.
        // Both must respect the swapped ends.
        const float f = i % 2 ? floats.random() : floats.random(generator);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 3.0f);
        seenInts.insert(i % 2 ? ints.random() : ints.random(generator));
        seenUInts.insert(i % 2 ? uints.random() : uints.random(generator));
    }
    // All nine values from -4 to 4 inclusive must appear within 500 draws.
    EXPECT_EQ(seenInts.size(), 9u);
    EXPECT_EQ(*seenInts.begin(), -4);
    EXPECT_EQ(*seenInts.rbegin(), 4);
    EXPECT_EQ(seenUInts, (std::set<unsigned>{7, 8, 9}));
}

TEST(RangeTest, DefaultRangesAreZero) {
    math::Random generator(5);
    EXPECT_EQ(math::FloatRange().random(generator), 0.0f);
    EXPECT_EQ(math::IntRange().random(), 0);
    EXPECT_EQ(math::UIntRange().random(generator), 0u);
}

}  // namespace

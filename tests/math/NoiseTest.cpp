/*
 * Tests the 3D noise functions. noise3D is zero at every whole-number point, repeats every 256
 * units, stays within about 1 and changes little over small steps. fractalNoise3D and turbulence3D
 * sum octaves of noise3D at doubling frequencies with scaled weights. NoiseField samples noise3D
 * at a point shifted by its offset plus direction times speed times time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/Noise.h"
#include "math/Random.h"

namespace {

TEST(NoiseTest, ZeroAtWholeNumberPoints) {
    for (float x : {-300.0f, -1.0f, 0.0f, 1.0f, 7.0f, 255.0f, 256.0f, 1000.0f})
        for (float y : {-2.0f, 0.0f, 42.0f})
            for (float z : {-5.0f, 3.0f, 511.0f}) EXPECT_EQ(math::noise3D(math::Vector3D(x, y, z)), 0.0f);
}

TEST(NoiseTest, KnownValues) {
    EXPECT_NEAR(math::noise3D(math::Vector3D(3.14f, 42.0f, 7.0f)), 0.136920f, 1e-5f);
    // The lattice repeats every 256 units.
    EXPECT_NEAR(math::noise3D(math::Vector3D(3.14f - 256.0f, 42.0f, 7.0f + 512.0f)), 0.136920f, 1e-4f);
}

TEST(NoiseTest, StaysWithinAboutOneAndVariesSmoothly) {
    math::Random generator(11);
    for (int i = 0; i < 1000; ++i) {
        const math::Vector3D p(generator.nextFloat(-50, 50), generator.nextFloat(-50, 50), generator.nextFloat(-50, 50));
        const float n = math::noise3D(p);
        EXPECT_LE(std::fabs(n), 1.1f);
        const float nearby = math::noise3D(p + math::Vector3D(0.001f, 0.001f, 0.001f));
        EXPECT_LT(std::fabs(nearby - n), 0.05f);
    }
}

TEST(NoiseTest, FractalAndTurbulenceSumOctaves) {
    const math::Vector3D p(0.3f, 1.7f, -2.2f);
    math::Vector3D twice = p;
    twice *= 2.0f;
    math::Vector3D four = p;
    four *= 4.0f;

    EXPECT_EQ(math::fractalNoise3D(p, 0, 2.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(math::fractalNoise3D(p, 1, 2.0f, 0.5f), math::noise3D(p));
    // Octave k samples at p times 2^k with weight 0.5^k; zero octaves give 0, and one octave is
    // plain noise3D.
    EXPECT_FLOAT_EQ(math::fractalNoise3D(p, 3, 2.0f, 0.5f),
                    math::noise3D(p) + math::noise3D(twice) * 0.5f + math::noise3D(four) * 0.25f);
    // turbulence3D takes only a weight factor; its frequencies still double, and octave k has
    // weight 0.25^k.
    EXPECT_FLOAT_EQ(math::turbulence3D(p, 3, 0.25f),
                    math::noise3D(p) + math::noise3D(twice) * 0.25f + math::noise3D(four) * 0.0625f);
}

TEST(NoiseTest, FieldSamplesAlongItsDirection) {
    // Seeded first because a new field starts with a unit offset and a unit direction, which the
    // checks below then replace.
    math::seedRandom(8);
    math::NoiseField field;
    EXPECT_EQ(field.m_time, 0.0f);
    EXPECT_EQ(field.m_speed, 1.0f);
    EXPECT_NEAR(field.m_offset.length(), 1.0f, 1e-5f);
    EXPECT_NEAR(field.m_direction.length(), 1.0f, 1e-5f);

    field.m_offset.set(0.5f, 0.25f, 0.125f);
    field.m_direction.set(1.0f, 0.0f, 0.0f);
    field.m_speed = 2.0f;
    field.m_time = 0.75f;
    // The sample point is offset + direction * speed * time = (0.5 + 1.5, 0.25, 0.125); sample
    // adds its own point, giving (3, 1.25, 1.125).
    EXPECT_FLOAT_EQ(field.sampleOrigin(), math::noise3D(math::Vector3D(2.0f, 0.25f, 0.125f)));
    EXPECT_FLOAT_EQ(field.sample(math::Vector3D(1.0f, 1.0f, 1.0f)), math::noise3D(math::Vector3D(3.0f, 1.25f, 1.125f)));
}

}  // namespace

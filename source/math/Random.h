#pragma once
// Random numbers: thin wrappers of the run-time generator (values 0..32767),
// which most of the game shares, and math::Random, a seedable generator of its
// own for sequences that must repeat.

#include <cstdint>

namespace math {

// Seeds the shared run-time generator.
void seedRandom(std::uint32_t seed);
// One raw value of the run-time generator, 0..32767.
int random();
// When a < b: a + (r / 32767) * (b - a), both ends reachable; otherwise b.
float randomFloat(float a, float b);
// When a < b: a + r mod (b - a + 1), an integer in [a, b]; otherwise a.
int randomInt(int a, int b);
// True when the drawn value is even.
bool randomBool();
// A seed for a generator of its own, drawn from the shared generator (two of
// its values): the shared generator's seed fixes it too.
std::uint32_t randomSeed();

// A linear congruential generator: seed = seed * 1103515245 + 12345 (mod 2^32),
// value = (seed >> 16) AND 0x7FFF.
class Random {
public:
    // Seeded from the shared generator (randomSeed()).
    Random();
    explicit Random(std::uint32_t seed);

    // seed = value mod 32767.
    void setSeed(std::uint32_t value);
    std::uint32_t seed() const { return m_seed; }

    int next();
    int nextRaw();
    static int max() { return 0x7FFF; }

    // When a < b: a + (next / 32767) * (b - a); otherwise b.
    float nextFloat(float a, float b);
    // When a < b: a + next mod (b - a + 1); otherwise a.
    int nextInt(int a, int b);
    bool nextBool();

private:
    std::uint32_t m_seed = 0;
};

}  // namespace math

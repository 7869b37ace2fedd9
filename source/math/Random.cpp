/*
 * Draws random numbers either from the shared run-time generator through free functions or from
 * math::Random, whose state lives in each instance, so its sequence depends only on its seed. Both
 * map raw values into float and integer ranges the same way.
 */
#include "math/Random.h"

#include "platform/RuntimeRandom.h"

namespace math {

namespace {
// a + value mod (b - a + 1) for a < b, computed without signed overflow.
int intInRange(int value, int a, int b) {
    // The 64-bit span cannot overflow for wide ranges. For example, a = -3 and b = 3 give a span
    // of 7, and the value 10 maps to -3 + 3 = 0.
    const std::int64_t span = static_cast<std::int64_t>(b) - a + 1;
    return static_cast<int>(a + value % span);
}
}  // namespace

void seedRandom(std::uint32_t seed) { platform::seedRuntimeRandom(seed); }

int random() { return platform::runtimeRandom(); }

float randomFloat(float a, float b) {
    // The negated test also sends NaN ends to the fallback.
    if (!(a < b)) return b;
    return static_cast<float>(a + (random() / 32767.0) * (b - a));
}

int randomInt(int a, int b) {
    if (!(a < b)) return a;
    return intInRange(random(), a, b);
}

bool randomBool() { return random() % 2 == 0; }

std::uint32_t randomSeed() {
    const auto high = static_cast<std::uint32_t>(random());
    return (high << 15) | static_cast<std::uint32_t>(random());
}

Random::Random() { setSeed(randomSeed()); }

Random::Random(std::uint32_t seed) { setSeed(seed); }

// Seeds that differ by a multiple of 32767 give the same sequence.
void Random::setSeed(std::uint32_t value) { m_seed = value % 32767u; }

int Random::next() {
    m_seed = m_seed * 1103515245u + 12345u;
    return static_cast<int>((m_seed >> 16) & 0x7FFFu);
}

int Random::nextRaw() { return next(); }

float Random::nextFloat(float a, float b) {
    if (!(a < b)) return b;
    return a + (static_cast<float>(next()) / 32767.0f) * (b - a);
}

int Random::nextInt(int a, int b) {
    if (!(a < b)) return a;
    return intInRange(next(), a, b);
}

bool Random::nextBool() { return next() % 2 == 0; }

}  // namespace math

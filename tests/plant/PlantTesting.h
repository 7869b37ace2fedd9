#pragma once
// The plant tests' kit on the island test kit: DNAs read from script texts,
// the plant visual table filled from a script text, and run-time coin
// sequences found by seed.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "island/IslandTesting.h"
#include "bang/Token.h"
#include "math/Random.h"
#include "plant/DNA.h"
#include "plant/PlantVisuals.h"
#include "platform/RuntimeRandom.h"

namespace plant_testing {

class PlantFixture : public island_testing::IslandFixture {
protected:
    void TearDown() override {
        plant::PlantVisuals::destroyInstance();
        IslandFixture::TearDown();
    }

    bang::Dictionary dictionary(const char16_t* script) {
        const bang::Token made = value(script);
        EXPECT_EQ(made.type(), bang::TYPE_DICT);
        return made.type() == bang::TYPE_DICT ? made.dictionary() : bang::Dictionary();
    }
    std::unique_ptr<plant::DNA> dna(const char16_t* script) {
        auto made = std::make_unique<plant::DNA>();
        made->read(database, dictionary(script));
        return made;
    }
    // Fills the plant visual table from the script text, written as the
    // file "config/plantVisuals.!" of the test folder.
    void defineVisuals(const char* script) {
        const std::string path = dir.file("config/plantVisuals.!");
        ASSERT_TRUE(testing_support::writeFile(path, script));
        plant::PlantVisuals::instance().define(database, string::fromUtf8(path));
    }
};

// The coins (true for an even value) that the run-time generator tosses
// after seeding it with the seed.
inline std::vector<bool> runtimeCoinsAfterSeed(std::uint32_t seed, unsigned count) {
    platform::seedRuntimeRandom(seed);
    std::vector<bool> coins;
    for (unsigned i = 0; i < count; ++i) coins.push_back(math::randomBool());
    return coins;
}

// Seeds the run-time generator so that its next coins are the given ones;
// false when no seed below 100000 gives them.
inline bool scriptRuntimeCoins(const std::vector<bool>& coins) {
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
        if (runtimeCoinsAfterSeed(seed, static_cast<unsigned>(coins.size())) == coins) {
            platform::seedRuntimeRandom(seed);
            return true;
        }
    }
    return false;
}

}  // namespace plant_testing

#pragma once
// The plant tests' kit: a framework start-up with its script manager, script
// texts turned into values, DNAs read from script texts, and run-time coin
// sequences found by seed.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "math/Random.h"
#include "plant/DNA.h"
#include "platform/RuntimeRandom.h"

namespace plant_testing {

class PlantFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startUp = std::make_unique<bang::FrameworkStartUp>(false);
        math::seedRandom(1);
    }
    void TearDown() override { startUp.reset(); }

    // The value that a script text leaves, e.g. u"( trunk: ( visual: 'stick' ) )".
    bang::Token value(const char16_t* script) {
        static const Symbol procedure(u"plantTestValue");
        EXPECT_TRUE(startUp->scriptManager().defineProcedureFromText(String(script), procedure)) << "bad test script";
        return startUp->scriptManager().runProcedure(procedure);
    }
    bang::Dictionary dictionary(const char16_t* script) {
        const bang::Token made = value(script);
        EXPECT_EQ(made.type(), bang::TYPE_DICT);
        return made.type() == bang::TYPE_DICT ? made.dictionary() : bang::Dictionary();
    }
    std::unique_ptr<plant::DNA> dna(const char16_t* script) {
        auto made = std::make_unique<plant::DNA>();
        made->read(&startUp->database(), dictionary(script));
        return made;
    }

    std::unique_ptr<bang::FrameworkStartUp> startUp;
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

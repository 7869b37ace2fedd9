#pragma once
// What the island tests share: the script system without an application (the
// default asset database on a data folder of the test's own), values written
// as script text, and the seeded run-time generator.

#include <gtest/gtest.h>

#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "math/Random.h"
#include "string/XString.h"
#include "support/TestSupport.h"

namespace island_testing {

class IslandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        database->setPath(string::fromUtf8(dir.path()));
        math::seedRandom(1);
    }
    void TearDown() override { delete startUp; }

    // The value that a script text leaves, e.g. u"( name: 'beach' )".
    bang::Token value(const char16_t* script) {
        static const Symbol procedure(u"islandTestValue");
        EXPECT_TRUE(startUp->scriptManager().defineProcedureFromText(String(script), procedure)) << "bad test script";
        return startUp->scriptManager().runProcedure(procedure);
    }

    testing_support::TempDir dir;
    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
};

}  // namespace island_testing

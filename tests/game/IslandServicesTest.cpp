// What the island code learns of the game through the installed services: the
// pause flag, the run mode, the item-bounds switch, the current profile's
// accessible islands that the game's set holds, and the game builtins for the
// animals' script managers.

#include <gtest/gtest.h>

#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "game/GameBuiltins.h"
#include "game/IslandServices.h"
#include "island/GameServices.h"
#include "user/UserTesting.h"

namespace {

class IslandServicesTest : public user_testing::UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        game::installIslandServices();
    }
    void TearDown() override {
        island::installGameServices(nullptr);
        Marova2::setDebugSwitch(Marova2::SHOW_ITEM_BOUNDS, false);
        UserFixture::TearDown();
    }
    static island::GameServices& services() { return island::gameServices(); }
};

TEST_F(IslandServicesTest, TheApplicationsFlags) {
    EXPECT_FALSE(services().isPaused());
    EXPECT_FALSE(services().isScreenSaver());
    EXPECT_FALSE(services().showItemBounds());
    app->setPaused(true);
    app->setMode(Marova2::MODE_SCREENSAVER);
    Marova2::setDebugSwitch(Marova2::SHOW_ITEM_BOUNDS, true);
    EXPECT_TRUE(services().isPaused());
    EXPECT_TRUE(services().isScreenSaver());
    EXPECT_TRUE(services().showItemBounds());
}

TEST_F(IslandServicesTest, TheCurrentProfilesIslandsAndSandDollars) {
    EXPECT_EQ(services().accessibleIslandCount(), 0u);
    EXPECT_EQ(services().sandDollars(), 0);
    user::UserManager& users = user::UserManager::instance();
    users.addProfile(String(u"Ann"));
    users.loadProfile(String(u"Ann"));
    EXPECT_EQ(services().accessibleIslandCount(), 0u);
    // The new player's set holds "home" and "reef"; "cove" is no island of
    // the game and does not count.
    for (const char16_t* island : {u"reef", u"cove", u"home", u"reef"})
        user::UserManager::currentProfile()->giveAccessToIsland(Symbol(island));
    EXPECT_EQ(services().accessibleIslandCount(), 2u);
    user::UserManager::currentProfile()->setSandDollars(1250);
    EXPECT_EQ(services().sandDollars(), 1250);
}

TEST_F(IslandServicesTest, AnAnimalsScriptManagerGetsTheGameBuiltins) {
    bang::Dictionary system;
    services().registerGameBuiltins(system, false);
    EXPECT_EQ(system.keys().size(), game::GAME_BUILTIN_COUNT);
    const bang::Token* mode = bang::lookupBuiltin(system, u"frameworkMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->builtin(), game::gameBuiltinHandler(0));
    services().registerGameBuiltins(system, true);
    EXPECT_EQ(system.keys().size(), 0u);
}

}  // namespace

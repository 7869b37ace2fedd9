// The minigames' records in a profile: their defaults, stepping forward and
// back through a game's paths, the locks, treasures, challenge and final
// levels, the bowling records, unlocking, and the steps of a running minigame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GameEngine.h"
#include "game/GameEngines.h"
#include "user/UserTesting.h"
#include "video/RendererServices.h"

namespace {

using user::Profile;

const Symbol CASCADE(u"cascade");
const Symbol MAIN(u"main");
const Symbol BONUS(u"bonus");

class ProfileRecordsTest : public user_testing::UserFixture {
protected:
    std::string record(Symbol game) { return bang::Token(profile.subDictionary(game)).toDisplayString().toUtf8(); }
    void at(Symbol path, std::uint32_t level) {
        profile.setGamePath(CASCADE, path);
        profile.setGameLevel(CASCADE, level);
    }
    std::string position() {
        return String(profile.gamePath(CASCADE).text()).toUtf8() + " " +
               std::to_string(profile.gameLevel(CASCADE));
    }

    Profile profile{String(u"Ann"), 0};
};

TEST_F(ProfileRecordsTest, AFreshProfileHasTheDefaults) {
    defineGame(user_testing::TWO_PATH_GAME);
    EXPECT_EQ(profile.gamePath(CASCADE), MAIN);
    EXPECT_EQ(profile.gameLevel(CASCADE), 0u);
    EXPECT_EQ(profile.levelsAvailable(CASCADE, MAIN), 0u);
    EXPECT_FALSE(profile.isTreasureCollected(CASCADE, 0));
    EXPECT_FALSE(profile.isGameRevealed(CASCADE));
    EXPECT_FALSE(profile.isHelpDisplayed(CASCADE));
    EXPECT_EQ(profile.cocoBowlRecord(Symbol(u"dock")), 100u);
    EXPECT_EQ(profile.cocoBowlRecord(Symbol(u"lava")), 100u);
    // The locks the data give, without a stored one.
    EXPECT_FALSE(profile.isPathLocked(CASCADE, MAIN));
    EXPECT_TRUE(profile.isPathLocked(CASCADE, BONUS));
    EXPECT_FALSE(profile.isPathLocked(CASCADE, Symbol(u"unknown")));
    // Asking stores nothing.
    EXPECT_EQ(record(CASCADE), "()");
}

// On a path of 5 levels, from level 3: to 4, raising how far the path is open;
// then to the next path's first level, which is stored unlocked together with
// the locks the data give the other paths.
TEST_F(ProfileRecordsTest, SteppingForwardOpensTheWay) {
    defineGame(user_testing::TWO_PATH_GAME);
    at(MAIN, 3);
    profile.stepForward(CASCADE);
    EXPECT_EQ(position(), "main 4");
    EXPECT_EQ(profile.levelsAvailable(CASCADE, MAIN), 4u);
    EXPECT_EQ(record(CASCADE), "(level: 4 levelsAvailable: (main: 4) path: 'main')");

    profile.stepForward(CASCADE);
    EXPECT_EQ(position(), "bonus 0");
    EXPECT_FALSE(profile.isPathLocked(CASCADE, BONUS));
    EXPECT_EQ(record(CASCADE),
              "(level: 0 levelsAvailable: (main: 4) lockedPaths: (bonus: 'false' main: 'false') path: 'bonus')");

    // Going back does not lower how far a path is open, and stepping forward
    // into a level already open leaves it.
    at(MAIN, 1);
    profile.stepBack(CASCADE);
    EXPECT_EQ(position(), "main 0");
    profile.stepForward(CASCADE);
    EXPECT_EQ(profile.levelsAvailable(CASCADE, MAIN), 4u);
}

TEST_F(ProfileRecordsTest, SteppingBackFromAPathsFirstLevel) {
    defineGame(user_testing::TWO_PATH_GAME);
    // Nothing leads to "main": its own last level.
    at(MAIN, 0);
    profile.stepBack(CASCADE);
    EXPECT_EQ(position(), "main 4");
    // "main" leads to "bonus": main's last level.
    at(BONUS, 0);
    profile.stepBack(CASCADE);
    EXPECT_EQ(position(), "main 4");
    EXPECT_EQ(profile.levelsAvailable(CASCADE, MAIN), 0u);
    // A game without data: nothing moves.
    profile.setGameLevel(Symbol(u"pirates"), 2);
    profile.stepBack(Symbol(u"pirates"));
    profile.stepForward(Symbol(u"pirates"));
    EXPECT_EQ(profile.gameLevel(Symbol(u"pirates")), 2u);
}

TEST_F(ProfileRecordsTest, ChallengeAndFinalLevels) {
    defineGame(user_testing::TWO_PATH_GAME);
    const struct {
        Symbol path;
        std::uint32_t level;
        bool challenge;
        bool final;
    } levels[] = {
        {MAIN, 0, false, false}, {MAIN, 1, false, false}, {MAIN, 2, true, false}, {MAIN, 3, false, false},
        {MAIN, 4, true, true},   {MAIN, 9, false, true},  {BONUS, 1, true, true}, {Symbol(u"x"), 0, false, false},
    };
    for (const auto& l : levels) {
        at(l.path, l.level);
        EXPECT_EQ(profile.isOnChallengeLevel(CASCADE), l.challenge) << position();
        EXPECT_EQ(profile.isOnFinalLevel(CASCADE), l.final) << position();
    }
}

TEST_F(ProfileRecordsTest, LockingAPathStoresEveryPathsLock) {
    defineGame(user_testing::TWO_PATH_GAME);
    profile.setPathLocked(CASCADE, MAIN, true);
    EXPECT_EQ(record(CASCADE), "(lockedPaths: (bonus: 'true' main: 'true'))");
    profile.setPathLocked(CASCADE, BONUS, false);
    EXPECT_TRUE(profile.isPathLocked(CASCADE, MAIN));
    EXPECT_FALSE(profile.isPathLocked(CASCADE, BONUS));
    // The stored locks hold from now on, whatever the data say.
    defineGame(u"( name: 'cascade' paths: [ ( name: 'main' ) ( name: 'bonus' locked: 'true' ) ] )");
    EXPECT_FALSE(profile.isPathLocked(CASCADE, BONUS));
}

// A treasure is stored once; taking one out moves the last into its place.
// The array is replaced, not changed where an earlier handle sees it.
TEST_F(ProfileRecordsTest, Treasures) {
    for (std::uint32_t treasure : {5u, 8u, 5u, 13u, 21u}) profile.setTreasureCollected(CASCADE, treasure, true);
    EXPECT_EQ(record(CASCADE), "(treasureCollected: [5 8 13 21])");
    const bang::Token before = *profile.subDictionary(CASCADE).lookup(Symbol(u"treasureCollected"));
    profile.setTreasureCollected(CASCADE, 8, false);
    EXPECT_EQ(record(CASCADE), "(treasureCollected: [5 21 13])");
    EXPECT_EQ(before.toString().toUtf8(), "[5 8 13 21]");
    profile.setTreasureCollected(CASCADE, 99, false);
    EXPECT_EQ(record(CASCADE), "(treasureCollected: [5 21 13])");
    EXPECT_TRUE(profile.isTreasureCollected(CASCADE, 21));
    EXPECT_FALSE(profile.isTreasureCollected(CASCADE, 8));
}

TEST_F(ProfileRecordsTest, SwitchesAndBowlingRecords) {
    profile.setGameRevealed(CASCADE, true);
    profile.setHelpDisplayed(Symbol(u"cocoBowl"), true);
    profile.setCocoBowlRecord(Symbol(u"dock"), 180);
    EXPECT_TRUE(profile.isGameRevealed(CASCADE));
    EXPECT_FALSE(profile.isGameRevealed(Symbol(u"cocoBowl")));
    EXPECT_TRUE(profile.isHelpDisplayed(Symbol(u"cocoBowl")));
    EXPECT_EQ(profile.cocoBowlRecord(Symbol(u"dock")), 180u);
    EXPECT_EQ(profile.cocoBowlRecord(Symbol(u"lava")), 100u);
    EXPECT_EQ(record(Symbol(u"cocoBowl")), "(helpDisplayed: 'true' recordScore: (dock: 180))");
    profile.setGameRevealed(CASCADE, false);
    EXPECT_FALSE(profile.isGameRevealed(CASCADE));

    // The cut-scene records go whole.
    bang::Dictionary cascade = profile.subDictionary(CASCADE);
    bang::Array shown;
    shown.append(bang::Token(String(u"intro")));
    cascade.insert(Symbol(u"cutSceneDisplayed"), bang::Token(shown));
    profile.storeSubDictionary(CASCADE, cascade);
    profile.clearCutSceneRecords(CASCADE);
    EXPECT_EQ(record(CASCADE), "(gameRevealed: 'false')");
}

TEST_F(ProfileRecordsTest, UnlockingEverything) {
    defineGame(user_testing::TWO_PATH_GAME);
    defineGame(u"( name: 'cocoBowl' paths: [ ( name: 'dock' stages: [ ( levels: [ ( ) ( ) ( ) ] ) ] ) ] )");
    profile.unlockAllLevels(CASCADE);
    EXPECT_EQ(profile.levelsAvailable(CASCADE, MAIN), 5u);
    EXPECT_EQ(profile.levelsAvailable(CASCADE, BONUS), 2u);

    island::Islands::instance().createDefaultIslands();
    testing_support::CaptureStream quiet;   // there is no screen "home" to show
    profile.unlockAll();
    for (Symbol game : Profile::gameNames()) {
        EXPECT_TRUE(profile.hasKey(game)) << String(game.text()).toUtf8();
        EXPECT_TRUE(profile.isGameRevealed(game)) << String(game.text()).toUtf8();
    }
    EXPECT_EQ(profile.levelsAvailable(Symbol(u"cocoBowl"), Symbol(u"dock")), 3u);
    for (const char16_t* island : {u"shipwreckShoal", u"coralCastle", u"glowwormCave", u"dangerIsland"})
        EXPECT_TRUE(profile.hasAccessToIsland(Symbol(island))) << String(island).toUtf8();
    EXPECT_EQ(profile.accessibleIslands().size(), 4u);
}

// ---- a running minigame -------------------------------------------------------------------------------

// The engine of the match-three game, counting the levels it was asked to end.
class EndCountingEngine : public framework::GameEngine {
public:
    EndCountingEngine() : GameEngine(Symbol(u"cascade")) {}
    void engineInit() override {}
    void end() override { ++ends; }
    String configPath() override { return String(u"."); }
    static inline unsigned ends = 0;
};

class RunningMinigameTest : public ProfileRecordsTest {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video::Canvas::setInstance(new video_testing::RecordingCanvas());
        ProfileRecordsTest::SetUp();
        EndCountingEngine::ends = 0;
        game::registerGameEngine(CASCADE, [] { return static_cast<framework::GameEngine*>(new EndCountingEngine()); });
    }
    void TearDown() override {
        game::unregisterGameEngine(CASCADE);
        ProfileRecordsTest::TearDown();
    }
};

TEST_F(RunningMinigameTest, TheStepsEndTheLevelAndMoveTheRunningGame) {
    defineGame(user_testing::TWO_PATH_GAME);
    at(MAIN, 1);
    // No minigame runs: nothing happens.
    profile.nextLevel();
    EXPECT_EQ(profile.currentLevelEntry(), nullptr);
    EXPECT_EQ(position(), "main 1");

    app->beginGame(CASCADE);
    ASSERT_NE(app->currentGameEngine(), nullptr);
    EXPECT_EQ(profile.currentLevelEntry()->file().toUtf8(), "m1");
    profile.nextLevel();
    EXPECT_EQ(EndCountingEngine::ends, 1u);
    EXPECT_EQ(position(), "main 2");
    EXPECT_EQ(profile.currentLevelEntry()->file().toUtf8(), "m2");
    profile.previousLevel();
    profile.previousLevel();
    EXPECT_EQ(EndCountingEngine::ends, 3u);
    EXPECT_EQ(position(), "main 0");
    EXPECT_EQ(profile.levelsAvailable(CASCADE, MAIN), 2u);
}

}  // namespace

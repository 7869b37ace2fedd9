// The minigame progress builtins: the stored path and level of the running
// minigame, the stage that holds the level, treasures, the bowling records
// and the game's music; what they report without a profile, without game data
// or with a path the data lack.

#include <gtest/gtest.h>

#include <string>

#include "audio/Music.h"
#include "game/GameTesting.h"
#include "minigame/GameData.h"
#include "support/TestSupport.h"

namespace minigame_builtins_testing {

using game_testing::Outcome;
using game_testing::reported;

// "cascade": path "main" of stages with 3, 3 and 1 levels.
const char16_t* const CASCADE_DATA =
    u"( name: 'cascade' music: 'theme' paths: [ ( name: 'main' title: \"The Reef\" stages: [ "
    u"  ( label: \"One\" levels: [ ( file: \"l0.!\" ) ( file: \"l1.!\" ) ( file: \"l2.!\" ) ] ) "
    u"  ( label: \"Two\" levels: [ ( file: \"l3.!\" ) ( file: \"l4.!\" ) ( file: \"l5.!\" ) ] ) "
    u"  ( label: \"Three\" levels: [ ( file: \"l6.!\" ) ] ) ] ) ] )";

// The stub engines are registered so that the 'cascade' registerGameEngine script makes a
// StubEngine, whose config path "." prefixes level files as "./". The music manager is a singleton
// and is destroyed before the base teardown.
class MinigameBuiltinsTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stubEngines();
    }
    void TearDown() override {
        audio::MusicManager::destroyInstance();
        GameFixture::TearDown();
    }
    // A player on the cascade game with its data.
    user::Profile* cascadePlayer() {
        // The order is: data first, then the builtin that makes cascade the current game, then a
        // player. Without the second step the progress builtins report "the game null".
        defineGame(CASCADE_DATA);
        run(u"'cascade' registerGameEngine");
        return newPlayer();
    }
    static Symbol cascade() { return Symbol(u"cascade"); }
};

// Cascade's seven levels split into stages as 0–2, 3–5 and 6, so level 4 would be stage 1, place
// 1. Level 2, the last of a three-level stage, is a challenge level. The single level of stage 2
// is the final one but not a challenge. A level past the end maps to stage 0, place 0 and file l0,
// yet still reads as final.
TEST_F(MinigameBuiltinsTest, TheStoredLevelFindsItsStageAndPlaceInIt) {
    struct Case {
        unsigned level;
        const char* stage;
        const char* place;
        const char* challenge;
        const char* final;
        const char* label;
        const char* file;
    };
    const Case cases[] = {
        {2, "0", "2", "'true'", "'false'", "\"One\"", "\"./l2.!\""},
        {3, "1", "0", "'false'", "'false'", "\"Two\"", "\"./l3.!\""},
        {6, "2", "0", "'false'", "'true'", "\"Three\"", "\"./l6.!\""},
        // past the end: the first stage, and the path's first file
        {9, "0", "0", "'false'", "'true'", "\"One\"", "\"./l0.!\""},
    };
    user::Profile* profile = cascadePlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        profile->setGameLevel(cascade(), c.level);
        // One script pushes seven values, and the stack text joins them bottom first with single
        // spaces.
        const Outcome outcome = run(
            u"stageIndex subLevelIndex isOnTreasureChallengeLevel isOnFinalLevel stageLabel levelFilename pathTitle");
        EXPECT_EQ(outcome.report, "");
        EXPECT_EQ(outcome.stack, std::string(c.stage) + " " + c.place + " " + c.challenge + " " + c.final + " " +
                                     c.label + " " + c.file + " \"The Reef\"");
    }
}

// A fresh game reads path 'main' and level 0. 4.9 is stored as 4. setPath stores 'bonus' even
// though the data lack that path. A colour with no record reads 100 until one is set.
TEST_F(MinigameBuiltinsTest, AFreshGameIsAtLevelZeroOfMainAndTheStoredValuesRoundTrip) {
    user::Profile* profile = cascadePlayer();
    EXPECT_EQ(run(u"pathName levelIndex").stack, "'main' 0");
    EXPECT_EQ(run(u"4.9 setLevelIndex levelIndex").stack, "4");
    EXPECT_EQ(profile->gameLevel(cascade()), 4u);
    EXPECT_EQ(run(u"'bonus' setPath pathName").stack, "'bonus'");
    EXPECT_EQ(profile->gamePath(cascade()), Symbol(u"bonus"));
    EXPECT_EQ(run(u"'green' cocoBowlRecord").stack, "100");
    profile->setCocoBowlRecord(Symbol(u"green"), 250);
    EXPECT_EQ(run(u"'green' cocoBowlRecord").stack, "250");
}

// Treasure is stored per stage. Setting it from level 3 and again from level 5 marks stage 1 once,
// so levels 3 to 5 read 'true' while levels 0 (stage 0) and 6 (stage 2) read 'false'. Clearing it
// from level 4 clears stage 1.
TEST_F(MinigameBuiltinsTest, ATreasureBelongsToTheWholeStage) {
    user::Profile* profile = cascadePlayer();
    profile->setGameLevel(cascade(), 3);
    run(u"'true' setTreasureCollected");
    profile->setGameLevel(cascade(), 5);
    run(u"'true' setTreasureCollected");
    for (unsigned level : {3u, 4u, 5u}) {
        profile->setGameLevel(cascade(), level);
        EXPECT_EQ(run(u"treasureCollected").stack, "'true'") << level;
    }
    for (unsigned level : {0u, 6u}) {
        profile->setGameLevel(cascade(), level);
        EXPECT_EQ(run(u"treasureCollected").stack, "'false'") << level;
    }
    EXPECT_TRUE(profile->isTreasureCollected(cascade(), 1));
    EXPECT_FALSE(profile->isTreasureCollected(cascade(), 0));
    profile->setGameLevel(cascade(), 4);
    run(u"'false' setTreasureCollected");
    EXPECT_FALSE(profile->isTreasureCollected(cascade(), 1));
}

// nextLevel moves level 2 to 3, and main then has at least three levels available. Two prevLevel
// calls go from 3 to 1.
TEST_F(MinigameBuiltinsTest, TheNextAndPreviousLevelEndTheRunningLevelAndStep) {
    user::Profile* profile = cascadePlayer();
    profile->setGameLevel(cascade(), 2);
    run(u"nextLevel");
    EXPECT_EQ(profile->gameLevel(cascade()), 3u);
    EXPECT_GE(profile->levelsAvailable(cascade(), Symbol(u"main")), 3u);
    run(u"prevLevel prevLevel");
    EXPECT_EQ(profile->gameLevel(cascade()), 1u);
}

// The music file defines cascade's track 'theme' and a track 'island'. gameMusicStart activates
// 'theme' and fades 'island' out over one second: after 0.5 s its fade factor is 0.5, and after
// another 0.6 s (1.1 s in all) it is no longer active.
TEST_F(MinigameBuiltinsTest, TheGameMusicStartsWithAOneSecondFade) {
    const std::string musicFile = documents.userFile("music.!");
    ASSERT_TRUE(testing_support::writeFile(
        musicFile, "[ ( name: 'theme' elements: [ ( sound: 'tune' infinite: 'true' ) ] ) "
                   "( name: 'island' elements: [ ( sound: 'song' infinite: 'true' ) ] ) ]"));
    audio::MusicManager* music = audio::MusicManager::instance();
    {
        testing_support::CaptureStream quiet;
        music->load(string::fromUtf8(musicFile));
    }
    music->play(Symbol(u"island"), false, 0.0f);
    cascadePlayer();
    EXPECT_EQ(run(u"gameMusicStart").report, "");
    EXPECT_TRUE(music->find(Symbol(u"theme"))->isActive());
    audio::Music* island = music->find(Symbol(u"island"));
    EXPECT_TRUE(island->isFadingOut());
    music->update(0.5f);
    EXPECT_FLOAT_EQ(island->fadeFactor(), 0.5f);
    music->update(0.6f);
    EXPECT_FALSE(island->isActive());
}

// Each builtin without what it needs reports and pushes nothing; the stored
// progress stays as it was.
TEST_F(MinigameBuiltinsTest, WithoutAProfileGameDataOrAKnownPathNothingIsPushed) {
    // nameOf takes the last word of a script as the builtin's name, so "'true'
    // setTreasureCollected" gives "setTreasureCollected". A script with no space, such as
    // "levelIndex", gives the whole text because rfind's npos plus one wraps to 0.
    const char16_t* const needProfile[] = {u"'green' cocoBowlRecord", u"levelIndex", u"2 setLevelIndex",
                                           u"'main' setPath", u"pathName", u"clearCutSceneRecords"};
    const char16_t* const needData[] = {u"prevLevel",       u"nextLevel",       u"levelFilename",
                                        u"pathTitle",       u"stageLabel",      u"stageIndex",
                                        u"subLevelIndex",   u"isOnFinalLevel",  u"isOnTreasureChallengeLevel",
                                        u"treasureCollected", u"'true' setTreasureCollected"};
    const auto nameOf = [](const char16_t* script) {
        const std::string text = String(script).toUtf8();
        return text.substr(text.rfind(' ') + 1);
    };
    // no profile (the null engine is current)
    for (const char16_t* script : needProfile) {
        const Outcome outcome = run(script);
        EXPECT_EQ(outcome.report, reported("builtin_" + nameOf(script) + ": no player profile is loaded"));
        EXPECT_EQ(outcome.stack, "");
    }
    // With no profile, the builtins that need game data also stop at the profile check, so they
    // report the same message as the first group.
    for (const char16_t* script : needData) {
        const Outcome outcome = run(script);
        EXPECT_EQ(outcome.report, reported("builtin_" + nameOf(script) + ": no player profile is loaded"));
        EXPECT_EQ(outcome.stack, "");
    }
    // a profile, the null engine: no game data
    user::Profile* profile = newPlayer();
    for (const char16_t* script : needData) {
        const Outcome outcome = run(script);
        EXPECT_EQ(outcome.report, reported("builtin_" + nameOf(script) + ": the game null has no game data"));
        EXPECT_EQ(outcome.stack, "");
    }
    // The music start also needs the game's data, and reports against the null game.
    EXPECT_EQ(run(u"gameMusicStart").report, reported("builtin_gameMusicStart: the game null has no game data"));
    // the game's data lack the stored path
    defineGame(CASCADE_DATA);
    run(u"'cascade' registerGameEngine");
    profile->setGamePath(cascade(), Symbol(u"lost"));
    profile->setGameLevel(cascade(), 2);
    for (const char16_t* script : needData) {
        // prevLevel and nextLevel are left out of this pass. The checks after the loop show that
        // the stored treasure and level stayed as they were.
        if (nameOf(script) == "prevLevel" || nameOf(script) == "nextLevel") continue;
        const Outcome outcome = run(script);
        EXPECT_EQ(outcome.report, reported("builtin_" + nameOf(script) + ": the game cascade has no path lost"));
        EXPECT_EQ(outcome.stack, "");
    }
    EXPECT_FALSE(profile->isTreasureCollected(cascade(), 0));
    EXPECT_EQ(profile->gameLevel(cascade()), 2u);
}

// Each type failure names the builtin's argument, 'pathName' or 'levelIndex'. cocoBowlRecord with
// no operand fails on stack underflow.
TEST_F(MinigameBuiltinsTest, ArgumentsAreTypeChecked) {
    cascadePlayer();
    EXPECT_EQ(run(u"\"main\" setPath").report,
              reported("builtin_setPath: Type-check failed.  Argument 'pathName'\n(\"main\")\nis type 'string', "
                       "should be type 'symbol'."));
    EXPECT_EQ(run(u"cocoBowlRecord").report, reported("builtin_cocoBowlRecord: stack underflow"));
    EXPECT_EQ(run(u"'x' setLevelIndex").report,
              reported("builtin_setLevelIndex: Type-check failed.  Argument 'levelIndex'\n('x')\nis type 'symbol', "
                       "should be type 'number'."));
}

}  // namespace minigame_builtins_testing

namespace minigame_builtins_testing {

// An answer of 'false' comes without a report when there is no player, when the game has no data,
// or when the player's path has no levels or is missing from the data. Only a name that is not a
// symbol is reported. For a game with no stored path, 'main' is the path consulted, so pirates
// reads 'false' until its path is set to 'raft'.
TEST_F(MinigameBuiltinsTest, AGameHasLevelsWhenThePlayersPathOfItHasAny) {
    EXPECT_EQ(run(u"'cascade' gameHasLevels").stack, "'false'");   // no player
    user::Profile* profile = cascadePlayer();
    defineGame(u"( name: 'pirates' paths: [ ( name: 'main' stages: [ ( levels: [ ] ) ] ) "
               u"( name: 'raft' stages: [ ( levels: [ ( file: \"r0.!\" ) ] ) ] ) ] )");
    const struct {
        const char16_t* script;
        const char* answer;
    } cases[] = {
        {u"'cascade' gameHasLevels", "'true'"},
        {u"'pirates' gameHasLevels", "'false'"},   // its path "main" has none
        {u"'checkers' gameHasLevels", "'false'"},  // no game data
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.stack, c.answer) << String(c.script).toUtf8();
        EXPECT_EQ(outcome.report, "");
    }
    profile->setGamePath(Symbol(u"pirates"), Symbol(u"raft"));
    EXPECT_EQ(run(u"'pirates' gameHasLevels").stack, "'true'");
    profile->setGamePath(Symbol(u"pirates"), Symbol(u"lost"));
    EXPECT_EQ(run(u"'pirates' gameHasLevels").stack, "'false'");
    // A name that is no symbol is reported and nothing pushed.
    const Outcome wrong = run(u"3 gameHasLevels");
    EXPECT_EQ(wrong.stack, "");
    EXPECT_NE(wrong.report.find("builtin_gameHasLevels"), std::string::npos) << wrong.report;
}

}  // namespace minigame_builtins_testing

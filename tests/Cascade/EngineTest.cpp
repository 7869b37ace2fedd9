// The cascade engine: its options, builtins, levels and the critter definitions
// its scripts give.

#include <gtest/gtest.h>

#include "Cascade/CascadeTesting.h"

namespace {

using namespace cascade_testing;

// Adds nothing to CascadeFixture; the engine, player, data folder and script notes come from the
// fixture.
class EngineTest : public CascadeFixture {};

TEST_F(EngineTest, StartsWithItsScriptsCharacterAndFolder) {
    // The fixture starts the engine before the test, so exactly one defineFruitCatchers note is
    // already waiting.
    EXPECT_EQ(takeNotes("defineFruitCatchers").size(), 1u) << "when the engine started";
    EXPECT_TRUE(engine->configPath().toUtf8().ends_with("/Cascade/config"));
    EXPECT_EQ(engine->levelCompleteCharacter(), Symbol(u"chameleon"));
    EXPECT_EQ(engine->defaultSoundscape(), Symbol::empty());
    EXPECT_EQ(engine->level(), nullptr);
    EXPECT_EQ(cascade::currentEngine(), engine);

    engine->engineShutdown();
    // The notes are cleared so that only the calls made by the new engineInit are counted.
    scriptNotes().clear();
    engine->engineInit();
    ASSERT_EQ(scriptNotes().size(), 2u);
    EXPECT_EQ(scriptNotes()[0].procedure, "defineFruitCatchers");
    // A fresh init runs exactly two procedures, fruit catchers before pirate towers.
    EXPECT_EQ(scriptNotes()[1].procedure, "definePirateTowers");
}

TEST_F(EngineTest, OptionsGoThroughADictionaryAndTheOptionsFile) {
    cascade::EngineOptions& options = cascade::engineOptions();
    options.fullFreeze = 6;
    options.powerupPoints = 9;
    options.pieceRadius = 2.5f;
    options.lightningShakeProbability = 0.75f;
    bang::Dictionary written;
    engine->optionsToDictionary(written);
    const bang::Token* fullFreeze = written.lookup(Symbol(u"fullFreeze"));
    ASSERT_NE(fullFreeze, nullptr);
    EXPECT_EQ(fullFreeze->type(), bang::TYPE_NUM);
    // The dictionary holds eight keys, and the number options are written as number tokens.
    EXPECT_EQ(written.keyVector().size(), 8u);

    options = cascade::EngineOptions();
    engine->optionsFromDictionary(written);
    EXPECT_EQ(options.fullFreeze, 6);
    EXPECT_EQ(options.powerupPoints, 9);
    EXPECT_FLOAT_EQ(options.pieceRadius, 2.5f);
    EXPECT_FLOAT_EQ(options.lightningShakeProbability, 0.75f);
    // pieceShakeDelay was never set, so its default of 4 survives the round trip.
    EXPECT_FLOAT_EQ(options.pieceShakeDelay, 4.0f);

    ASSERT_TRUE(engine->writeOptions());
    // The token form copied with the folder is older than the file written now.
    std::filesystem::remove(data.file("Cascade/config/options.!.bin"));
    options = cascade::EngineOptions();
    // With the token form removed, readOptions can only take its values from the file writeOptions
    // has just written.
    engine->readOptions();
    EXPECT_EQ(options.fullFreeze, 6) << "the options file holds what was written";
    EXPECT_FLOAT_EQ(options.pieceRadius, 2.5f);
}

TEST_F(EngineTest, ReadOptionsTakesADictionaryOfSomeOptions) {
    cascade::engineOptions().powerupPoints = 8;
    game_testing::Outcome outcome = run(u"( pieceRadius: 2 ) readOptions");
    EXPECT_EQ(outcome.report, "");
    EXPECT_FLOAT_EQ(cascade::engineOptions().pieceRadius, 2.0f);
    // readOptions overwrites only the keys it is given: powerupPoints keeps its 8 and fullFreeze
    // its default 4.
    EXPECT_EQ(cascade::engineOptions().powerupPoints, 8) << "only what the dictionary holds";
    EXPECT_EQ(cascade::engineOptions().fullFreeze, 4);

    outcome = run(u"5 readOptions");
    EXPECT_EQ(outcome.report,
              game_testing::reported("bang::builtin_readOptions: Type-check failed.  Argument 'opt'\n(5)\nis type "
                                     "'number', should be type 'dictionary'."));
    // A failed type check leaves the options untouched: pieceRadius is still the 2 set before.
    EXPECT_FLOAT_EQ(cascade::engineOptions().pieceRadius, 2.0f);
    outcome = run(u"readOptions");
    EXPECT_EQ(outcome.report, game_testing::reported("bang::builtin_readOptions: stack underflow"));
}

TEST_F(EngineTest, TheLevelBuiltinsNeedALevel) {
    game_testing::Outcome outcome = run(u"2 cameraShake cascadeBestCombo");
    // Without a level each builtin reports an error and pushes nothing, so the stack stays empty.
    EXPECT_EQ(outcome.stack, "") << "nothing pushed";
    EXPECT_NE(outcome.report.find("bang::builtin_cameraShake: no cascade level is running"), std::string::npos)
        << outcome.report;
    EXPECT_NE(outcome.report.find("bang::builtin_cascadeBestCombo: no cascade level is running"), std::string::npos);

    cascade::Level& level = makeLevel(u"( numColors: 4 gridWidth: 5 gridHeight: 5 )");
    outcome = run(u"2.5 cameraShake cascadeBestCombo");
    EXPECT_EQ(outcome.report, "");
    EXPECT_EQ(outcome.stack, "0");
    // Once a level exists, cameraShake sets its shake time to the number given, and
    // cascadeBestCombo pushes 0 on a fresh level.
    EXPECT_FLOAT_EQ(level.shakeTime(), 2.5f);
    outcome = run(u"'long' cameraShake");
    // A string duration fails the type check, which names the argument.
    EXPECT_NE(outcome.report.find("Argument 'duration'"), std::string::npos) << outcome.report;
}

TEST_F(EngineTest, OnlyTheNormalModeMakesALevelAndOnlyTheFirstHasTheCoach) {
    // Only a null or empty mode symbol makes a level; "challenge" leaves both level() and
    // currentLevel() null.
    engine->createLevel(Symbol(u"challenge"));
    EXPECT_EQ(engine->level(), nullptr);
    EXPECT_EQ(engine->currentLevel(), nullptr);

    engine->createLevel(Symbol());
    ASSERT_NE(engine->level(), nullptr);
    EXPECT_TRUE(engine->level()->coach().isEnabled()) << "level index 0";
    player->setGameLevel(Symbol(u"cascade"), 1);
    engine->createLevel(Symbol::empty());
    // The player's cascade game level is now 1, so the next level starts without the coach.
    EXPECT_FALSE(engine->level()->coach().isEnabled());

    engine->end();
    EXPECT_EQ(engine->level(), nullptr);
    frame();
    // end() drops the level at once, and a following frame does not bring one back.
    EXPECT_EQ(engine->level(), nullptr);
}

TEST_F(EngineTest, ALevelFileBeginsAndPlays) {
    engine->begin();
    ASSERT_NE(engine->level(), nullptr);
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
    // A goal of 12 and a width of 7 show the level came from level.! in the config folder, not
    // from defaults.
    EXPECT_EQ(engine->level()->goal(), 12);
    EXPECT_EQ(engine->level()->board().width(), 7);
    EXPECT_TRUE(engine->loadedLevelFilename().toUtf8().ends_with("Cascade/config/level.!"));
    EXPECT_EQ(takeNotes("showGameInterface").size(), 1u);
}

TEST_F(EngineTest, ALevelThatEndsInsideItsOwnUpdateGoesAfterwards) {
    // A popped piece's script begins the level again while the board updates.
    ASSERT_TRUE(engine->scriptManager().defineProcedureFromText(String(u"pop levelRestart"), Symbol(u"piecePop")));
    engine->begin();
    cascade::Level* first = engine->level();
    ASSERT_NE(first, nullptr);
    // A mark of the first level (the new one may take its very memory).
    first->setShakeTime(99.0f);
    // The pop runs its script during the next frame's update, while the first level is still being
    // updated.
    first->board().piece(0, 0).pop(0, 0.0f, *first);
    frame();
    ASSERT_NE(engine->level(), nullptr);
    // A shake time below 1 shows the replacement level is in place, not the old level still marked
    // with 99.
    EXPECT_LT(engine->level()->shakeTime(), 1.0f) << "a new level once the old one's update was over";
    // One more frame runs the replacement level's own update.
    frame();
}

}  // namespace

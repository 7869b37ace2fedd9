// The stone stacker's engine on the tests' configuration folder
// (tests/fixtures/StoneStacker/config, its folder named in another case):
// made by name, its options file, the definitions its scripts make, its
// levels by mode with the hints of the first, its soundscape and builtin.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StoneStacker/source/CharacterDefinition.h"
#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/Tower.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "minigame/OptionTable.h"
#include "video/Camera.h"
#include "StoneStacker/source/ClimbStructureDefinition.h"
#include "bang/Database.h"
#include "bindings/EngineBuiltins.h"
#include "game/GameEngines.h"
#include "game/GameTesting.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "minigame/MinigameEngine.h"
#include "platform/RuntimeRandom.h"

namespace {

using stoneStacker::StoneStacker;

// One path with one stage of three levels. A player's game level 0, 1 or 2 picks level0, level1 or
// the challenge.
const char16_t* const STONE_STACKER_GAME_DATA =
    u"( name: 'stoneStacker' music: 'tune' paths: [ ( name: 'main' title: \"Main\" nextPath: 'main' stages: [ "
    u"  ( label: \"One\" levels: [ ( file: \"level0.!\" ) ( file: \"level1.!\" ) "
    u"                            ( file: \"challenge.!\" type: 'challenge' ) ] ) ] ) ] )";

class StoneStackerEngineTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        // The builtins are installed before the game fixture sets up.
        bindings::installEngineBuiltins();
        GameFixture::SetUp();
        stoneStacker::resetOptions();
        // The fixture folder is copied into a temporary data folder under the mixed-case name, and
        // the database reads from there, so writing options leaves the fixture as it is.
        std::filesystem::copy(testing_support::fixturePath("StoneStacker"), data.path() + "/stoneSTACKER",
                              std::filesystem::copy_options::recursive);
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        // The engine is registered before the game is defined and a player made. Seeding 7 makes
        // random choices repeat.
        stoneStacker::registerEngine();
        defineGame(STONE_STACKER_GAME_DATA);
        player = newPlayer();
        platform::seedRuntimeRandom(7);
    }
    void TearDown() override {
        // The current engine is deleted before the options are reset and the fixture torn down.
        framework::deleteCurrentGameEngine();
        stoneStacker::resetOptions();
        GameFixture::TearDown();
    }

    StoneStacker& start() {
        testing_support::CaptureStream quiet;
        app->beginGame(Symbol(u"stoneStacker"));
        // The output of starting the game is kept in log so failures can print it.
        log = quiet.text();
        StoneStacker* engine = stoneStacker::currentEngine();
        EXPECT_NE(engine, nullptr) << log;
        return *engine;
    }
    void beginLevel(StoneStacker& engine, unsigned level) {
        // The level index is set on the player before begin, which uses it to choose the level.
        player->setGameLevel(Symbol(u"stoneStacker"), level);
        testing_support::CaptureStream quiet;
        engine.begin();
    }
    std::string printedBy(StoneStacker& engine, const char16_t* procedure) {
        // Only what the procedure prints to the output stream is returned.
        testing_support::CaptureStream printed(testing_support::CaptureStream::Output);
        engine.scriptManager().runProcedure(Symbol(procedure));
        return printed.text();
    }

    testing_support::TempDir data;
    user::Profile* player = nullptr;
    std::string log;
};

TEST_F(StoneStackerEngineTest, TheEngineSwitchMakesItByNameAndItsScriptsDefineItsCharacters) {
    // The name alone makes a StoneStacker, which the caller must delete.
    framework::GameEngine* made = game::makeGameEngine(Symbol(u"stoneStacker"));
    ASSERT_NE(dynamic_cast<StoneStacker*>(made), nullptr);
    delete made;
    StoneStacker& engine = start();
    EXPECT_EQ(engine.name(), Symbol(u"stoneStacker"));
    EXPECT_EQ(engine.levelCompleteCharacter(), Symbol(u"tortoise"));
    EXPECT_EQ(engine.clearColor(), Color(1, 1, 1, 1));
    const stoneStacker::CharacterDefinition* monkey = engine.characterDefinition(Symbol(u"builderMonkey"));
    ASSERT_NE(monkey, nullptr) << log;
    EXPECT_FLOAT_EQ(monkey->width(), 50.0f);
    const stoneStacker::CharacterDefinition* tortoise = engine.characterDefinition(Symbol(u"tortoise"));
    ASSERT_NE(tortoise, nullptr);
    EXPECT_FLOAT_EQ(tortoise->width(), 100.0f) << "the later definition replaces the first";
    EXPECT_EQ(engine.characterDefinition(Symbol(u"crab")), nullptr);
    // The scripts' bad third element is reported in the log, and the other characters are still
    // defined.
    EXPECT_NE(log.find("element 2 of defineCharacters is type 'number'"), std::string::npos) << log;
    EXPECT_NE(engine.climbStructureDefinition(Symbol(u"ladder")), nullptr);
    EXPECT_EQ(engine.climbStructureDefinition(Symbol(u"rope")), nullptr);

    // Shutdown drops the character and climb structure definitions.
    engine.engineShutdown();
    EXPECT_EQ(engine.characterDefinition(Symbol(u"builderMonkey")), nullptr);
    EXPECT_EQ(engine.climbStructureDefinition(Symbol(u"ladder")), nullptr);
}

TEST_F(StoneStackerEngineTest, AnOptionsFileWithOnlyStackScoreKeepsTheOtherSixteenAndWritingListsAllSeventeen) {
    // Set before start, to show that reading an options file that names only stackScore leaves
    // these as they are.
    stoneStacker::options().waveSpeed = 9.0f;
    stoneStacker::options().showStoneStates = true;
    StoneStacker& engine = start();
    const stoneStacker::Options& options = stoneStacker::options();
    EXPECT_EQ(options.stackScore, 7u);
    EXPECT_FLOAT_EQ(options.waveSpeed, 9.0f) << "kept";
    EXPECT_TRUE(options.showStoneStates) << "kept";
    EXPECT_FLOAT_EQ(options.smasherSpeed, 750.0f);

    ASSERT_TRUE(engine.writeOptions());
    const std::string text = testing_support::readFile(data.file("stoneSTACKER/config/options.!"));
    // The written file must begin with the header and then stackScore and obscureInTableau.
    EXPECT_EQ(text.rfind("% Game options for stoneStacker\n\n(\n    stackScore: 7\n    obscureInTableau: 'true'\n", 0), 0u)
        << text;
    std::size_t at = 0;
    ASSERT_EQ(stoneStacker::optionTable().count(), 17u);
    for (std::size_t i = 0; i < stoneStacker::optionTable().count(); ++i) {
        const std::string key = "    " + String(stoneStacker::optionTable().key(i)).toUtf8() + ": ";
        // The search resumes at the last match, so the keys must appear in the table's order.
        const std::size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in order\n" << text;
        at = found;
    }
    stoneStacker::resetOptions();
    {
        testing_support::CaptureStream quiet;
        // The .bin file is removed and the options reset, so readOptions has to restore all three
        // values from what was written.
        std::filesystem::remove(data.file("stoneSTACKER/config/options.!.bin"));
        engine.readOptions();
    }
    EXPECT_EQ(stoneStacker::options().stackScore, 7u);
    EXPECT_FLOAT_EQ(stoneStacker::options().waveSpeed, 9.0f);
    EXPECT_TRUE(stoneStacker::options().showStoneStates);
    bang::Dictionary written;
    engine.optionsToDictionary(written);
    EXPECT_EQ(written.keyVector().size(), 17u);
}

TEST_F(StoneStackerEngineTest, LevelsByModeWithHintsOnTheFirstLevelOnly) {
    StoneStacker& engine = start();
    struct Case {
        unsigned level;
        bool stacking, hints;
    };
    // Levels 0 and 1 are stacking levels and level 2 the challenge; only level 0 has hints on.
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(c.level);
        beginLevel(engine, c.level);
        EXPECT_EQ(engine.stackingLevel() != nullptr, c.stacking);
        EXPECT_EQ(engine.isChallengeLevel(), !c.stacking);
        EXPECT_EQ(engine.challengeLevel() != nullptr, !c.stacking);
        // The current level is whichever of the two levels exists, cast to the common base for the
        // comparison.
        EXPECT_EQ(engine.currentLevel(), c.stacking ? static_cast<minigame::MinigameLevel*>(engine.stackingLevel())
                                                    : engine.challengeLevel());
        if (c.stacking) { EXPECT_EQ(engine.stackingLevel()->hints().isEnabled(), c.hints); }
    }
    // An unknown mode clears the stacking level and makes none.
    engine.createLevel(Symbol(u"other"));
    EXPECT_EQ(engine.stackingLevel(), nullptr) << "an unknown mode makes no level";
    beginLevel(engine, 0);
    ASSERT_NE(engine.stackingLevel(), nullptr);
    EXPECT_EQ(engine.stackingLevel()->stones().size(), 5u) << "the fixture's level file";
    {
        testing_support::CaptureStream quiet;
        // Ending takes both kinds of level.
        engine.end();
    }
    EXPECT_EQ(engine.stackingLevel(), nullptr) << "the end takes the level";
    EXPECT_EQ(engine.challengeLevel(), nullptr);
}

TEST_F(StoneStackerEngineTest, TheSoundscapeAndTheBuiltinFollowTheStackingLevelsUnderwaterFlag) {
    bang::Dictionary& builtins = app->scriptManager().system();
    StoneStacker& engine = start();
    // Starting the engine adds the builtin to the app's system dictionary, and ending the game
    // removes it.
    EXPECT_NE(builtins.lookup(Symbol(u"levelIsUnderwater")), nullptr);
    EXPECT_EQ(printedBy(engine, u"levelUnderwater"), "'false'\n") << "no level";
    beginLevel(engine, 0);
    EXPECT_EQ(engine.defaultSoundscape(), Symbol(u"default"));
    EXPECT_EQ(printedBy(engine, u"levelUnderwater"), "'false'\n");
    beginLevel(engine, 1);
    EXPECT_EQ(engine.defaultSoundscape(), Symbol(u"underwater"));
    EXPECT_EQ(printedBy(engine, u"levelUnderwater"), "'true'\n");
    // On the challenge stage, even a stacking level that says so is not heard.
    beginLevel(engine, 2);
    // A stacking level is made and read while the challenge stage is current. Its underwater flag
    // is true, but the soundscape stays default.
    engine.createLevel(Symbol::empty());
    {
        testing_support::CaptureStream quiet;
        engine.stackingLevel()->read(engine.loadLevelData());
    }
    ASSERT_TRUE(engine.stackingLevel()->isUnderwater());
    EXPECT_EQ(engine.defaultSoundscape(), Symbol(u"default"));
    {
        testing_support::CaptureStream quiet;
        app->beginGame(Symbol(u"null"));
    }
    EXPECT_EQ(builtins.lookup(Symbol(u"levelIsUnderwater")), nullptr);
}

}  // namespace

namespace {

TEST_F(StoneStackerEngineTest, TheStreamChallengeCompletesThreeSecondsAfterTheChestStartsCracking) {
    StoneStacker& engine = start();
    beginLevel(engine, 2);
    ASSERT_NE(engine.challengeLevel(), nullptr);
    stoneStacker::ChallengeLevel& level = *engine.challengeLevel();
    // Of the stream's objects only two are present at the start.
    EXPECT_EQ(level.stream().objectCount(), 2u) << "the stone and the barrel; the chest waits";
    // The engine is brought from its intro to play if it starts there.
    if (engine.state() == minigame::MinigameEngine::STATE_INTRO) engine.play();
    ASSERT_EQ(engine.state(), minigame::MinigameEngine::STATE_PLAY);
    testing_support::CaptureStream quiet;
    unsigned frames = 0;
    float crackedAt = -1.0f;
    // Up to 2000 frames of 0.033 s (66 s), until the engine leaves play.
    while (engine.state() == minigame::MinigameEngine::STATE_PLAY && frames < 2000) {
        engine.update(0.033f);
        ++frames;
        // The time is recorded at the first frame the level is FINISHING.
        if (crackedAt < 0.0f && level.state() == stoneStacker::ChallengeLevel::FINISHING)
            crackedAt = static_cast<float>(frames) * 0.033f;
    }
    ASSERT_EQ(engine.state(), minigame::MinigameEngine::STATE_COMPLETE) << quiet.text();
    ASSERT_GT(crackedAt, 0.0f);
    // Completion must come 3 s after that, within 0.1 s.
    EXPECT_NEAR(static_cast<float>(frames) * 0.033f - crackedAt, 3.0f, 0.1f);
    EXPECT_EQ(level.smasher().state(), stoneStacker::StoneSmasher::COMPLETE);
}

}  // namespace

namespace {

// The first level with its hints, played by the engine frame by frame: a
// scripted player clicks a revealed stone that fits whenever the builder is
// free, and the next tower when nothing fits.
TEST_F(StoneStackerEngineTest, AScriptedPlayerCompletesTheFirstStackingLevelOnceTheLastTowerHasLeft) {
    // The engine's own update drives the level, as in play, rather than the level's update.
    StoneStacker& engine = start();
    beginLevel(engine, 0);
    ASSERT_NE(engine.stackingLevel(), nullptr);
    stoneStacker::Level& level = *engine.stackingLevel();
    if (engine.state() == minigame::MinigameEngine::STATE_INTRO) engine.play();
    ASSERT_EQ(engine.state(), minigame::MinigameEngine::STATE_PLAY);
    testing_support::CaptureStream quiet;
    const auto clickAt = [&](const math::Vector2D& at) {
        // Adding 0.5 before truncating rounds the non-negative screen coordinates to the nearest
        // pixel.
        framework::Event click(framework::Event::MOUSE_BUTTON_DOWN,
                               math::Point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f)),
                               framework::MOUSE_BUTTON_LEFT);
        click.setButton(framework::MOUSE_BUTTON_LEFT);
        level.handleEvent(click);
    };
    unsigned clicks = 0;
    // At most 3000 frames (99 s), ending once the engine leaves play.
    for (unsigned frame = 0; frame < 3000 && engine.state() == minigame::MinigameEngine::STATE_PLAY; ++frame) {
        const stoneStacker::Stone* top = level.builder().topStone();
        // The player acts every tenth frame, only when there is a top stone and the builder is
        // idle with empty hands.
        if (frame % 10 == 0 && top && level.builder().isIdle() && !level.builder().holdsStone()) {
            const stoneStacker::Stone* pick = nullptr;
            for (const stoneStacker::Stone* stone : level.stones())
                if (!pick && stone->state() == stoneStacker::Stone::REVEALED && stone->fits(*top)) pick = stone;
            if (pick) {
                math::Vector3D middle = pick->position();
                // It is clicked at its middle, half its height above its position.
                middle.y += pick->size().y / 2.0f;
                clickAt(level.camera()->project(middle));
                ++clicks;
            } else if (level.mustStartNewTower()) {
                // When nothing fits and a new tower is needed, the carrier's entrance is clicked.
                clickAt(level.camera()->project(level.carrierEntrance()));
            }
        }
        engine.update(0.033f);
    }
    EXPECT_EQ(engine.state(), minigame::MinigameEngine::STATE_COMPLETE) << quiet.text();
    EXPECT_GT(clicks, 0u);
    // Completion must wait until no tower is still leaving.
    EXPECT_TRUE(level.leavingTowers().empty());
}

}  // namespace

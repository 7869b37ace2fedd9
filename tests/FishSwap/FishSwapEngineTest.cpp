// The fish swap's engine on a configuration folder of the tests' own
// (tests/fixtures/fishswap, its folder names in another case): made by name,
// its options file, the definitions its scripts make, its levels by mode,
// its builtins, soundscape and level-complete character, and the script hooks
// of the grid and the sand dollars.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/BorderSet.h"
#include "FishSwap/source/ChallengeSandDollar.h"
#include "FishSwap/source/ChallengeLevel.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/Floor.h"
#include "FishSwap/source/Pickup.h"
#include "bang/Database.h"
#include "bindings/EngineBuiltins.h"
#include "game/GameEngines.h"
#include "framework/InputEvent.h"
#include "game/GameTesting.h"
#include "math/Point.h"
#include "minigame/OptionTable.h"
#include "platform/RuntimeRandom.h"
#include "water/Waves.h"

namespace {

using fishSwap::FishSwap;

// One path with one stage of three levels; indices 0 and 1 are swap levels and index 2 is typed
// 'challenge', which beginLevel selects by number.
const char16_t* const FISH_SWAP_GAME_DATA =
    u"( name: 'fishSwap' music: 'tune' paths: [ ( name: 'main' title: \"Main\" nextPath: 'main' stages: [ "
    u"  ( label: \"One\" levels: [ ( file: \"level0.!\" ) ( file: \"level1.!\" ) "
    u"                            ( file: \"challenge.!\" type: 'challenge' ) ] ) ] ) ] )";

class FishSwapEngineTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        bindings::installEngineBuiltins();
        GameFixture::SetUp();
        // Options are global and shared by every test, so they are reset both before and after
        // each test.
        fishSwap::resetOptions();
        // The fixture folder is copied into a temporary folder, so writeOptions changes only the
        // copy.
        std::filesystem::copy(testing_support::fixturePath("fishswap"), data.path(),
                              std::filesystem::copy_options::recursive);
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        game::registerGameEngine(Symbol(u"fishSwap"), &fishSwap::makeEngine);
        defineGame(FISH_SWAP_GAME_DATA);
        player = newPlayer();
        // A fixed seed makes the play-through test's matches repeatable.
        platform::seedRuntimeRandom(7);
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        fishSwap::resetOptions();
        GameFixture::TearDown();
    }

    // The engine switch makes the fish swap's engine current.
    FishSwap& start() {
        // Everything printed while the engine starts is kept in log, which later tests search for
        // warnings and script messages.
        testing_support::CaptureStream quiet;
        app->beginGame(Symbol(u"fishSwap"));
        log = quiet.text();
        FishSwap* engine = fishSwap::currentEngine();
        EXPECT_NE(engine, nullptr) << log;
        return *engine;
    }
    // The player on the level, which then begins.
    void beginLevel(FishSwap& engine, unsigned level) {
        // The level number set on the player decides which of the three levels begin() loads.
        player->setGameLevel(Symbol(u"fishSwap"), level);
        testing_support::CaptureStream quiet;
        engine.begin();
    }
    // The path uses the capitalised CONFIG folder of the fixture, which the engine reads despite
    // the case.
    std::string configFile(const char* name) const { return data.file(std::string("fishswap/CONFIG/") + name); }

    testing_support::TempDir data;
    user::Profile* player = nullptr;
    std::string log;
};

TEST_F(FishSwapEngineTest, TheEngineSwitchMakesItByNameAndItReadsItsConfigurationInAnyCase) {
    // The engine switch makes a new engine by name; the caller owns it and deletes it here.
    framework::GameEngine* made = game::makeGameEngine(Symbol(u"fishSwap"));
    ASSERT_NE(dynamic_cast<FishSwap*>(made), nullptr);
    delete made;
    FishSwap& engine = start();
    EXPECT_EQ(engine.name(), Symbol(u"fishSwap"));
    EXPECT_EQ(engine.defaultSoundscape(), Symbol(u"underwater"));
    EXPECT_EQ(engine.levelCompleteCharacter(), Symbol(u"mermaid"));
    EXPECT_NE(engine.gemCaseDefinition(Symbol(u"small")), nullptr) << "its scripts ran: " << log;
    EXPECT_EQ(fishSwap::currentEngine(), &engine);
    // A clean start prints none of these words.
    for (const char* fault : {"WARNING", "procedure", "placeholder"}) EXPECT_EQ(log.find(fault), std::string::npos) << log;
}

TEST_F(FishSwapEngineTest, APartialOptionsFileKeepsTheRestAndWritingListsAllInTheTablesOrder) {
    FishSwap& engine = start();
    const fishSwap::Options& options = fishSwap::options();
    EXPECT_FLOAT_EQ(options.fishScale, 0.5f);
    EXPECT_FLOAT_EQ(options.cameraMoveDuration, 2.0f);
    EXPECT_TRUE(options.crownBreaksCages);
    // A value of the wrong type keeps its default and logs a type warning, as the next checks
    // show.
    EXPECT_FLOAT_EQ(options.darkLight, 0.5f) << "a symbol for a number keeps the default";
    EXPECT_TRUE(options.wallsBlockSpecials) << "a number for a bool keeps the default";
    EXPECT_FLOAT_EQ(options.popDelay, 0.1f);
    EXPECT_NE(log.find("'darkLight' is type 'symbol', should be type 'number'"), std::string::npos) << log;

    ASSERT_TRUE(engine.writeOptions());
    const std::string text = testing_support::readFile(configFile("options.!"));
    // rfind with start 0 returning 0 is a starts-with test: the header, a blank line, then
    // fishScale as the first key.
    EXPECT_EQ(text.rfind("% Game options for fishSwap\n\n(\n    fishScale: 0.5\n", 0), 0u) << text;
    std::size_t at = 0;
    for (std::size_t i = 0; i < fishSwap::optionTable().count(); ++i) {
        const std::string key = String(fishSwap::optionTable().key(i)).toUtf8() + ": ";
        // Each search starts at the previous key's position, so a key written out of table order
        // is not found and fails the test.
        const std::size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in order\n" << text;
        at = found;
    }
    EXPECT_NE(text.find("crownBreaksCages: 'true'"), std::string::npos) << text;

    // Read back, the file gives the same values.
    fishSwap::resetOptions();
    {
        testing_support::CaptureStream quiet;
        // Removing options.!.bin beside the text file makes the read-back come from the text just
        // written.
        std::filesystem::remove(configFile("options.!.bin"));
        engine.readOptions();
        EXPECT_EQ(quiet.text().find("type"), std::string::npos) << quiet.text();
    }
    EXPECT_FLOAT_EQ(fishSwap::options().fishScale, 0.5f);
    EXPECT_TRUE(fishSwap::options().crownBreaksCages);
    EXPECT_FLOAT_EQ(fishSwap::options().cameraMoveDuration, 2.0f);

    bang::Dictionary written;
    engine.optionsToDictionary(written);
    // The dictionary holds 24 keys, one per option.
    EXPECT_EQ(written.keyVector().size(), 24u);
}

TEST_F(FishSwapEngineTest, ItsScriptsDefineBorderSetsWavesFloorsAndGemCasesALaterOneReplacing) {
    FishSwap& engine = start();
    const fishSwap::BorderSet* frame = engine.borderSet(Symbol(u"frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->prototype(fishSwap::BorderSet::STRAIGHT_S), Symbol(u"edgeS"));
    // A later 'frame' definition replaces the earlier one wholly, so a side only the first one set
    // comes back empty.
    EXPECT_EQ(frame->prototype(fishSwap::BorderSet::STRAIGHT_N), Symbol::empty()) << "the first 'frame' is gone";
    EXPECT_EQ(frame->thickness(), math::Vector2D(0.375f, 0.5f));
    const fishSwap::BorderSet* plain = engine.borderSet(Symbol(u"plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->prototype(fishSwap::BorderSet::U_W), Symbol(u"edgeW"));
    EXPECT_EQ(plain->prototype(fishSwap::BorderSet::STRAIGHT_E), Symbol::empty());
    EXPECT_EQ(engine.borderSet(Symbol(u"none")), nullptr);
    // The entry of the wrong type is reported by its position in the list.
    EXPECT_NE(log.find("element 2 of defineBorderSets is type 'number'"), std::string::npos) << log;

    EXPECT_NE(engine.gemCaseDefinition(Symbol(u"big")), nullptr);
    EXPECT_EQ(engine.gemCaseDefinition(Symbol(u"huge")), nullptr);

    std::unique_ptr<water::Waves> calm(engine.createWaves(Symbol(u"calm")));
    EXPECT_NE(calm, nullptr);
    {
        testing_support::CaptureStream quiet;
        // Unknown waves still give an object, with a warning naming the missing name.
        std::unique_ptr<water::Waves> none(engine.createWaves(Symbol(u"stormy")));
        EXPECT_NE(none, nullptr);
        EXPECT_NE(quiet.text().find("no water under 'stormy'"), std::string::npos) << quiet.text();
    }
    std::unique_ptr<fishSwap::Floor> sand(engine.createFloor(Symbol(u"sand")));
    ASSERT_NE(sand, nullptr);
    EXPECT_FLOAT_EQ(sand->height(), -30);
    EXPECT_FLOAT_EQ(sand->depth(), 800);
    for (const char16_t* missing : {u"rock", u"mud"}) {
        testing_support::CaptureStream quiet;
        // An unknown floor gives null and logs that the level has no floor.
        EXPECT_EQ(engine.createFloor(Symbol(missing)), nullptr);
        EXPECT_NE(quiet.text().find("the level has no floor"), std::string::npos) << quiet.text();
    }

    // Shut down, the definitions go.
    engine.engineShutdown();
    EXPECT_EQ(engine.borderSet(Symbol(u"frame")), nullptr);
    EXPECT_EQ(engine.gemCaseDefinition(Symbol(u"big")), nullptr);
    EXPECT_TRUE(engine.waves().isEmpty());
    EXPECT_TRUE(engine.floors().isEmpty());
}

TEST_F(FishSwapEngineTest, LevelsByModeWithHintsOnTheFirstLevelOnly) {
    FishSwap& engine = start();
    struct Case {
        unsigned level;
        bool swap, hints;
    };
    // Level 0 is a swap level with hints, level 1 a swap level without them, and level 2 the
    // challenge level.
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(c.level);
        beginLevel(engine, c.level);
        EXPECT_EQ(engine.swapLevel() != nullptr, c.swap);
        EXPECT_EQ(engine.challengeLevel() != nullptr, !c.swap);
        EXPECT_EQ(engine.isChallengeLevel(), !c.swap);
        if (c.swap) {
            EXPECT_EQ(engine.currentLevel(), engine.swapLevel());
            EXPECT_EQ(engine.swapLevel()->tutorial().isEnabled(), c.hints);
        } else {
            EXPECT_EQ(engine.currentLevel(), engine.challengeLevel());
        }
    }
    // Creating a level of another kind leaves neither a swap level nor a challenge level.
    engine.createLevel(Symbol(u"other"));
    EXPECT_EQ(engine.swapLevel(), nullptr);
    EXPECT_EQ(engine.challengeLevel(), nullptr);
    beginLevel(engine, 0);
    ASSERT_NE(engine.swapLevel(), nullptr);
    {
        testing_support::CaptureStream quiet;
        engine.end();
    }
    EXPECT_EQ(engine.swapLevel(), nullptr) << "the end takes the level";
}

TEST_F(FishSwapEngineTest, TheBuiltinsComeAndGoWithTheEngineAndCountNothingWithoutAChallengeLevel) {
    // The sand-dollar builtins live in the app's system dictionary only while this engine is
    // current.
    bang::Dictionary& builtins = app->scriptManager().system();
    EXPECT_EQ(builtins.lookup(Symbol(u"sandDollarGoal")), nullptr);
    FishSwap& engine = start();
    EXPECT_NE(builtins.lookup(Symbol(u"sandDollarsCollected")), nullptr);
    EXPECT_NE(builtins.lookup(Symbol(u"sandDollarGoal")), nullptr);
    const auto counted = [&] {
        testing_support::CaptureStream printed(testing_support::CaptureStream::Output);
        engine.scriptManager().runProcedure(Symbol(u"countSandDollars"));
        return printed.text();
    };
    // The script prints the collected count, then the goal. Both are 0 without a challenge level,
    // and the challenge level's goal is 20.
    EXPECT_EQ(counted(), "0\n0\n");
    beginLevel(engine, 2);
    EXPECT_EQ(counted(), "0\n20\n");
    {
        testing_support::CaptureStream quiet;
        // Switching to the 'null' game removes the engine and its builtins.
        app->beginGame(Symbol(u"null"));
    }
    EXPECT_EQ(builtins.lookup(Symbol(u"sandDollarsCollected")), nullptr);
    EXPECT_EQ(builtins.lookup(Symbol(u"sandDollarGoal")), nullptr);
}

TEST_F(FishSwapEngineTest, TheGamesOwnConfigurationStartsWithoutAWordAndIsLeftAsItWas) {
    // This test runs on the game's real data, copied, not on the fixture.
    const std::string own = data.file("own");
    std::filesystem::create_directories(own);
    std::filesystem::copy(testing_support::sourcePath("data/FishSwap"), own + "/FishSwap",
                          std::filesystem::copy_options::recursive);
    Database::defaultDatabase()->setPath(string::fromUtf8(own));
    const std::string optionsFile = own + "/FishSwap/config/options.!";
    const std::string before = testing_support::readFile(optionsFile);
    FishSwap& engine = start();
    // (The level map's pictures are not in this copy: the game's own runs check them.)
    for (const char* fault : {"WARNING", "type", "procedure", "nothing is defined"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    // The file holds the defaults but a quicker school.
    const fishSwap::Options kept = fishSwap::options();
    // The text from the file must equal the defaults with only schoolMaxSpeed at 150.
    const std::string read = fishSwap::optionTable().text();
    fishSwap::resetOptions();
    fishSwap::options().schoolMaxSpeed = 150.0f;
    EXPECT_EQ(read, fishSwap::optionTable().text());
    // The options read from the file are put back, so the writes below use them.
    fishSwap::options() = kept;
    EXPECT_NE(engine.borderSet(Symbol(u"default")), nullptr);
    EXPECT_NE(engine.floors().lookup(Symbol(u"sand")), nullptr);
    EXPECT_NE(engine.gemCaseDefinition(Symbol(u"small")), nullptr);
    {
        testing_support::CaptureStream quiet;
        engine.validate();
        app->beginGame(Symbol(u"null"));
    }
    EXPECT_EQ(testing_support::readFile(optionsFile), before);
    // Written again, the file says the same.
    fishSwap::FishSwap again;
    ASSERT_TRUE(again.writeOptions());
    EXPECT_EQ(testing_support::readFile(optionsFile), before);
}

TEST_F(FishSwapEngineTest, AFixtureLevelPlaysThroughTheEngineUntilItIsComplete) {
    FishSwap& engine = start();
    beginLevel(engine, 1);
    fishSwap::Level* level = engine.swapLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(engine.state(), FishSwap::STATE_PLAY);
    ASSERT_NE(level->grid(), nullptr);
    EXPECT_EQ(level->description().roomCount(), 2u);
    // Frames of the fixed step; the mouse sweeps the first room's cells and
    // clicks on each (a refused drop changes nothing).
    testing_support::CaptureStream quiet;
    unsigned frames = 0;
    // At most 1200 frames of 0.033 s, about 39.6 s, stopping once the level is no longer in play.
    for (; frames < 1200 && engine.state() == FishSwap::STATE_PLAY; ++frames) {
        if (frames % 6 == 0) {
            // Every sixth frame the mouse moves to the next of six cells and clicks there. Column
            // is cell % 2 and row is cell / 2; for example, frame 18 gives cell 3, which is column
            // 1, row 1.
            const unsigned cell = frames / 6 % 6;
            const math::Vector2D at = level->camera()->project(level->grid()->cellPosition(cell % 2, cell / 2));
            const math::Point point(static_cast<int>(at.x), static_cast<int>(at.y));
            engine.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, point, 0));
            engine.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, point, 1));
        }
        engine.update(0.033f);
    }
    EXPECT_EQ(engine.state(), FishSwap::STATE_COMPLETE) << frames << " frames\n" << quiet.text();
    EXPECT_GT(level->biggestSchool(), 2u) << "the sweep's clicks made matches";
    // Room index 1 is the second of the level's two rooms.
    EXPECT_EQ(level->currentRoomIndex(), 1u);
    EXPECT_TRUE(level->isComplete());
    EXPECT_EQ(engine.swapLevel(), level) << "the level stays for its complete page";
}

// The hooks of the grid and the sand dollars run the engine's scripts at once.
class FishSwapHooksTest : public FishSwapEngineTest {
protected:
    std::string printedBy(const std::function<void()>& act) {
        // Only what act prints to standard output is returned.
        testing_support::CaptureStream printed(testing_support::CaptureStream::Output);
        act();
        return printed.text();
    }
    // A test level of the fixture's own, apart from the engine's level, holds the grid and fish
    // set below.
    fishswap_testing::TestLevel level;
};

TEST_F(FishSwapHooksTest, BrokenCagesAndGrabbedDollarsRunTheirScriptsAtTheirPlaces) {
    beginLevel(start(), 1);   // the hooks run while a level is there
    fishSwap::FishSet fish(level);
    fishSwap::Grid grid(level, Size2D(3, 1), math::Vector3D(10, 20, 0), Color(1, 1, 1, 1));
    // Cells (0,0) and (1,0) start caged, as the checks below show.
    grid.read(value(u"[ [ 0 0 4 ] [ 1 0 4 ] [ 2 0 0 ] ]"));
    fishSwap::Slot& caged = *grid.slot(math::GridAddress(1, 0));
    caged.replaceFish(fish.createFish(3));
    // Breaking the cage prints the cell's position: the grid starts at x 10, so cell (1,0) at x 74
    // puts cells 64 units apart.
    EXPECT_EQ(printedBy([&] { caged.popFish(); }), "[74 20 0]\n");
    EXPECT_FALSE(caged.isCaged());
    EXPECT_EQ(caged.fish()->state(), fishSwap::Fish::POPPED);
    EXPECT_EQ(printedBy([&] { caged.popFish(); }), "") << "no cage left";

    fishSwap::Slot& beside = *grid.slot(math::GridAddress(0, 0));
    fishSwap::options().neighborsBreakCages = false;
    // With neighborsBreakCages off, a neighbour's pop leaves the cage whole and runs no script.
    EXPECT_EQ(printedBy([&] { beside.breakCageFromNeighbour(); }), "");
    EXPECT_TRUE(beside.isCaged());
    fishSwap::options().neighborsBreakCages = true;
    EXPECT_EQ(printedBy([&] { beside.breakCageFromNeighbour(); }), "[10 20 0]\n");
    EXPECT_FALSE(beside.isCaged());

    fishSwap::PickupSandDollar pickup;
    pickup.setPosition(math::Vector3D(1, 2, 3));
    EXPECT_EQ(printedBy([&] { pickup.grabbed(); }), "[1 2 3]\n");
    fishSwap::ChallengeSandDollar dollar;
    dollar.setPosition(math::Vector3D(4, 500, 6));
    dollar.update(0.1f);
    // In 0.1 s the dollar falls 3.8 units, and grabbing it prints its position at that moment.
    ASSERT_NEAR(dollar.position().y, 496.2f, 1e-3f);   // falling
    EXPECT_EQ(printedBy([&] { dollar.grabbed(); }), "[4 496.2 6]\n");
    EXPECT_TRUE(dollar.isDone());
}

TEST_F(FishSwapHooksTest, PickupsTurnWithTheEnginesClock) {
    FishSwap& engine = start();
    beginLevel(engine, 1);
    fishSwap::PickupSandDollar pickup;
    // A pickup's turn reads the engine's clock, so it matches engine time before and after
    // updates.
    EXPECT_FLOAT_EQ(pickup.turn(), engine.time());
    for (int i = 0; i < 10; ++i) engine.update(0.05f);
    EXPECT_GT(engine.time(), 0.0f);
    EXPECT_FLOAT_EQ(pickup.turn(), engine.time());
}

}  // namespace

// The parlour's engine on the test data: made by name, its options, its
// levels by kind, the goal announcements and the HUD's goal, play's
// "initializeLevel", the inventory kept when a serving level is complete,
// the customer definitions, and what it does differently on a challenge
// stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "IceCreamParlour/source/CustomerKind.h"
#include "IceCreamParlourTesting.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/NullEngine.h"
#include "game/GameEngines.h"
#include "math/Vector2D.h"
#include "minigame/Object.h"
#include "minigame/OptionTable.h"

namespace parlour_testing {

using iceCreamParlour::IceCreamParlour;

// Adds to the shared fixture only the path of the options file, which lies in the test's own data
// folder, the copy SetUp makes of the parlour's test configuration.
class ParlourEngineTest : public ParlourFixture {
protected:
    std::string optionsFile() { return data.file("IceCreamParlour/config/options.!"); }
};

TEST_F(ParlourEngineTest, TheEngineSwitchMakesItByNameAndItsOwnFolderHoldsItsData) {
    // The engine is made straight from the switch by name and owned here. Its config path is the
    // data folder plus "/IceCreamParlour/config" because SetUp points the default database at
    // data.path().
    std::unique_ptr<framework::GameEngine> made(game::makeGameEngine(Symbol(u"iceCreamParlour")));
    ASSERT_NE(dynamic_cast<IceCreamParlour*>(made.get()), nullptr);
    EXPECT_EQ(made->name(), Symbol(u"iceCreamParlour"));
    EXPECT_EQ(made->configPath(), String(string::fromUtf8(data.path())) + u"/IceCreamParlour/config");
    // This engine is destroyed before startEngine makes the current one through app->beginGame, so
    // the two never exist together.
    made.reset();

    IceCreamParlour& engine = startEngine();
    EXPECT_EQ(iceCreamParlour::currentEngine(), &engine);
    EXPECT_EQ(engine.levelCompleteCharacter(), Symbol(u"scooper"));
    // The engine only has a level once begin() runs, so right after it starts the current level is
    // null.
    EXPECT_EQ(engine.currentLevel(), nullptr) << "no level before one begins";
    {
        testing_support::CaptureStream quiet;
        // Beginning another game by name makes that engine the current one, so currentEngine()
        // must no longer return the parlour's engine.
        app->beginGame(framework::nullEngineName());
    }
    EXPECT_EQ(iceCreamParlour::currentEngine(), nullptr) << "another engine is current";
}

TEST_F(ParlourEngineTest, AnOptionsFileWithOneKeyKeepsTheOtherThirteenAndWritingGivesAllInTheTablesOrder) {
    // These are set before the engine starts and reads the file. The file names only scoopTime, so
    // these values can only survive if reading leaves missing keys alone.
    iceCreamParlour::options().goal = 123;
    iceCreamParlour::options().includeTreatStation = true;
    ASSERT_TRUE(testing_support::writeFile(optionsFile(), "( scoopTime: 2.5 )"));
    IceCreamParlour& engine = startEngine();
    EXPECT_FLOAT_EQ(iceCreamParlour::options().scoopTime, 2.5f);
    EXPECT_EQ(iceCreamParlour::options().goal, 123u);
    EXPECT_TRUE(iceCreamParlour::options().includeTreatStation);
    // 100 is the value this option has after the resetOptions call in SetUp; the one-key file must
    // not change it.
    EXPECT_FLOAT_EQ(iceCreamParlour::options().timeToReceiveOrderGranny, 100.0f);

    // A value of another type is reported and keeps the option.
    bang::Dictionary wrong = dictionary(u"( goal: 'many' failOnDroppedScoop: 'false' customerSpawnDelay: 4 )");
    {
        testing_support::CaptureStream log;
        // 'many' is not a number, so goal is reported in the log and keeps 123. The symbol 'false'
        // still sets the flag, and the whole number 4 is taken as the float 4.0.
        iceCreamParlour::optionTable().read(wrong);
        EXPECT_NE(log.text().find("goal"), std::string::npos) << log.text();
    }
    EXPECT_EQ(iceCreamParlour::options().goal, 123u);
    EXPECT_FALSE(iceCreamParlour::options().failOnDroppedScoop);
    EXPECT_FLOAT_EQ(iceCreamParlour::options().customerSpawnDelay, 4.0f);

    bang::Dictionary written;
    engine.optionsToDictionary(written);
    // Fourteen keys: scoopTime from the file plus the thirteen others the title names.
    EXPECT_EQ(written.keyVector().size(), 14u);
    ASSERT_TRUE(engine.writeOptions());
    const std::string text = testing_support::readFile(optionsFile());
    std::size_t last = 0;
    // Each key must first appear after the previous key's position. Because `last` starts at 0,
    // even the first key must come after something, such as the opening '('.
    for (std::size_t i = 0; i < iceCreamParlour::optionTable().count(); ++i) {
        const std::string key = String(iceCreamParlour::optionTable().key(i)).toUtf8() + ":";
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key << "\n" << text;
        EXPECT_GT(at, last) << key << " out of the table's order\n" << text;
        last = at;
    }
    EXPECT_NE(text.find("scoopTime: 2.5"), std::string::npos) << text;
    EXPECT_NE(text.find("goal: 123"), std::string::npos) << text;
    EXPECT_NE(text.find("failOnDroppedScoop: 'false'"), std::string::npos) << text;

    // Read back, the file gives the same options.
    iceCreamParlour::resetOptions();
    // The text is cut at the first '(' so that only the dictionary is parsed and anything before
    // it in the file is skipped.
    iceCreamParlour::optionTable().read(dictionary(string::fromUtf8(text.substr(text.find('('))).text()));
    EXPECT_EQ(iceCreamParlour::options().goal, 123u);
    EXPECT_FLOAT_EQ(iceCreamParlour::options().scoopTime, 2.5f);
    EXPECT_FALSE(iceCreamParlour::options().failOnDroppedScoop);
}

TEST_F(ParlourEngineTest, AGoalWrittenAndReadBackStaysWhatAScriptNumberKeepsOfIt) {
    struct Case {
        std::uint32_t goal;
        std::uint32_t readBack;
    };
    // 16777216 is 2^24. 4294967040 is 2^32 − 256 and comes back unchanged, while 4294967295 is
    // expected to come back as 4294967040, not one higher.
    const Case cases[] = {
        {0u, 0u}, {300u, 300u}, {16777216u, 16777216u},
        // Never 2^32, which reads back as 0 and makes the goal reached at once.
        {4294967040u, 4294967040u}, {4294967295u, 4294967040u},
    };
    for (const Case& c : cases) {
        iceCreamParlour::options().expertGoal = c.goal;
        bang::Dictionary written;
        iceCreamParlour::optionTable().write(written);
        iceCreamParlour::resetOptions();
        iceCreamParlour::optionTable().read(written);
        EXPECT_EQ(iceCreamParlour::options().expertGoal, c.readBack) << c.goal;
        iceCreamParlour::optionTable().read(dictionary(string::fromUtf8(iceCreamParlour::optionTable().text()).text()));
        EXPECT_EQ(iceCreamParlour::options().expertGoal, c.readBack) << c.goal << " through the file's text";
    }
}

TEST_F(ParlourEngineTest, TheDataFoldersOptionsFileHoldsTheDefaults) {
    // The game reads the file and never writes into data/.
    const std::string path = testing_support::sourcePath("data") + "/IceCreamParlour/config/options.!";
    std::string text = testing_support::readFile(path);
    ASSERT_NE(text.find('('), std::string::npos) << path;
    // These values are not the defaults, so the comparison below fails unless the data folder's
    // file puts each of them back.
    iceCreamParlour::options().scoopTime = 9.0f;
    iceCreamParlour::options().goal = 1;
    iceCreamParlour::options().includeTreatStation = true;
    iceCreamParlour::optionTable().read(dictionary(string::fromUtf8(text.substr(text.find('('))).text()));
    // The lambda gives the table's text after resetOptions, which is the defaults the file's text
    // is compared with.
    EXPECT_EQ(iceCreamParlour::optionTable().text(), [] {
        iceCreamParlour::resetOptions();
        return iceCreamParlour::optionTable().text();
    }());
}

TEST_F(ParlourEngineTest, OptionsReadWhileALevelRunsBeginItAgainButNotAtStart) {
    IceCreamParlour& engine = startEngine();
    EXPECT_EQ(engine.currentLevel(), nullptr);
    beginLevel(engine);
    ASSERT_NE(engine.normalLevel(), nullptr);
    ASSERT_EQ(engine.state(), IceCreamParlour::STATE_PLAY);
    // Three frames make the level's elapsed time positive. calls() then forgets what was noted, so
    // the count below covers only what the options read causes.
    frames(engine, 3);
    EXPECT_GT(engine.normalLevel()->elapsed(), 0.0f);
    calls();

    {
        testing_support::CaptureStream quiet;
        engine.optionsFromDictionary(dictionary(u"( scoopTime: 4 )"));
    }
    EXPECT_FLOAT_EQ(iceCreamParlour::options().scoopTime, 4.0f);
    ASSERT_NE(engine.normalLevel(), nullptr);
    // Elapsed time back at 0 shows that the running level was begun again, not just given new
    // options.
    EXPECT_EQ(engine.normalLevel()->elapsed(), 0.0f) << "the level began again";
    // Exactly one initializeLevel shows that reading options ran the level's script once more.
    EXPECT_EQ(countCalls("initializeLevel"), 1u);
}

TEST_F(ParlourEngineTest, CreateLevelMakesTheKindOfTheModeAndTheLevelIndex) {
    struct Case {
        std::uint32_t level;
        const char16_t* mode;
        const char* made;
    };
    // With no mode, index 0 gives the tutorial and other indexes give a serving level. "challenge"
    // gives a challenge level even at index 0. An unknown mode such as "bonus" makes no level.
    const Case cases[] = {
        {0, u"", "tutorial"},  {1, u"", "serving"},     {3, u"", "serving"},
        {2, u"challenge", "challenge"}, {0, u"challenge", "challenge"}, {1, u"bonus", "none"},
    };
    IceCreamParlour& engine = startEngine();
    for (const Case& c : cases) {
        standOn(c.level);
        // An empty mode string is passed as Symbol::empty() instead of a symbol built from "".
        engine.createLevel(c.mode[0] ? Symbol(c.mode) : Symbol::empty());
        std::string made = "none";
        if (engine.challengeLevel())
            made = "challenge";
        else if (engine.normalLevel())
            made = engine.normalLevel()->isTutorial() ? "tutorial" : "serving";
        EXPECT_EQ(made, c.made) << "level " << c.level << " mode " << String(c.mode).toUtf8();
        EXPECT_FALSE(engine.challengeLevel() && engine.normalLevel()) << "one level at a time";
    }
    // end() drops whichever level exists, leaving both getters null.
    engine.end();
    EXPECT_EQ(engine.normalLevel(), nullptr);
    EXPECT_EQ(engine.challengeLevel(), nullptr);
}

// The step to the next level ends the engine from inside a script it runs:
// the level stays until the call is over (the script still asks it), then
// goes with the end.
TEST_F(ParlourEngineTest, AnEndAskedDuringACallKeepsTheLevelUntilTheCallIsOver) {
    standOn(TUTORIAL_LEVEL);
    IceCreamParlour& engine = startEngine();
    beginLevel(engine);
    ASSERT_NE(engine.normalLevel(), nullptr);
    calls();
    // The script moves the player to the next level and then queries the level during the same
    // call. The final argument is passed as true.
    engine.callScriptAtScreenPosition(Symbol(u"nextLevelThenAsk"), math::Vector2D(1.0f, 2.0f), true);
    const std::vector<std::string> noted = calls();
    // The entry "nextLevelThenAsk true" shows the tutorial level still answered while the call was
    // running.
    const bool askedTheLevel = std::find(noted.begin(), noted.end(), "nextLevelThenAsk true") != noted.end();
    EXPECT_TRUE(askedTheLevel) << "the tutorial level answers under the call";
    EXPECT_EQ(engine.normalLevel(), nullptr);
    EXPECT_EQ(engine.challengeLevel(), nullptr);
    EXPECT_EQ(engine.state(), IceCreamParlour::STATE_IDLE);
    // The ended call leaves the engine idle with no level, and the player's level advances from 0
    // to SERVING_LEVEL (1).
    EXPECT_EQ(player->gameLevel(Symbol(u"iceCreamParlour")), SERVING_LEVEL);
}

TEST_F(ParlourEngineTest, PlayRunsInitializeLevelOnEveryKindOfLevel) {
    IceCreamParlour& engine = startEngine();
    // All three kinds share one engine. countCalls forgets what it reads, so each pass counts only
    // its own begin.
    for (std::uint32_t level : {TUTORIAL_LEVEL, SERVING_LEVEL, CHALLENGE_LEVEL}) {
        standOn(level);
        beginLevel(engine);
        ASSERT_NE(engine.currentLevel(), nullptr) << level;
        EXPECT_EQ(engine.state(), IceCreamParlour::STATE_PLAY) << level;
        EXPECT_EQ(countCalls("initializeLevel"), 1u) << level;
    }
}

TEST_F(ParlourEngineTest, TheHudGetsTheServingLevelsGoalEveryFrame) {
    IceCreamParlour& engine = startEngine();
    beginLevel(engine);
    ASSERT_NE(engine.normalLevel(), nullptr);
    // 10 is the goal the test serving level sets, and every HUD update below reports it.
    EXPECT_EQ(engine.normalLevel()->goal(), 10u);
    calls();
    frames(engine, 3);
    // One updateHUD per frame, each carrying the goal.
    EXPECT_EQ(calls(), (std::vector<std::string>{"updateHUD 10", "updateHUD 10", "updateHUD 10"}));
}

TEST_F(ParlourEngineTest, GoalsAreAnnouncedAtTheStartOfTheNextFrameOnceALevel) {
    IceCreamParlour& engine = startEngine();
    beginLevel(engine);
    calls();

    // Past both goals at once (10 and 25): both, goal first, in the next frame.
    engine.addScore(30);
    EXPECT_EQ(calls(), std::vector<std::string>{}) << "nothing before the frame";
    frames(engine, 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"goalReached", "expertGoalReached", "updateHUD 10"}));
    engine.addScore(30);
    frames(engine, 5);
    // A further 30 points over five frames announces nothing again while the level lasts.
    EXPECT_EQ(countCalls("goalReached") + countCalls("expertGoalReached"), 0u) << "once a level";

    // The level begins again: one goal at a time.
    beginLevel(engine);
    calls();
    // 12 reaches only the goal of 10. Another 13 makes 25, exactly the expert goal, so reaching a
    // goal exactly counts.
    engine.addScore(12);
    frames(engine, 2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"goalReached", "updateHUD 10", "updateHUD 10"}));
    engine.addScore(13);
    frames(engine, 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"expertGoalReached", "updateHUD 10"}));
}

TEST_F(ParlourEngineTest, AChallengeStageAnnouncesNothingHasNoHudAndKeepsNoInventory) {
    standOn(CHALLENGE_LEVEL);
    IceCreamParlour& engine = startEngine();
    beginLevel(engine);
    ASSERT_NE(engine.challengeLevel(), nullptr);
    // On a challenge stage the current level is the challenge level, and there is no normal level.
    EXPECT_EQ(engine.currentLevel(), engine.challengeLevel());
    EXPECT_EQ(engine.normalLevel(), nullptr);
    calls();
    engine.addScore(500);
    frames(engine, 3);
    // Even a score of 500 over three frames notes nothing: no goal announcements and no updateHUD.
    EXPECT_EQ(calls(), std::vector<std::string>{});
    {
        testing_support::CaptureStream quiet;
        engine.setState(IceCreamParlour::STATE_COMPLETE);
    }
    // Completing a challenge stage stores no "inventory" dictionary in the player's parlour data.
    EXPECT_FALSE(bang::lookupValue(player->subDictionary(Symbol(u"iceCreamParlour")), Symbol(u"inventory"),
                                   bang::TYPE_DICT));
}

TEST_F(ParlourEngineTest, AServingLevelCompleteAtTheEndOfItsTimeKeepsItsInventoryUnderItsVenueAndIndex) {
    IceCreamParlour& engine = startEngine();
    beginLevel(engine);
    ASSERT_NE(engine.normalLevel(), nullptr);
    ASSERT_NE(engine.normalLevel()->inventory(), nullptr);
    // The topping is added to the running level's inventory, so finding it later shows that this
    // inventory was the one saved.
    engine.normalLevel()->inventory()->addTopping(iceCreamParlour::FUDGE_SAUCE);
    // 10 is exactly the level's goal, enough for it to complete when time runs out rather than
    // fail.
    engine.addScore(10);
    EXPECT_FALSE(iceCreamParlour::hasSavedInventory(Symbol(u"parlour"), SERVING_LEVEL));
    {
        testing_support::CaptureStream quiet;
        // The loop stops once play ends. 2000 frames at 0.033 s is 66 s, more than the 60 s the
        // level is expected to last.
        for (unsigned i = 0; i < 2000 && engine.state() == IceCreamParlour::STATE_PLAY; ++i) frames(engine, 1);
    }
    EXPECT_EQ(engine.state(), IceCreamParlour::STATE_COMPLETE);
    EXPECT_GE(engine.time(), 60.0f);
    // The level-complete display's statistics are those of the finished level
    // (the test kinds have no patience: every customer left outraged).
    ASSERT_NE(engine.normalLevel(), nullptr);
    const minigame::LevelResults& shown = engine.normalLevel()->results();
    EXPECT_GT(shown.customersTotal, 0u);
    // The statistics shown count every customer who arrived; all of them were lost, so none were
    // happy and the rating is 0.
    EXPECT_EQ(shown.customersTotal, engine.normalLevel()->customersArrived());
    EXPECT_EQ(shown.customersLost, shown.customersTotal);
    EXPECT_EQ(shown.customersHappy, 0u);
    EXPECT_FLOAT_EQ(shown.parlourRating, 0.0f);
    // The inventory is saved under the venue "parlour" and the level index only once the level
    // completes.
    EXPECT_TRUE(iceCreamParlour::hasSavedInventory(Symbol(u"parlour"), SERVING_LEVEL));
    std::unique_ptr<iceCreamParlour::Inventory> saved =
        iceCreamParlour::loadInventory(Symbol(u"parlour"), SERVING_LEVEL, bang::Dictionary());
    EXPECT_TRUE(saved->hasTopping(iceCreamParlour::FUDGE_SAUCE));
    EXPECT_EQ(saved->flavorCount(), 3u);
}

TEST_F(ParlourEngineTest, AServingLevelBelowItsGoalFailsWhenItsTimeIsOver) {
    IceCreamParlour& engine = startEngine();
    beginLevel(engine);
    // 9 is one point below the goal of 10, so when time is over the level fails and nothing is
    // saved.
    engine.addScore(9);
    {
        testing_support::CaptureStream quiet;
        for (unsigned i = 0; i < 2000 && engine.state() == IceCreamParlour::STATE_PLAY; ++i) frames(engine, 1);
    }
    EXPECT_EQ(engine.state(), IceCreamParlour::STATE_FAILED);
    EXPECT_FALSE(iceCreamParlour::hasSavedInventory(Symbol(u"parlour"), SERVING_LEVEL));
}

TEST_F(ParlourEngineTest, CustomerDefinitionsAreFiledByNameTheLaterOfOneNameKeptUntilShutdown) {
    testing_support::CaptureStream log;
    IceCreamParlour& engine = startEngine();
    // Two definitions are filed, the normal kind and "granny". Kinds with no definition, or whose
    // definition lacks a required rule, give null.
    EXPECT_EQ(engine.customerDefinitionCount(), 2u);
    EXPECT_NE(engine.customerDefinition(iceCreamParlour::CUSTOMER_NORMAL), nullptr);
    EXPECT_NE(engine.customerDefinition(Symbol(u"granny")), nullptr);
    EXPECT_EQ(engine.customerDefinition(iceCreamParlour::CUSTOMER_MAFIA), nullptr) << "defined without its tip rule";
    EXPECT_EQ(engine.customerDefinition(iceCreamParlour::CUSTOMER_OTHER), nullptr);
    EXPECT_EQ(engine.customerDefinition(Symbol(u"walrus")), nullptr);
    // engineShutdown empties the definitions. Deleting the engine next leaves TearDown no current
    // engine, so it does not shut this one down a second time.
    engine.engineShutdown();
    EXPECT_EQ(engine.customerDefinitionCount(), 0u);
    framework::deleteCurrentGameEngine();
}

TEST_F(ParlourEngineTest, TheChallengesScooperIsTheOnlyControllerItMakes) {
    IceCreamParlour& engine = startEngine();
    minigame::ObjectDefinition definition;
    // The capture covers building an object from a definition with no behaviours.
    testing_support::CaptureStream quiet;   // a definition without behaviours
    minigame::Object object(definition);
    // The returned controller is owned here. Only the name "challengeScooper" gives one; any other
    // name, such as "walker", gives null.
    std::unique_ptr<minigame::ObjectController> scooper(engine.createObjectController(object, Symbol(u"challengeScooper")));
    EXPECT_NE(dynamic_cast<iceCreamParlour::ObjectControllerChallengeScooper*>(scooper.get()), nullptr);
    EXPECT_EQ(engine.createObjectController(object, Symbol(u"walker")), nullptr);
}

TEST_F(ParlourEngineTest, TheBuiltinsAreTheFiveNamesInAndOut) {
    IceCreamParlour& engine = startEngine();
    bang::Dictionary builtins;
    engine.registerBuiltins(builtins, false);
    container::Vector<Symbol> names = builtins.keyVector();
    // The names are sorted so the listed text has a fixed order to compare with.
    bang::sortSymbols(names);
    std::string listed;
    for (Symbol name : names) listed += name.toString().toUtf8() + " ";
    EXPECT_EQ(listed, "challengeLevelScoopGoal finishUpgrade iceCreamParlourClock isTutorialLevel upgradeWidget ");
    builtins.insert(Symbol(u"other"), bang::Token(1.0f));
    // Registering again with true removes the five builtins, leaving only the unrelated "other"
    // key.
    engine.registerBuiltins(builtins, true);
    EXPECT_EQ(builtins.keyVector().size(), 1u);

    // The tutorial is level 0 of the path; a serving level is not.
    standOn(TUTORIAL_LEVEL);
    beginLevel(engine);
    // The script's result is read as the stack's display text: 'true' on the tutorial (level 0)
    // and 'false' on the serving level.
    EXPECT_EQ(run(u"isTutorialLevel").stack, "'true'");
    standOn(SERVING_LEVEL);
    beginLevel(engine);
    EXPECT_EQ(run(u"isTutorialLevel").stack, "'false'");
}

}  // namespace parlour_testing

// The game builtins: their registration beside the core and engine builtins,
// the argument conventions they share, the application and run-mode family,
// the island, key, island-access and postcard-name family, and the factories
// of the game's widgets.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bindings/EngineBuiltins.h"
#include "framework/NullEngine.h"
#include "game/GameBuiltins.h"
#include "game/GameTesting.h"
#include "gui/Image.h"
#include "gui/TabControl.h"
#include "gui/WidgetTable.h"
#include "gui/game/DialogWidget.h"
#include "gui/game/GameButton.h"
#include "gui/game/HomeIslandButton.h"
#include "gui/game/IslandWidget.h"
#include "gui/game/ItemDock.h"
#include "gui/game/LevelComplete.h"
#include "gui/game/LevelInfo.h"
#include "gui/game/Map.h"
#include "gui/game/QuestLog.h"
#include "gui/game/Marova2ScrolledWindow.h"
#include "gui/game/Marova2TabControl.h"
#include "gui/game/PackedImage.h"
#include "gui/game/Porthole.h"
#include "gui/game/ProfileList.h"
#include "gui/game/SandDollarDisplay.h"
#include "gui/game/SnapshotWidget.h"
#include "gui/game/TaskWidgets.h"
#include "gui/game/WorldMap.h"
#include "island/Island.h"
#include "minigame/GameData.h"
#include "windows/ScreenSaver.h"

namespace {

using game_testing::Outcome;
using game_testing::reported;

// Builds the type-check report the interpreter is expected to give. Note the two spaces after
// "failed." and the value on a line of its own in parentheses. For example, ("enable", "3",
// "number", "symbol") gives "Type-check failed.  Argument 'enable'\n(3)\nis type 'number', should
// be type 'symbol'."
std::string typeCheckText(const std::string& argument, const std::string& value, const std::string& type,
                      const std::string& expected) {
    return "Type-check failed.  Argument '" + argument + "'\n(" + value + ")\nis type '" + type +
           "', should be type '" + expected + "'.";
}

// ---- registration -----------------------------------------------------------------------------------------

TEST(GameBuiltinRegistration, TheNamesInOrderDisjointFromTheCoreAndEngineNames) {
    const char16_t* const expected[] = {u"frameworkMode", u"island", u"islandIndex", u"dialogWidget",
                                        u"viewportWidget", u"islandName", u"setIslandName", u"travelToIsland",
                                        u"islandIndexByDefinition", u"startShopping", u"listCutScenes"};
    // These positions count from 1, while gameBuiltin takes an index from 0, hence the "- 1"
    // below. Index 123 is position 124, the last of the 124 names.
    const unsigned positions[] = {1, 12, 13, 14, 43, 44, 45, 49, 56, 57, 123};
    EXPECT_EQ(std::u16string(game::gameBuiltin(123).name), u"gameHasLevels");
    for (unsigned i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(std::u16string(game::gameBuiltin(positions[i] - 1).name), expected[i]) << positions[i];

    std::set<std::u16string> names;
    for (unsigned i = 0; i < game::GAME_BUILTIN_COUNT; ++i) {
        const game::GameBuiltin& row = game::gameBuiltin(i);
        // Each handler is named "builtin_" followed by the builtin's own name.
        EXPECT_EQ(std::string(row.handlerName), "builtin_" + String(row.name).toUtf8());
        names.insert(row.name);
    }
    // 124 distinct names means no name repeats within the game table.
    EXPECT_EQ(names.size(), 124u);
    for (unsigned i = 0; i < bindings::ENGINE_BUILTIN_COUNT; ++i) names.insert(bindings::engineBuiltin(i).name);
    for (unsigned i = 0; i < bang::CORE_BUILTIN_COUNT; ++i) names.insert(bang::coreBuiltin(i).name);
    // The union can reach the total of the three expected table sizes only if no game name repeats
    // a core or engine name.
    EXPECT_EQ(names.size(), 124u + 153u + 125u);
}

// The false flag registers and the true flag removes. Registering a second time must not add
// entries: the key count grows by 124 only once.
TEST(GameBuiltinRegistration, TwiceKeepsOneEntryAndRemovalKeepsTheCoreAndEngineBuiltins) {
    bang::Dictionary system;
    bang::registerBuiltins(system, false);
    bindings::registerEngineBuiltins(system, false);
    const unsigned before = system.keys().size();
    game::registerGameBuiltins(system, false);
    game::registerGameBuiltins(system, false);
    EXPECT_EQ(system.keys().size(), before + 124u);
    for (unsigned i = 0; i < game::GAME_BUILTIN_COUNT; ++i) {
        const bang::Token* bound = bang::lookupBuiltin(system, game::gameBuiltin(i).name);
        ASSERT_NE(bound, nullptr);
        // Every name is bound to that row's handler.
        EXPECT_EQ(bound->builtin(), game::gameBuiltinHandler(i));
    }

    // Removal takes out exactly the game names. The core and engine bindings survive it unchanged.
    game::registerGameBuiltins(system, true);
    EXPECT_EQ(system.keys().size(), before);
    EXPECT_EQ(bang::lookupBuiltin(system, u"frameworkMode"), nullptr);
    EXPECT_EQ(bang::lookupBuiltin(system, bang::coreBuiltin(0).name)->builtin(), bang::coreBuiltin(0).function);
    EXPECT_EQ(bang::lookupBuiltin(system, bindings::engineBuiltin(0).name)->builtin(), bindings::builtHandler(0));
}

// ---- conventions --------------------------------------------------------------------------------------------

class GameBuiltinsTest : public game_testing::GameFixture {};

TEST_F(GameBuiltinsTest, MissingAndMistypedArgumentsAreReportedAndPushNothing) {
    struct Case {
        const char16_t* script;
        std::string stack;
        std::string message;
    };
    const Case cases[] = {
        {u"showFramerate", "", "builtin_showFramerate: stack underflow"},
        {u"3 showFramerate", "", "builtin_showFramerate: " + typeCheckText("enable", "3", "number", "symbol")},
        {u"'a' 4 setExitURL", "'a'", "builtin_setExitURL: " + typeCheckText("URL", "4", "number", "string")},
        {u"[ ] defineGameData", "", "builtin_defineGameData: " + typeCheckText("dict", "[]", "array", "dictionary")},
        {u"\"pirates\" registerGameEngine", "",
         "builtin_registerGameEngine: " + typeCheckText("name", "\"pirates\"", "string", "symbol")},
        {u"islandIndexByDefinition", "", "builtin_islandIndexByDefinition: stack underflow"},
        {u"\"key\" userHasKey", "", "builtin_userHasKey: " + typeCheckText("key", "\"key\"", "string", "symbol")},
        {u"'n' setUserPostcardName", "",
         "builtin_setUserPostcardName: " + typeCheckText("name", "'n'", "symbol", "string")},
        {u"\"Ann\" \"bob@example.org\" 'hello' sendAPostcard", "\"Ann\" \"bob@example.org\"",
         "builtin_sendAPostcard: " + typeCheckText("messageLines", "'hello'", "symbol", "array")},
        {u"\"Ann\" 'bob' [ ] sendAPostcard", "\"Ann\"",
         "builtin_sendAPostcard: " + typeCheckText("to", "'bob'", "symbol", "string")},
        {u"7 \"bob@example.org\" [ ] sendAPostcard", "",
         "builtin_sendAPostcard: " + typeCheckText("from", "7", "number", "string")},
        {u"[ 1 ] map", "", "builtin_map: " + typeCheckText("attrs", "[1]", "array", "dictionary")},
        {u"\"lots\" setSandDollars", "",
         "builtin_setSandDollars: " + typeCheckText("sandDollars", "\"lots\"", "string", "number")},
    };
    // A profile exists, so the profile builtins reach their type checks instead of the no-profile
    // report.
    newPlayer();
    for (const Case& c : cases) {
        const Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.report, reported(c.message)) << String(c.script).toUtf8();
        EXPECT_EQ(outcome.stack, c.stack) << String(c.script).toUtf8();
    }
    // The mistyped userHasKey case must not have given the key.
    EXPECT_FALSE(user::UserManager::currentProfile()->hasKey(Symbol(u"key")));
}

// ---- the application and its run mode ---------------------------------------------------------------------

TEST_F(GameBuiltinsTest, TheRunModeIsALiteralSymbol) {
    const struct {
        Marova2::Mode mode;
        const char* pushed;
    } cases[] = {{Marova2::MODE_GAME, "game"},
                 {Marova2::MODE_SCREENSAVER, "screensaver"},
                 {Marova2::MODE_CONFIGURATION, "configuration"},
                 {Marova2::MODE_SMALL_PREVIEW, "smallPreview"}};
    for (const auto& c : cases) {
        app->setMode(c.mode);
        bang::ScriptManager& manager = app->scriptManager();
        // The process is spawned directly so that the pushed token itself can be checked for its
        // type and executability.
        bang::Interpreter* process = manager.spawnUnnamed(bang_test::code(u"frameworkMode"));
        process->runToCompletion();
        ASSERT_EQ(process->stackSize(), 1u);
        const bang::Token& mode = process->operands().get(0);
        EXPECT_EQ(mode.type(), bang::TYPE_SYMBOL);
        EXPECT_FALSE(mode.isExecutable());
        EXPECT_EQ(mode.symbol().toString().toUtf8(), c.pushed);
        process->halt();
        // The process is halted and removed, so the next mode starts with no process left over.
        manager.removeHalted();
    }
    // Both build queries push the literal 'false'.
    EXPECT_EQ(run(u"isBetaBuild isNUVShopBuild").stack, "'false' 'false'");
}

TEST_F(GameBuiltinsTest, TheFrameRateDisplayAndTheExitAddress) {
    EXPECT_EQ(run(u"'yes' showFramerate isFramerateShown").stack, "'true'");
    EXPECT_TRUE(app->isFramerateShown());
    EXPECT_EQ(run(u"'false' showFramerate isFramerateShown").stack, "'false'");
    // A number changes nothing.
    run(u"'yes' showFramerate 1 showFramerate");
    EXPECT_TRUE(app->isFramerateShown());
    // Restores the display to off for whatever runs after this test.
    app->showFramerate(false);

    run(u"\"http://example.org/bye\" setExitURL");
    EXPECT_EQ(app->exitURL().toUtf8(), "http://example.org/bye");
}

TEST_F(GameBuiltinsTest, TheScreenSaverIsInstalledForTheUser) {
    EXPECT_EQ(run(u"isScreensaverEnabled").stack, "'false'");
    EXPECT_EQ(run(u"enableScreensaver isScreensaverEnabled").stack, "'true'");
    // The screen saver is checked under the file name "Marova2.scr".
    EXPECT_TRUE(windows::isScreenSaverSet(String(u"Marova2.scr")));
}

TEST_F(GameBuiltinsTest, GameDataOfTheSameNameKeepsTheSecond) {
    run(u"( name: 'cascade' music: 'first' ) defineGameData ( name: 'cascade' music: 'second' ) defineGameData");
    ASSERT_NE(minigame::GameData::find(Symbol(u"cascade")), nullptr);
    EXPECT_EQ(minigame::GameData::find(Symbol(u"cascade"))->music(), Symbol(u"second"));
    // Defining the same name again replaces the first definition and does not add a second entry.
    EXPECT_EQ(minigame::gameDataTable().count(), 1u);
}

TEST_F(GameBuiltinsTest, RegisteringAnEngineSwitchesToItAndAnUnknownNameGivesTheNullEngine) {
    // Engines are stubbed, and each engine's life is recorded in engineLog.
    stubEngines();
    run(u"'pirates' registerGameEngine");
    ASSERT_NE(app->currentGameEngine(), nullptr);
    EXPECT_EQ(app->currentGameEngine()->name(), Symbol(u"pirates"));
    run(u"'bowlingAlley' registerGameEngine");
    // An unknown engine name leaves the application with no engine, and the framework falls back
    // to a NullEngine.
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    EXPECT_NE(dynamic_cast<framework::NullEngine*>(framework::currentGameEngine()), nullptr);
    // Switching away from pirates shuts it down and deletes it, after it was made and initialised.
    EXPECT_EQ(game_testing::engineLog(),
              (std::vector<std::string>{"make pirates", "init pirates", "shutdown pirates", "delete pirates"}));
}

TEST_F(GameBuiltinsTest, TheScreenSaverBeginsWithTheSelectedPlayerOrAsksForOne) {
    addScreens({u"screensaverNoProfile", u"blank"});
    switchTo(u"blank");
    // With no profile, the screen saver moves to the "screensaverNoProfile" screen and selects
    // nobody.
    run(u"beginScreensaver");
    EXPECT_EQ(current(), "screensaverNoProfile");
    EXPECT_EQ(user::UserManager::currentProfile(), nullptr);

    user::UserManager::instance().addProfile(String(u"Ann"));
    switchTo(u"blank");
    {
        testing_support::CaptureStream quiet;
        run(u"beginScreensaver");
    }
    ASSERT_NE(user::UserManager::currentProfile(), nullptr);
    EXPECT_EQ(user::UserManager::currentProfile()->name().toUtf8(), "Ann");
    // With one profile, that profile is selected and the screen stays where it was.
    EXPECT_EQ(current(), "blank");
}

// ---- islands, keys, island access, postcard name ------------------------------------------------------------

TEST_F(GameBuiltinsTest, IslandsJoinTheSetAndTravelMakesOneCurrent) {
    addScreens({u"home"});
    // Adding islands does not change the current one: index 0 and "Reef" stay current after both
    // are added.
    EXPECT_EQ(run(u"( name: \"Reef\" definition: 'reef' ) island ( name: \"Home\" definition: 'home' ) island "
                  u"islandIndex islandName")
                  .stack,
              "0 \"Reef\"");
    island::Islands& islands = island::Islands::instance();
    ASSERT_EQ(islands.islandCount(), 2u);
    EXPECT_EQ(islands.island(1)->name().toUtf8(), "Home");

    // The first island's definition and an unknown one both give 0.
    EXPECT_EQ(run(u"'reef' islandIndexByDefinition 'home' islandIndexByDefinition 'atoll' islandIndexByDefinition")
                  .stack,
              "0 1 0");
    {
        testing_support::CaptureStream quiet;   // the island has no music
        // Travel makes "Home" (index 1) current and switches to the "home" screen.
        EXPECT_EQ(run(u"'home' travelToIsland islandIndex islandName").stack, "1 \"Home\"");
    }
    EXPECT_EQ(current(), "home");
}

TEST_F(GameBuiltinsTest, WithoutIslandsTheNameAndTravelAreReported) {
    addScreens({u"home"});
    const Outcome name = run(u"islandName");
    EXPECT_EQ(name.report, reported("builtin_islandName: there are no islands"));
    EXPECT_EQ(name.stack, "");
    const Outcome travel = run(u"'reef' travelToIsland");
    EXPECT_EQ(travel.report, reported("builtin_travelToIsland: there are no islands"));
    EXPECT_EQ(travel.stack, "");
    EXPECT_EQ(current(), "");
    // With no islands, islandIndex still pushes 0, while name and travel report and push nothing.
    EXPECT_EQ(run(u"islandIndex").stack, "0");
}

TEST_F(GameBuiltinsTest, KeysAndIslandAccessAreHeldOnce) {
    const user::Profile* profile = newPlayer();
    // Only the two queries push. Giving the key twice leaves one key in the profile.
    EXPECT_EQ(run(u"'shell' userHasKey 'shell' giveKeyToUser 'shell' giveKeyToUser 'shell' userHasKey").stack,
              "'false' 'true'");
    EXPECT_EQ(profile->keys().size(), 1u);
    EXPECT_EQ(run(u"'atoll' userHasAccessToIsland 'atoll' giveUserAccessToIsland 'atoll' giveUserAccessToIsland "
                  u"'atoll' userHasAccessToIsland")
                  .stack,
              "'false' 'true'");
    unsigned atolls = 0;
    // Access given twice is counted to make sure "atoll" appears once in the list.
    for (Symbol island : profile->accessibleIslands()) atolls += island == Symbol(u"atoll");
    EXPECT_EQ(atolls, 1u);
}

TEST_F(GameBuiltinsTest, ThePostcardNameRoundTripsAnEmptyName) {
    newPlayer();
    // The new player's postcard name reads as "Ann" before any is set.
    EXPECT_EQ(run(u"userPostcardName").stack, "\"Ann\"");
    // An empty string is stored as given and read back as empty.
    EXPECT_EQ(run(u"\"\" setUserPostcardName userPostcardName").stack, "\"\"");
    EXPECT_EQ(user::UserManager::currentProfile()->postcardName().numChars(), 0u);
}

TEST_F(GameBuiltinsTest, WithoutAProfileTheProfileBuiltinsReportAndPushNothing) {
    const char16_t* const scripts[] = {u"'k' userHasKey",           u"'k' giveKeyToUser",
                                       u"'i' userHasAccessToIsland", u"'i' giveUserAccessToIsland",
                                       u"userPostcardName",          u"\"n\" setUserPostcardName"};
    for (const char16_t* script : scripts) {
        // The builtin name is the script's last word. For "'k' userHasKey", rfind finds the space
        // and the name is "userHasKey". For "userPostcardName" there is no space: rfind gives
        // npos, and npos + 1 wraps to 0, so the whole text is used.
        const std::string name = String(script).toUtf8().substr(String(script).toUtf8().rfind(' ') + 1);
        const Outcome outcome = run(script);
        EXPECT_EQ(outcome.report, reported("builtin_" + name + ": no player profile is loaded")) << name;
        EXPECT_EQ(outcome.stack, "") << name;
    }
}

// ---- widget factories -------------------------------------------------------------------------------------------

TEST_F(GameBuiltinsTest, EachCallMakesAWidgetUnderANewExecutableId) {
    const unsigned filed = GUI::WidgetTable::instance().count();
    bang::ScriptManager& manager = app->scriptManager();
    bang::Interpreter* process =
        manager.spawnUnnamed(bang_test::code(u"( name: 'a' ) scrimWidget ( name: 'a' ) scrimWidget ( ) dialogWidget"));
    process->runToCompletion();
    ASSERT_EQ(process->stackSize(), 3u);
    std::set<std::string> ids;
    for (unsigned i = 0; i < 3; ++i) {
        const bang::Token& id = process->operands().get(i);
        ASSERT_EQ(id.type(), bang::TYPE_SYMBOL);
        EXPECT_TRUE(id.isExecutable());
        const std::string text = id.symbol().toString().toUtf8();
        // Each id is an executable symbol of the form "#widget-...#".
        EXPECT_EQ(text.rfind("#widget-", 0), 0u) << text;
        EXPECT_EQ(text.back(), '#') << text;
        ids.insert(text);
        // Each id is also recorded in the fixture's madeWidgets.
        madeWidgets.push_back(id.symbol());
    }
    EXPECT_EQ(ids.size(), 3u);
    // Every call files exactly one widget in the table.
    EXPECT_EQ(GUI::WidgetTable::instance().count(), filed + 3);
    // The first and third ids are removed from the table and deleted here. The second scrim stays
    // filed.
    auto* scrim = dynamic_cast<GUI::ScrimWidget*>(GUI::WidgetTable::instance().remove(process->operands().get(0).symbol()));
    ASSERT_NE(scrim, nullptr);
    EXPECT_EQ(scrim->name(), Symbol(u"a"));
    delete scrim;
    auto* dialog = GUI::WidgetTable::instance().remove(process->operands().get(2).symbol());
    EXPECT_NE(dynamic_cast<GUI::DialogWidget*>(dialog), nullptr);
    delete dialog;
    process->halt();
    manager.removeHalted();
}

TEST_F(GameBuiltinsTest, EachFactoryMakesAWidgetOfItsClassNamedByItsAttributes) {
    struct Case {
        const char16_t* factory;
        bool (*isOfClass)(GUI::Widget*);
    };
    const Case cases[] = {
        {u"gameButton", [](GUI::Widget* w) { return dynamic_cast<GUI::GameButton*>(w) != nullptr; }},
        {u"homeIslandButton", [](GUI::Widget* w) { return dynamic_cast<GUI::HomeIslandButton*>(w) != nullptr; }},
        {u"islandWidget", [](GUI::Widget* w) { return dynamic_cast<GUI::IslandWidget*>(w) != nullptr; }},
        {u"itemDock", [](GUI::Widget* w) { return dynamic_cast<GUI::ItemDock*>(w) != nullptr; }},
        {u"itemDockLabel", [](GUI::Widget* w) { return dynamic_cast<GUI::ItemDockLabel*>(w) != nullptr; }},
        {u"worldMap", [](GUI::Widget* w) { return dynamic_cast<GUI::WorldMap*>(w) != nullptr; }},
        {u"packedImage", [](GUI::Widget* w) { return dynamic_cast<GUI::PackedImage*>(w) != nullptr; }},
        {u"porthole", [](GUI::Widget* w) { return dynamic_cast<GUI::Porthole*>(w) != nullptr; }},
        {u"snapshotWidget", [](GUI::Widget* w) { return dynamic_cast<GUI::SnapshotWidget*>(w) != nullptr; }},
        {u"profileList", [](GUI::Widget* w) { return dynamic_cast<GUI::ProfileList*>(w) != nullptr; }},
        {u"sandDollarDisplay", [](GUI::Widget* w) { return dynamic_cast<GUI::SandDollarDisplay*>(w) != nullptr; }},
        {u"marova2ScrolledWindow",
         [](GUI::Widget* w) { return dynamic_cast<GUI::Marova2ScrolledWindow*>(w) != nullptr; }},
        {u"marova2TabControl", [](GUI::Widget* w) { return dynamic_cast<GUI::TabControl*>(w) != nullptr; }},
        {u"levelComplete", [](GUI::Widget* w) { return dynamic_cast<GUI::LevelComplete*>(w) != nullptr; }},
        {u"levelInfo", [](GUI::Widget* w) { return dynamic_cast<GUI::LevelInfo*>(w) != nullptr; }},
        {u"levelSandDollarWidget",
         [](GUI::Widget* w) { return dynamic_cast<GUI::LevelSandDollarWidget*>(w) != nullptr; }},
        {u"taskItemDock", [](GUI::Widget* w) { return dynamic_cast<GUI::TaskItemDock*>(w) != nullptr; }},
        {u"taskItemDockLabel", [](GUI::Widget* w) { return dynamic_cast<GUI::TaskItemDockLabel*>(w) != nullptr; }},
        {u"map", [](GUI::Widget* w) { return dynamic_cast<GUI::Map*>(w) != nullptr; }},
        {u"questLog", [](GUI::Widget* w) { return dynamic_cast<GUI::QuestLog*>(w) != nullptr; }},
        {u"taskWidget", [](GUI::Widget* w) { return dynamic_cast<GUI::TaskWidget*>(w) != nullptr; }},
    };
    bang::ScriptManager& manager = app->scriptManager();
    for (const Case& c : cases) {
        const std::string factory = String(c.factory).toUtf8();
        const unsigned filed = GUI::WidgetTable::instance().count();
        bang::Interpreter* process =
            manager.spawnUnnamed(bang_test::code((std::u16string(u"( name: 'made' ) ") + c.factory).c_str()));
        process->runToCompletion();
        ASSERT_EQ(process->stackSize(), 1u) << factory;
        const bang::Token& id = process->operands().get(0);
        ASSERT_EQ(id.type(), bang::TYPE_SYMBOL) << factory;
        EXPECT_EQ(GUI::WidgetTable::instance().count(), filed + 1) << factory;
        GUI::Widget* made = GUI::WidgetTable::instance().remove(id.symbol());
        ASSERT_NE(made, nullptr) << factory;
        // marova2TabControl is checked only as a TabControl.
        EXPECT_TRUE(c.isOfClass(made)) << factory;
        EXPECT_EQ(made->name(), Symbol(u"made")) << factory;
        delete made;
        process->halt();
        manager.removeHalted();
    }
}

// A factory handed an array reports the type check. It pushes no id and files no widget.
TEST_F(GameBuiltinsTest, AFactoryGivenAnArrayMakesNothing) {
    const unsigned filed = GUI::WidgetTable::instance().count();
    const Outcome outcome = run(u"[ 1 2 ] scrimWidget");
    EXPECT_EQ(outcome.report, reported("builtin_scrimWidget: " + typeCheckText("attrs", "[1 2]", "array", "dictionary")));
    EXPECT_EQ(outcome.stack, "");
    EXPECT_EQ(GUI::WidgetTable::instance().count(), filed);
}

}  // namespace

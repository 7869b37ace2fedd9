// The content validation of the screen "test": its report on standard error,
// every minigame engine started and ended once, every cut scene loaded, and
// the way home with the null engine current.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bang/Database.h"
#include "framework/NullEngine.h"
#include "game/GameTesting.h"
#include "game/PlainScreens.h"
#include "microgame/MicrogameTesting.h"

namespace {

class TestScreenTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
        // The microgame's folder: its scripts, pages and the quest's level.
        microgame_testing::copyPirateScrollsFixture(data.path());
        stubEngines();
        addScreens({u"test", u"blank"});
        // "home" keeps to its pages here: what the home screen does is tested on its own.
        auto* home = new screen::BlankScreen();
        home->readDefinition(dictionary(u"( name: 'home' )"));
        screens().addScreen(home);
    }

    // What the update of the entered screen wrote to standard error.
    std::string validate() {
        switchTo(u"blank");
        app->beginGame(Symbol(u"pirates"));
        game_testing::engineLog().clear();
        switchTo(u"test");
        testing_support::CaptureStream report;
        screens().update(0.033f);
        return report.text();
    }

    // The lines of the text that are not log lines (which carry a time stamp
    // and the milliseconds since the previous one).
    static std::string reportLines(const std::string& text) {
        static const std::regex logLine("^.* \\(-?[0-9]+ elapsed ticks\\): .*$");
        std::istringstream lines(text);
        std::string result;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && !std::regex_match(line, logLine)) result += line + "\n";
        return result;
    }
    // The log line of the text that ends with `message`, whole; empty when none.
    static std::string stamped(const std::string& text, const std::string& message) {
        const std::size_t end = text.find(message + "\n");
        if (end == std::string::npos) return std::string();
        const std::size_t start = text.rfind('\n', end);
        return text.substr(start + 1, end + message.size() + 1 - (start + 1));
    }

    static constexpr const char* HEADER =
        "------------------------------\nValidating content ...\n------------------------------\n"
        "Validating minigame: cascade\nValidating minigame: cocoBowl\nValidating minigame: iceCreamParlour\n"
        "Validating minigame: fishSwap\nValidating minigame: pirates\nValidating minigame: pufferPopper\n"
        "Validating minigame: stoneStacker\nValidating minigame: waterWords\n"
        "Validating microgame: pirateScrolls.!\n"
        // The test's data folder has no particle systems: the loader says so.
        "ParticleSystem bubbleTrail not found in database framework.  Using placeholder.\n";

    testing_support::TempDir data;
};

TEST_F(TestScreenTest, EveryEngineAndCutSceneIsValidatedThenHomeWithTheNullEngine) {
    std::filesystem::create_directories(data.file("config/cutScenes"));
    ASSERT_TRUE(testing_support::writeFile(data.file("config/cutScenes/b.!"), "( shots: [ ( duration: 1 ) ] )"));
    ASSERT_TRUE(testing_support::writeFile(data.file("config/cutScenes/a.!"), "( shots: [ ( duration: 2 ) ] )"));
    ASSERT_TRUE(testing_support::writeFile(data.file("config/cutScenes/notes.txt"), "not a cut scene"));

    const std::string report = validate();
    const std::string a = data.file("config/cutScenes/a.!");
    const std::string b = data.file("config/cutScenes/b.!");
    // The report's own lines, and the loaders' lines (time-stamped) between them.
    EXPECT_EQ(reportLines(report), std::string(HEADER) + "Validating cut scene: " + a + "\n" +
                                       "Validating cut scene: " + b + "\n");
    const std::string loaded = stamped(report, "loading source: " + a);
    EXPECT_FALSE(loaded.empty()) << report;
    EXPECT_NE(report.find("Validating cut scene: " + a + "\n" + loaded),
              std::string::npos)
        << report;
    EXPECT_EQ(current(), "home");
    EXPECT_EQ(app->currentGameEngine(), nullptr);
    EXPECT_NE(dynamic_cast<framework::NullEngine*>(framework::currentGameEngine()), nullptr);

    // The engine that ran before is gone first; each minigame's is made, started and ended.
    std::vector<std::string> expectedLife = {"shutdown pirates", "delete pirates"};
    for (const char16_t* name : {u"cascade", u"cocoBowl", u"iceCreamParlour", u"fishSwap", u"pirates",
                                 u"pufferPopper", u"stoneStacker", u"waterWords"}) {
        const std::string game = String(name).toUtf8();
        for (const char* step : {"make ", "init ", "shutdown ", "delete "}) expectedLife.push_back(step + game);
    }
    EXPECT_EQ(game_testing::engineLog(), expectedLife);
}

TEST_F(TestScreenTest, WithoutCutScenesTheReportHasNoCutSceneLine) {
    const std::string report = validate();
    EXPECT_EQ(reportLines(report), HEADER);
    EXPECT_EQ(current(), "home");
    EXPECT_EQ(app->currentGameEngine(), nullptr);
}

}  // namespace

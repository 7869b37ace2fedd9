// The walk over what a definition procedure leaves: the dictionaries in
// order, a line for each element that is none and for a result that is no
// array; and the same walk as each minigame's own definition procedures make
// it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CocoBowl/source/CocoBowl.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "Pirates/source/Pirates.h"
#include "PufferPopper/source/PufferPopper.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "game/GameTesting.h"
#include "minigame/Definitions.h"
#include "support/TestSupport.h"

namespace {

// The value a script text leaves, run in a script manager of its own.
bang::Token leftBy(const char16_t* source) {
    // Each call builds a script manager of its own, so no procedure or state defined by another
    // case can reach the text; the unnamed process is run to completion and the token it leaves is
    // returned.
    bang::ScriptManager manager(nullptr, Symbol(u"definitions"));
    return manager.runToCompletion(manager.spawnUnnamed(bang::Parser::translate(String(source), String(u"test.!"))));
}

// Each case pairs a result text with the definitions it should visit and the log lines it should
// give. In "[ 5 ( name: 'a' ) \"text\" [ ] ( name: 'b' ) ]", elements 1 and 4 are visited while 0,
// 2 and 3 each give one line naming their index and type. A result that is no array gives a single
// line and visits nothing.
TEST(DefinitionsTest, TheDictionariesAreVisitedInOrderAndEachOtherElementIsOneLine) {
    struct Case {
        const char16_t* result;
        // Bare names; the quotes that the shown form of a symbol carries are added when the
        // expectation is built.
        std::vector<std::string> visited;   // the "name" of each visited definition
        std::vector<std::string> lines;     // the log lines, in order
    };
    const Case cases[] = {
        {u"[ ( name: 'a' ) ( name: 'b' ) ]", {"a", "b"}, {}},
        {u"[ ]", {}, {}},
        {u"[ 5 ( name: 'a' ) \"text\" [ ] ( name: 'b' ) ]",
         {"a", "b"},
         {"test::Reader: element 0 of defineThings is type 'number', should be type 'dictionary'",
          "test::Reader: element 2 of defineThings is type 'string', should be type 'dictionary'",
          "test::Reader: element 3 of defineThings is type 'array', should be type 'dictionary'"}},
        {u"( name: 'a' )",
         {},
         {"test::Reader: defineThings leaves type 'dictionary', should leave an array of dictionaries; nothing is "
          "defined"}},
        {u"7", {}, {"test::Reader: defineThings leaves type 'number', should leave an array of dictionaries; nothing is "
                    "defined"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.result).toUtf8());
        const bang::Token result = leftBy(c.result);
        std::vector<std::string> visited;
        testing_support::CaptureStream log;
        // The reader name and procedure symbol passed here are the texts every expected line
        // starts with and names.
        minigame::forEachDefinition(result, u"test::Reader", Symbol(u"defineThings"),
                                    [&](const bang::Dictionary& definition) {
                                        const bang::Token* name = definition.lookup(Symbol(u"name"));
                                        // A dictionary without a "name" key is recorded as "?", so
                                        // it fails the comparison instead of dereferencing null.
                                        visited.push_back(name ? name->toDisplayString().toUtf8() : "?");
                                    });
        const std::string text = log.text();
        std::vector<std::string> lines;
        // Splits the captured text at each newline; a last line without a trailing newline runs to
        // the end of the text.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            // Past the log's own heading, the line as reported.
            const std::size_t from = line.find("test::Reader");
            // Lines without the reader name are dropped here, but the newline count below still
            // sees them.
            if (from != std::string::npos) lines.push_back(line.substr(from));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        std::vector<std::string> expected;
        // Builds the expected entries as 'a', 'b' with quotes, because the names are compared
        // through toDisplayString.
        for (const std::string& name : c.visited) expected.push_back("'" + name + "'");
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(lines, c.lines) << text;
        // Every captured line ends in a newline, so this demands exactly as many lines as
        // expected, three for the mixed case, and no other output.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(c.lines.size())) << text;
    }
}

// A minigame's own definition procedure: the engine, how it runs the
// procedure, and whether a definition of the name came of it.
struct DefiningGame {
    // The prefix expected on each log line; for pirates it is "engineInit", not the method the
    // test calls.
    const char* reader;
    const char16_t* procedure;
    const char16_t* definition;   // one valid definition, named 'kept'
    std::function<std::unique_ptr<minigame::MinigameEngine>()> make;
    std::function<void(minigame::MinigameEngine&)> define;
    std::function<bool(minigame::MinigameEngine&)> defines;
};

// Unchecked downcast; it holds only because each entry's `make` builds that same engine type.
template <class Engine>
Engine& as(minigame::MinigameEngine& engine) {
    return static_cast<Engine&>(engine);
}

class GameDefinitionsTest : public game_testing::GameFixture {};

// For every game, the procedure is first defined to leave one dictionary, then an array with a
// number before that dictionary. Both runs go through the game's own define method, and the walk
// must report them just as forEachDefinition does in the test above.
TEST_F(GameDefinitionsTest, EachGamesProcedureIsWalkedAlike) {
    const Symbol kept(u"kept");
    const DefiningGame games[] = {
        {"cocoBowl::CocoBowl::defineCoconuts", u"defineCoconuts", u"( name: 'kept' )",
         [] { return std::make_unique<cocoBowl::CocoBowl>(); },
         [](minigame::MinigameEngine& e) { as<cocoBowl::CocoBowl>(e).defineCoconuts(); },
         [&](minigame::MinigameEngine& e) { return as<cocoBowl::CocoBowl>(e).coconutDefinition(kept) != nullptr; }},
        {"iceCreamParlour::IceCreamParlour::defineCustomers", u"defineCustomers",
         u"( name: 'kept' timeToTakeOrder: 20 timeToReceiveOrder: 20 tip: { pop pop 3 } )",
         [] { return std::make_unique<iceCreamParlour::IceCreamParlour>(); },
         [](minigame::MinigameEngine& e) { as<iceCreamParlour::IceCreamParlour>(e).defineCustomers(); },
         [&](minigame::MinigameEngine& e) {
             return as<iceCreamParlour::IceCreamParlour>(e).customerDefinition(kept) != nullptr;
         }},
        {"pirates::Pirates::engineInit", u"defineAnimals", u"( name: 'kept' )",
         [] { return std::make_unique<pirates::Pirates>(); },
         [](minigame::MinigameEngine& e) { as<pirates::Pirates>(e).defineAnimals(); },
         [&](minigame::MinigameEngine& e) { return as<pirates::Pirates>(e).hasAnimalDefinition(kept); }},
        {"pufferPopper::PufferPopper::defineLevelObjects", u"defineObjects", u"( name: 'kept' type: 'fixed' )",
         [] { return std::make_unique<pufferPopper::PufferPopper>(); },
         [](minigame::MinigameEngine& e) { as<pufferPopper::PufferPopper>(e).defineLevelObjects(); },
         [&](minigame::MinigameEngine& e) {
             return as<pufferPopper::PufferPopper>(e).levelObjectDefinition(kept) != nullptr;
         }},
    };
    for (const DefiningGame& game : games) {
        const std::string procedure = String(game.procedure).toUtf8();
        SCOPED_TRACE(procedure);
        // A fresh engine per game, so a definition kept by an earlier game cannot satisfy
        // `defines`.
        std::unique_ptr<minigame::MinigameEngine> engine = game.make();
        bang::ScriptManager& scripts = engine->scriptManager();

        // A result that is no array: one line, nothing defined.
        ASSERT_TRUE(scripts.defineProcedureFromText(String(game.definition), Symbol(game.procedure)));
        {
            // Scoped to this block, so the second capture starts empty and the counts below see
            // only the second run.
            testing_support::CaptureStream log;
            game.define(*engine);
            const std::string text = log.text();
            EXPECT_EQ(testing_support::countOf(text, std::string(game.reader) + ": " + procedure +
                                      " leaves type 'dictionary', should leave an array of dictionaries; nothing "
                                      "is defined"),
                      1u)
                << text;
            // `defines` looks up the name 'kept', which the valid definition would have given.
            EXPECT_FALSE(game.defines(*engine));
        }
        // An element that is no dictionary: one line naming it; the valid one
        // after it is defined.
        ASSERT_TRUE(scripts.defineProcedureFromText(String(u"[ 7 ") + game.definition + u" ]",
                                                    Symbol(game.procedure)));
        testing_support::CaptureStream log;
        game.define(*engine);
        const std::string text = log.text();
        EXPECT_EQ(testing_support::countOf(text, std::string(game.reader) + ": element 0 of " + procedure +
                                  " is type 'number', should be type 'dictionary'"),
                  1u)
            << text;
        // Only one "should be type" line in all, so the dictionary at element 1 draws no
        // complaint.
        EXPECT_EQ(testing_support::countOf(text, "should be type"), 1u) << text;
        EXPECT_TRUE(game.defines(*engine));
        // Checked after both runs, so neither the non-array result nor the mixed array may leave a
        // live interpreter.
        EXPECT_EQ(scripts.liveInterpreterCount(), 0u) << "no process is left behind";
    }
}

}  // namespace

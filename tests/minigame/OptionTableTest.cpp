// The minigames' option tables: how one table reads each kind of value, and
// each engine's options file, written where there is none, reading back as the
// defaults in the order of the engine's table.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cascade/source/Cascade.h"
#include "Cascade/source/EngineOptions.h"
#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/EngineOptions.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesTunables.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsOptions.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "game/GameTesting.h"
#include "minigame/OptionTable.h"
#include "support/TestSupport.h"

namespace {

// The dictionary a script text leaves, run in a script manager of its own.
bang::Dictionary optionsDictionary(const std::string& source) {
    // Parses the text under the file name "options.!" and runs it in a script manager of its own,
    // so nothing leaks between calls. A result that is not a dictionary records a test failure and
    // gives an empty dictionary, which the callers then read as a file with no keys.
    bang::ScriptManager manager(nullptr, Symbol(u"options"));
    bang::Interpreter* process =
        manager.spawnUnnamed(bang::Parser::translate(string::fromUtf8(source), String(u"options.!")));
    const bang::Token result = manager.runToCompletion(process);
    EXPECT_EQ(result.type(), bang::TYPE_DICT) << source;
    return result.type() == bang::TYPE_DICT ? result.dictionary() : bang::Dictionary();
}

// Counts occurrences of part in text, overlapping ones included, because each search resumes one
// character after the last match: "aaa" holds "aa" twice.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// One value of each kind.
struct Tunables {
    // These defaults are what a read must leave behind for any key that is absent or of another
    // type.
    float speed = 1.5f;
    std::int32_t lives = 3;
    std::uint32_t goal = 200;
    bool debug = false;
};

// The table works on values, which is declared first so it is built before the table.
// "test::readTunables" is the reader name the table puts in each complaint line.
struct TableFixture {
    Tunables values;
    minigame::OptionTable<Tunables> table{values, u"test::readTunables",
                                          {minigame::numberOption(u"speed", &Tunables::speed),
                                           minigame::integerOption(u"lives", &Tunables::lives),
                                           minigame::countOption(u"goal", &Tunables::goal),
                                           minigame::flagOption(u"debug", &Tunables::debug)}};
};

// Numbers drop their fraction toward zero (7.9 gives 7, -4.5 gives -4). Any symbol other than
// 'false' sets the flag. A double-quoted string or a list is another type. In the wrong-type case
// each of the four keys adds one line.
TEST(OptionTableTest, ReadsEachKindAndKeepsTheValueOfAnotherTypeWithALine) {
    struct Case {
        const char* file;
        float speed;
        std::int32_t lives;
        std::uint32_t goal;
        bool debug;
        std::size_t lines;   // the reader's lines
    };
    const Case cases[] = {
        {"( )", 1.5f, 3, 200u, false, 0},
        {"( speed: 2.25 lives: 7.9 goal: 12 debug: 'true' )", 2.25f, 7, 12u, true, 0},
        {"( debug: 'yes' lives: -4.5 )", 1.5f, -4, 200u, true, 0},
        {"( debug: 'false' goal: 4294967040 )", 1.5f, 3, 4294967040u, false, 0},
        // The whole part within the range a number writes back as itself.
        {"( lives: 1000000000000 )", 1.5f, 2147483520, 200u, false, 0},
        {"( lives: -1000000000000 )", 1.5f, -2147483647 - 1, 200u, false, 0},
        // Another type: the value stays, one line naming the reader and the key.
        {"( speed: 'fast' lives: \"many\" goal: [ 1 ] debug: 1 )", 1.5f, 3, 200u, false, 4},
        {"( debug: \"true\" speed: 4 )", 4.0f, 3, 200u, false, 1},
    };
    // Each case gets a fresh fixture so it starts from the defaults. The log is captured only
    // around read, so anything the parser prints is not counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TableFixture fixture;
        const bang::Dictionary file = optionsDictionary(c.file);
        testing_support::CaptureStream log;
        fixture.table.read(file);
        const std::string lines = log.text();
        EXPECT_FLOAT_EQ(fixture.values.speed, c.speed);
        EXPECT_EQ(fixture.values.lives, c.lives);
        EXPECT_EQ(fixture.values.goal, c.goal);
        EXPECT_EQ(fixture.values.debug, c.debug);
        // Both counts must equal lines: each complaint is a single line and names the reader once.
        EXPECT_EQ(count(lines, "test::readTunables"), c.lines) << lines;
        EXPECT_EQ(count(lines, "\n"), c.lines) << lines;
    }
}

// text() writes one key per line, indented four spaces, in table order. Flags are written as
// quoted symbols.
TEST(OptionTableTest, WritesEveryKeyInOrderAndTheTextReadsBackAsTheValues) {
    struct Case {
        Tunables values;
        const char* text;
    };
    const Case cases[] = {
        {{}, "(\n    speed: 1.5\n    lives: 3\n    goal: 200\n    debug: 'false'\n)"},
        {{-0.5f, -7, 0u, true}, "(\n    speed: -0.5\n    lives: -7\n    goal: 0\n    debug: 'true'\n)"},
        // The largest counts as the largest number below 2^32, not 2^32
        // (which would read back as 0).
        {{1.5f, 2147483520, 4294967295u, false}, nullptr},
    };
    for (const Case& c : cases) {
        TableFixture fixture;
        fixture.values = c.values;
        const std::string text = fixture.table.text();
        SCOPED_TRACE(text);
        // A null text checks only the round trip, since the third case's written number is not
        // spelled out.
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(fixture.table.count(), 4u);
        EXPECT_EQ(String(fixture.table.key(2)).toUtf8(), "goal");
        // The table has four keys, indices 0 to 3, so index 4 gives null.
        EXPECT_EQ(fixture.table.key(4), nullptr);

        bang::Dictionary written;
        fixture.table.write(written);
        EXPECT_EQ(written.keyVector().size(), 4u);

        TableFixture reader;
        // Every field starts different from the case, and debug is the opposite, so a key the text
        // failed to set would show up as a mismatch.
        reader.values = {9.0f, 9, 9u, !c.values.debug};
        testing_support::CaptureStream log;
        reader.table.read(optionsDictionary(text));
        // A well-formed text must read without a single complaint line.
        EXPECT_EQ(log.text(), "");
        EXPECT_FLOAT_EQ(reader.values.speed, c.values.speed);
        EXPECT_EQ(reader.values.lives, c.values.lives);
        // The largest count comes back as 4294967040, as the writer's comment above describes;
        // every other value comes back exactly.
        EXPECT_EQ(reader.values.goal, c.values.goal == 4294967295u ? 4294967040u : c.values.goal);
        EXPECT_EQ(reader.values.debug, c.values.debug);
    }
}

// Each minigame's engine, its table and a way back to its defaults.
struct Minigame {
    // folder is the subfolder of the data folder that holds config/options.!. reader is the name
    // the engine's complaint lines must contain.
    const char* folder;
    const char* reader;
    std::function<std::unique_ptr<minigame::MinigameEngine>()> make;
    std::function<const minigame::OptionList&()> table;
    // reset puts the engine's global options back to their defaults. TearDown calls it for every
    // game, so one test cannot leave changed options behind for another.
    std::function<void()> reset;
};

const std::vector<Minigame>& minigames() {
    // Built once and shared by every test. Each make lambda builds a new engine, and the caller
    // owns it.
    static const std::vector<Minigame> games = {
        {"Cascade", "cascade::Cascade::optionsFromDictionary", [] { return std::make_unique<cascade::Cascade>(); },
         cascade::engineOptionTable, [] { cascade::engineOptions() = cascade::EngineOptions(); }},
        {"CocoBowl", "cocoBowl::CocoBowl::optionsFromDictionary", [] { return std::make_unique<cocoBowl::CocoBowl>(); },
         cocoBowl::engineOptionTable, [] { cocoBowl::engineOptions() = cocoBowl::EngineOptions(); }},
        {"FishSwap", "fishSwap::readOptions", [] { return std::make_unique<fishSwap::FishSwap>(); },
         fishSwap::optionTable, fishSwap::resetOptions},
        {"IceCreamParlour", "iceCreamParlour::readOptions",
         [] { return std::make_unique<iceCreamParlour::IceCreamParlour>(); }, iceCreamParlour::optionTable,
         iceCreamParlour::resetOptions},
        {"Pirates", "pirates::Pirates::optionsFromDictionary", [] { return std::make_unique<pirates::Pirates>(); },
         pirates::tunableTable, [] { pirates::tunables() = pirates::Tunables(); }},
        {"PufferPopper", "pufferPopper::readOptions", [] { return std::make_unique<pufferPopper::PufferPopper>(); },
         pufferPopper::optionTable, pufferPopper::resetOptions},
        {"StoneStacker", "stoneStacker::readOptions", [] { return std::make_unique<stoneStacker::StoneStacker>(); },
         stoneStacker::optionTable, stoneStacker::resetOptions},
        {"WaterWords", "waterWords::WaterWords::optionsFromDictionary",
         [] { return std::make_unique<waterWords::WaterWords>(); }, waterWords::optionTable,
         [] { waterWords::options() = waterWords::Options(); }},
    };
    return games;
}

class MinigameOptionsFileTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Points the default database at the temporary folder, so the options files the engines
        // write land where the test reads them.
        Database::defaultDatabase()->setPath(string::fromUtf8(data.path()));
    }
    void TearDown() override {
        for (const Minigame& game : minigames()) game.reset();
        GameFixture::TearDown();
    }

    testing_support::TempDir data;
};

TEST_F(MinigameOptionsFileTest, EachEnginesFileWrittenWhereThereIsNoneReadsBackToItsDefaultsInTableOrder) {
    for (const Minigame& game : minigames()) {
        SCOPED_TRACE(game.folder);
        const std::string config = data.file(std::string(game.folder) + "/config");
        // The config folder must exist beforehand; the test expects the engine to write the file
        // into it.
        std::filesystem::create_directories(config);
        const minigame::OptionList& table = game.table();
        // The defaults are taken from the table before any engine exists, so what the engine
        // writes is compared with untouched values.
        game.reset();
        const std::string defaults = table.text();

        std::unique_ptr<minigame::MinigameEngine> engine = game.make();
        // With no options file present, readOptions is expected to write one.
        engine->readOptions();
        const std::string file = testing_support::readFile(config + "/options.!");
        // The file is a comment header naming the engine, a blank line, the table text and a final
        // newline.
        EXPECT_EQ(file, "% Game options for " + engine->name().toString().toUtf8() + "\n\n" + defaults + "\n");
        // The keys in the table's order, each once.
        std::size_t at = 0;
        for (std::size_t i = 0; i < table.count(); ++i) {
            // The leading newline and indent anchor each key to the start of its own line, so a
            // key cannot be matched inside another key's name.
            const std::string line = "\n    " + String(table.key(i)).toUtf8() + ": ";
            const std::size_t found = file.find(line, at);
            ASSERT_NE(found, std::string::npos) << line;
            // Starting the next search just past this match makes each key have to appear after
            // the one before it, which checks table order.
            at = found + 1;
        }
        EXPECT_EQ(optionsDictionary(file).keyVector().size(), table.count());

        // Read back after a value of another type in every key: the defaults
        // stay, one line a key naming the engine's reader.
        std::string wrong = "(";
        // Every key gets the string "x", a type no option takes.
        for (std::size_t i = 0; i < table.count(); ++i) wrong += " " + String(table.key(i)).toUtf8() + ": \"x\"";
        testing_support::CaptureStream log;
        engine->optionsFromDictionary(optionsDictionary(wrong + " )"));
        const std::string lines = log.text();
        EXPECT_EQ(table.text(), defaults);
        // Each rejected key costs one line naming this engine's reader, and the values stay at
        // their defaults.
        EXPECT_EQ(count(lines, game.reader), table.count()) << lines;

        // And the file as written reads back as the defaults.
        engine->optionsFromDictionary(optionsDictionary(file));
        EXPECT_EQ(table.text(), defaults);
    }
}

}  // namespace

// The walk over what a definition procedure leaves: the dictionaries in
// order, a line for each element that is none and for a result that is no
// array.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "minigame/Definitions.h"
#include "support/TestSupport.h"

namespace {

// The value a script text leaves, run in a script manager of its own.
bang::Token leftBy(const char16_t* source) {
    bang::ScriptManager manager(nullptr, Symbol(u"definitions"));
    return manager.runToCompletion(manager.spawnUnnamed(bang::Parser::translate(String(source), String(u"test.!"))));
}

TEST(DefinitionsTest, TheDictionariesAreVisitedInOrderAndEachOtherElementIsOneLine) {
    struct Case {
        const char16_t* result;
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
        minigame::forEachDefinition(result, u"test::Reader", Symbol(u"defineThings"),
                                    [&](const bang::Dictionary& definition) {
                                        const bang::Token* name = definition.lookup(Symbol(u"name"));
                                        visited.push_back(name ? name->toDisplayString().toUtf8() : "?");
                                    });
        const std::string text = log.text();
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            // Past the log's own heading, the line as reported.
            const std::size_t from = line.find("test::Reader");
            if (from != std::string::npos) lines.push_back(line.substr(from));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        std::vector<std::string> expected;
        for (const std::string& name : c.visited) expected.push_back("'" + name + "'");
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(lines, c.lines) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(c.lines.size())) << text;
    }
}

}  // namespace

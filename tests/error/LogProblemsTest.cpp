// The test support that finds what a game log reports as wrong, read from what
// the log and the warning report really write.

#include <gtest/gtest.h>

#include <string>

#include "error/ErrorReport.h"
#include "misc/Log.h"
#include "support/LogProblems.h"
#include "support/TestSupport.h"

namespace {

// Runs write with the output captured and returns what it wrote. The cases are therefore judged on
// the text the real log and warning code produce.
std::string logged(void (*write)()) {
    testing_support::CaptureStream capture;
    write();
    return capture.text();
}

// Each case counts the problem lines in one write. A plain line gives none, and each listed
// message kind gives exactly one. A warning about a missing compiled file gives none unless asked
// for.
TEST(LogProblemsTest, FindsEachKindOfProblemAndPassesQuietLines) {
    struct Case {
        const char* what;
        void (*write)();
        unsigned problems;
    };
    const Case cases[] = {
        {"a plain line", [] { logReport(u"Loading config/scripts.!"); }, 0},
        {"a texture not found", [] { logReport(u"Texture fuzzyDot not found.  Using placeholder."); }, 1},
        {"a default action", [] { logReport(u"Action 'cling' does not exist.  Using default."); }, 1},
        {"a missing procedure", [] { logReport(u"bang::Interpreter: no procedure 'tileEntered'"); }, 1},
        {"a setting string not found",
         [] { logReport(u"GUI::Porthole: setting string 'newGameRevealed' not found"); }, 1},
        {"a task not there",
         [] { logReport(u"metagame::Progression::begin: there is no task named \"sail\"; nothing begins"); }, 1},
        {"a page's method missing", [] { logReport(u"GUI::Page::callMethod: page 'map' has no method 'zoom'"); }, 1},
        {"a warning block",
         [] { error::warning(u"Shop.cpp", 12, "shop::Shop::open", u"the dock is empty", false); }, 1},
        {"the compiled file missing",
         [] { error::warning(u"Loader.cpp", 3, "load", u"Failed to find binary file: a.!.bin", false); }, 0},
    };
    for (const Case& c : cases) {
        const std::string text = logged(c.write);
        const auto problems = testing_support::problemLines(text);
        EXPECT_EQ(problems.size(), c.problems) << c.what << "\n" << text;
    }
}

// A warning spans several lines but counts as one entry, and that entry holds both the message and
// the function. With the second argument true, the missing-compiled-file warning counts too, which
// brings the total to 2.
TEST(LogProblemsTest, AWarningIsOneEntryNamingItsMessage) {
    const std::string text = logged([] {
        error::warning(u"Shop.cpp", 12, "shop::Shop::open", u"the dock is empty", false);
        logReport(u"after it");
    });
    const auto problems = testing_support::problemLines(text);
    ASSERT_EQ(problems.size(), 1u) << text;
    EXPECT_NE(problems[0].find("the dock is empty"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("shop::Shop::open"), std::string::npos) << problems[0];
    EXPECT_EQ(testing_support::problemLines(text + "WARNING\nLoader.cpp(3)\n\nload()\n\nFailed to find binary file: x\n",
                                            true)
                  .size(),
              2u);
}

// An error box of a run without dialogs: its caption line, then its text. The
// text alone names no mark of a problem.
TEST(LogProblemsTest, AnErrorBoxIsOneEntryNamingItsText) {
    // The "Error" caption line and the line after it become one entry, joined by " | ". The lines
    // around them are not counted.
    const auto problems = testing_support::problemLines("loading\nError\nTexture sky is not square.\nloaded\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Error | Texture sky is not square.");
}

}  // namespace

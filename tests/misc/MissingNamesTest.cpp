// The names a look-up misses: one line for each name the first time it is
// missed, naming the kind, the name and who asked; again once forgotten.

#include <gtest/gtest.h>

#include <string>

#include "misc/MissingNames.h"
#include "support/TestSupport.h"

namespace {

TEST(MissingNamesTest, EachNameIsReportedOnceUntilTheyAreForgotten) {
    misc::MissingNames missing;
    testing_support::CaptureStream log;
    EXPECT_TRUE(missing.report(u"page", Symbol(u"quit"), u"the title"));
    EXPECT_FALSE(missing.report(u"page", Symbol(u"quit"), u"the map"));
    EXPECT_TRUE(missing.report(u"page", Symbol(u"map"), u"the map"));
    missing.clear();
    EXPECT_TRUE(missing.report(u"page", Symbol(u"quit"), nullptr));
    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "\n"), 3u) << text;
    EXPECT_EQ(testing_support::countOf(text, ": the title: page 'quit' not found\n"), 1u) << text;
    EXPECT_EQ(testing_support::countOf(text, ": the map: page 'map' not found\n"), 1u) << text;
    EXPECT_EQ(testing_support::countOf(text, ": (unknown): page 'quit' not found\n"), 1u) << text;
}

}  // namespace

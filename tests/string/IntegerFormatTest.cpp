// Formats for one integer that data gives: how many integer conversions they
// hold (any other conversion makes them unusable), and the safe form that
// fills only the first.

#include <gtest/gtest.h>

#include "string/IntegerFormat.h"

namespace {

TEST(IntegerFormatTest, CountsIntegerConversionsAndRefusesEveryOther) {
    const struct {
        const char16_t* format;
        int count;
    } cases[] = {
        {u"bottle%02d", 1}, {u"%d", 1},        {u"[%-+ #5.3x]", 1}, {u"100%% %o", 1}, {u"%i and %u", 2},
        {u"plain", 0},      {u"100%%", 0},     {u"", 0},            {u"%s", -1},      {u"b%d%s", -1},
        {u"%ld", -1},       {u"%*d", -1},      {u"%f", -1},         {u"%n", -1},      {u"ends in %", -1},
        {u"%5", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(string::integerConversionCount(String(c.format)), c.count) << String(c.format).toUtf8();
}

TEST(IntegerFormatTest, TheSafeFormKeepsTheFirstIntegerAndWritesTheRestOut) {
    const struct {
        const char16_t* format;
        const char16_t* safe;
    } cases[] = {
        {u"bottle%02d", u"bottle%02d"}, {u"%s %d", u"%%s %d"},   {u"%d of %d", u"%d of %%d"},
        {u"100%% %x", u"100%% %x"},     {u"ends in %", u"ends in %%"}, {u"%ld %d", u"%%ld %d"},
    };
    for (const auto& c : cases) EXPECT_EQ(string::oneIntegerFormat(String(c.format)), c.safe);
}

}  // namespace

// Formats for one integer that data gives: how many integer conversions they
// hold (any other conversion makes them unusable), the safe form that fills
// only the first, and the filling of the first without the C library.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "string/IntegerFormat.h"
#include "string/XString.h"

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

TEST(IntegerFormatTest, FillingAnIntegerWritesWhatPrintfWould) {
    const struct {
        const char* format;
        int value;
    } cases[] = {
        {"Find %d scrolls", 3}, {"[%5d]", 42},   {"[%-5d]", 42},  {"[%05d]", -42}, {"[%+d]", 7},
        {"[% d]", 7},           {"[%.3d]", 7},   {"[%08.3d]", -7}, {"[%.0d]", 0},  {"[%x]", 255},
        {"[%#X]", 255},         {"[%#o]", 8},    {"[%#o]", 0},    {"[%#x]", 0},    {"[%u]", -1},
        {"[%i]", -2147483647 - 1}, {"[%-+8.4i]", 12}, {"[%+u]", 5}, {"[% 06d]", 3},
    };
    for (const auto& c : cases) {
        char printed[128];
        std::snprintf(printed, sizeof printed, c.format, c.value);
        EXPECT_EQ(string::formatOneInteger(string::fromUtf8(c.format), c.value, 256).toUtf8(), printed) << c.format;
    }
}

TEST(IntegerFormatTest, FillingWritesEveryOtherConversionOutAndStaysWithinTheLimit) {
    const struct {
        const char16_t* format;
        std::size_t limit;
        const char* filled;
    } cases[] = {
        // Only the first integer; the others and every other conversion as written.
        {u"%d of %d", 256, "5 of %d"},
        {u"%s %n %f: %d", 256, "%s %n %f: 5"},
        {u"100%% %d%", 256, "100% 5%"},
        {u"%ld %*d %d", 256, "%ld %*d 5"},
        // A width or precision of data never makes more than the limit.
        {u"%2147483647d", 8, "       5"},
        {u"ab%.99999999999999999999d", 5, "ab000"},
        {u"abcdefgh %d", 4, "abcd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(string::formatOneInteger(String(c.format), 5, c.limit).toUtf8(), c.filled) << String(c.format).toUtf8();
}

}  // namespace

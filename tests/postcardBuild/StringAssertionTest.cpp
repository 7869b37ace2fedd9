// The postcard program's build keeps the assertions of its strings and symbols:
// each broken precondition ends the process with -1 and names the failed test.

#include <gtest/gtest.h>

#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace {

// A typed null, so each call picks its char16_t pointer overload.
const char16_t* const kNoText = nullptr;

TEST(StringAssertionDeathTest, MissingTexts) {
    struct Case {
        void (*call)();
        const char* expression;
    } cases[] = {
        {[] { String s(kNoText); }, "\\) text\n"},
        {[] { String s(u"a"); s.concat(kNoText); }, "\\) text\n"},
        {[] { String s; s.convertFromASCII(static_cast<const char*>(nullptr)); }, "\\) asciiString\n"},
        {[] { String r = kNoText + String(u"b"); }, "\\) a\n"},
        {[] { String r = String(u"a") + kNoText; }, "\\) b\n"},
    };
    // ExitedWithCode(255) matches the -1 that the build exits with.
    for (const Case& c : cases) EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(255), c.expression);
}

TEST(StringAssertionDeathTest, IndexesAndOwnBuffer) {
    EXPECT_EXIT(String().substring(0), ::testing::ExitedWithCode(255), "\\) m_text\n");
    // Index 3 is the length of abc, one past its last character.
    EXPECT_EXIT(String(u"abc").substring(3), ::testing::ExitedWithCode(255), "\\) index < m_numChars\n");
    EXPECT_EXIT(String(u"abc").remove(3), ::testing::ExitedWithCode(255), "\\) index < m_numChars\n");
    // Copying from its own buffer asserts unless the whole length is copied; the same copy with 3
    // passes in the last test.
    EXPECT_EXIT(
        {
            String s(u"abc");
            s.copy(s.text(), 2);
        },
        ::testing::ExitedWithCode(255), "numChars\\(\\) == textSize");
}

// split asserts that its output starts empty, so a left-over entry ends the process.
TEST(StringAssertionDeathTest, SplitNeedsAnEmptyOutput) {
    EXPECT_EXIT(
        {
            container::Vector<String> output;
            output.put(String(u"left over"));
            string::split(String(u"a b"), String(u" "), output);
        },
        ::testing::ExitedWithCode(255), "output\\.isEmpty\\(\\)");
}

TEST(StringAssertionDeathTest, EightBitConversionsRejectWideCharacters) {
    // The report gives the index and the character of the first one the conversion rejects.
    EXPECT_EXIT(
        {
            char* ascii = String(u"a\u00e9b").convertToASCII();
            delete[] ascii;
        },
        ::testing::ExitedWithCode(255),
        "\\) false: String::convertToASCII\\(\\) invalid char, m_text\\[1\\]: \u00e9, m_text: \n");
    EXPECT_EXIT(
        {
            container::Vector<char> out;
            String(u"\u00e9a").convertToASCIIBuffer(out);
        },
        ::testing::ExitedWithCode(255),
        "\\) false: String::convertToASCIIBuffer\\(\\) invalid char, m_text\\[0\\]: \u00e9, m_text: \u00e9a\n");
}

TEST(StringAssertions, ValidUseDoesNotAssert) {
    String s(u"abc");
    s.copy(s.text(), 3);
    // compare gives 1 for equal texts.
    EXPECT_EQ(s.compare(u"abc"), 1);
    // A default String still yields a terminated empty text.
    EXPECT_EQ(String().text()[0], 0);
    char* ascii = s.convertToASCII();
    EXPECT_STREQ(ascii, "abc");
    delete[] ascii;
    container::Vector<String> output;
    string::split(String(u"x y"), String(u" "), output);
    EXPECT_EQ(output.size(), 2u);
}

TEST(SymbolAssertionDeathTest, MissingTexts) {
    // Symbol names and SymbolSet hash keys must be given a text.
    EXPECT_EXIT(Symbol s(kNoText), ::testing::ExitedWithCode(255), "\\) name\n");
    EXPECT_EXIT(SymbolSet::hash(kNoText, SymbolSet::SIZE), ::testing::ExitedWithCode(255), "\\) key\n");
}

}  // namespace

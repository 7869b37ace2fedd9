// What the golden scripts cannot show of the string builtins: text beyond
// ASCII (script files are read byte by byte), indexes a script cannot write,
// another thousands separator, and sprintf's bounds for every argument count.

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "ScriptTesting.h"

namespace {

using bang::Array;
using bang::Interpreter;
using bang::Token;

class BuiltinsStringTest : public testing::Test {
protected:
    // Runs a one-string builtin; the string it pushes, or "<failed>".
    std::u16string run(bang::BuiltinFunction builtin, const char16_t* text) {
        m_interpreter.push(Token(text));
        return result(builtin);
    }

    // Clears the flag before each call so an earlier failure cannot mark this one; a failure must
    // leave the stack empty and gives "<failed>", a success exactly one string, popped so the next
    // call starts on an empty stack.
    std::u16string result(bang::BuiltinFunction builtin) {
        m_failed = 0;
        builtin(m_interpreter, m_failed);
        if (m_failed) {
            EXPECT_EQ(m_interpreter.stackSize(), 0u);
            return u"<failed>";
        }
        EXPECT_EQ(m_interpreter.stackSize(), 1u);
        Token out;
        m_interpreter.pop(out);
        EXPECT_EQ(out.type(), bang::TYPE_STRING);
        return std::u16string(out.string().text());
    }

    bang::ScriptManager m_manager{nullptr, Symbol(u"m")};
    Interpreter m_interpreter{Symbol(u"p"), &m_manager};
    std::int32_t m_failed = 0;
};

// Only ASCII letters count as letters: é is not capitalized, É gets no space before it, the
// Arabic-Indic digit and the full-width A are left alone, while commaString groups any characters,
// so four é become é,ééé.
TEST_F(BuiltinsStringTest, OnlyAsciiLettersAndDigitsChange) {
    struct Case {
        bang::BuiltinFunction builtin;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {bang::builtin_capitalize, u"\u00e9lan", u"\u00e9lan"},
        {bang::builtin_capitalize, u"\u00fcber alles", u"\u00fcber alles"},
        {bang::builtin_humanize, u"\u00e9lanVital", u"\u00e9lan Vital"},
        {bang::builtin_humanize, u"a\u00c9b\u0661", u"A\u00c9b\u0661"},
        {bang::builtin_humanize, u"\uff21x", u"\uff21x"},
        {bang::builtin_commaString, u"\u00e9\u00e9\u00e9\u00e9", u"\u00e9,\u00e9\u00e9\u00e9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.builtin, c.text), std::u16string(c.expected)) << String(c.text).toUtf8();
}

TEST_F(BuiltinsStringTest, CommaStringUsesTheSeparatorOfTheSettings) {
    // thousandSeparator is a global setting: saved here and restored before any check so later
    // tests see the original.
    const char16_t saved = string::thousandSeparator;
    string::thousandSeparator = u'.';
    const std::u16string dotted = run(bang::builtin_commaString, u"1234567");
    string::thousandSeparator = u'\u00a0';
    const std::u16string spaced = run(bang::builtin_commaString, u"1234");
    string::thousandSeparator = saved;
    EXPECT_EQ(dotted, u"1.234.567");
    EXPECT_EQ(spaced, u"1\u00a0234");
}

// A result longer than a text may be is the builtin's ordinary failure: a
// report, nothing pushed (the bound lowered to 20 characters here).
TEST_F(BuiltinsStringTest, ResultsLongerThanATextMayBeFail) {
    // setMaxLength returns the previous bound, put back before the checks. Worked lengths: 10 + 10
    // = 20 fits and 10 + 11 = 21 fails; "%1%1%1" with a 10-character argument gives 30; humanize
    // of "aBCDEFGHIJK" adds a space before each of the 10 capitals, 21; 16 digits get 5
    // separators, 21, while 15 digits get 4, 19 characters.
    const unsigned saved = String::setMaxLength(20);
    std::vector<std::pair<const char*, std::u16string>> results;
    m_interpreter.push(Token(u"0123456789"));
    m_interpreter.push(Token(u"0123456789"));
    results.emplace_back("concat of 20", result(bang::builtin_concat));
    m_interpreter.push(Token(u"0123456789"));
    m_interpreter.push(Token(u"0123456789a"));
    results.emplace_back("concat of 21", result(bang::builtin_concat));
    m_interpreter.push(Token(u"%1%1%1"));
    Array args;
    args.append(Token(u"0123456789"));
    m_interpreter.push(Token(args));
    results.emplace_back("sprintf of 30", result(bang::builtin_sprintf));
    results.emplace_back("humanize of 21", run(bang::builtin_humanize, u"aBCDEFGHIJK"));
    results.emplace_back("commaString of 21", run(bang::builtin_commaString, u"1234567890123456"));
    results.emplace_back("commaString of 20", run(bang::builtin_commaString, u"123456789012345"));
    String::setMaxLength(saved);
    EXPECT_EQ(results[0].second, u"01234567890123456789");
    EXPECT_EQ(results[1].second, u"<failed>");
    EXPECT_EQ(results[2].second, u"<failed>");
    EXPECT_EQ(results[3].second, u"<failed>");
    EXPECT_EQ(results[4].second, u"<failed>");
    EXPECT_EQ(results[5].second, u"123,456,789,012,345");
}

// humanize and commaString take one pass over long texts.
TEST_F(BuiltinsStringTest, LongTextsTakeOnePass) {
    // One million capitals: the first stays, each of the other 999,999 gets a space before it,
    // 1,999,999 characters. One million digits: a leading group of 1 and 333,333 groups of 3 give
    // 333,333 separators, 1,333,333 characters.
    const std::u16string capitals(1000000, u'A');
    const std::u16string humanized = run(bang::builtin_humanize, capitals.c_str());
    ASSERT_EQ(humanized.size(), 1999999u);
    EXPECT_EQ(humanized.substr(0, 5), u"A A A");
    const std::u16string digits(1000000, u'9');
    const std::u16string separated = run(bang::builtin_commaString, digits.c_str());
    ASSERT_EQ(separated.size(), 1333333u);
    EXPECT_EQ(separated.substr(0, 6), u"9,999,");
}

// The index is cut toward zero and must land from 0 to the length: -0.99 and 2.99 give 0 and 2, 3
// and 3.5 give the empty end, while 4, -1, both infinities, NaN and ±4294967296 fail.
TEST_F(BuiltinsStringTest, SubstringTakesOnlyIndexesInsideTheString) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float index;
        const char16_t* expected;
    };
    const Case cases[] = {
        {0.0f, u"abc"},
        {-0.99f, u"abc"},
        {2.99f, u"c"},
        {3.0f, u""},
        {3.5f, u""},
        {4.0f, u"<failed>"},
        {-1.0f, u"<failed>"},
        {inf, u"<failed>"},
        {-inf, u"<failed>"},
        {std::nanf(""), u"<failed>"},
        {4294967296.0f, u"<failed>"},
        {-4294967296.0f, u"<failed>"},
    };
    for (const Case& c : cases) {
        m_interpreter.push(Token(u"abc"));
        m_interpreter.push(Token(c.index));
        EXPECT_EQ(result(bang::builtin_substring), std::u16string(c.expected)) << c.index;
    }
}

TEST_F(BuiltinsStringTest, SprintfNeverReachesPastItsArguments) {
    // Every count of arguments from 0 to 9 against every digit: "%n" succeeds only for n from 1 to
    // the count, so %0 always fails and with no arguments every digit fails.
    for (unsigned count = 0; count <= 9; ++count) {
        Array args;
        // Argument n holds the number n, so a good "%n" shows its own digit, for example count 3
        // with "<%2>" gives "<2>".
        for (unsigned i = 0; i < count; ++i) args.append(Token(static_cast<float>(i + 1)));
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            // A five-unit format such as "<%3>", ended by a zero.
            const char16_t format[] = {u'<', u'%', digit, u'>', 0};
            m_interpreter.push(Token(format));
            m_interpreter.push(Token(args));
            const std::u16string text = result(bang::builtin_sprintf);
            const unsigned n = static_cast<unsigned>(digit - u'0');
            if (n >= 1 && n <= count) {
                EXPECT_EQ(text, u"<" + std::u16string(1, digit) + u">");
            } else {
                EXPECT_EQ(text, u"<failed>") << "count " << count << " digit " << n;
            }
        }
    }
}

TEST_F(BuiltinsStringTest, SprintfPassesConversionsOfTheCLibraryThrough) {
    // The format is no C format: its conversions are illegal indexes, and a
    // string argument holding one is copied as it is.
    Array args;
    // The argument text looks like C conversions; it must come out verbatim, not be read as a
    // format again.
    args.append(Token(u"%s%n%d"));
    // A letter, a star or a blank after % is no argument index, so each of these formats fails.
    const char16_t* const formats[] = {u"%s", u"%d", u"%n", u"%*d", u"% 5"};
    for (const char16_t* format : formats) {
        m_interpreter.push(Token(format));
        m_interpreter.push(Token(args));
        EXPECT_EQ(result(bang::builtin_sprintf), u"<failed>") << String(format).toUtf8();
    }
    // "[%1]" substitutes the single argument as it stands, giving "[%s%n%d]".
    m_interpreter.push(Token(u"[%1]"));
    m_interpreter.push(Token(args));
    EXPECT_EQ(result(bang::builtin_sprintf), u"[%s%n%d]");
}

}  // namespace

/*
 * Checks the bang parser by passing texts to Parser::translate while standard output is captured,
 * then comparing both the returned token array and whatever was printed. translate pairs the
 * tokens with the captured text in a Translation, and parsedText turns the tokens into one " |
 * "-joined string of their toString forms so a case compares as one line. A failed text shows as
 * an empty token array plus messages that end with the unpositioned "translation failed". The
 * text-mode test changes Parser's static mode and the shared localization table, so it sets the
 * mode back to 0 and empties the table before it ends.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/Parser.h"
#include "string/Localization.h"
#include "support/TestSupport.h"

namespace {

using bang::Parser;
using bang::Token;
using testing_support::CaptureStream;

// The tokens of a translation, each in its source-like form, joined by " | ".
std::string parsedText(const bang::Array& tokens) {
    std::string result;
    for (unsigned i = 0; i < tokens.size(); ++i) {
        // The separator goes only between tokens, so one token prints bare and an empty array
        // gives "".
        if (i) result += " | ";
        result += tokens.get(i).toString().toUtf8();
    }
    return result;
}

// The result of one translation, with the tokens and the printed text kept apart so a case can
// check both.
struct Translation {
    bang::Array tokens;
    std::string output;   // what went to standard output
};

// The capture is opened before the call, so every warning and error printed while parsing lands in
// output. The source name "test.!" is what location strings start with, as checked in
// UserVisibleTextModes.
Translation translate(const char16_t* text) {
    CaptureStream capture(CaptureStream::Output);
    Translation result{Parser::translate(String(text), String(u"test.!")), ""};
    // Read while capture is still alive, after translation has finished printing.
    result.output = capture.text();
    return result;
}

TEST(ParserTest, TokenForms) {
    // Expected forms: "[" and "(" stay quoted literal symbols while "]" and ")" print bare, "key:"
    // becomes the literal symbol 'key', braces make one executable array, ".5" gives 0.5, "5."
    // gives 5, a lone "." gives 0, "-x" is a symbol, and "%" drops the rest of its line.
    const struct {
        const char16_t* text;
        const char* tokens;
    } cases[] = {
        {u"[1 2 3]", "'[' | 1 | 2 | 3 | ]"},
        {u"(a: 1 b: 2)", "'(' | 'a' | 1 | 'b' | 2 | )"},
        {u"{1 {2} add}", "{1 {2} add}"},
        {u"{ }", "{}"},
        {u"12 1.5 .5 5. . -.3 -3 -5.25", "12 | 1.5 | 0.5 | 5 | 0 | -0.3 | -3 | -5.25"},
        {u"- -x +5", "- | -x | +5"},
        {u"3]", "3 | ]"},
        {u"a.b-c key: x 'two words' ''", "a.b-c | 'key' | x | 'two words' | ''"},
        {u"`~!@#$^&*-_=+\\|,<.>/?;", "`~!@#$^&*-_=+\\|,<.>/?;"},
        {u"1 % a comment [ ] {\n2 %\n%\n3", "1 | 2 | 3"},
        {u"\t\r\n 1 \t\r\n", "1"},
        {u"0.001 100000000", "0.001 | 100000000"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        const Translation t = translate(c.text);
        EXPECT_EQ(parsedText(t.tokens), c.tokens) << String(c.text).toUtf8();
        // No valid text may print anything, not even a warning.
        EXPECT_EQ(t.output, "") << String(c.text).toUtf8();
    }
}

TEST(ParserTest, FlagsOfBracketsAndKeys) {
    const Translation t = translate(u"[ ] ( ) k: k {k}");
    ASSERT_EQ(t.tokens.size(), 7u);
    // Per token: "[" literal, "]" executable, "(" literal, ")" executable, "k:" literal, "k"
    // executable, "{k}" executable.
    const bool executable[] = {false, true, false, true, false, true, true};
    for (unsigned i = 0; i < 7; ++i) EXPECT_EQ(t.tokens.get(i).isExecutable(), executable[i]) << i;
    // The bracket symbols are interned once.
    EXPECT_EQ(t.tokens.get(0).symbol(), Symbol(u"["));
    // A key and the bare word with the same name yield the same symbol.
    EXPECT_EQ(t.tokens.get(4).symbol(), t.tokens.get(5).symbol());
    const bang::Array& procedure = t.tokens.get(6).array();
    ASSERT_EQ(procedure.size(), 1u);
    // A word inside braces keeps its executable flag inside the array.
    EXPECT_TRUE(procedure.get(0).isExecutable());
}

TEST(ParserTest, NestedProcedures) {
    const Translation t = translate(u"{1 {2} add}");
    ASSERT_EQ(t.tokens.size(), 1u);
    const Token& outer = t.tokens.get(0);
    ASSERT_EQ(outer.type(), bang::TYPE_ARRAY);
    EXPECT_TRUE(outer.isExecutable());
    ASSERT_EQ(outer.array().size(), 3u);
    EXPECT_EQ(outer.array().get(1).type(), bang::TYPE_ARRAY);
    EXPECT_TRUE(outer.array().get(1).isExecutable());
    EXPECT_EQ(outer.array().get(2).symbol(), Symbol(u"add"));
}

TEST(ParserTest, StringEscapes) {
    const Translation t = translate(u"\"a\\\"b\\'c\\\\d\\ne\\tf\" 'q\\'s' \"cr\rok\"");
    ASSERT_EQ(t.tokens.size(), 3u);
    EXPECT_EQ(t.tokens.get(0).type(), bang::TYPE_STRING);
    EXPECT_EQ(t.tokens.get(0).string(), String(u"a\"b'c\\d\ne\tf"));
    EXPECT_EQ(t.tokens.get(1).symbol(), Symbol(u"q's"));
    EXPECT_FALSE(t.tokens.get(1).isExecutable());
    EXPECT_EQ(t.tokens.get(2).string(), String(u"cr\rok"));
}

TEST(ParserTest, UserVisibleTexts) {
    // ~"text"&"context" yields one plain string token holding only the text.
    Translation t = translate(u"~\"Play\"&\"menu button\"");
    ASSERT_EQ(t.tokens.size(), 1u);
    EXPECT_EQ(t.tokens.get(0).string(), String(u"Play"));
    EXPECT_EQ(t.output, "");

    // Without "&context" the text is still a literal string, but a warning is printed.
    t = translate(u"~\"Play\" 1");
    ASSERT_EQ(t.tokens.size(), 2u);
    EXPECT_EQ(t.tokens.get(0).string(), String(u"Play"));
    EXPECT_FALSE(t.tokens.get(0).isExecutable());
    EXPECT_EQ(t.output, "parse warning: no context for user-visible text\n");

    // An illegal escape in the text, or a context with no closing quote, fails the whole
    // translation.
    t = translate(u"~\"Pl\\qay\"&\"x\"");
    EXPECT_EQ(t.tokens.size(), 0u);
    t = translate(u"~\"Play\"&\"x");
    EXPECT_EQ(t.tokens.size(), 0u);
}

TEST(ParserTest, UserVisibleTextModes) {
    // Emptied first so the lookups below see only what this test adds.
    xstring::Localization::destroyTable();
    // In mode 1 each visible text is recorded under the key "text&context" with one location per
    // occurrence, so the two occurrences give two locations.
    Parser::setTextMode(1);
    Translation t = translate(u"~\"Hello\"&\"greeting\" ~\"Hello\"&\"greeting\"");
    // Reset right after translate, before any ASSERT can return early, so the mode cannot leak
    // into later tests.
    Parser::setTextMode(0);
    ASSERT_EQ(t.tokens.size(), 2u);
    const xstring::Localization::Info* info =
        xstring::Localization::table().find(String(u"Hello&greeting"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->translation, String(u"Hello"));
    EXPECT_EQ(info->locations.size(), 2u);
    EXPECT_TRUE(info->locations.get(0).startsWith(u"test.! line 1"));

    xstring::Localization::destroyTable();
    xstring::Localization::addText(String(u"Hello"), String(u"Bonjour"), String(u"greeting"), String(u"x"));
    // In mode 2 a text is replaced by its table translation when one exists for its context;
    // "Other" has none and stays as written.
    Parser::setTextMode(2);
    t = translate(u"~\"Hello\"&\"greeting\" ~\"Other\"&\"greeting\"");
    Parser::setTextMode(0);
    ASSERT_EQ(t.tokens.size(), 2u);
    EXPECT_EQ(t.tokens.get(0).string(), String(u"Bonjour"));
    EXPECT_EQ(t.tokens.get(1).string(), String(u"Other"));
    xstring::Localization::destroyTable();
    EXPECT_EQ(Parser::textMode(), 0);
}

// Each message, whether it carries the position block, and the input that raises it.
TEST(ParserTest, Messages) {
    // position says whether the line after the message starts with "line ", which is where the
    // position block begins.
    const struct {
        const char16_t* text;
        const char* message;
        bool position;
    } cases[] = {
        {u"% only a comment", "parse error: end of file -- no more tokens", true},
        {u"  ", "parse error: end of file -- no more tokens", true},
        {u"1 :", "parse error: unexpected character", true},
        {u"1 }", "parse error: mismatched '}'", true},
        {u"1.2.3", "parse error: too many decimal points in number literal", true},
        {u"1e5", "parse error: garbage after number literal", true},
        {u"12abc", "parse error: garbage after number literal", true},
        {u"\"abc", "parse error: end of file in string/symbol literal", true},
        {u"'abc", "parse error: end of file in string/symbol literal", true},
        {u"\"ab\ncd\"", "parse error: end of line in string/symbol literal", true},
        {u"\"ab\\", "parse error: end of file in escape sequence", true},
        {u"\"a\\qb\"", "parse error: illegal escape sequence", true},
        {u"{1 \"x\\q\"}", "parse error: error in array literal", true},
        {u"{1 }}", "parse error: mismatched '}'", true},
        {u"{1 2", "parse error: end of file in array literal", true},
        {u"{1 {2", "parse error: end of file in array literal", true},
        {u"1 2 )(1e", "parse error: translation failed", false},
    };
    for (const auto& c : cases) {
        const Translation t = translate(c.text);
        const std::string label = String(c.text).toUtf8();
        EXPECT_EQ(t.tokens.size(), 0u) << label;
        const std::string line = std::string(c.message) + "\n";
        // Searched for, not compared whole, because nested errors print several messages before
        // the final one.
        const std::size_t at = t.output.find(line);
        ASSERT_NE(at, std::string::npos) << label << "\n" << t.output;
        const std::string after = t.output.substr(at + line.size());
        // rfind with start 0 is a starts-with test. In the last case the expected message is the
        // final one, so nothing follows it.
        EXPECT_EQ(after.rfind("line ", 0) == 0, c.position) << label << "\n" << t.output;
        // Every failure ends with the unpositioned "translation failed".
        const std::string last = "parse error: translation failed\n";
        ASSERT_GE(t.output.size(), last.size());
        EXPECT_EQ(t.output.substr(t.output.size() - last.size()), last) << label;
    }
}

TEST(ParserTest, MessageLayout) {
    // In this layout the caret stands one column past the '}', counting the two-character "> "
    // prefix.
    Translation t = translate(u"1 }");
    EXPECT_EQ(t.output,
              "parse error: mismatched '}'\n"
              "line 1\n"
              "> 1 }\n"
              "     ^\n"
              "parse error: translation failed\n");

    // An error inside braces reports the inner error first.
    t = translate(u"x\n{ \"a\\qb\" }");
    EXPECT_EQ(t.output,
              "parse error: illegal escape sequence\n"
              "line 2\n"
              "> { \"a\\qb\" }\n"
              "       ^\n"
              "parse error: error in array literal\n"
              "line 2\n"
              "> { \"a\\qb\" }\n"
              "       ^\n"
              "parse error: translation failed\n");
}

// Each procedure literal is a recursion of the parser, and an error inside
// reports once per level: past 32 levels the literal is an error. One message
// is printed at most 5 times per text; a last line counts the rest.
TEST(ParserTest, NestingOfProcedureLiteralsIsBounded) {
    const auto nested = [](int depth) {
        std::u16string text(depth, u'{');
        text += u"1";
        text.append(depth, u'}');
        return text;
    };
    // 32 levels is the deepest accepted nesting.
    Translation t = translate(nested(32).c_str());
    ASSERT_EQ(t.tokens.size(), 1u);
    EXPECT_EQ(t.output, "");

    // At 33 levels the innermost literal reports "nested too deeply" and the 32 enclosing levels
    // each report "error in array literal": 5 printed in full plus 27 counted.
    t = translate(nested(33).c_str());
    EXPECT_EQ(t.tokens.size(), 0u);
    EXPECT_EQ(t.output.find("parse error: procedure literals nested too deeply\nline 1\n"), 0u) << t.output;
    // The levels around it report their "error in array literal", five of
    // them in full.
    std::size_t reports = 0;
    // The summary line has " (" after "literal", not "\n", so this count sees only the five full
    // reports.
    for (std::size_t at = t.output.find("parse error: error in array literal\n"); at != std::string::npos;
         at = t.output.find("parse error: error in array literal\n", at + 1))
        ++reports;
    EXPECT_EQ(reports, 5u);
    EXPECT_NE(t.output.find("parse error: translation failed\nparse error: error in array literal (27 more times)\n"),
              std::string::npos)
        << t.output;

    // Far more braces than any stack holds.
    std::u16string braces;
    // Each "{" is an unclosed literal, so this fails; the check is only that it returns with no
    // tokens.
    for (int i = 0; i < 300000; ++i) braces += u"{\n";
    t = translate(braces.c_str());
    EXPECT_EQ(t.tokens.size(), 0u);
}

// What a bad text prints stays small however long its lines are: a long line
// is quoted by 160 characters around the error.
TEST(ParserTest, ErrorOutputIsBounded) {
    // 33 braces fail on depth, then a 5,000,000-character line follows; the second text is
    // 1,000,000 unclosed braces. Both must print under 10,000 bytes.
    std::u16string deepThenLong(33, u'{');
    deepThenLong += std::u16string(5000000, u'x');
    std::u16string braces(1000000, u'{');
    for (const std::u16string& text : {deepThenLong, braces}) {
        const Translation t = translate(text.c_str());
        EXPECT_EQ(t.tokens.size(), 0u);
        EXPECT_LT(t.output.size(), 10000u) << t.output.substr(0, 2000);
    }
    // The quote around the error: "..." where the line goes on, the caret
    // under the character the error is at.
    std::u16string longLine(1000, u'a');
    // The bad number sits 1,000 characters from either end of the line, so the quote is cut with
    // "..." on both sides.
    longLine += u" 1e5 ";
    longLine += std::u16string(1000, u'b');
    const Translation t = translate(longLine.c_str());
    const std::size_t quote = t.output.find("> ...");
    ASSERT_NE(quote, std::string::npos) << t.output;
    const std::size_t end = t.output.find('\n', quote);
    const std::string line = t.output.substr(quote + 2, end - quote - 2);
    // 3 + 160 + 3: the leading "...", 160 characters around the error and the trailing "...".
    EXPECT_EQ(line.size(), 166u) << line;
    EXPECT_EQ(line.substr(line.size() - 3), "...");
    const std::size_t caretEnd = t.output.find('\n', end + 1);
    const std::string caret = t.output.substr(end + 1, caretEnd - end - 1);
    // The caret line starts with the two blanks the quote's "> " takes.
    ASSERT_GE(caret.size(), 5u);
    // The caret's column is caret.size() - 1, which is caret.size() - 3 in the quoted line, so
    // "1e5" must end right under the caret.
    EXPECT_EQ(line.substr(caret.size() - 5, 3), "1e5") << line << "\n" << caret;
}

TEST(ParserTest, NextTokenAndBlanks) {
    const String text(u"  % c\n  42 rest");
    string::SourceStream stream(text, String(u"s"));
    // Skips the blanks, the comment through its newline and the next line's indent.
    Parser::skipBlanksAndComments(stream);
    EXPECT_EQ(stream.peek(), u'4');
    const Token token = Parser::nextToken(stream);
    EXPECT_EQ(token.number(), 42.0f);
    EXPECT_EQ(Parser::nextToken(stream).symbol(), Symbol(u"rest"));

    CaptureStream capture(CaptureStream::Output);
    // At the end of the stream nextToken prints the end-of-file message with its position and
    // returns an error token.
    EXPECT_EQ(Parser::nextToken(stream).type(), bang::TYPE_ERROR);
    // With false, the warning prints without a position block, as the expected text shows.
    Parser::parseWarning(stream, u"w", false);
    EXPECT_EQ(capture.text(), "parse error: end of file -- no more tokens\nline 2\n>   42 rest\n          ^\n"
                              "parse warning: w\n");
}

TEST(ParserTest, SymbolAlphabet) {
    // ASCII letters, digits and the listed punctuation make up symbols; blanks, "%", brackets,
    // quotes and ":" end them.
    const std::u16string in = u"azAZ09`~!@#$^&*-_=+\\|,<.>/?;";
    for (char16_t c : in) EXPECT_TRUE(Parser::isSymbolChar(c)) << static_cast<int>(c);
    const std::u16string out = u" \t%()[]{}\"':";
    for (char16_t c : out) EXPECT_FALSE(Parser::isSymbolChar(c)) << static_cast<int>(c);
    EXPECT_FALSE(Parser::isSymbolChar(0));
    // Non-ASCII characters such as 0xE9 are no symbol characters, nor is 0.
    EXPECT_FALSE(Parser::isSymbolChar(0xE9));
}

}  // namespace

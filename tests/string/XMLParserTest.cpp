/*
 * Drives file::XMLParser through a subclass that turns every callback into one line of text, so a
 * whole parse compares as a list of strings. parseBytes writes a document to a temporary file,
 * parses it while capturing the log, and returns the events, the log and the failed flag. The
 * tests cover nesting order, leaf text and its unescaping, the escape functions on their own, one
 * logged error with its line number for each malformed document, the depth limit, line counting
 * across parses, subclasses that bypass the base's name stack, readText on a bare buffer, and
 * random input that must always finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "file/Buffer.h"
#include "file/XMLParser.h"
#include "string/StringPrinters.h"
#include "support/TestSupport.h"

namespace {

using testing_support::CaptureStream;
using testing_support::TempDir;

String xmlParserU16(std::string_view utf8) { return string::fromUtf8(utf8); }

// Records every event as one line of text.
class RecordingParser : public file::XMLParser {
public:
    void beginDocument() override { events.push_back("beginDocument"); }
    void endDocument() override { events.push_back("endDocument"); }
    // The base calls are what give text() its element name, as the OwnStack test shows.
    // beginElement calls the base before recording, and endElement calls it only after recording,
    // so the name stays available up to the end event.
    void beginElement(const String& name) override {
        file::XMLParser::beginElement(name);
        events.push_back("begin " + name.toUtf8());
    }
    void text(const String& elementName, const String& text) override {
        events.push_back("text " + elementName.toUtf8() + " [" + text.toUtf8() + "]");
    }
    void endElement(const String& name) override {
        events.push_back("end " + name.toUtf8());
        file::XMLParser::endElement(name);
    }

    std::vector<std::string> events;
};

// One parse's outcome, copied out so it outlives the parser and the capture.
struct ParseResult {
    std::vector<std::string> events;
    std::string log;
    bool failed;
};

// Parses `bytes` from a file named doc.xml; the log lines are captured.
ParseResult parseBytes(const TempDir& dir, std::string_view bytes) {
    // Every call overwrites doc.xml in the same folder, so each log line starts with this same
    // path.
    const std::string path = dir.file("doc.xml");
    EXPECT_TRUE(testing_support::writeFile(path, bytes));
    RecordingParser parser;
    // The capture is read in the return statement, while it still exists, so the result holds the
    // log of this parse.
    CaptureStream capture;
    parser.parseFile(string::fromUtf8(path));
    return {parser.events, capture.text(), parser.failed()};
}

// Builds an expected event list from string literals.
std::vector<std::string> lines(std::initializer_list<const char*> items) {
    return std::vector<std::string>(items.begin(), items.end());
}

// A leaf gets exactly one text event between its begin and its end; an element with children gets
// none.
TEST(XMLParserTest, ReportsNestedElementsInDocumentOrder) {
    TempDir dir;
    ParseResult result = parseBytes(dir, "<a><b>x</b><c>y</c></a>");
    EXPECT_EQ(result.events, lines({"beginDocument", "begin a", "begin b", "text b [x]", "end b", "begin c",
                                    "text c [y]", "end c", "end a", "endDocument"}));
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.log, "");
}

TEST(XMLParserTest, ReadsAnIndentedFileWithEmptyAndBlankLeaves) {
    // CR LF line ends, as the files made on Windows have them.
    ParseResult result;
    {
        // The fixture lies outside the temporary folder, so it is parsed directly. The events show
        // that indentation between tags is dropped, an empty element delivers empty text, a
        // whitespace-only leaf keeps its spaces and the entities in note are decoded.
        RecordingParser parser;
        CaptureStream capture;
        parser.parseFile(string::fromUtf8(testing_support::fixturePath("xml/settings.xml")));
        result = {parser.events, capture.text(), parser.failed()};
    }
    EXPECT_EQ(result.events,
              lines({"beginDocument", "begin settings", "begin server", "begin host", "text host [example.org]",
                     "end host", "begin port", "text port [80]", "end port", "end server", "begin empty",
                     "text empty []", "end empty", "begin blank", "text blank [  ]", "end blank", "begin note",
                     "text note [Fish & \"chips\" <today>]", "end note", "end settings", "endDocument"}));
    EXPECT_EQ(result.log, "");
}

// Only the named entities lt, gt, amp, quot and apos are decoded. Other names such as &copy; and
// numeric references such as &#65; become a zero unit. events[2] is the text event, after
// beginDocument and begin t.
TEST(XMLParserTest, LeafTextIsUnescaped) {
    TempDir dir;
    struct Case {
        const char* document;
        std::string expected;
    };
    const Case cases[] = {
        {"<t>a &lt; b</t>", "text t [a < b]"},
        {"<t>&quot;&amp;&apos;&gt;</t>", "text t [\"&'>]"},
        {"<t>&copy;</t>", std::string("text t [") + '\0' + "]"},
        {"<t>&#65;x</t>", std::string("text t [") + '\0' + "x]"},
        {"<t>line one\nline two</t>", "text t [line one\nline two]"},
    };
    for (const Case& c : cases) {
        ParseResult result = parseBytes(dir, c.document);
        ASSERT_EQ(result.events.size(), 5u) << c.document;
        EXPECT_EQ(result.events[2], c.expected) << c.document;
    }
}

// escapeXML replaces the five special characters and leaves CR, LF and tab alone; unescapeXML
// turns each escaped form back into the plain one.
TEST(XMLParserTest, EscapeAndUnescape) {
    struct Case {
        const char* plain;
        const char* escaped;
    };
    const Case cases[] = {
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
        {"it's", "it&apos;s"},
        {"line\r\nend\t", "line\r\nend\t"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file::escapeXML(xmlParserU16(c.plain)), xmlParserU16(c.escaped)) << c.plain;
        EXPECT_EQ(file::unescapeXML(xmlParserU16(c.escaped)), xmlParserU16(c.plain)) << c.escaped;
    }

    // Unknown names (case counts), character references and an "&" without ";"
    // give the character 0 (compared unit by unit: a String copy ends at a zero).
    auto units = [](const String& s) { return std::u16string(s.text(), s.numChars()); };
    EXPECT_EQ(units(file::unescapeXML(xmlParserU16("x&LT;y"))), std::u16string(u"x\0y", 3));
    EXPECT_EQ(units(file::unescapeXML(xmlParserU16("x&#60;y"))), std::u16string(u"x\0y", 3));
    // When the text ends before a ';', the name read so far is still looked up: "amp" matches and
    // gives '&', while "am" matches nothing and gives the zero.
    EXPECT_EQ(units(file::unescapeXML(xmlParserU16("x&amp"))), u"x&");
    EXPECT_EQ(units(file::unescapeXML(xmlParserU16("x&am"))), std::u16string(u"x\0", 2));
    // An empty name between '&' and ';' also gives a single zero unit.
    EXPECT_EQ(units(file::unescapeXML(xmlParserU16("&;"))), std::u16string(1, u'\0'));

    // The counted forms stop at the count.
    EXPECT_EQ(file::escapeXML(u"<<", 1), xmlParserU16("&lt;"));
    // Count 4 covers "&lt;" only, so "&gt;" is never read.
    EXPECT_EQ(file::unescapeXML(u"&lt;&gt;", 4), xmlParserU16("<"));
}

// Each malformed document must set failed, log exactly one line of the form path(line) : error:
// message, and still emit beginDocument and endDocument around the events delivered before the
// error.
TEST(XMLParserTest, EachSyntaxErrorIsLoggedWithItsLine) {
    TempDir dir;
    const std::string prefix = dir.file("doc.xml");
    struct Case {
        const char* document;
        const char* message;
        std::vector<std::string> events;  // between beginDocument and endDocument
    };
    const Case cases[] = {
        {"", "(1) : error: unexpected end of file", {}},
        {"<a>x", "(1) : error: unexpected end of file", {"begin a"}},
        {"<a>x</a", "(1) : error: unexpected end of file", {"begin a"}},
        {"<?xml version=\"1.0\"?><a>x</a>", "(1) : error: expected '>' at this point", {}},
        {"\n<a>x</a>", "(2) : error: expected '<' at this point", {}},
        {"<a b=\"1\">x</a>", "(1) : error: expected '>' at this point", {}},
        {"<a/>", "(1) : error: expected '>' at this point", {}},
        {"<a>\nx</b>", "(2) : error: element end tag doesn't match begin tag", {"begin a", "text a [\nx]"}},
        {"<a>\n junk <b>x</b></a>", "(2) : error: non-space data not supported in elements with children",
         {"begin a"}},
        {"<a><b>x</b>\n\n<", "(3) : error: unexpected end of file in child list",
         {"begin a", "begin b", "text b [x]", "end b"}},
        {"<a><b>x</b>\nzz</a>", "(2) : error: expected '<' character in child list",
         {"begin a", "begin b", "text b [x]", "end b"}},
        {"<a>\n<b>x</b>\n", "(3) : error: unexpected end of file", {"begin a", "begin b", "text b [x]", "end b"}},
        {"<a><b>x</b></c>", "(1) : error: element end tag doesn't match begin tag",
         {"begin a", "begin b", "text b [x]", "end b"}},
    };
    for (const Case& c : cases) {
        ParseResult result = parseBytes(dir, c.document);
        EXPECT_TRUE(result.failed) << c.document;
        std::vector<std::string> expected{"beginDocument"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        expected.push_back("endDocument");
        EXPECT_EQ(result.events, expected) << c.document;
        // One message only: the parse stops at the first error.
        const std::string message = prefix + c.message;
        EXPECT_NE(result.log.find(message + "\n"), std::string::npos) << c.document << "\n" << result.log;
        // A second search that starts one past the first hit finds nothing, so the message appears
        // only once.
        EXPECT_EQ(result.log.find(message, result.log.find(message) + 1), std::string::npos) << result.log;
        // A single newline in the whole log means a single line was written.
        EXPECT_EQ(std::count(result.log.begin(), result.log.end(), '\n'), 1) << result.log;
    }
}

// Each level of nesting is a recursion of the parser: past 1000 levels the
// parse fails with one log line instead of running out of stack.
TEST(XMLParserTest, NestingIsBounded) {
    TempDir dir;
    const auto nested = [](int depth) {
        std::string document;
        for (int i = 0; i < depth; ++i) document += "<a>";
        document += "x";
        for (int i = 0; i < depth; ++i) document += "</a>";
        return document;
    };

    ParseResult deepest = parseBytes(dir, nested(1000));
    EXPECT_FALSE(deepest.failed) << deepest.log;
    // 2 document events, 1000 begins, one text for the innermost leaf and 1000 ends: 2 + 1000 + 1
    // + 1000.
    EXPECT_EQ(deepest.events.size(), 2u + 1000u + 1u + 1000u);

    ParseResult tooDeep = parseBytes(dir, nested(1001));
    EXPECT_TRUE(tooDeep.failed);
    // At 1001 levels only the 1000 accepted begins appear between beginDocument and endDocument;
    // no text and no end events follow.
    EXPECT_EQ(tooDeep.events.size(), 2u + 1000u);
    EXPECT_NE(tooDeep.log.find("(1) : error: elements nested too deeply\n"), std::string::npos) << tooDeep.log;
    EXPECT_EQ(std::count(tooDeep.log.begin(), tooDeep.log.end(), '\n'), 1) << tooDeep.log;

    // Far more begin tags than any stack holds; the next parse is not hindered.
    std::string beginTags;
    // 200000 begin tags pass the depth limit long before the end of the input; the small parse
    // after the failed one must still succeed.
    for (int i = 0; i < 200000; ++i) beginTags += "<a>";
    EXPECT_TRUE(parseBytes(dir, beginTags).failed);
    EXPECT_FALSE(parseBytes(dir, nested(3)).failed);
}

// line() starts at 1 and each of the 3 newlines adds one, giving 4. parseFile does not reset it,
// so the second parse adds another 3 and reaches 7.
TEST(XMLParserTest, LinesCountOnAcrossParses) {
    TempDir dir;
    const std::string path = dir.file("doc.xml");
    ASSERT_TRUE(testing_support::writeFile(path, "<a>\n<b>1\n</b>\n</a>"));
    RecordingParser parser;
    parser.parseFile(string::fromUtf8(path));
    EXPECT_EQ(parser.line(), 4u);  // look-ahead over the tags counts nothing twice
    parser.parseFile(string::fromUtf8(path));
    EXPECT_EQ(parser.line(), 7u);
}

// These overrides skip the base calls, so the base never learns a name and text() receives an
// empty elementName. depth returning to 0 shows that begins and ends still pair up.
TEST(XMLParserTest, ParserWithItsOwnStackGetsEmptyElementNames) {
    class OwnStack : public file::XMLParser {
    public:
        void beginElement(const String& name) override { ++depth; }
        void endElement(const String& name) override { --depth; }
        void text(const String& elementName, const String& text) override {
            names.push_back(elementName.toUtf8());
        }
        int depth = 0;
        std::vector<std::string> names;
    };
    TempDir dir;
    const std::string path = dir.file("doc.xml");
    ASSERT_TRUE(testing_support::writeFile(path, "<a><b>x</b></a>"));
    OwnStack parser;
    parser.parseFile(string::fromUtf8(path));
    EXPECT_EQ(parser.names, std::vector<std::string>{""});
    EXPECT_EQ(parser.depth, 0);
}

// readText can be called on its own: after beginElement(u"menu") the base holds the name, and
// readText reads up to the '<' of <next>, unescapes the text and delivers it as menu's text.
TEST(XMLParserTest, ReadTextHandsOnTheTextUpToTheNextTag) {
    TempDir dir;
    const std::string path = dir.file("doc.txt");
    ASSERT_TRUE(testing_support::writeFile(path, "fish &amp; chips<next>"));
    file::Buffer buffer(string::fromUtf8(path));
    RecordingParser parser;
    parser.beginElement(u"menu");
    parser.readText(buffer);
    EXPECT_EQ(parser.events, lines({"begin menu", "text menu [fish & chips]"}));
    EXPECT_FALSE(parser.failed());

    // Without a following tag the text runs into the end: an error, nothing delivered.
    ASSERT_TRUE(testing_support::writeFile(path, "no tag"));
    file::Buffer open(string::fromUtf8(path));
    CaptureStream capture;
    // The same parser is reused: the error is logged, no third event is recorded and failed() now
    // reports true.
    parser.readText(open);
    EXPECT_NE(capture.text().find("unexpected end of file"), std::string::npos);
    EXPECT_EQ(parser.events.size(), 2u);
    EXPECT_TRUE(parser.failed());
}

// Random input, biased towards the characters the grammar cares about, must
// always come to an end.
TEST(XMLParserTest, EveryParseOfRandomBytesEnds) {
    TempDir dir;
    const std::string path = dir.file("fuzz.xml");
    const String widePath = string::fromUtf8(path);
    std::mt19937 random(20240611);
    // The alphabet repeats '<' and '>' and holds '/', '&', ';', whitespace, a control byte and a
    // high byte, so random documents reach many grammar branches; every fourth parse uses fully
    // random bytes instead.
    const std::string alphabet = "<<<>>>//ab_&;\n \t\r\x01\xff";
    CaptureStream capture;  // the log lines of the failed parses
    for (int parses = 0; parses < 1000; ++parses) {
        // Lengths run from 0 to 47 bytes, so empty files are included.
        std::string bytes(random() % 48, '\0');
        const bool biased = parses % 4 != 0;
        for (char& b : bytes)
            b = biased ? alphabet[random() % alphabet.size()] : static_cast<char>(random() & 0xFF);
        ASSERT_TRUE(testing_support::writeFile(path, bytes));
        RecordingParser parser;
        parser.parseFile(widePath);
        // Whatever the bytes, the parse must record at least one event and close with endDocument.
        ASSERT_FALSE(parser.events.empty());
        EXPECT_EQ(parser.events.back(), "endDocument");
    }
    capture.text();
}

}  // namespace

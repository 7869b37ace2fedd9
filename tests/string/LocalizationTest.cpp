/*
 * Tests the localization table, a static store shared by every test here. addText files each text
 * under the key text, "&", context, and merges repeated keys. lookupText gives the stored
 * translation or falls back to the text. comparePositions orders entries by their first location's
 * file name without case, then by line. save writes the table as XML in that order, load replaces
 * the table with what a file holds, and writeSettings and readSettings keep the thousands
 * separator in a serialized dictionary. string::Localization is a second, separate table with the
 * same calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bang/Serializer.h"
#include "bang/Token.h"
#include "platform/Process.h"
#include "string/Localization.h"
#include "string/StringPrinters.h"
#include "support/TestSupport.h"

namespace {

using testing_support::CaptureStream;
using testing_support::TempDir;
using xstring::Localization;

// Turns UTF-8 test text into a String; used for file paths and locations built as std::string.
String u16(std::string_view utf8) { return string::fromUtf8(utf8); }

// Every test starts from an empty table and the comma separator.
class LocalizationTest : public ::testing::Test {
protected:
    // The table and the separator are static, so entries or a separator left by one test would
    // change counts and saved files in the next; clearing both first makes each test independent
    // of run order.
    void SetUp() override {
        Localization::destroyTable();
        string::thousandSeparator = u',';
    }
    // Repeated on the way out so nothing this fixture leaves behind reaches tests run after it.
    void TearDown() override {
        Localization::destroyTable();
        string::thousandSeparator = u',';
    }

    // Builds the key the way the table files it, e.g. ("Play", "menu") gives "Play&menu"; returns
    // null when no entry has that key.
    static const Localization::Info* entry(const char16_t* text, const char16_t* context) {
        return Localization::table().find(String(text) + u"&" + context);
    }

    // Converts to UTF-8 so gtest can compare whole vectors and print them on failure.
    static std::vector<std::string> locations(const Localization::Info& info) {
        std::vector<std::string> result;
        for (const String& location : info.locations) result.push_back(location.toUtf8());
        return result;
    }
};

// Five registrations give three entries: the first three share "Play&menu" and merge, keeping
// every location, even the repeated one from b.!.
TEST_F(LocalizationTest, EntriesAreKeyedByTextAndContext) {
    Localization::addText(u"Play", u"Play", u"menu", u"a.! line 1 character 5");
    Localization::addText(u"Play", u"Spielen", u"menu", u"b.! line 7 character 2");
    Localization::addText(u"Play", u"Play", u"menu", u"b.! line 7 character 2");
    Localization::addText(u"Play", u"Play", u"verb", u"c.! line 3 character 1");
    Localization::addText(u"Quit", u"Quit", u"no context", u"c.! line 4 character 1");

    // Play&menu, Play&verb and Quit&no context.
    EXPECT_EQ(Localization::table().count(), 3u);
    const Localization::Info* menu = entry(u"Play", u"menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->translation, String(u"Play"));  // the first registration's translation stays
    EXPECT_EQ(locations(*menu), (std::vector<std::string>{"a.! line 1 character 5", "b.! line 7 character 2",
                                                          "b.! line 7 character 2"}));
    ASSERT_NE(entry(u"Play", u"verb"), nullptr);
    EXPECT_EQ(locations(*entry(u"Play", u"verb")), std::vector<std::string>{"c.! line 3 character 1"});

    // A text registered without a context is found under "no context" only.
    EXPECT_EQ(Localization::lookupText(u"Quit", u"no context"), String(u"Quit"));
    // The empty context is not a synonym for "no context": the key "Quit&" was never filed.
    EXPECT_EQ(Localization::table().find(String(u"Quit&")), nullptr);

    // A text without an entry is shown as it is.
    EXPECT_EQ(Localization::lookupText(u"Quit", u""), String(u"Quit"));
    // A missing key, whatever its context, gives the text back unchanged.
    EXPECT_EQ(Localization::lookupText(u"Never seen", u"menu"), String(u"Never seen"));

    // After destroyTable, table() still returns a usable, empty table.
    Localization::destroyTable();
    EXPECT_TRUE(Localization::table().isEmpty());
}

// Inserting directly, without addText, shows that lookupText returns the stored translation and
// not the text; "Yes&other" misses and falls back to "Yes".
TEST_F(LocalizationTest, LookupGivesTheStoredTranslation) {
    Localization::table().insert(String(u"Yes&answer"),
                                 Localization::Info{u"Yes", u"Ja", u"answer", container::Vector<String>()});
    EXPECT_EQ(Localization::lookupText(u"Yes", u"answer"), String(u"Ja"));
    EXPECT_EQ(Localization::lookupText(u"Yes", u"other"), String(u"Yes"));
}

TEST_F(LocalizationTest, ThePostcardTableIsSeparateAndWorksAlike) {
    string::Localization::table().clear();
    string::Localization::addText(u"Hello", u"Hallo", u"greeting", u"p.! line 1 character 1");
    string::Localization::addText(u"Hello", u"Hello", u"greeting", u"p.! line 2 character 1");
    EXPECT_EQ(string::Localization::lookupText(u"Hello", u"greeting"), String(u"Hallo"));
    EXPECT_EQ(string::Localization::lookupText(u"Hello", u"other"), String(u"Hello"));
    // Both registrations add a location, while the translation stays "Hallo" from the first one.
    EXPECT_EQ(string::Localization::table().find(String(u"Hello&greeting"))->locations.size(), 2u);
    EXPECT_TRUE(Localization::table().isEmpty());
    string::Localization::table().clear();
}

TEST_F(LocalizationTest, ComparePositionsByNameWithoutCaseThenLine) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"a.! line 9 character 1", "A.! line 2 character 1", 1},
        {"A.! line 2 character 1", "a.! line 9 character 1", -1},
        {"a.! line 10 character 1", "a.! line 9 character 1", 1},
        {"a.! line 9 character 1", "a.! line 9 character 30", 0},
        {"a.! line 9 character 1", "b.! line 1 character 1", -1},
        {"Z.! line 1 character 1", "a.! line 1 character 1", 1},  // lower-cased before comparing
        {"a.! somewhere", "a.! line 1 character 1", -1},          // no line: 0
        {"", "a.! line 1 character 1", -1},
    };
    for (const Case& c : cases) {
        // The texts differ on purpose; only the locations may decide the result.
        Localization::Info a{u"x", u"x", u"c", {}};
        Localization::Info b{u"y", u"y", u"c", {}};
        a.locations.put(u16(c.a));
        b.locations.put(u16(c.b));
        EXPECT_EQ(Localization::comparePositions(a, b), c.expected) << c.a << " / " << c.b;
    }
}

TEST_F(LocalizationTest, SaveWritesTheEntriesInLocationOrder) {
    Localization::addText(u"Later", u"Later", u"c", u"a.! line 9 character 1");
    Localization::addText(u"First", u"Erst", u"c", u"A.! line 2 character 4");
    Localization::addText(u"First", u"First", u"c", u"z.! line 1 character 1");
    TempDir dir;
    // save returns true once the file is written.
    ASSERT_TRUE(Localization::save(u16(dir.file("texts.xml"))));
    const std::string expected =
        "<nuv_localization_data>\r\n"
        "  <thousand_separator>,</thousand_separator>\r\n"
        "  <user_visible_text>\r\n"
        "    <text>First</text>\r\n"
        "    <translation>First</translation>\r\n"
        "    <context>c</context>\r\n"
        "    <source>\r\n"
        "      <location>A.! line 2 character 4</location>\r\n"
        "      <location>z.! line 1 character 1</location>\r\n"
        "    </source>\r\n"
        "  </user_visible_text>\r\n"
        "  <user_visible_text>\r\n"
        "    <text>Later</text>\r\n"
        "    <translation>Later</translation>\r\n"
        "    <context>c</context>\r\n"
        "    <source>\r\n"
        "      <location>a.! line 9 character 1</location>\r\n"
        "    </source>\r\n"
        "  </user_visible_text>\r\n"
        "</nuv_localization_data>\r\n";
    EXPECT_EQ(testing_support::readFile(dir.file("texts.xml")), expected);
}

// Forty entries fall into eight places: file "A" when i is a multiple of 3, else "b", and line i %
// 4. Ties in comparePositions must come out in the table's own order, so the sort has to be
// stable.
TEST_F(LocalizationTest, EntriesThatCompareEqualKeepTheTableOrder) {
    // Many entries in few places: the saved order must be sorted by place and,
    // within one place, follow the table's own order.
    for (int i = 0; i < 40; ++i) {
        const String text = u"t" + string::fromInt(i);
        Localization::addText(text, text, u"c", (i % 3 ? u"b.! line " : u"A.! line ") + string::fromInt(i % 4) +
                                                     u" character 1");
    }
    std::vector<std::string> tableOrder;
    // The table's iteration order, whatever it is, is the reference for entries that compare
    // equal.
    for (const auto& node : Localization::table()) tableOrder.push_back(node.m_value.text.toUtf8());

    TempDir dir;
    ASSERT_TRUE(Localization::save(u16(dir.file("texts.xml"))));
    const std::string saved = testing_support::readFile(dir.file("texts.xml"));
    std::vector<std::string> savedOrder;
    // Cuts out each text element's content: from 6 characters past "<text>" up to the next '<'.
    for (size_t at = saved.find("<text>"); at != std::string::npos; at = saved.find("<text>", at + 1))
        savedOrder.push_back(saved.substr(at + 6, saved.find('<', at + 6) - at - 6));
    ASSERT_EQ(savedOrder.size(), 40u);

    // Rebuilds each text's place from its number. File "A" lowercases to "a", which sorts before
    // "b", so (0 or 1, line) orders pairs the way comparePositions does.
    auto place = [](const std::string& text) {
        const int i = std::stoi(text.substr(1));
        return std::make_pair(i % 3 ? 1 : 0, i % 4);
    };
    // Adjacent entries must never go backwards in place, and those sharing a place must keep their
    // table order.
    for (size_t i = 1; i < savedOrder.size(); ++i) {
        EXPECT_LE(place(savedOrder[i - 1]), place(savedOrder[i])) << savedOrder[i - 1] << " " << savedOrder[i];
        if (place(savedOrder[i - 1]) == place(savedOrder[i])) {
            auto before = std::find(tableOrder.begin(), tableOrder.end(), savedOrder[i - 1]);
            auto after = std::find(tableOrder.begin(), tableOrder.end(), savedOrder[i]);
            EXPECT_LT(before, after) << savedOrder[i - 1] << " " << savedOrder[i];
        }
    }
}

// Texts with every special character, Latin-1 letters and a line feed.
void addAwkwardTexts() {
    // These cover characters the XML writer must escape (&, quotes, < >, apostrophe), Latin-1
    // letters, a line feed, and an empty text and context. The two Café calls share a key and form
    // one entry with two locations.
    Localization::addText(u"Fish & \"chips\" <today> isn't", u"x", u"menu > food", u"menu.! line 3 character 2");
    Localization::addText(u"Caf\u00e9 \u00fcber", u"x", u"no context", u"caf\u00e9.! line 1 character 1");
    Localization::addText(u"Caf\u00e9 \u00fcber", u"x", u"no context", u"other.! line 5 character 9");
    Localization::addText(u"Two\nlines", u"x", u"help", u"help.! line 12 character 1");
    Localization::addText(u"", u"x", u"", u"empty.! line 1 character 1");
}

// An independent parser, Python's ElementTree, reads the file as Latin-1 with newline='' so CRLF
// and the line feed in a text are left as written. It prints fields joined by \x1f and entries
// joined by \x1e.
TEST_F(LocalizationTest, TheSavedFileIsXMLThatAnotherParserReads) {
    addAwkwardTexts();
    TempDir dir;
    const std::string path = dir.file("texts.xml");
    ASSERT_TRUE(Localization::save(u16(path)));

    const char* script =
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(open(sys.argv[1], encoding='latin-1', newline='').read())\n"
        "out = ['sep=' + root.find('thousand_separator').text]\n"
        "for e in root.findall('user_visible_text'):\n"
        "    fields = [e.find(n).text or '' for n in ('text', 'translation', 'context')]\n"
        "    fields += [l.text for l in e.find('source').findall('location')]\n"
        "    out.append('\\x1f'.join(fields))\n"
        "sys.stdout.buffer.write('\\x1e'.join(out).encode('utf-8'))\n";
    std::string output;
    int status = -1;
    // The test is skipped, not failed, where python3 cannot be run.
    if (!platform::runCommand("python3", {"python3", "-c", script, path}, output, status))
        GTEST_SKIP() << "python3 is not available";
    ASSERT_EQ(status, 0) << output;

    // In file order: sorted by the first location's name, then line.
    const std::string expected = std::string("sep=,") +
                                 "\x1e" "Caf\u00e9 \u00fcber\x1f" "Caf\u00e9 \u00fcber\x1fno context\x1f"
                                 "caf\u00e9.! line 1 character 1\x1fother.! line 5 character 9" +
                                 "\x1e\x1f\x1f\x1f" "empty.! line 1 character 1" +
                                 "\x1eTwo\nlines\x1fTwo\nlines\x1fhelp\x1fhelp.! line 12 character 1" +
                                 "\x1e" "Fish & \"chips\" <today> isn't\x1f" "Fish & \"chips\" <today> isn't\x1f"
                                 "menu > food\x1fmenu.! line 3 character 2";
    // The file names café, empty, help, menu give this order. The empty text and context come back
    // empty through `or ''`, and every translation column repeats the text rather than "x".
    EXPECT_EQ(output, expected);
}

// Saves, snapshots the table, adds an entry the file lacks, then loads. Load replaces the table,
// so the stale entry must vanish and the counts match.
TEST_F(LocalizationTest, LoadReadsBackWhatSaveWrote) {
    addAwkwardTexts();
    Localization::addText(u"Same", u"Gleich", u"ctx", u"s.! line 1 character 1");
    // Same key and same location again; the location is stored twice and must survive the round
    // trip twice.
    Localization::addText(u"Same", u"Same", u"ctx", u"s.! line 1 character 1");  // repeated places stay
    TempDir dir;
    const String path = u16(dir.file("texts.xml"));
    ASSERT_TRUE(Localization::save(path));
    // A copy of the table, so each entry can be compared by key after load rebuilds the table.
    const Localization::Table before = Localization::table();

    Localization::addText(u"Stale", u"Stale", u"c", u"x.! line 1 character 1");
    Localization::load(path);

    EXPECT_EQ(Localization::table().count(), before.count());
    EXPECT_EQ(entry(u"Stale", u"c"), nullptr);
    for (const auto& node : before) {
        const Localization::Info* loaded = Localization::table().find(node.m_key);
        ASSERT_NE(loaded, nullptr) << node.m_key.toUtf8();
        EXPECT_EQ(loaded->text, node.m_value.text);
        EXPECT_EQ(loaded->context, node.m_value.context);
        EXPECT_EQ(loaded->translation, node.m_value.text);  // the file holds the text as its translation
        EXPECT_EQ(locations(*loaded), locations(node.m_value));
    }
    // The text with a line feed is still found under its own key after reading it back.
    EXPECT_EQ(Localization::lookupText(u"Two\nlines", u"help"), String(u"Two\nlines"));
}

// The file breaks off in its 11th line, inside the second entry. The error names that line in
// parentheses, the complete entry before it is kept, and "Old" from before the load is dropped.
TEST_F(LocalizationTest, LoadOfABrokenOrMissingFileKeepsWhatItRead) {
    TempDir dir;
    const std::string path = dir.file("broken.xml");
    ASSERT_TRUE(testing_support::writeFile(path,
                                           "<nuv_localization_data>\r\n"
                                           "  <user_visible_text>\r\n"
                                           "    <text>Good</text>\r\n"
                                           "    <translation>Good</translation>\r\n"
                                           "    <context>c</context>\r\n"
                                           "    <source>\r\n"
                                           "      <location>g.! line 1 character 1</location>\r\n"
                                           "    </source>\r\n"
                                           "  </user_visible_text>\r\n"
                                           "  <user_visible_text>\r\n"
                                           "    <text>Cut"));
    Localization::addText(u"Old", u"Old", u"c", u"o.! line 1 character 1");
    {
        CaptureStream capture;
        Localization::load(u16(path));
        EXPECT_NE(capture.text().find("(11) : error: unexpected end of file"), std::string::npos);
    }
    // Only "Good" is left; the half-read entry and "Old" are gone.
    EXPECT_EQ(Localization::table().count(), 1u);
    EXPECT_EQ(Localization::lookupText(u"Good", u"c"), String(u"Good"));

    {
        CaptureStream capture;
        // A missing file still empties the table.
        Localization::load(u16(dir.file("missing.xml")));
    }
    EXPECT_TRUE(Localization::table().isEmpty());
}

// A directory cannot be opened as a file, so save returns false and logs a line naming
// Localization.
TEST_F(LocalizationTest, SaveToAnUnwritablePlaceFails) {
    Localization::addText(u"A", u"A", u"c", u"a.! line 1 character 1");
    TempDir dir;
    CaptureStream capture;
    EXPECT_FALSE(Localization::save(u16(dir.path())));  // a folder
    EXPECT_NE(capture.text().find("Localization"), std::string::npos);
}

// Overwriting the separator with ',' between the two calls shows the '.' really comes back from
// the file.
TEST_F(LocalizationTest, SettingsKeepTheThousandsSeparator) {
    TempDir dir;
    const String path = u16(dir.file("settings.bin"));
    string::thousandSeparator = u'.';
    Localization::writeSettings(path);
    string::thousandSeparator = u',';
    Localization::readSettings(path);
    EXPECT_EQ(string::thousandSeparator, u'.');

    // The file holds a dictionary with one string.
    const bang::Token settings = bang::deserializeFile(path);
    // The file is a serialized dictionary readable by bang::deserializeFile, with
    // thousandSeparator as a one-character string.
    ASSERT_EQ(settings.type(), bang::TYPE_DICT);
    const bang::Token* value = settings.dictionary().lookup(Symbol(u"thousandSeparator"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type(), bang::TYPE_STRING);
    EXPECT_EQ(value->string(), String(u"."));
}

// readSettings is fed files without a usable separator string.
TEST_F(LocalizationTest, SettingsFilesThatHoldNoSeparatorString) {
    TempDir dir;
    // Serializes one token into a named file in the temporary folder and returns its path.
    auto write = [&dir](const char* name, const bang::Token& token) {
        const String path = u16(dir.file(name));
        bang::Serializer serializer(path);
        EXPECT_TRUE(serializer.serialize(token));
        return path;
    };
    bang::Dictionary emptyString;
    emptyString.insert(Symbol(u"thousandSeparator"), bang::Token(u""));
    bang::Dictionary number;
    number.insert(Symbol(u"thousandSeparator"), bang::Token(1.0f));
    bang::Dictionary other;
    other.insert(Symbol(u"decimalPoint"), bang::Token(u"."));

    // An empty string sets the separator to 0.
    string::thousandSeparator = u'.';
    // An empty string does change the separator, to 0, rather than leaving it alone.
    Localization::readSettings(write("empty.bin", bang::Token(emptyString)));
    EXPECT_EQ(string::thousandSeparator, 0);

    // Anything else leaves it as it is, with a log line.
    const String paths[] = {write("number.bin", bang::Token(number)), write("other.bin", bang::Token(other)),
                            write("array.bin", bang::Token(bang::Array())), u16(dir.file("missing.bin"))};
    // The cases are a number value, the wrong key, an array in place of a dictionary, and a
    // missing file. Setting an apostrophe first makes any change visible, and each case must also
    // log a line naming Localization.
    for (const String& path : paths) {
        string::thousandSeparator = u'\'';
        CaptureStream capture;
        Localization::readSettings(path);
        EXPECT_EQ(string::thousandSeparator, u'\'') << path.toUtf8();
        EXPECT_NE(capture.text().find("Localization"), std::string::npos) << path.toUtf8();
    }
}

}  // namespace

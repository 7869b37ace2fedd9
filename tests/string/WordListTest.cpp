/*
 * Checks the word list against compiled files that the tests write themselves. Each test builds
 * the zero-ended UTF-16LE byte form with compiled(), writes it into a temporary folder, loads it
 * and queries numWords, word, contains and find. Look-ups are checked with fixed cases and with
 * random sorted lists compared against a plain scan. Loading is checked against wrong extensions,
 * missing files, a cut-off last word and runs of zeros. The writers are checked on both output
 * forms, on a round trip through a file::Buffer, and on ending the process when the target cannot
 * be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "file/Buffer.h"
#include "string/StringPrinters.h"
#include "string/StringTesting.h"
#include "string/WordList.h"
#include "support/TestSupport.h"

namespace {

using string_testing::text;
using testing_support::TempDir;

// The compiled form of the words: UTF-16LE units, each word followed by a zero.
std::string compiled(const std::vector<std::u16string>& words) {
    std::string bytes;
    for (const std::u16string& word : words) {
        for (char16_t c : word) {
            // Low byte first, then high: u'é' (0x00E9) becomes the bytes E9 00, so the file reads
            // back as UTF-16LE.
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        // Two zero bytes make the one zero unit that ends each word; an empty vector gives an
        // empty string, so an empty file.
        bytes.append(2, '\0');
    }
    return bytes;
}

// A list loaded from a compiled file written by the test.
class LoadedList {
public:
    // The file is written in the constructor body, after m_dir is built, and m_dir stays a member
    // so the folder lasts as long as the loaded list. ASSERT_ macros cannot be used in a
    // constructor, so a failed write is only recorded and the load then sees whatever is on disk.
    explicit LoadedList(const std::vector<std::u16string>& words) {
        const std::string path = m_dir.file("words.cmp");
        EXPECT_TRUE(testing_support::writeFile(path, compiled(words)));
        list.load(text(path));
    }
    TempDir m_dir;
    xstring::WordList list;
};

// Reads the words back by index, so comparing the result with a vector checks both the content and
// the order that loading kept.
std::vector<std::u16string> listWords(const xstring::WordList& list) {
    std::vector<std::u16string> words;
    for (unsigned i = 0; i < list.numWords(); ++i) words.emplace_back(list.word(i));
    return words;
}

// contains must reject a prefix ("ca"), a longer word ("cats"), words that fall between or outside
// the stored ones, and the empty word; a default-constructed list holds nothing.
TEST(WordListTest, ContainsFindsEveryWordAndNothingElse) {
    LoadedList loaded({u"cat", u"dog", u"emu"});
    ASSERT_EQ(loaded.list.numWords(), 3u);
    for (const char16_t* word : {u"cat", u"dog", u"emu"})
        EXPECT_TRUE(loaded.list.contains(word)) << String(word).toUtf8();
    for (const char16_t* word : {u"ant", u"cow", u"fox", u"ca", u"cats", u""})
        EXPECT_FALSE(loaded.list.contains(word)) << String(word).toUtf8();

    xstring::WordList empty;
    EXPECT_FALSE(empty.contains(u"cat"));
}

// find reports the inclusive index range [first, last] of the words that start with prefix. On a
// miss it returns false and sets both outputs to 0, which the cases can check because the outputs
// start at 99. E.g. in {ca, cab, cat, cats} the prefix "cat" matches indices 2 to 3, and the empty
// prefix matches every word of a non-empty list but nothing in an empty one.
TEST(WordListTest, FindGivesTheRangeOfWordsWithThePrefix) {
    struct Case {
        std::vector<std::u16string> words;
        const char16_t* prefix;
        bool found;
        unsigned first, last;
    };
    const Case cases[] = {
        {{u"ca", u"cab", u"cat", u"cats"}, u"ca", true, 0, 3},
        {{u"ca", u"cab", u"cat", u"cats"}, u"cat", true, 2, 3},
        {{u"ca", u"cab", u"cat", u"cats"}, u"catsup", false, 0, 0},
        {{u"cat", u"catsup"}, u"cats", true, 1, 1},
        {{u"cat", u"cats", u"dog", u"doge", u"dogs"}, u"doge", true, 3, 3},
        {{u"cat", u"cats", u"dog", u"doge", u"dogs"}, u"dogs", true, 4, 4},
        {{u"cat", u"cats", u"dog", u"doge", u"dogs"}, u"", true, 0, 4},
        {{u"cat", u"cats", u"dog", u"doge", u"dogs"}, u"a", false, 0, 0},
        {{u"cat", u"cats", u"dog", u"doge", u"dogs"}, u"z", false, 0, 0},
        {{}, u"", false, 0, 0},
        {{}, u"a", false, 0, 0},
    };
    for (const Case& c : cases) {
        LoadedList loaded(c.words);
        unsigned first = 99, last = 99;
        EXPECT_EQ(loaded.list.find(c.prefix, first, last), c.found) << String(c.prefix).toUtf8();
        EXPECT_EQ(first, c.first) << String(c.prefix).toUtf8();
        EXPECT_EQ(last, c.last) << String(c.prefix).toUtf8();
    }
}

// Bisection against a plain walk over the words, on random sorted lists over a
// small alphabet (so that prefixes and near misses abound).
TEST(WordListTest, LookUpsAgreeWithABruteForceSearch) {
    std::mt19937 random(7);
    auto randomWord = [&random](unsigned maxLength) {
        // Length 1 to maxLength over the letters a, b and c. About one word in 16 ends in é, a
        // unit above ASCII, so the ordering past 0x7F is exercised too.
        std::u16string word(1 + random() % maxLength, u'a');
        for (char16_t& c : word) c = static_cast<char16_t>(u'a' + random() % 3);
        if (random() % 16 == 0) word.back() = 0x00E9;  // beyond ASCII
        return word;
    };
    for (int round = 0; round < 60; ++round) {
        std::set<std::u16string> unique;
        // From 0 to 39 distinct words, so empty lists are among the rounds.
        const unsigned size = random() % 40;
        while (unique.size() < size) unique.insert(randomWord(5));
        const std::vector<std::u16string> words(unique.begin(), unique.end());  // code-unit order
        LoadedList loaded(words);
        // Loading must keep every word in file order before any look-up result can be trusted.
        ASSERT_EQ(listWords(loaded.list), words);

        for (int probe = 0; probe < 40; ++probe) {
            const std::u16string word = randomWord(6);
            const bool present = unique.count(word) > 0;
            EXPECT_EQ(loaded.list.contains(String(word.c_str())), present) << String(word.c_str()).toUtf8();

            // A prefix of 1 to word.size() units taken from the probe: never empty, sometimes the
            // whole word.
            const std::u16string prefix = word.substr(0, 1 + random() % word.size());
            bool expectFound = false;
            unsigned expectFirst = 0, expectLast = 0;
            // The plain scan: in a sorted list the words with a given prefix are contiguous, so
            // the first and the last hit give the expected range.
            for (unsigned i = 0; i < words.size(); ++i) {
                if (words[i].compare(0, prefix.size(), prefix) != 0) continue;
                if (!expectFound) expectFirst = i;
                expectFound = true;
                expectLast = i;
            }
            unsigned first = 99, last = 99;
            EXPECT_EQ(loaded.list.find(prefix.c_str(), first, last), expectFound) << String(prefix.c_str()).toUtf8();
            // On a miss first and last are not compared here; the fixed cases above pin their
            // values.
            if (expectFound) {
                EXPECT_EQ(first, expectFirst) << String(prefix.c_str()).toUtf8();
                EXPECT_EQ(last, expectLast) << String(prefix.c_str()).toUtf8();
            }
        }
    }
}

TEST(WordListTest, LoadAcceptsOnlyReadableCompiledFiles) {
    TempDir dir;
    const std::string bytes = compiled({u"cat", u"dog"});
    ASSERT_TRUE(testing_support::writeFile(dir.file("words.txt"), bytes));
    ASSERT_TRUE(testing_support::writeFile(dir.file("words.CMP"), bytes));
    ASSERT_TRUE(testing_support::writeFile(dir.file("words.cmp"), bytes));

    xstring::WordList list;
    list.load(text(dir.file("words.cmp")));
    EXPECT_EQ(list.numWords(), 2u);

    // Another extension, even in other case, and a missing file leave it empty.
    testing_support::CaptureStream capture;
    for (const char* name : {"words.txt", "words.CMP", "missing.cmp", "words"}) {
        // The good file is loaded again before each bad one, so each check shows that a failed
        // load empties a list that already held words.
        list.load(text(dir.file("words.cmp")));
        list.load(text(dir.file(name)));
        EXPECT_EQ(list.numWords(), 0u) << name;
        EXPECT_FALSE(list.contains(u"cat")) << name;
    }
    // The failed loads logged "WordList: cannot open"; only that it appears at least once is
    // checked.
    EXPECT_NE(capture.text().find("WordList: cannot open"), std::string::npos);
}

// Without the zero after "dog" and with one extra byte the length is odd. The lone last byte
// cannot form a unit and is dropped, and the end of the data closes "dog".
TEST(WordListTest, LoadEndsALastWordThatLacksItsZero) {
    TempDir dir;
    std::string bytes = compiled({u"cat", u"dog"});
    bytes.resize(bytes.size() - 2);  // no zero after "dog"
    bytes += '\x41';                 // and an odd byte, ignored
    ASSERT_TRUE(testing_support::writeFile(dir.file("cut.cmp"), bytes));
    xstring::WordList list;
    list.load(text(dir.file("cut.cmp")));
    EXPECT_EQ(listWords(list), (std::vector<std::u16string>{u"cat", u"dog"}));
    EXPECT_TRUE(list.contains(u"dog"));

    // Runs of zeros make no empty words; an empty file makes an empty list.
    ASSERT_TRUE(testing_support::writeFile(dir.file("zeros.cmp"), std::string(6, '\0') + compiled({u"a"})));
    // Six zero bytes are three zero units ahead of "a"; they yield no empty entries.
    list.load(text(dir.file("zeros.cmp")));
    EXPECT_EQ(listWords(list), std::vector<std::u16string>{u"a"});
    ASSERT_TRUE(testing_support::writeFile(dir.file("empty.cmp"), ""));
    list.load(text(dir.file("empty.cmp")));
    EXPECT_EQ(list.numWords(), 0u);
}

TEST(WordListTest, WritersProduceBothForms) {
    TempDir dir;
    container::Vector<String> words;
    // The empty word is in the input so that both writers can be seen to leave it out.
    for (const char16_t* word : {u"ant", u"", u"b\u00e9e", u"cat"}) words.put(String(word));

    xstring::WordList::saveCompiled(words, text(dir.file("v.cmp")));
    // saveCompiled keeps the given order and drops only the empty word.
    EXPECT_EQ(testing_support::readFile(dir.file("v.cmp")), compiled({u"ant", u"b\u00e9e", u"cat"}));

    xstring::WordList::savePlainText(words, text(dir.file("plain.txt")));
    const std::string plain = testing_support::readFile(dir.file("plain.txt"));
    // The plain form starts with FF FE, the UTF-16LE byte order mark, and ends each word with a
    // little-endian newline. The length 2 + 2 * 12 is the mark plus 12 units (three 3-unit words
    // and three newlines); it is given explicitly because the literal holds zeros.
    EXPECT_EQ(plain, std::string("\xFF\xFE"
                                 "a\0n\0t\0\n\0"
                                 "b\0\xE9\0e\0\n\0"
                                 "c\0a\0t\0\n\0",
                                 2 + 2 * 12));

    // The plain text read back through a buffer compiles to the same file.
    file::Buffer buffer(text(dir.file("plain.txt")));
    ASSERT_TRUE(buffer.isValid());
    // The Buffer overload of saveCompiled reads the plain text, so equal bytes show that the two
    // forms carry the same words.
    xstring::WordList::saveCompiled(buffer, text(dir.file("b.cmp")));
    EXPECT_EQ(testing_support::readFile(dir.file("b.cmp")), testing_support::readFile(dir.file("v.cmp")));
}

TEST(WordListTest, CompilingAPlainFileSkipsBlankLines) {
    // Both byte orders, CR LF line ends and blank lines.
    TempDir dir;
    // Whatever the byte order of the fixture, the compiled output is the same UTF-16LE file with
    // just the three words: the mark, the CR units and the blank lines leave nothing behind.
    for (const char* fixture : {"words/plain-le.txt", "words/plain-be.txt"}) {
        file::Buffer buffer(text(testing_support::fixturePath(fixture)));
        ASSERT_TRUE(buffer.isValid()) << fixture;
        xstring::WordList::saveCompiled(buffer, text(dir.file("out.cmp")));
        EXPECT_EQ(testing_support::readFile(dir.file("out.cmp")), compiled({u"apple", u"banana", u"cherry"}))
            << fixture;
        xstring::WordList list;
        list.load(text(dir.file("out.cmp")));
        EXPECT_TRUE(list.contains(u"banana")) << fixture;
    }
}

// EXPECT_EXIT runs each call in a child process. Both writers must print their qualified name and
// the open failure, then exit with code 255.
TEST(WordListDeathTest, AWriterThatCannotOpenItsFileEndsTheProgram) {
    TempDir dir;
    container::Vector<String> words;
    words.put(String(u"cat"));
    const String folder = text(dir.path());  // a folder cannot be opened as a file
    EXPECT_EXIT(xstring::WordList::saveCompiled(words, folder), ::testing::ExitedWithCode(255),
                "xstring::WordList::saveCompiled.*Failed to open file to save WordList");
    EXPECT_EXIT(xstring::WordList::savePlainText(words, folder), ::testing::ExitedWithCode(255),
                "xstring::WordList::savePlainText.*Failed to open file to save WordList");
}

}  // namespace

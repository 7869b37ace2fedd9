// The word lists the word game ships (data/WaterWords/config, made by
// tools/make-data-words from the system dictionary), read as the game reads
// them and held against what the game's own data asks of them: the letters
// of its letter pool, the key words of its challenge levels, the answers of
// its riddles and the guide's seed word. Nothing here compares bytes with the
// installed dictionary, whose version may differ from the one the lists were
// made from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/DatabaseRegistry.h"
#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "string/WordList.h"
#include "support/TestSupport.h"

namespace {

class ShippedWordListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseRegistry::destroyInstance();
        startUp = new bang::FrameworkStartUp(false);
        bang::ScriptManager& scripts = startUp->scriptManager();
        {
            testing_support::CaptureStream quiet;
            ASSERT_TRUE(scripts.loadScriptLibrary(string::fromUtf8(config("scripts.!"))));
            const bang::Token strings = scripts.runProcedure(Symbol(u"defineStrings"));
            ASSERT_EQ(strings.type(), bang::TYPE_DICT);
            ASSERT_TRUE(bang::lookup(strings.dictionary(), Symbol(u"letterPool"), bang::TYPE_STRING, letterPool));
            ASSERT_TRUE(bang::lookup(strings.dictionary(), Symbol(u"tutorialWord"), bang::TYPE_STRING, tutorialWord));
            const bang::Token clues = scripts.runFile(string::fromUtf8(config("clues.!")));
            ASSERT_EQ(clues.type(), bang::TYPE_ARRAY);
            for (unsigned i = 0; i < clues.array().size(); ++i) {
                ASSERT_EQ(clues.array().get(i).type(), bang::TYPE_DICT);
                const bang::Dictionary& clue = clues.array().get(i).dictionary();
                String answer;
                ASSERT_TRUE(bang::lookup(clue, Symbol(u"answer"), bang::TYPE_STRING, answer)) << i;
                answers.push_back(answer);
                bang::Array alternates;
                if (bang::lookup(clue, Symbol(u"alternates"), bang::TYPE_ARRAY, alternates))
                    for (unsigned k = 0; k < alternates.size(); ++k) answers.push_back(alternates.get(k).string());
            }
            words.load(string::fromUtf8(config("words.cmp")));
            keyWords.load(string::fromUtf8(config("wordsChallenge.cmp")));
        }
    }
    void TearDown() override {
        delete startUp;
        DatabaseRegistry::destroyInstance();
    }

    static std::string config(const std::string& name) {
        return testing_support::sourcePath("data/WaterWords/config/" + name);
    }
    // Each word of the list in order, ascending by code unit, of 3 to 20
    // letters of the pool: an empty report, or the first word that breaks a rule.
    std::string firstOutOfPlace(const xstring::WordList& list, unsigned shortest, unsigned longest) const {
        const std::u16string pool(letterPool.text());
        std::u16string before;
        for (unsigned i = 0; i < list.numWords(); ++i) {
            const std::u16string word(list.word(i));
            const String shown(word.c_str());
            if (i > 0 && !(before < word)) return "out of order: " + shown.toUtf8();
            if (word.size() < shortest || word.size() > longest) return "of a length outside the range: " + shown.toUtf8();
            if (word.find_first_not_of(pool) != std::u16string::npos) return "a letter outside the pool: " + shown.toUtf8();
            before = word;
        }
        return "";
    }

    bang::FrameworkStartUp* startUp = nullptr;
    String letterPool;
    String tutorialWord;
    std::vector<String> answers;
    xstring::WordList words;
    xstring::WordList keyWords;
};

TEST_F(ShippedWordListsTest, TheMainListHoldsTheDictionarysWordsOfLettersOfThePool) {
    EXPECT_GT(words.numWords(), 50000u);
    EXPECT_EQ(firstOutOfPlace(words, 3, 20), "");
    // Common words a player finds, many of which the game's first list lacked.
    for (const char16_t* word : {u"tens", u"rent", u"sale", u"steal", u"tied", u"tire", u"dies", u"stab", u"bets",
                                 u"tears", u"ore", u"onto", u"term", u"helm"})
        EXPECT_TRUE(words.contains(String(word))) << String(word).toUtf8();
    // Names, possessives, capitals, letters of no word and a wrong plural.
    for (const char16_t* word : {u"Zurich", u"zebra's", u"Water", u"qzxj", u"octopusses", u"a", u"an"})
        EXPECT_FALSE(words.contains(String(word))) << String(word).toUtf8();
}

TEST_F(ShippedWordListsTest, EveryKeyWordRiddleAnswerAndTheGuidesWordIsAWord) {
    ASSERT_GT(keyWords.numWords(), 0u);
    EXPECT_EQ(firstOutOfPlace(keyWords, 5, 7), "");
    for (unsigned i = 0; i < keyWords.numWords(); ++i)
        EXPECT_TRUE(words.contains(String(keyWords.word(i)))) << String(keyWords.word(i)).toUtf8();
    EXPECT_GE(answers.size(), 12u);
    for (const String& answer : answers) EXPECT_TRUE(words.contains(answer)) << answer.toUtf8();
    EXPECT_EQ(tutorialWord.toUtf8(), "sea");
    EXPECT_TRUE(words.contains(tutorialWord));
}

}  // namespace

// The bonus rounds of a normal word level: the kinds drawn by weight, the
// word each kind asks for, the hint letters (scrambled, blanked), what wins
// each kind, the speed find's clock, and the round's states.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"

namespace {

using namespace waterwords_testing;
using math::GridAddress;
using waterWords::BonusWord;
using waterWords::HintLetter;
using waterWords::Level;

// One frame step in seconds, used by until() and by single updates.
constexpr float BONUS_FRAME = 0.033f;

class BonusWordTest : public WaterWordsFixture {
protected:
    // The fixture's words and a few longer ones.
    std::vector<std::u16string> mainWords() override {
        std::vector<std::u16string> words = fixtureWords();
        for (const char16_t* word : {u"otters", u"tossers", u"stone", u"notes", u"onset", u"tenets", u"sateen",
                                     u"seaside", u"aaaaaaa", u"ocean"})
            words.push_back(word);
        return words;
    }
    // Frames of the level until the round reaches the state (at most the seconds).
    void until(Level& level, std::int32_t state, float seconds = 10.0f) {
        // Stops at the state or after the given seconds; 10 s at 0.033 s per frame is at most 304
        // frames.
        for (float t = 0.0f; t < seconds && level.bonusWord().state() != state; t += BONUS_FRAME) level.update(BONUS_FRAME);
    }
    static std::u16string letters(const String& word) { return word.text(); }
};

TEST_F(BonusWordTest, KindsAreDrawnByWeight) {
    // A fixed seed makes the 20000 draws repeatable.
    math::seedRandom(11);
    int counts[5] = {0, 0, 0, 0, 0};
    constexpr int DRAWS = 20000;
    for (int i = 0; i < DRAWS; ++i) ++counts[BonusWord::chooseBonusKind()];
    EXPECT_EQ(counts[BonusWord::RIDDLE], 0) << "riddles come only from the level";
    // Expected shares by kind value; a tolerance of 0.015 over 20000 draws is 300, so a 0.4 kind
    // must land between 7700 and 8300.
    const double expected[] = {0.0, 0.2, 0.3, 0.4, 0.1};
    for (int kind = 1; kind < 5; ++kind)
        EXPECT_NEAR(static_cast<double>(counts[kind]) / DRAWS, expected[kind], 0.015) << kind;
}

TEST_F(BonusWordTest, WordsAreChosenByLengthInTurn) {
    const std::vector<String> words = {String(u"abc"), String(u"abcd"), String(u"abcde"), String(u"abcdef"),
                                       String(u"abcdefg"), String(u"abcdefgh")};
    // Each chosen word leaves the list, so the next choice shows the next bucket
    // (bucket 0: 3 letters ... bucket 4: 7 or more).
    const struct {
        std::int32_t kind;
        std::vector<int> buckets;
    } cases[] = {
        {BonusWord::SCRAMBLE, {3, 2, 1, 4, 4, 0}},   // 6, 5, then 4, then 7+ before 3 on each turn
        {BonusWord::LONG, {3, 4, 4}},
    };
    Level& level = levelOf({"seal"});
    for (const auto& c : cases) {
        std::vector<int> chosen;
        std::vector<String> remaining = words;
        for (int i = 0; i < 6; ++i) {
            const int index = level.bonusWord().chooseWord(remaining, c.kind);
            if (index < 0) break;
            const unsigned length = remaining[static_cast<std::size_t>(index)].numChars();
            // The bucket is min(length, 7) - 3, so 8 letters go to bucket 4 and 3 letters to
            // bucket 0.
            chosen.push_back(static_cast<int>(std::min(length, 7u)) - 3);
            // Erasing the pick means each later choice sees only the rest.
            remaining.erase(remaining.begin() + index);
        }
        EXPECT_EQ(chosen, c.buckets) << c.kind;
    }
    // Nothing of a suitable length: none.
    EXPECT_EQ(level.bonusWord().chooseWord({String(u"ab"), String(u"xyz")}, BonusWord::LONG), -1);
    EXPECT_EQ(level.bonusWord().chooseWord({}, BonusWord::SCRAMBLE), -1);
    // Found words are passed over.
    writeWordList(configFile("words.cmp"), {u"sea", u"seal"});
    waterWords::WaterWords::unloadWordLists();
    // Tiles (0,0) to (2,0) of the "seal" row spell "sea".
    level.selectTile(GridAddress(0, 0));
    level.selectTile(GridAddress(1, 0));
    level.selectTile(GridAddress(2, 0));
    level.submitWord();
    ASSERT_EQ(level.foundWordCount(), 1u);
    // With "sea" found, only "seal" at index 1 is left to choose; on its own, "sea" gives -1.
    EXPECT_EQ(level.bonusWord().chooseWord({String(u"sea"), String(u"seal")}, BonusWord::SCRAMBLE), 1);
    EXPECT_EQ(level.bonusWord().chooseWord({String(u"sea")}, BonusWord::SCRAMBLE), -1);
}

TEST_F(BonusWordTest, TheFirstRoundIsARiddleWonByItsAnswerOrAnAlternate) {
    for (const char16_t* answer : {u"sea", u"seas", u"ocean"}) {
        Level& level = makeLevel(u"( goalWordCount: 5 grid: [ [ 1 1 1 1 1 ] [ 1 1 1 1 1 ] [ 1 1 1 1 1 ] ] )");
        // The player's path walks through the riddles: the first again each time.
        player->storeSubDictionary(Symbol(u"waterWords"), bang::Dictionary());
        level.beginPlay();
        BonusWord& bonus = level.bonusWord();
        ASSERT_EQ(bonus.kind(), BonusWord::RIDDLE);
        EXPECT_EQ(bonus.state(), BonusWord::ENTERING);
        EXPECT_EQ(bonus.targetWord().toUtf8(), "sea");
        EXPECT_EQ(bonus.clueText().text().toUtf8(), "Salt water, far and wide");
        // One hint letter per letter of "sea".
        EXPECT_EQ(bonus.hintLetterCount(), 3u);
        EXPECT_FALSE(bonus.hintLetter(0).isShownWhileHidden()) << "the answer stays hidden";
        EXPECT_FALSE(bonus.checkWord(String(u"fish")));
        // Each pass wins with a different word: the answer, a plural, and another word, all
        // accepted for this riddle.
        EXPECT_TRUE(bonus.checkWord(String(answer))) << String(answer).toUtf8();
        EXPECT_EQ(bonus.state(), BonusWord::WON);
        EXPECT_EQ(bonus.hintLetter(0).state(), HintLetter::REVEALED);
        // Once the round is won, even the same word is refused.
        EXPECT_FALSE(bonus.checkWord(String(answer))) << "won once";
    }
}

TEST_F(BonusWordTest, AScrambleShowsAnotherOrderAndTakesAnyWordOfItsLetters) {
    Level& level = levelOf({"stone"});
    BonusWord& bonus = level.bonusWord();
    // "notes" is the 5-letter word of the grid's row read in order... any word of the grid will do.
    for (int round = 0; round < 50; ++round) {
        math::seedRandom(static_cast<std::uint32_t>(round));
        bonus.setState(BonusWord::WAITING);
        bonus.beginBonus(BonusWord::SCRAMBLE);
        ASSERT_EQ(bonus.state(), BonusWord::ENTERING);
        const String target = bonus.targetWord();
        // The shown letters are never the word in its own order.
        EXPECT_NE(bonus.shownHint().toUtf8(), target.toUtf8()) << "round " << round;
        std::string sortedHint = bonus.shownHint().toUtf8(), sortedTarget = target.toUtf8();
        std::sort(sortedHint.begin(), sortedHint.end());
        std::sort(sortedTarget.begin(), sortedTarget.end());
        // Sorted, the hint and the target hold the same letters.
        EXPECT_EQ(sortedHint, sortedTarget);
    }
    bonus.setState(BonusWord::WAITING);
    math::seedRandom(3);
    bonus.beginBonus(BonusWord::SCRAMBLE);
    const std::string target = bonus.targetWord().toUtf8();
    std::string other = target;
    std::reverse(other.begin(), other.end());
    // One extra letter makes a different letter set, so it loses.
    EXPECT_FALSE(bonus.checkWord(string::fromUtf8((target + "s").c_str()))) << "one letter more";
    EXPECT_TRUE(bonus.checkWord(string::fromUtf8(other.c_str()))) << "the same letters in another order";
}

TEST_F(BonusWordTest, AWordOfOneRepeatedLetterIsNotScrambled) {
    Level& level = levelOf({"aaaaaaa"});
    BonusWord& bonus = level.bonusWord();
    // Seven of one letter have no other order, so the hint shows the word as it is.
    bonus.beginBonus(BonusWord::SCRAMBLE);
    ASSERT_EQ(bonus.state(), BonusWord::ENTERING);
    EXPECT_EQ(bonus.shownHint(), bonus.targetWord());
    for (unsigned i = 0; i < bonus.hintLetterCount(); ++i)
        EXPECT_FLOAT_EQ(bonus.hintLetter(i).start().x, 400.0f - (bonus.hintLetterCount() - 1) * 7.5f + i * 15.0f);
}

TEST_F(BonusWordTest, BlanksHideAThirdAndTakeAnyWordAgreeingWithTheRest) {
    Level& level = levelOf({"seaside"});
    BonusWord& bonus = level.bonusWord();
    // The one listed word is the row itself.
    writeWordList(configFile("words.cmp"), {u"seaside"});
    waterWords::WaterWords::unloadWordLists();
    bonus.beginBonus(BonusWord::BLANKS);
    ASSERT_EQ(bonus.state(), BonusWord::ENTERING);
    ASSERT_EQ(bonus.targetWord().toUtf8(), "seaside");
    unsigned blanks = 0;
    std::string pattern;
    for (unsigned i = 0; i < bonus.hintLetterCount(); ++i) {
        blanks += bonus.hintLetter(i).isBlank() ? 1 : 0;
        pattern.push_back(bonus.hintLetter(i).isBlank() ? '_' : static_cast<char>(bonus.hintLetter(i).letter()));
    }
    // A third of seven letters, truncated, is two blanks.
    EXPECT_EQ(blanks, 2u);
    // Any 7-letter word that agrees with the 5 letters shown wins; one that disagrees does not.
    std::string agreeing = pattern, disagreeing = "seaside";
    // Filling the blanks with 'q' keeps every shown letter, so the word agrees with the hint.
    std::replace(agreeing.begin(), agreeing.end(), '_', 'q');
    // Replacing the first shown letter with 'q' makes a word that breaks the pattern.
    for (char& letter : disagreeing)
        if (pattern[static_cast<std::size_t>(&letter - &disagreeing[0])] != '_') {
            letter = 'q';
            break;
        }
    EXPECT_FALSE(bonus.checkWord(string::fromUtf8(disagreeing.c_str())));
    EXPECT_FALSE(bonus.checkWord(string::fromUtf8((agreeing + "s").c_str())));
    // The agreeing word wins even though only "seaside" is in the word list.
    EXPECT_TRUE(bonus.checkWord(string::fromUtf8(agreeing.c_str())));
    // Shown again as the player's word, with new blanks.
    std::string shown;
    // After the win, the hint letters spell the player's word, including the 'q's.
    for (unsigned i = 0; i < bonus.hintLetterCount(); ++i) shown.push_back(static_cast<char>(bonus.hintLetter(i).letter()));
    EXPECT_EQ(shown, agreeing);
}

TEST_F(BonusWordTest, ALongRoundTakesAnyNewWordOfSixLettersOrMore) {
    Level& level = levelOf({"otters", "tenets"});
    BonusWord& bonus = level.bonusWord();
    bonus.beginBonus(BonusWord::LONG);
    ASSERT_EQ(bonus.state(), BonusWord::ENTERING);
    // A long round has no hint letters to show.
    EXPECT_EQ(bonus.hintLetterCount(), 0u);
    // Found by the player through the level: a five-letter word does not win, a six-letter one does.
    level.selectTile(GridAddress(0, 1));
    // Tiles 0 to 4 of row 1 spell "tenet", five letters.
    for (std::uint32_t x = 1; x < 5; ++x) level.selectTile(GridAddress(x, 1));
    ASSERT_EQ(level.currentWord().toUtf8(), "tenet");
    // The list is reloaded so both submissions are real words.
    writeWordList(configFile("words.cmp"), {u"tenet", u"tenets", u"otters"});
    waterWords::WaterWords::unloadWordLists();
    level.submitWord();
    EXPECT_FALSE(level.foundWord(0)->isBonus());
    // Row 0, tiles 0 to 5, spells "otters", six letters.
    for (std::uint32_t x = 0; x < 6; ++x) level.selectTile(GridAddress(x, 0));
    level.submitWord();
    ASSERT_EQ(level.foundWordCount(), 2u);
    EXPECT_TRUE(level.foundWord(1)->isBonus());
    EXPECT_EQ(bonus.state(), BonusWord::WON);
    EXPECT_EQ(bonus.shownHint().toUtf8(), "otters") << "the long word is shown";
    // Exactly one "bonusFound" note is sent for the win.
    EXPECT_EQ(takeNotes("bonusFound").size(), 1u);
}

TEST_F(BonusWordTest, ASpeedFindEndsWhenItsTimeIsUp) {
    // The limit is set before the level is built.
    waterWords::options().bonusTimeLimit = 10.0f;
    Level& level = levelOf({"stone"});
    BonusWord& bonus = level.bonusWord();
    bonus.beginBonus(BonusWord::SPEED_FIND);
    ASSERT_EQ(bonus.state(), BonusWord::ENTERING);
    EXPECT_EQ(bonus.shownHint(), bonus.targetWord()) << "the word itself is shown";
    until(level, BonusWord::ACTIVE);
    ASSERT_EQ(bonus.state(), BonusWord::ACTIVE);
    for (int i = 0; i < 500; ++i) level.update(0.01f);
    // 500 steps of 0.01 s make 5 s of a 10 s limit, so the clock hand stands at pi, half of a full
    // turn.
    EXPECT_NEAR(bonus.speedTime(), 5.0f, 0.02f);
    EXPECT_NEAR(bonus.clock().angle(), 3.14159f, 0.01f) << "half the dial";
    // 499 more steps bring the time to 9.99 s, still under the limit.
    for (int i = 0; i < 499; ++i) level.update(0.01f);
    EXPECT_EQ(bonus.state(), BonusWord::ACTIVE);
    EXPECT_TRUE(takeNotes("bonusTimeExpired").empty());
    // 0.011 s more passes 10 s; the round leaves and one "bonusTimeExpired" note is sent.
    level.update(0.011f);
    EXPECT_EQ(bonus.state(), BonusWord::LEAVING);
    EXPECT_EQ(takeNotes("bonusTimeExpired").size(), 1u);
    EXPECT_FALSE(bonus.checkWord(bonus.targetWord())) << "too late";
    // Leaving for 2 s, then waiting out the countdown before the next round.
    until(level, BonusWord::WAITING);
    EXPECT_EQ(bonus.state(), BonusWord::WAITING);
    EXPECT_EQ(bonus.hintLetterCount(), 0u);
    // Waiting starts the countdown from the configured value.
    EXPECT_FLOAT_EQ(bonus.countdown(), waterWords::options().bonusCountdown);
    // The two steps total 10.1 s, and only the second starts the next round.
    level.update(9.9f);
    EXPECT_EQ(bonus.state(), BonusWord::WAITING);
    level.update(0.2f);
    EXPECT_EQ(bonus.state(), BonusWord::ENTERING) << "the next round, of a drawn kind";
    // Drawn kinds exclude the riddle, as its weight is zero.
    EXPECT_NE(bonus.kind(), BonusWord::RIDDLE);
}

TEST_F(BonusWordTest, ReachingTheGoalSendsARoundAway) {
    Level& level = levelOf({"stone"}, 1);
    BonusWord& bonus = level.bonusWord();
    bonus.beginBonus(BonusWord::SCRAMBLE);
    until(level, BonusWord::ACTIVE);
    ASSERT_EQ(bonus.state(), BonusWord::ACTIVE);
    // Reaching the goal sends an active round away on the next update.
    level.setState(Level::GOAL_REACHED);
    level.update(BONUS_FRAME);
    EXPECT_EQ(bonus.state(), BonusWord::LEAVING);
}

TEST_F(BonusWordTest, NothingToAskStartsNoRound) {
    const struct {
        const char* name;
        std::int32_t kind;
        std::vector<std::string> grid;
    } cases[] = {
        {"a grid without words", BonusWord::SCRAMBLE, {"qqqq"}},
        {"no long word", BonusWord::LONG, {"seal"}},
    };
    for (const auto& c : cases) {
        Level& level = levelOf(c.grid);
        level.bonusWord().beginBonus(c.kind);
        EXPECT_EQ(level.bonusWord().state(), BonusWord::WAITING) << c.name;
    }
    // Without riddles the level's first round does not start either.
    std::filesystem::remove(configFile("clues.!"));
    std::filesystem::remove(configFile("clues.!.bin"));
    {
        testing_support::CaptureStream quiet;
        engine->engineShutdown();
        engine->engineInit();
    }
    ASSERT_TRUE(engine->clues().empty());
    Level& level = makeLevel(u"( goalWordCount: 5 grid: [ [ 1 1 1 ] ] )");
    level.beginPlay();
    EXPECT_EQ(level.bonusWord().state(), BonusWord::WAITING);
    // With no round running, no word is accepted.
    EXPECT_FALSE(level.bonusWord().checkWord(String(u"sea")));
}

TEST_F(BonusWordTest, HintLettersFlyToTheirPlaceAndScrambledOnesHop) {
    // A scrambled letter flying from (100, 50) to (140, 50).
    HintLetter letter(u'q', BonusWord::SCRAMBLE, math::Vector2D(100.0f, 50.0f), math::Vector2D(140.0f, 50.0f));
    // While hidden, the letter stays put however much time passes.
    letter.update(5.0f);
    game_widget_testing::expectNear(letter.position(), math::Vector2D(100.0f, 50.0f));   // hidden letters stay
    letter.setState(HintLetter::REVEALED);
    // Half a second after the reveal it is halfway, at x 120, and 10 above or below the line.
    letter.update(0.5f);
    const float hop = letter.hopsUp() ? 10.0f : -10.0f;
    game_widget_testing::expectNear(letter.position(), math::Vector2D(120.0f, 50.0f + hop));
    // By 1.01 s it has landed at its place.
    letter.update(0.51f);
    game_widget_testing::expectNear(letter.position(), math::Vector2D(140.0f, 50.0f));
    // The hop's side depends on the letter alone.
    EXPECT_EQ(HintLetter(u'q', 1, {}, {}).hopsUp(), letter.hopsUp());
    std::set<bool> sides;
    // Across a to z both sides occur.
    for (char16_t c = u'a'; c <= u'z'; ++c) sides.insert(HintLetter(c, 1, {}, {}).hopsUp());
    EXPECT_EQ(sides.size(), 2u) << "some letters hop over, some under";
}

}  // namespace

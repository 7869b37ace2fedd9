// The word game played through its engine as a player plays it: the level of
// the player's path begun from its file, the tiles dealt from the letter pool,
// and a scripted player that clicks, tile by tile, the paths of the words the
// grid spells, through the engine's input, until the level-complete page opens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"
#include "gui/Page.h"
#include "bang/Parser.h"
#include "gui/PageManager.h"
#include "minigame/Tutorial.h"

namespace {

using namespace waterwords_testing;
using math::GridAddress;
using waterWords::Level;
using waterWords::Tile;

constexpr float FRAME = 0.033f;

class PlayTest : public WaterWordsFixture {
protected:
    static bool pageIsOpen(const char16_t* name) {
        GUI::Page* page = GUI::PageManager::instance()->page(Symbol(name));
        return page && (page->state() == GUI::PAGE_ENTER || page->state() == GUI::PAGE_ACTIVE);
    }
    void frame() {
        engine->update(FRAME);
        GUI::PageManager::instance()->update(FRAME);
    }
    // The engine begun on the player's level, run until every tile has risen.
    Level& begun() {
        {
            testing_support::CaptureStream quiet;
            engine->begin();
        }
        Level* level = engine->level();
        EXPECT_NE(level, nullptr);
        if (!level) return *level;
        for (unsigned i = 0; i < 300 && !allReady(*level); ++i) frame();
        EXPECT_TRUE(allReady(*level));
        return *level;
    }
    static bool allReady(const Level& level) {
        for (const GridAddress& address : level.grid().tileAddresses())
            if (level.tileAt(address)->state() != Tile::READY) return false;
        return true;
    }
    // A path of ready tiles that spells the word; empty when there is none.
    static std::vector<GridAddress> pathOf(const Level& level, const std::u16string& word) {
        return readyPathOf(level, word);
    }
    // The player clicks each tile of the path, a frame apart, and the last
    // one again to submit the word.
    void clickPath(const std::vector<GridAddress>& path) {
        for (const GridAddress& address : path) {
            clickThroughEngine(address);
            frame();
        }
        clickThroughEngine(path.back());
        frame();
    }
    void clickThroughEngine(const GridAddress& address) {
        const math::Vector2D at = pixelOf(address.x, address.y);
        engine->handleEvent(mouse(framework::Event::MOUSE_MOTION, at, 0));
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, at));
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, at, 0));
    }
    // A click where no tile is, through the engine.
    void clickAt(const math::Vector2D& at) {
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, at));
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, at, 0));
    }
    static bool found(const Level& level, const String& word) {
        for (unsigned i = 0; i < level.foundWordCount(); ++i)
            if (level.foundWord(static_cast<int>(i))->text() == word) return true;
        return false;
    }
};

TEST_F(PlayTest, AScriptedPlayerFindsTheGridsWordsUntilTheLevelIsComplete) {
    standOn(1);
    Level& level = begun();
    ASSERT_EQ(engine->state(), waterWords::WaterWords::STATE_PLAY);
    ASSERT_EQ(level.grid().tileCount(), 11u);   // level1.!: a 4 x 3 grid with a hole
    // The pool is the one letter a; the level's first riddle laid its answer "sea" into the grid.
    unsigned others = 0;
    for (const GridAddress& address : level.grid().tileAddresses())
        if (level.tileAt(address)->letter() != u'a') ++others;
    EXPECT_EQ(others, 2u);
    const std::vector<GridAddress> answer = pathOf(level, u"sea");
    ASSERT_EQ(answer.size(), 3u);
    EXPECT_EQ(level.bonusWord().kind(), waterWords::BonusWord::RIDDLE);
    takeProcedures();

    // The answer backwards spells no word.
    clickPath(std::vector<GridAddress>(answer.rbegin(), answer.rend()));
    EXPECT_EQ(takeNotes("invalidWord").size(), 1u);
    EXPECT_EQ(level.foundWordCount(), 0u);
    EXPECT_FALSE(level.hasSelection());

    // The riddle's answer wins the bonus round.
    clickPath(answer);
    ASSERT_EQ(level.foundWordCount(), 1u);
    EXPECT_TRUE(level.foundWord(0)->isBonus());
    EXPECT_EQ(takeNotes("bonusFound").size(), 1u);
    EXPECT_EQ(level.bonusWord().state(), waterWords::BonusWord::WON);

    // Words of the grid, each once, until the goal's three.
    unsigned frames = 0;
    while (!pageIsOpen(u"levelComplete") && frames < 1000) {
        if (level.state() == Level::PLAY && allReady(level) && !level.hasSelection()) {
            std::vector<String> words;
            level.grid().findAllWords(waterWords::WaterWords::wordList(), words);
            ASSERT_FALSE(words.empty());
            const String* next = nullptr;
            for (const String& word : words) {
                EXPECT_GE(std::u16string(word.text()).size(), 3u);
                if (!next && !found(level, word)) next = &word;
            }
            ASSERT_NE(next, nullptr) << "the grid spells no word not found yet";
            const std::u16string letters(next->text());
            const std::vector<GridAddress> path = pathOf(level, letters);
            ASSERT_EQ(path.size(), letters.size());
            clickPath(path);
            ASSERT_TRUE(found(level, *next)) << next->toUtf8();
        } else {
            frame();
            ++frames;
        }
    }
    EXPECT_TRUE(pageIsOpen(u"levelComplete"));
    EXPECT_EQ(level.foundWordCount(), 3u);
    EXPECT_TRUE(level.isComplete());
    EXPECT_EQ(engine->state(), waterWords::WaterWords::STATE_COMPLETE);
    EXPECT_EQ(takeNotes("invalidWord").size(), 0u);
    EXPECT_EQ(level.results().bonusWords, 1u);
}

}  // namespace

namespace {

TEST_F(PlayTest, OnThePathsFirstLevelThePlayerFollowsTheSeedWordToTheEnd) {
    standOn(0);
    Level& level = begun();
    ASSERT_TRUE(level.tutorial().isActive());
    const std::vector<GridAddress> seed = level.tutorial().seedAddresses();
    ASSERT_EQ(seed.size(), 3u);
    // The welcome waits for a click; then every tile is clicked once per seed
    // letter, and only the seed letters in order are taken.
    ASSERT_NE(engine->tutorial()->current(), nullptr);
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"welcome"));
    for (int i = 0; i < 30; ++i) frame();
    clickAt(math::Vector2D(400.0f, 300.0f));
    frame();
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"clickFirstLetter"));
    writeWordList(configFile("words.cmp"), {u"cat"});
    waterWords::WaterWords::unloadWordLists();
    for (unsigned letter = 0; letter < seed.size(); ++letter)
        for (const GridAddress& address : level.grid().tileAddresses()) {
            clickThroughEngine(address);
            frame();
        }
    EXPECT_EQ(level.currentWord().toUtf8(), "cat");
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"submit"));
    // Clicking the last letter again is going back: the word is sent by the Submit button's builtin.
    clickThroughEngine(seed.back());
    frame();
    EXPECT_EQ(level.foundWordCount(), 0u);
    engine->scriptManager().runToCompletion(engine->scriptManager().spawnUnnamed(
        bang::Parser::translate(String(u"submitWord"), String(u"button.!"))));
    frame();
    ASSERT_EQ(level.foundWordCount(), 1u);
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"clickAndDrag"));
    for (unsigned i = 0; i < 400 && !pageIsOpen(u"levelComplete"); ++i) {
        if (i == 30) clickAt(math::Vector2D(400.0f, 300.0f));
        frame();
    }
    EXPECT_TRUE(pageIsOpen(u"levelComplete"));
    EXPECT_EQ(engine->state(), waterWords::WaterWords::STATE_COMPLETE);
}

}  // namespace

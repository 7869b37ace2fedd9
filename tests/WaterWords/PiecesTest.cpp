// The word level's small pieces: a tile's rise and fall, a word match's
// letters one by one, a found letter's flight and a found word's flash.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"
#include "WaterWords/source/WordMatch.h"

namespace {

using namespace waterwords_testing;
using math::GridAddress;
using waterWords::FoundLetter;
using waterWords::FoundWord;
using waterWords::Level;
using waterWords::Tile;

// Adds nothing to WaterWordsFixture, so every test here uses that fixture's engine, levels, note
// capture and pixel helpers unchanged.
class PiecesTest : public WaterWordsFixture {};

TEST_F(PiecesTest, ATileRisesFromBelowToItsCellAndSaysSoOnce) {
    Level& level = levelOf({"aaa", "aaa"});
    Tile& tile = *level.tileAt(GridAddress(1, 1));
    const math::Vector2D cell = Level::cellPosition(GridAddress(1, 1));
    // Rise is called fifty times to sample its randomly chosen duration; each sample must lie
    // between 0.75 and 1.25 times the 1.5 s set below.
    for (int round = 0; round < 50; ++round) {
        tile.rise(cell);
        EXPECT_GE(tile.riseDuration(), 1.125f);
        EXPECT_LE(tile.riseDuration(), 1.875f);
    }
    EXPECT_EQ(tile.state(), Tile::RISING);
    EXPECT_FLOAT_EQ(tile.riseStart().x, cell.x);
    EXPECT_NEAR(engine->view().worldToScreen(tile.riseStart()).y, 50.0f, 1e-3f) << "from the window's y = 50";
    game_widget_testing::expectNear(tile.position(), tile.riseStart());

    // A fixed duration makes the eased path below exact, so each frame's height can be checked
    // against the formula.
    tile.setRiseDuration(1.5f);
    unsigned updates = 0;
    float elapsed = 0.0f;
    while (tile.state() == Tile::RISING && updates < 100) {
        const float before = tile.position().y;
        tile.update(0.033f);
        elapsed += 0.033f;
        ++updates;
        if (tile.state() == Tile::RISING) {
            EXPECT_GT(tile.position().y, before);
            // The rise eases as 1 - cos(t / 1.5 · π/2); at t = 0.75 s that is 1 - cos(π/4) ≈ 0.293
            // of the way up.
            const float eased = 1.0f - std::cos(elapsed / 1.5f * 1.5707963f);
            EXPECT_NEAR(tile.position().y, tile.riseStart().y + (cell.y - tile.riseStart().y) * eased, 1e-3f);
        }
    }
    // 45 updates reach 1.485 s, still short of 1.5; the 46th reaches 1.518 s and ends the rise.
    EXPECT_EQ(updates, 46u) << "the first update past 1.5 s";
    EXPECT_EQ(tile.state(), Tile::READY);
    game_widget_testing::expectNear(tile.position(), cell);
    // Ten more updates in READY show that tileEntered is noted once, on arrival, and not again on
    // later frames.
    for (int i = 0; i < 10; ++i) tile.update(0.033f);
    const std::vector<Note> entered = takeNotes("tileEntered");
    ASSERT_EQ(entered.size(), 1u);
    game_widget_testing::expectNear(entered[0].point(u"screenPosition"), engine->view().worldToScreen(cell));
}

TEST_F(PiecesTest, AFallingTileIsGoneOnlyAboveTheWindow) {
    Level& level = levelOf({"aaa"});
    Tile& tile = *level.tileAt(GridAddress(0, 0));
    // Each call picks a new random velocity; fifty calls check that x stays within [-2, 2] and y
    // within [0, 2].
    for (int round = 0; round < 50; ++round) {
        tile.fallAway();
        EXPECT_GE(tile.velocity().x, -2.0f);
        EXPECT_LE(tile.velocity().x, 2.0f);
        EXPECT_GE(tile.velocity().y, 0.0f);
        EXPECT_LE(tile.velocity().y, 2.0f);
    }
    unsigned updates = 0;
    // The cap of 2000 updates keeps the loop finite if the tile never leaves FALLING.
    while (tile.state() == Tile::FALLING && updates < 2000) {
        const float screenY = engine->view().worldToScreen(tile.position()).y;
        // While FALLING, the screen y stays at or below 700; the tile turns GONE only once it has
        // passed 700.
        EXPECT_LE(screenY, 700.0f) << "still falling away at " << screenY;
        tile.update(0.033f);
        ++updates;
    }
    EXPECT_EQ(tile.state(), Tile::GONE);
    EXPECT_GT(engine->view().worldToScreen(tile.position()).y, 700.0f);
    // More than ten updates show that the tile travels before it is gone, and does not vanish on
    // the first frame.
    EXPECT_GT(updates, 10u);
}

TEST_F(PiecesTest, AMatchSendsOneLetterATenthOfASecondApart) {
    Level& level = levelOf({"aaaaa", "aaaaa"});
    for (std::uint32_t x = 0; x < 5; ++x) ASSERT_TRUE(level.selectTile(GridAddress(x, 0)));
    level.submitWord();
    ASSERT_EQ(level.wordMatchCount(), 1u);
    // Clears the notes left by the level's own match, so that only the matches built below are
    // counted.
    scriptNotes().clear();
    const struct {
        float step;
        std::vector<unsigned> sentAt;   // the updates (from 1) that send a letter
    } cases[] = {{0.1f, {1, 2, 3, 4, 5}}, {0.05f, {1, 3, 5, 7, 9}}, {0.25f, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        std::vector<GridAddress> path;
        for (std::uint32_t x = 0; x < 5; ++x) path.emplace_back(x, 0);
        // A fresh match over the same five top-row cells for each case.
        waterWords::WordMatch sent(path, false, 0);
        std::vector<unsigned> updates;
        for (unsigned update = 1; update <= 12; ++update) {
            const unsigned before = sent.nextIndex();
            sent.update(c.step);
            if (sent.nextIndex() != before) updates.push_back(update);
        }
        EXPECT_EQ(updates, c.sentAt) << c.step;
        EXPECT_TRUE(sent.isFinished());
        const std::vector<Note> effects = takeNotes("matchEffect");
        ASSERT_EQ(effects.size(), 5u);
        for (unsigned i = 0; i < 5; ++i) {
            EXPECT_EQ(effects[i].number(u"index"), static_cast<float>(i));
            EXPECT_EQ(effects[i].text(u"letter"), "a");
            game_widget_testing::expectNear(effects[i].point(u"screenPosition"), pixelOf(i, 0));
        }
    }
    // 15 is 5 letters times 3 cases: each case's match adds its letters to found word 0, the word
    // submitted above.
    EXPECT_EQ(level.foundWord(0)->letterCount(), 15u) << "each letter joins the found word";

    // A bonus word's letters take the bonus effect.
    std::vector<GridAddress> path = {GridAddress(0, 1)};
    // Bonus flag set: one update sends its single letter with the bonus effect.
    waterWords::WordMatch bonus(path, true, 0);
    bonus.update(0.033f);
    EXPECT_EQ(takeNotes("matchEffectBonus").size(), 1u);
}

TEST_F(PiecesTest, OnAChallengeLevelAMatchNeverMovesOn) {
    levelOf({"aaa"});
    // On the level that standOn(2) selects, twenty 0.1 s updates send no letter and queue no
    // procedure.
    standOn(2);
    waterWords::WordMatch match({GridAddress(0, 0), GridAddress(1, 0), GridAddress(2, 0)}, false, 0);
    for (int i = 0; i < 20; ++i) match.update(0.1f);
    EXPECT_EQ(match.nextIndex(), 0u);
    EXPECT_TRUE(takeProcedures().empty());
}

TEST_F(PiecesTest, AFoundLetterWaitsFliesAndRests) {
    const math::Vector2D from(100.0f, 200.0f), to(620.0f, 450.0f);
    FoundLetter letter(u'w', from, to);
    // The letter waits 1 s, then flies for 1 s with share (1 - cos(π·u)) / 2, where u = t - 1. At
    // 1.25 s that gives (1 - 0.7071) / 2 ≈ 0.1464. After 2 s it rests at `to`.
    const struct {
        float at;
        float share;   // of the way from `from` to `to`
    } cases[] = {{0.5f, 0.0f}, {0.9f, 0.0f}, {1.25f, 0.1464466f}, {1.5f, 0.5f}, {1.75f, 0.8535534f}, {2.0f, 1.0f},
                 {3.0f, 1.0f}};
    float time = 0.0f;
    for (const auto& c : cases) {
        // Updating by the difference keeps the letter's clock equal to c.at.
        letter.update(c.at - time);
        time = c.at;
        EXPECT_NEAR(letter.position().x, from.x + (to.x - from.x) * c.share, 1e-2f) << c.at;
        EXPECT_NEAR(letter.position().y, from.y + (to.y - from.y) * c.share, 1e-2f) << c.at;
    }
}

// The second flash at 1.5 s resets the clock, so the word is still FLASHING at 1.9 s into it and
// SHOWN at 2.1 s.
TEST_F(PiecesTest, AFoundWordFlashesTwoSecondsFromItsLastFlash) {
    FoundWord word(String(u"seal"), false);
    word.flash();
    for (int i = 0; i < 15; ++i) word.update(0.1f);
    EXPECT_EQ(word.state(), FoundWord::FLASHING);
    word.flash();
    EXPECT_EQ(word.stateTime(), 0.0f);
    for (int i = 0; i < 19; ++i) word.update(0.1f);
    EXPECT_EQ(word.state(), FoundWord::FLASHING) << "1.5 s of the first flash and 1.9 s of the second";
    word.update(0.2f);
    EXPECT_EQ(word.state(), FoundWord::SHOWN);
}

TEST_F(PiecesTest, AFoundWordsLettersLandSideBySideWithinItsWidth) {
    // "seal" needs 4 × 6 = 24 pixels and keeps 6 a glyph. The 28 letters need 168, over 130, so
    // each shrinks to 130 / 28 ≈ 4.64.
    const struct {
        const char16_t* text;
        float advance;   // "fontSmall": 6 pixels a glyph, shrunk to fit 130
    } cases[] = {{u"seal", 6.0f}, {u"abcdefghijklmnopqrstuvwxyzab", 130.0f / 28.0f}};
    for (const auto& c : cases) {
        FoundWord word(String(c.text), false);
        word.setPosition(620.0f, 400.0f);
        const String text(c.text);
        for (unsigned i = 0; i < text.numChars(); ++i) word.addLetter(text.charAt(i), math::Vector2D(10.0f, 10.0f));
        ASSERT_EQ(word.letterCount(), text.numChars());
        for (unsigned i = 0; i < text.numChars(); ++i) {
            // Each letter lands at the middle of its slot, 620 + advance · (i + 0.5); for example,
            // the third letter of "seal" lands at 635.
            EXPECT_NEAR(word.letterAt(i).to().x, 620.0f + c.advance * (static_cast<float>(i) + 0.5f), 1e-2f) << i;
            EXPECT_FLOAT_EQ(word.letterAt(i).to().y, 400.0f);
            game_widget_testing::expectNear(word.letterAt(i).from(), math::Vector2D(10.0f, 10.0f));
        }
    }
}

}  // namespace

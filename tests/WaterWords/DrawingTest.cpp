// How the word level draws: the current word's letters, stars and points,
// the numbered list of found words, and the tiles' bubbles by their marks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"

namespace {

using namespace waterwords_testing;
using game_widget_testing::Piece;
using math::GridAddress;
using waterWords::Level;
using waterWords::Tile;

constexpr std::uint32_t GLYPH_WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t GLYPH_BLACK = 0xFF000000u;

class DrawingTest : public WaterWordsFixture {
protected:
    void SetUp() override {
        WaterWordsFixture::SetUp();
        for (const char16_t* star : {u"starFull", u"starEmpty", u"starFullOverlap", u"starEmptyOverlap"})
            addPicture(star, 30.0f, 30.0f);
        for (const char16_t* bubble : {u"letterBubble", u"letterBubbleSelected", u"letterBubbleStroke", u"keyBubble",
                                       u"keyBubbleSelected", u"keyBubbleStroke"})
            addPicture(bubble, 64.0f, 64.0f);
        addTexture(u"fuzzyDot");
        addTexture(u"tileConnector");
    }
    // Runs of 'a' from 3 to 14 letters are words.
    std::vector<std::u16string> mainWords() override {
        std::vector<std::u16string> runs;
        for (unsigned length = 3; length <= 14; ++length) runs.push_back(std::u16string(length, u'a'));
        return runs;
    }
    const std::vector<Piece>& drawn(Level& level) {
        drawing.clear();
        testing_support::CaptureStream quiet;   // the skeletons of the bars, which the test lacks
        level.render(drawing);
        return drawing.all();
    }
    // The glyphs of the colour whose middles lie on the row.
    std::vector<Piece> glyphsOnRow(std::uint32_t color, float y) {
        std::vector<Piece> row;
        for (const Piece& glyph : drawing.glyphsIn(color))
            if (std::fabs(glyph.center().y - y) < 6.0f) row.push_back(glyph);
        return row;
    }
    // The quads of the texture whose middles lie on the row.
    std::vector<Piece> quadsOnRow(const std::string& texture, float y) {
        std::vector<Piece> row;
        for (const Piece& quad : drawing.quadsOf(texture))
            if (std::fabs(quad.center().y - y) < 1.0f) row.push_back(quad);
        return row;
    }
    // A snake of `length` cells through rows of seven.
    static std::vector<GridAddress> snake(unsigned length) {
        std::vector<GridAddress> cells;
        for (unsigned i = 0; i < length; ++i) {
            const unsigned row = i / 7, along = i % 7;
            cells.emplace_back(row % 2 == 0 ? along : 6 - along, row);
        }
        return cells;
    }
};

TEST_F(DrawingTest, TheCurrentWordIsSpreadAroundItsMiddle) {
    const struct {
        unsigned length;
        bool valid;
        float spacing;
    } cases[] = {{20, false, 20.0f}, {5, true, 30.0f}, {16, false, 25.0f}, {1, false, 30.0f}};
    for (const auto& c : cases) {
        Level& level = levelOf({"aaaaaaa", "aaaaaaa", "aaaaaaa"});
        for (const GridAddress& cell : snake(c.length)) ASSERT_TRUE(level.selectTile(cell));
        drawn(level);
        const std::vector<Piece> letters = glyphsOnRow(c.valid ? GLYPH_BLACK : GLYPH_WHITE, 70.0f);
        ASSERT_EQ(letters.size(), c.length) << c.length;
        const std::vector<Piece> first = quadsOnRow(c.valid ? "starFull" : "starEmpty", 70.0f);
        const std::vector<Piece> others = quadsOnRow(c.valid ? "starFullOverlap" : "starEmptyOverlap", 70.0f);
        ASSERT_EQ(first.size(), 1u) << c.length;
        ASSERT_EQ(others.size(), c.length - 1) << c.length;
        const float left = 430.0f - static_cast<float>(c.length - 1) * c.spacing / 2.0f;
        for (unsigned i = 0; i < c.length; ++i) {
            EXPECT_NEAR(letters[i].center().x, left + c.spacing * static_cast<float>(i), 0.51f) << c.length << " " << i;
            const Piece& star = i == 0 ? first[0] : others[i - 1];
            EXPECT_NEAR(star.center().x, left + c.spacing * static_cast<float>(i), 1e-3f) << c.length << " " << i;
            EXPECT_NEAR(star.extent().m_w, 30.0f, 1e-3f) << "scale 1";
        }
        // Only a valid word shows its points ("10", three quarters of the font's size).
        const std::vector<Piece> points = glyphsOnRow(GLYPH_WHITE, 35.0f);
        ASSERT_EQ(points.size(), c.valid ? 2u : 0u) << c.length;
        if (c.valid) {
            EXPECT_EQ(points[0].character(), '1');
            EXPECT_EQ(points[1].character(), '0');
            EXPECT_NEAR(points[0].extent().m_w, 7.5f, 1e-3f);
        }
    }
}

TEST_F(DrawingTest, TheGoalsSlotsAreNumberedAndEveryFoundWordShows) {
    Level& level = levelOf({"aaaaaaa", "aaaaaaa", "aaaaaaa"}, 8);
    for (unsigned length = 3; length <= 12; ++length) {
        for (const GridAddress& cell : snake(length)) ASSERT_TRUE(level.selectTile(cell));
        level.submitWord();
    }
    ASSERT_EQ(level.foundWordCount(), 10u);
    // The letters fly in and land.
    level.setState(Level::PLAY);
    for (int i = 0; i < 200; ++i) level.update(0.033f);
    drawn(level);
    const std::vector<Piece> numbers = drawing.glyphsIn(GLYPH_WHITE);
    std::string slots;
    for (const Piece& glyph : numbers)
        if (glyph.extent().m_x + glyph.extent().m_w <= 610.5f) slots.push_back(glyph.character());
    EXPECT_EQ(slots, "1)2)3)4)5)6)7)8)");
    for (unsigned i = 0; i < 10; ++i) {
        const float y = 450.0f - 25.0f * static_cast<float>(i);
        unsigned letters = 0;
        for (const Piece& glyph : glyphsOnRow(GLYPH_WHITE, y))
            if (glyph.center().x > 620.0f && glyph.center().x < 760.0f) ++letters;
        EXPECT_EQ(letters, i + 3) << "found word " << i;
    }

    // Once the level has ended, its end page stands in the window's middle:
    // the list and its rating go, and nothing of them shows beside the page.
    for (std::int32_t ended : {minigame::MinigameEngine::STATE_COMPLETE, minigame::MinigameEngine::STATE_FAILED}) {
        {
            testing_support::CaptureStream quiet;   // the fixture's data has no end pages
            engine->setState(ended);
        }
        drawn(level);
        unsigned listed = 0;
        for (const Piece& glyph : drawing.glyphsIn(GLYPH_WHITE)) listed += glyph.center().x > 560.0f ? 1u : 0u;
        EXPECT_EQ(listed, 0u) << ended;
        EXPECT_TRUE(drawing.quadsOf("starFull").empty()) << ended;
        engine->setState(minigame::MinigameEngine::STATE_PLAY);
    }
}

TEST_F(DrawingTest, ABubbleShowsTheTilesMarks) {
    const struct {
        const char* name;
        bool key, selected, hovered, validWord;
        const char* picture;
        float scale;
    } cases[] = {
        {"a plain tile", false, false, false, false, "letterBubble", 1.05f},
        {"a hovered tile", false, false, true, false, "letterBubble", 1.155f},
        {"a tile of a word", false, true, false, true, "letterBubbleSelected", 1.2f},
        {"a tile of no word", false, true, false, false, "letterBubbleStroke", 1.2f},
        {"a key tile", true, false, false, false, "keyBubble", 1.05f},
        {"a key tile of a word", true, true, false, true, "keyBubbleSelected", 1.2f},
        {"a key tile of no word", true, true, false, false, "keyBubbleStroke", 1.2f},
        {"a hovered key tile of no word", true, true, true, false, "keyBubbleStroke", 1.32f},
    };
    for (const auto& c : cases) {
        Level& level = levelOf({"aaaa"});
        Tile& tile = *level.tileAt(GridAddress(1, 0));
        tile.setKey(c.key);
        if (c.selected) {
            ASSERT_TRUE(level.selectTile(GridAddress(0, 0)));
            ASSERT_TRUE(level.selectTile(GridAddress(1, 0)));
            if (c.validWord) {
                ASSERT_TRUE(level.selectTile(GridAddress(2, 0)));
            }
        }
        tile.setHovered(c.hovered);
        drawn(level);
        const math::Vector2D at = pixelOf(1, 0);
        std::vector<Piece> bubbles;
        for (const Piece& quad : drawing.quadsOf(c.picture))
            if (std::fabs(quad.center().x - at.x) < 0.5f && std::fabs(quad.center().y - at.y) < 0.5f) bubbles.push_back(quad);
        // A tile both hovered and chosen is drawn with the hovered ones and
        // again with the chosen ones, on top.
        ASSERT_EQ(bubbles.size(), c.hovered && c.selected ? 2u : 1u) << c.name;
        const Piece* bubble = &bubbles.back();
        // The wobble widens and flattens by as much: their mean is the scale.
        const float side = 2.0f * 0.7f * 32.0f;
        EXPECT_NEAR((bubble->extent().m_w + bubble->extent().m_h) / 2.0f, side * c.scale, 1e-2f) << c.name;
        // Its letter, black, on the bubble.
        bool letter = false;
        for (const Piece& glyph : drawing.glyphsIn(GLYPH_BLACK))
            if (std::fabs(glyph.center().x - at.x) < 1.0f && std::fabs(glyph.center().y - at.y) < 1.0f) letter = true;
        EXPECT_TRUE(letter) << c.name;
    }
}

TEST_F(DrawingTest, ReadyTilesHaveAShadowAndAWordItsConnectors) {
    Level& level = levelOf({"aaaa", "aaaa"});
    level.tileAt(GridAddress(3, 1))->setState(Tile::RISING);
    ASSERT_TRUE(level.selectTile(GridAddress(0, 0)));
    ASSERT_TRUE(level.selectTile(GridAddress(1, 0)));
    ASSERT_TRUE(level.selectTile(GridAddress(1, 1)));
    drawn(level);
    const std::vector<Piece> shadows = drawing.quadsOf("fuzzyDot");
    ASSERT_EQ(shadows.size(), 7u);
    EXPECT_NEAR(shadows[0].extent().m_w, 100.0f, 1e-3f);
    EXPECT_EQ(shadows[0].vertices[0].color, 0x7F000000u);
    const std::vector<Piece> connectors = drawing.quadsOf("tileConnector");
    ASSERT_EQ(connectors.size(), 2u);
    game_widget_testing::expectNear(connectors[0].center(),
                                    math::scaled(pixelOf(0, 0) + pixelOf(1, 0), 0.5f), 1e-2f);
    // Across the row the connector lies on its side (64 long, 1.8 times, turned to the right).
    EXPECT_NEAR(connectors[0].extent().m_w, 64.0f * 1.8f, 1e-2f);
    EXPECT_NEAR(connectors[0].extent().m_h, 64.0f * 1.25f, 1e-2f);
    // The chosen tiles (of the word "aaa") are drawn after the others.
    EXPECT_GT(drawing.firstIndexOf("letterBubbleSelected"), drawing.firstIndexOf("letterBubble"));
}

TEST_F(DrawingTest, EveryTilesLetterLiesOnTopOfItsBubble) {
    // Plain tiles sitting still draw their bubbles first and their letters
    // after; a letter must still be drawn for every ready tile, over its own
    // bubble, and no bubble drawn after it may lie over it.
    const struct {
        const char* name;
        bool rising, hovered, chosen;
    } cases[] = {
        {"plain tiles, all still", false, false, false},
        {"a plain tile rising", true, false, false},
        {"a hovered tile", false, true, false},
        {"chosen tiles", false, false, true},
        {"a hovered tile and chosen tiles", false, true, true},
    };
    for (const auto& c : cases) {
        Level& level = levelOf({"abcd", "efgh", "ijkl"});
        if (c.rising) level.tileAt(GridAddress(2, 1))->setState(Tile::RISING);
        if (c.hovered) level.tileAt(GridAddress(1, 1))->setHovered(true);
        if (c.chosen) {
            ASSERT_TRUE(level.selectTile(GridAddress(1, 0)));
            ASSERT_TRUE(level.selectTile(GridAddress(2, 0)));
        }
        const std::vector<Piece>& all = drawn(level);
        const auto isBubble = [](const Piece& piece) { return piece.texture.rfind("letterBubble", 0) == 0; };
        const auto covers = [](const Piece& piece, const math::Vector2D& at) {
            const math::Rectangle e = piece.extent();
            return at.x > e.m_x && at.x < e.m_x + e.m_w && at.y > e.m_y && at.y < e.m_y + e.m_h;
        };
        for (std::uint32_t y = 0; y < 3; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) {
                const Tile& tile = *level.tileAt(GridAddress(x, y));
                const math::Vector2D at = pixelOf(x, y);
                int bubble = -1, letter = -1;
                for (std::size_t i = 0; i < all.size(); ++i) {
                    const bool here =
                        std::fabs(all[i].center().x - at.x) < 1.0f && std::fabs(all[i].center().y - at.y) < 1.0f;
                    if (here && isBubble(all[i])) bubble = static_cast<int>(i);
                    if (here && all[i].texture == "glyphs" && all[i].vertices.front().color == GLYPH_BLACK)
                        letter = static_cast<int>(i);
                }
                const std::string where = std::string(c.name) + ", tile " + std::to_string(x) + " " + std::to_string(y);
                if (tile.state() != Tile::READY) {
                    EXPECT_EQ(letter, -1) << where;
                    continue;
                }
                ASSERT_GE(bubble, 0) << where;
                ASSERT_GT(letter, bubble) << where;
                for (std::size_t later = static_cast<std::size_t>(letter) + 1; later < all.size(); ++later) {
                    if (isBubble(all[later])) {
                        EXPECT_FALSE(covers(all[later], at)) << where;
                    }
                }
            }
    }
}

}  // namespace

namespace {

class PieceDrawingTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        for (const char16_t* texture : {u"keySlot", u"bubbleFullGreen"}) addTexture(texture);
        addPicture(u"lockInner", 40.0f, 40.0f);
        addPicture(u"lockInnerGlow", 40.0f, 40.0f);
        // The hint letters' fonts.
        addFont(u"fontNoSnap");
        addFont(u"fontBigNoSnap");
    }
    // What the piece drew on the recording canvas.
    template <class P>
    const std::vector<Piece>& drawnPiece(P& piece) {
        drawing.clear();
        testing_support::CaptureStream quiet;   // the skeletons, which the test lacks
        piece.render(drawing);
        return drawing.all();
    }
};

TEST_F(PieceDrawingTest, TheChestShowsItsSlotsTheLockWhileLockedAndItsLetters) {
    levelOf({"seal"});
    waterWords::TreasureChest chest(engine);
    chest.setPosition(610.0f, 220.0f);
    for (char16_t letter : std::u16string(u"seal")) chest.addKeyLetter(letter);
    drawnPiece(chest);
    const std::vector<Piece> slots = drawing.quadsOf("keySlot");
    ASSERT_EQ(slots.size(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        game_widget_testing::expectNear(slots[i].center(), chest.slotPosition(i), 0.5f);
        EXPECT_NEAR(slots[i].extent().m_w, 40.0f, 0.5f);
    }
    // The lock stands 4 right and 61 up of the chest, 1.25 times its size; no glow while it stands.
    const std::vector<Piece> lock = drawing.quadsOf("lockInner");
    ASSERT_EQ(lock.size(), 1u);
    game_widget_testing::expectNear(lock[0].center(), math::Vector2D(614.0f, 281.0f), 0.5f);
    EXPECT_NEAR(lock[0].extent().m_w, 50.0f, 0.5f) << "turned half round, it keeps its square";
    EXPECT_TRUE(drawing.quadsOf("lockInnerGlow").empty());

    // A letter on its way: a green bubble where it is; the lock glows while it turns.
    chest.keyLetterEarned(u's', math::Vector2D(0.0f, 0.0f));
    for (int i = 0; i < 140; ++i) chest.update(0.01f);
    drawnPiece(chest);
    ASSERT_EQ(drawing.quadsOf("bubbleFullGreen").size(), 1u);
    game_widget_testing::expectNear(drawing.quadsOf("bubbleFullGreen")[0].center(), chest.keyLetter(0).position(), 0.5f);
    EXPECT_GT(chest.glow(), 0.0f);
    EXPECT_EQ(drawing.quadsOf("lockInnerGlow").size(), 1u);
}

TEST_F(PieceDrawingTest, ABonusRoundShowsItsHintLettersOnlyWhileItRuns) {
    Level& level = levelOf({"aaaaaa"});
    waterWords::BonusWord& bonus = level.bonusWord();
    drawnPiece(bonus);
    EXPECT_TRUE(drawing.glyphsIn(GLYPH_WHITE).empty()) << "nothing while it waits";
    bonus.beginBonus(waterWords::BonusWord::SPEED_FIND);
    ASSERT_EQ(bonus.state(), waterWords::BonusWord::ENTERING);
    for (int i = 0; i < 70; ++i) level.update(0.033f);
    ASSERT_EQ(bonus.state(), waterWords::BonusWord::ACTIVE);
    drawnPiece(bonus);
    // The word's letters, white, on the row of the speed find's hint.
    EXPECT_EQ(glyphsOnRow(GLYPH_WHITE, 520.0f).size(), bonus.targetWord().numChars());
}

}  // namespace

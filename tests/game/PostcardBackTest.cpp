// The back of a postcard as it is drawn: the message in "fontSmall", tinted
// 55, 89, 123, each line from its left end 230 pixels left of the window's
// centre, the first 10 above it and every next one 28 lower; the ninth line
// falls below the card, the lines after it are not drawn; the card's 512 by
// 384 pixels around the centre are read back.

#include <gtest/gtest.h>

#include <string>

#include "bang/Array.h"
#include "bang/Token.h"
#include "game/Postcard.h"
#include "gui/game/GameWidgetTesting.h"

namespace postcard_back_test {

using game_widget_testing::Piece;

// Draws like the widget tests' canvas; reading back gives a white picture of
// the size asked and notes the rectangle.
class CardCanvas : public game_widget_testing::PieceCanvas {
public:
    bool screenshot(const math::Rectangle& rectangle, surface::Surface& target) override {
        read = rectangle;
        target.allocate(static_cast<std::uint32_t>(rectangle.m_w), static_cast<std::uint32_t>(rectangle.m_h),
                        surface::RGBA8888);
        target.fill(255, 255, 255, 255);
        return true;
    }
    math::Rectangle read;
};

class PostcardBackTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        card = new CardCanvas();
        video::Canvas::setInstance(card);
    }
    void TearDown() override {
        video::Canvas::destroyInstance();
        GameWidgetFixture::TearDown();
    }
    CardCanvas* card = nullptr;
};

TEST_F(PostcardBackTest, TheMessageLinesStepDownTheCardAndTheNinthLeavesIt) {
    bang::Array lines;
    for (const char16_t* line : {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k"})
        lines.append(bang::Token(String(line)));
    lines.append(bang::Token(4.0f));   // not text: no line
    game::Postcard postcard(String(u"Ann"), String(u"bob@example.org"), lines);
    {
        testing_support::CaptureStream quiet;   // there is no card skeleton in the test data
        EXPECT_TRUE(postcard.writeBack());
    }
    const std::uint32_t ink = text_testing::packed(55.0f / 255.0f, 89.0f / 255.0f, 123.0f / 255.0f, 1.0f);
    EXPECT_EQ(card->textIn(ink), "abcdefghi");
    const std::vector<Piece> glyphs = card->glyphsIn(ink);
    ASSERT_EQ(glyphs.size(), 9u);
    for (unsigned k = 0; k < glyphs.size(); ++k) {
        const math::Rectangle glyph = glyphs[k].extent();
        EXPECT_NEAR(glyph.m_x, 400.0f - 230.0f, 0.01f) << k;
        EXPECT_NEAR(glyph.m_y, 300.0f + 10.0f - 28.0f * static_cast<float>(k), 0.01f) << k;
    }
    // The card spans 108 to 492: the ninth line lies wholly below it.
    EXPECT_LT(glyphs[8].extent().m_y + glyphs[8].extent().m_h, 108.0f);
    EXPECT_EQ(card->read, math::Rectangle(144, 108, 512, 384));
}

}  // namespace postcard_back_test

// Text, paragraphs, text boxes, the screen fill and the scrim drawn on the
// OpenGL device of an offscreen window, read back as pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "surface/Surface.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/Reveal.h"
#include "text/RichText.h"
#include "text/TextBox.h"
#include "text/TextStyle.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/GLCanvasTesting.h"
#include "video/PixelTesting.h"
#include "video/Scrim.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector2D;
using video_testing::near;
using video_testing::Rgb;

const Rgb TEXT_BACKGROUND = {51, 102, 153};
// The background under black at half strength.
const Rgb DIMMED = {26, 51, 77};

class TextPixelTest : public video_testing::GLCanvas2DTest {
protected:
    void SetUp() override {
        GLCanvas2DTest::SetUp();
        if (HasFatalFailure()) return;
        // White textures: the glyphs' and the one the canvas draws lines with.
        for (const char16_t* name : {u"ink", u"korveldCanvasLine"}) {
            auto pixels = std::make_unique<surface::Surface>();
            pixels->allocate(32, 32, surface::RGBA8888);
            pixels->fill(255, 255, 255, 255);
            database->textureManager()->add(new TextureSimple(database, Symbol(name), std::move(pixels)));
        }
        Texture* ink = database->textureManager()->texture(Symbol(u"ink"));
        // The default font: "a", "b" and "c", each a white box 6 by 20 standing
        // on the baseline, 10 apart; the space 0.6 of "o" (none here: 0).
        auto* font = new Font();
        font->setName(Symbol(u"font"));
        font->setSpacing(4);
        font->setAscent(16);
        for (unsigned code : {97u, 98u, 99u})
            font->addGlyph(code, ink, 0, 1, 0, 20.0f / 32, Vector2D(6, 20), Vector2D(1, 1), Vector2D(0, 0));
        database->fontFactory()->addFont(font);
    }

    Rgb at(int x, int y) {
        canvas->flushBatch();
        return GLCanvas2DTest::at(x, y);
    }
};

TEST_F(TextPixelTest, AStyleDrawsItsGlyphsAndUnderlineInItsColour) {
    text::TextStyle style;
    ASSERT_NE(style.font(), nullptr);
    style.setAlignment(Vector2D(0, 0));
    style.setColor(Color(1, 1, 0, 1));
    style.setUnderline(2);
    style.setUnderlineColor(Color(0, 1, 1, 1));
    canvas->pushMatrix();
    canvas->translate(100, 200, 0);
    style.draw(*canvas, String(u"abc"));
    canvas->popMatrix();
    // The glyphs: 100..106, 110..116, 120..126, from the baseline 200 up to 220.
    for (int x : {102, 112, 124}) EXPECT_TRUE(near(at(x, 210), {255, 255, 0}, 3)) << x;
    EXPECT_TRUE(near(at(108, 210), TEXT_BACKGROUND, 3));
    EXPECT_TRUE(near(at(102, 223), TEXT_BACKGROUND, 3));
    // The underline 3 below the baseline, across the width, its colour
    // multiplied by the text's.
    EXPECT_TRUE(near(at(115, 197), {0, 255, 0}, 3));
    EXPECT_TRUE(near(at(115, 190), TEXT_BACKGROUND, 3));
}

TEST_F(TextPixelTest, AParagraphDrawsItsLinesDownFromItsPosition) {
    text::RichText paragraph;
    paragraph.style().setColor(Color(1, 1, 0, 1));
    paragraph.setText(String(u"ab<br/>c"));
    ASSERT_EQ(paragraph.layout().lines().count(), 2u);
    paragraph.setPosition(200, 400);
    paragraph.render(*canvas);
    // The first line's baseline a line height (20) below the position, the
    // second a further 20 down.
    EXPECT_TRUE(near(at(202, 390), {255, 255, 0}, 3));
    EXPECT_TRUE(near(at(212, 390), {255, 255, 0}, 3));
    EXPECT_TRUE(near(at(202, 370), {255, 255, 0}, 3));
    EXPECT_TRUE(near(at(212, 370), TEXT_BACKGROUND, 3));   // the second line has one glyph
    EXPECT_TRUE(near(at(202, 405), TEXT_BACKGROUND, 3));
}

TEST_F(TextPixelTest, AParagraphRevealedHalfWayShowsItsFirstWord) {
    text::RichText paragraph;
    paragraph.setText(String(u"ab c"));
    auto* reveal = new text::Reveal();
    reveal->speed = 8;
    paragraph.setReveal(reveal);
    paragraph.update(1.0f);   // 8 pixels: "a", neither "b" (from 10) nor "c"
    paragraph.setPosition(200, 400);
    paragraph.render(*canvas);
    EXPECT_TRUE(near(at(202, 390), {255, 255, 255}, 3));
    EXPECT_TRUE(near(at(212, 390), TEXT_BACKGROUND, 3));
}

TEST_F(TextPixelTest, ATextBoxDrawsItsTextOnItsWhiteBox) {
    text::TextBox box;
    box.setBoxSize(Vector2D(100, 60));
    box.setBoxPosition(Vector2D(-10, -50));
    box.textStyle().setAlignment(Vector2D(0, 0.5f));
    box.textStyle().setColor(Color(0, 0, 1, 1));
    box.setText(String(u"ab"));
    canvas->pushMatrix();
    canvas->translate(400, 300, 0);
    box.render(*canvas);
    canvas->popMatrix();
    // The box, 390..490 by 250..310, white; line 0's glyphs from 282 (its
    // middle, 290, less half the ascent) up to 302, in the text's colour.
    EXPECT_TRUE(near(at(480, 260), {255, 255, 255}, 3));
    EXPECT_TRUE(near(at(385, 260), TEXT_BACKGROUND, 3));
    EXPECT_TRUE(near(at(403, 290), {0, 0, 255}, 3));
    EXPECT_TRUE(near(at(413, 290), {0, 0, 255}, 3));
    EXPECT_TRUE(near(at(408, 290), {255, 255, 255}, 3));
}

TEST_F(TextPixelTest, FillingTheScreenDimsItEvenly) {
    canvas->fillScreen(Color(0, 0, 0, 0.5f));
    canvas->flushBatch();
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{400, 300}, std::pair{798, 598}, std::pair{1, 598}})
        EXPECT_TRUE(near(at(x, y), DIMMED, 3)) << x << ", " << y;
}

TEST_F(TextPixelTest, TheScrimDimsAllButItsCutOut) {
    video::drawScrimWithCutout(*canvas, Color(0, 0, 0, 0.5f), Symbol(u"ink"), Vector2D(300, 200), Vector2D(100, 50),
                               Color(0, 1, 0, 1));
    // The cut-out, 250..350 by 175..225, in its colour; each band dimmed once.
    EXPECT_TRUE(near(at(300, 200), {0, 255, 0}, 3));
    EXPECT_TRUE(near(at(252, 177), {0, 255, 0}, 3));
    EXPECT_TRUE(near(at(347, 222), {0, 255, 0}, 3));
    for (const auto& [x, y] : {std::pair{300, 400}, std::pair{100, 200}, std::pair{500, 200}, std::pair{300, 50},
                               std::pair{248, 200}, std::pair{300, 227}})
        EXPECT_TRUE(near(at(x, y), DIMMED, 3)) << x << ", " << y;
}

}  // namespace

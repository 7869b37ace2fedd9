// Formatted text: drawing at its position, fitting a width, keeping on the
// screen, the box behind it, reading and the binary form.

#include <gtest/gtest.h>

#include <string>

#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "text/Font.h"
#include "text/FormattedText.h"
#include "text/TextTesting.h"
#include "video/TextAnimation.h"

namespace {

using math::Vector2D;
using text::FormattedText;

// The fixture's font makes every width a count of characters times 10 at scale 1, and the expected
// numbers in these tests come from that.
class FormattedTextTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        addFont(u"font");   // every character 10 wide, no spacing; height 20, ascent 16
    }
    // "x" repeated to the width.
    static String textOfWidth(unsigned width) { return String(std::u16string(width / 10, u'x').c_str()); }
};

TEST_F(FormattedTextTest, ItDrawsItsTextAtItsPosition) {
    FormattedText text;
    text.setText(String(u"hi"));
    text.setPosition(Vector2D(100, 50));
    text.setColor(Color(0, 1, 0, 1));
    text.render(canvas);
    const std::vector<text_testing::Drawn> glyphs = canvas.glyphs();
    ASSERT_EQ(canvas.glyphText(), "hi");
    // "hi" is 20 wide, so centring it on x 100 starts it at 90. The baseline sits at 50 less half
    // the 16 ascent, which is 42.
    EXPECT_EQ(Vector2D(glyphs[0].x, glyphs[0].y), Vector2D(90, 42));   // centred, half an ascent down
    EXPECT_EQ(glyphs[0].color, text_testing::packed(0, 1, 0, 1));
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD).m[3], 0.0f);
}

TEST_F(FormattedTextTest, AnEmptyTextHasNoWidthAndDrawsNothing) {
    FormattedText text;
    EXPECT_EQ(text.width(), 0.0f);
    // An empty text still reports the font's full height of 20.
    EXPECT_EQ(text.height(), 20.0f);
    // With a width of 0 there is nothing to shrink, so a zero, a positive and a negative limit all
    // leave the scale at 1 by 1.
    for (float maxWidth : {0.0f, 50.0f, -5.0f}) {
        text.fitWidth(maxWidth, true);
        EXPECT_EQ(text.style().scale(), Vector2D(1, 1)) << maxWidth;
    }
    text.render(canvas);
    EXPECT_TRUE(canvas.seen().empty());
}

TEST_F(FormattedTextTest, FittingAWidthShrinksTheScale) {
    const struct {
        Vector2D scale;
        float maxWidth;
        bool uniform;
        Vector2D fitted;
    } cases[] = {
        {{1, 1}, 100, true, {0.5f, 0.5f}},
        {{1, 1}, 100, false, {0.5f, 1}},
        {{1, 2}, 100, true, {0.5f, 0.5f}},   // both from the x scale
        {{1, 1}, 200, true, {1, 1}},         // it fits already
        {{1, 1}, 400, false, {1, 1}},
    };
    // The text is 200 wide, so a limit of 100 gives an x scale of 0.5. A uniform fit copies that x
    // value to y rather than multiplying y by it, which is why a y scale of 2 also ends at 0.5. A
    // limit at or above the width leaves the scale alone and does not grow it.
    for (const auto& c : cases) {
        FormattedText text;
        text.setText(textOfWidth(200));
        text.style().setScale(c.scale);
        text.fitWidth(c.maxWidth, c.uniform);
        EXPECT_EQ(text.style().scale(), c.fitted) << c.maxWidth << (c.uniform ? " uniform" : "");
    }
}

TEST_F(FormattedTextTest, ClampingKeepsTheBoxInsideTheWindow) {
    // 800 by 600, margins 10 and 10; the text 100 by 20.
    const struct {
        Vector2D alignment;
        Vector2D position;
        Vector2D clamped;
    } cases[] = {
        {{0.5f, 0.5f}, {10, 300}, {60, 300}},
        {{0.5f, 0.5f}, {790, 595}, {740, 580}},
        {{0.5f, 0.5f}, {400, -50}, {400, 20}},
        {{0, 0.5f}, {750, 300}, {690, 300}},
        {{1, 1}, {50, 5}, {110, 30}},
        {{0.5f, 0.5f}, {400, 300}, {400, 300}},
    };
    // Alignment sets where the position sits on the box: at 0.5 in its middle, at 0 on its left
    // edge, at 1 on its right and higher-y edges. For example, at 0.5 a box centred on x 10 would
    // span -40 to 60, so it moves right until its left edge is at 10, giving 60. At y 595 it
    // reaches 605, past 600 less 10, so its centre drops to 580. With alignment 1, x 50 is the
    // right edge, so the left edge is at -50 and the right edge moves to 110.
    for (const auto& c : cases) {
        FormattedText text;
        text.setText(textOfWidth(100));
        text.style().setAlignment(c.alignment);
        text.setPosition(c.position);
        EXPECT_EQ(text.clampToScreen(10, 10), c.clamped) << c.position.x << " " << c.position.y;
        // clampToScreen only returns the corrected point; the text's own position stays where it
        // was set.
        EXPECT_EQ(text.position(), c.position);
    }
    // Too wide for the window: the left margin wins.
    FormattedText wide;
    wide.setText(textOfWidth(1000));
    wide.style().setAlignment(Vector2D(0, 0.5f));
    wide.setPosition(Vector2D(300, 300));
    // A box 1000 wide cannot fit the 780 between the margins, so the left edge is pinned at 10 and
    // the right edge overflows.
    EXPECT_EQ(wide.clampToScreen(10, 10).x, 10.0f);
}

TEST_F(FormattedTextTest, TheBoxBehindIsTheBoundsWithPadding) {
    FormattedText text;
    text.setText(textOfWidth(100));
    text.setPosition(Vector2D(200, 100));
    // Centred on (200, 100), the 100 by 20 box spans x 150 to 250 and y 90 to 110.
    EXPECT_EQ(text.bounds(), math::Rectangle(150, 90, 100, 20));
    text.fillBounds(canvas, Color(0, 0, 0, 0.5f), 5, 2);
    const std::vector<text_testing::Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);
    // Padding of 5 across and 2 down widens the box to x 145 to 255 and y 88 to 112. It is drawn
    // as one strip of four corners.
    EXPECT_EQ(strips[0].corners, (std::vector<Vector2D>{{145, 112}, {145, 88}, {255, 112}, {255, 88}}));
    EXPECT_EQ(strips[0].color, text_testing::packed(0, 0, 0, 0.5f));
}

TEST_F(FormattedTextTest, ReadingTakesTheStyleTextAndPosition) {
    FormattedText text;
    // With scale 2, "hello" measures 5 × 10 × 2 = 100.
    text.read(database, gui_testing::dictionary(u"( text: \"hello\" position: [ 5 6 ] scale: [ 2 2 ] )"));
    EXPECT_EQ(text.text().toUtf8(), "hello");
    EXPECT_EQ(text.position(), Vector2D(5, 6));
    EXPECT_EQ(text.width(), 100.0f);
    // A second read that has only a colour changes only the colour. The keys it lacks keep what
    // the first read set.
    text.read(database, gui_testing::dictionary(u"( color: [ 1 0 0 1 ] )"));
    EXPECT_EQ(text.text().toUtf8(), "hello");
    EXPECT_EQ(text.position(), Vector2D(5, 6));
    EXPECT_EQ(text.style().color(), Color(1, 0, 0, 1));
}

TEST_F(FormattedTextTest, TheBinaryFormKeepsTextAndStyleButNotPosition) {
    Font* named = addFont(u"named");
    FormattedText written(database, Symbol(u"named"));
    EXPECT_EQ(written.style().font(), named);
    written.setText(String(u"keep me"));
    written.setPosition(Vector2D(7, 8));
    written.style().setScale(Vector2D(3, 3));
    // The animation is set before writing, yet the copy read back below has none.
    written.style().setAnimation(new text::TextAnimation());
    const std::string bytes = testing_support::writtenBytes(
        [&](std::FILE* file) { return written.serialize(file); }, dir.file("text.bin"));

    writeDataFile("read.bin", bytes);
    file::BufferBinary in(string::fromUtf8(dir.file("read.bin")));
    FormattedText read;
    ASSERT_TRUE(read.deserialize(database, in));
    // atEnd shows that deserialize consumed the record exactly.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(read.text().toUtf8(), "keep me");
    EXPECT_EQ(read.style().font(), named);
    EXPECT_EQ(read.style().scale(), Vector2D(3, 3));
    EXPECT_EQ(read.style().animation(), nullptr);
    // The position is not in the record, so the new text keeps its default origin.
    EXPECT_EQ(read.position(), Vector2D(0, 0));

    // Cut short: refused, and the text keeps what it had.
    writeDataFile("cut.bin", bytes.substr(0, bytes.size() - 1));
    // This file holds the same record one byte short.
    file::BufferBinary cut(string::fromUtf8(dir.file("cut.bin")));
    FormattedText untouched;
    untouched.setText(String(u"before"));
    testing_support::CaptureStream quiet;
    EXPECT_FALSE(untouched.deserialize(database, cut));
    EXPECT_EQ(untouched.text().toUtf8(), "before");
    // The refused read leaves the scale at its default as well as the text.
    EXPECT_EQ(untouched.style().scale(), Vector2D(1, 1));
}

TEST_F(FormattedTextTest, CopyingTakesTextPositionAndStyle) {
    FormattedText from;
    from.setText(String(u"abc"));
    from.setPosition(Vector2D(1, 2));
    from.style().setUnderline(4);
    FormattedText to;
    to.copyFrom(from);
    EXPECT_EQ(to.text().toUtf8(), "abc");
    EXPECT_EQ(to.position(), Vector2D(1, 2));
    EXPECT_EQ(to.style().underline(), 4.0f);
    // widthOf measures with the copied style: two characters at scale 1 give 20.
    EXPECT_EQ(to.widthOf(String(u"ab")), 20.0f);
}

}  // namespace

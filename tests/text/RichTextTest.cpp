// Rich text: measuring into lines, alignment, the nodes' effect on drawing, the
// reveal, bounds and clamping, and the binary form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/BufferBinary.h"
#include "text/Font.h"
#include "text/Reveal.h"
#include "text/RichText.h"
#include "text/RichTextLayout.h"
#include "text/TextTesting.h"

namespace {

using math::Vector2D;
using text::RichText;
using text::richText::Layout;
using text_testing::Drawn;

class RichTextTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        addFont(u"font");   // every character 10 wide, a space 6; height 20, ascent 16
    }
    // Each layout line is returned as a (width, height) pair.
    static std::vector<Vector2D> lines(const Layout& layout) {
        std::vector<Vector2D> result;
        for (unsigned i = 0; i < layout.lineCount(); ++i) result.push_back(layout.lines().get(i));
        return result;
    }
    // The glyphs' lower-left corners.
    std::vector<Vector2D> places() {
        std::vector<Vector2D> result;
        // Glyph x and y are taken from the canvas record in drawing order.
        for (const Drawn& glyph : canvas.glyphs()) result.emplace_back(glyph.x, glyph.y);
        return result;
    }
    std::string record(const RichText& text) {
        // Serializes through a file and returns the bytes written.
        return testing_support::writtenBytes([&](std::FILE* file) { return text.serialize(file); },
                                             dir.file("rich.bin"));
    }
    bool readRecord(RichText& text, const std::string& bytes) {
        writeDataFile("read.bin", bytes);
        file::BufferBinary in(string::fromUtf8(dir.file("read.bin")));
        // A read counts as good only if deserialize succeeds and leaves no byte unread.
        return text.deserialize(database, in) && in.atEnd();
    }
};

TEST_F(RichTextTest, LeavesFillLinesUpToTheWrapWidth) {
    text::TextStyle style;
    struct Leaf {
        float width;
        bool space;
        bool lineBreak = false;
    };
    const struct {
        const char* name;
        float wrapWidth;
        std::vector<Leaf> leaves;
        std::vector<Vector2D> lines;
    } cases[] = {
        {"no wrap", -1, {{60, false}, {5, true}, {50, false}}, {{115, 20}}},
        {"a wrap of 0 is none", 0, {{60, false}, {5, true}, {50, false}}, {{115, 20}}},
        {"the trailing space stays", 100, {{60, false}, {5, true}, {50, false}}, {{65, 20}, {50, 20}}},
        {"no space starts a line", -1, {{5, true}, {60, false}}, {{60, 20}}},
        {"a leaf wider than the wrap", 100, {{120, false}}, {{0, 0}, {120, 20}}},
        {"two breaks", -1, {{10, false}, {0, false, true}, {0, false, true}, {10, false}},
         {{10, 20}, {0, 20}, {10, 20}}},
    };
    for (const auto& c : cases) {
        Layout layout;
        layout.setWrapWidth(c.wrapWidth);
        // reset takes the style before any leaf is added.
        layout.reset(style);
        for (const Leaf& leaf : c.leaves) {
            if (leaf.lineBreak)
                layout.newLine();
            else
                layout.add(leaf.width, 20, leaf.space);
        }
        // finish closes the last open line, so that line is counted.
        layout.finish();
        EXPECT_EQ(lines(layout), c.lines) << c.name;
    }
}

TEST_F(RichTextTest, WordsWrapAndLinesAreAtLeastAFontTall) {
    RichText text;
    text.setWrapWidth(100);
    text.setText(String(u"xxxxxx yyyyy <format { ( scale: [ 1 0.5 ] ) }>z</format>"));
    EXPECT_EQ(lines(text.layout()), (std::vector<Vector2D>{{66, 20}, {66, 20}}));
    text.setWrapWidth(-1);
    // Without a wrap it is all one line: 66 + 56 + 10 = 132.
    EXPECT_EQ(lines(text.layout()), (std::vector<Vector2D>{{132, 20}}));
    EXPECT_EQ(text.layout().maxLineWidth(), 132.0f);
    EXPECT_EQ(text.layout().totalWidth(), 132.0f);
}

TEST_F(RichTextTest, LinesAreDrawnDownFromThePositionAndAligned) {
    const struct {
        const char* name;
        std::int32_t alignment;
        float wrapWidth;
        std::vector<Vector2D> places;
    } cases[] = {
        // "xxxxxx" (60) and "yy" (20) on two lines, drawn from (100, 500).
        {"left", RichText::ALIGN_LEFT, -1, {{100, 480}, {150, 480}, {100, 460}, {110, 460}}},
        {"centred on the widest line", RichText::ALIGN_CENTER, -1, {{100, 480}, {150, 480}, {120, 460}, {130, 460}}},
        {"centred in the wrap width", RichText::ALIGN_CENTER, 100, {{120, 480}, {170, 480}, {140, 460}, {150, 460}}},
        {"right", RichText::ALIGN_RIGHT, 100, {{140, 480}, {190, 480}, {180, 460}, {190, 460}}},
    };
    // Lines are 20 tall, so the first is drawn at 500 - 20 = 480 and the second at 460. Centred
    // with no wrap, the 20-wide "yy" moves by (60 - 20) / 2 = 20 within the widest line. With a
    // wrap of 100, each line is centred in 100 instead: (100 - 60) / 2 = 20 and (100 - 20) / 2 =
    // 40. Right alignment moves the lines by 40 and 80.
    for (const auto& c : cases) {
        RichText text;
        text.setPosition(Vector2D(100, 500));
        text.setAlignment(c.alignment);
        text.setWrapWidth(c.wrapWidth);
        text.setText(String(u"xxxxxx<br/>yy"));
        // Clears the canvas record so each case sees only its own glyphs.
        canvas.forget();
        text.render(canvas);
        std::vector<Vector2D> found = places();
        ASSERT_EQ(found.size(), 8u) << c.name;
        // Glyphs 0 and 5 are the first and last x; 6 and 7 are the two y's.
        EXPECT_EQ((std::vector<Vector2D>{found[0], found[5], found[6], found[7]}), c.places) << c.name;
    }
}

TEST_F(RichTextTest, SpacesAtTheStartOfALineAreSkippedWhenDrawn) {
    RichText text;
    text.setText(String(u"  ab  cd"));
    text.render(canvas);
    // The two leading spaces are skipped, and the two between the words count as one 6-wide space:
    // a at 0, b at 10, c at 20 + 6 = 26. All are drawn one line height, 20, below the origin.
    EXPECT_EQ(places(), (std::vector<Vector2D>{{0, -20}, {10, -20}, {26, -20}, {36, -20}}));
    // The total leaves out the leading spaces: 10 + 10 + 6 + 10 + 10 = 46.
    EXPECT_EQ(text.layout().totalWidth(), 46.0f);
}

TEST_F(RichTextTest, ColourUnderlineAndFormatHoldForTheirChildren) {
    RichText text;
    text.setText(String(u"<color { [ 0 1 0 1 ] }>a</color>b<underline>c</underline>"
                        u"<format { ( scale: [ 2 2 ] ) }>d</format>e<billboard2D { ( size: [ 30 10 ] ) }/>f"));
    text.render(canvas);
    const std::vector<Drawn> glyphs = canvas.glyphs();
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_EQ(glyphs[0].color, text_testing::packed(0, 1, 0, 1));
    // The colour holds only inside its tag, so b has the default white.
    EXPECT_EQ(glyphs[1].color, text_testing::packed(1, 1, 1, 1));
    EXPECT_EQ(glyphs[3].w, 20.0f);   // d, twice the size
    EXPECT_EQ(glyphs[4].x, 50.0f);   // e after a, b, c and the wide d
    EXPECT_EQ(glyphs[5].w, 30.0f);   // the picture
    // After e the pen is at 60, and the 30-wide picture is centred there, at 60 - 15 = 45, while
    // still taking its 30 of width before f.
    EXPECT_EQ(glyphs[5].x, 45.0f);   // centred on where it starts
    EXPECT_EQ(glyphs[6].x, 90.0f);   // f after it
    const std::vector<Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);    // only c is underlined
    // Rendering applies the nodes' effects without leaving them in the text's own style.
    EXPECT_EQ(text.style().underline(), 0.0f);
    EXPECT_EQ(text.style().color(), Color(1, 1, 1, 1));
}

TEST_F(RichTextTest, TheRevealUncoversWordByWord) {
    RichText text;
    text.setText(String(u"aaaaa bbbbb ccccc"));   // 50, 6, 50, 6, 50: 162
    auto* reveal = new text::Reveal();
    reveal->read(gui_testing::dictionary(u"( speed: 100 )"));
    text.setReveal(reveal);
    // At speed 100, 0.8 seconds uncovers 80 pixels. "aaaaa" ends at 50 and the space at 56, so 24
    // pixels of "bbbbb" are shown, which is three of its characters, and none of "ccccc".
    text.update(0.8f);   // 80 pixels: all of a, b from 56 partly, not c
    text.render(canvas);
    EXPECT_EQ(canvas.glyphText(), "aaaaabbb");
    EXPECT_TRUE(text.isRevealing());
    text.finishReveal();
    // Once finished, the whole text is uncovered and the reveal no longer counts as running.
    EXPECT_FALSE(text.isRevealing());
    EXPECT_FLOAT_EQ(reveal->time, 1.63f);   // (162 + 1) / 100
    canvas.forget();
    text.render(canvas);
    EXPECT_EQ(canvas.glyphText(), "aaaaabbbbbccccc");

    // A reveal that does not move cannot be finished.
    auto* stuck = new text::Reveal();
    // At speed 0 no time reaches the end, so finishReveal leaves the time at 0 and the reveal
    // running.
    stuck->speed = 0.0f;
    text.setReveal(stuck);
    text.finishReveal();
    EXPECT_EQ(stuck->time, 0.0f);
    EXPECT_TRUE(text.isRevealing());
}

TEST_F(RichTextTest, BoundsAndClamping) {
    RichText text;
    // An empty text has an empty box at the origin.
    EXPECT_EQ(text.bounds(), math::Rectangle(0, 0, 0, 0));
    text.setWrapWidth(300);
    // The wrap width sets the box width even with no text.
    EXPECT_EQ(text.bounds(), math::Rectangle(0, 0, 300, 0));
    text.setText(String(u"x<br/>y"));
    // Two lines of 20 hang down from the position, so the box runs from y -40 to 0.
    EXPECT_EQ(text.bounds(), math::Rectangle(0, -40, 300, 40));
    text.setLineSpacing(7);   // only drawing changes
    // Line spacing changes neither the bounds nor the line count.
    EXPECT_EQ(text.bounds(), math::Rectangle(0, -40, 300, 40));
    EXPECT_EQ(text.layout().lineCount(), 2u);

    text.setPosition(Vector2D(600, 20));
    // At (600, 20) the 300 by 40 box reaches x 900 and reaches down to y -20. With margins 10 and
    // 20 it moves left to 490 and up to 60.
    EXPECT_EQ(text.clampToScreen(10, 20), Vector2D(490, 60));
    text.setPosition(Vector2D(-50, 700));
    // From (-50, 700) it moves right to x 10 and down until its top is at 600 - 20 = 580.
    EXPECT_EQ(text.clampToScreen(10, 20), Vector2D(10, 580));
}

TEST_F(RichTextTest, AlignmentNames) {
    EXPECT_EQ(RichText::alignmentFromName(Symbol(u"left")), 0);
    EXPECT_EQ(RichText::alignmentFromName(Symbol(u"center")), 1);
    EXPECT_EQ(RichText::alignmentFromName(Symbol(u"right")), 2);
    // An unrecognised name gives 0, the same as left.
    EXPECT_EQ(RichText::alignmentFromName(Symbol(u"justify")), 0);
}

TEST_F(RichTextTest, TheBinaryFormKeepsLayoutSettingsStyleAndSource) {
    RichText centred;
    centred.setAlignment(RichText::ALIGN_CENTER);
    centred.setText(String(u"hi"));
    const std::string bytes = record(centred);
    ASSERT_FALSE(bytes.empty());
    // The record starts with one byte ahead of the style. For a centred text with no other
    // settings, that byte must equal this fixed value.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 16u);
    const std::string style = testing_support::writtenBytes(
        [&](std::FILE* file) { return centred.style().serialize(file); }, dir.file("style.bin"));
    // The style's own serialized bytes follow that first byte unchanged.
    EXPECT_EQ(bytes.substr(1, style.size()), style);

    RichText written;
    written.setAlignment(RichText::ALIGN_RIGHT);
    written.setWrapWidth(120);
    written.setLineSpacing(3);
    written.style().setScale(Vector2D(2, 2));
    written.setText(String(u"<underline>one</underline> two"));
    RichText read;
    // In this round trip the settings, style, source markup, tree and lines all come back.
    ASSERT_TRUE(readRecord(read, record(written)));
    EXPECT_EQ(read.alignment(), RichText::ALIGN_RIGHT);
    EXPECT_EQ(read.wrapWidth(), 120.0f);
    EXPECT_EQ(read.lineSpacing(), 3.0f);
    EXPECT_EQ(read.style().scale(), Vector2D(2, 2));
    EXPECT_EQ(read.text().toUtf8(), "<underline>one</underline> two");
    EXPECT_EQ(text_testing::describe(read.root()), "P[U['one'] _ 'two']");
    EXPECT_EQ(lines(read.layout()), lines(written.layout()));

    // No alignment bit: the alignment stays as it was.
    RichText kept;
    kept.setAlignment(RichText::ALIGN_RIGHT);
    // A record of a zero first byte, then the style, then one zero byte is accepted. With no
    // alignment bit set, the earlier alignment stays, and the wrap width keeps its default of -1.
    ASSERT_TRUE(readRecord(kept, std::string(1, '\0') + style + std::string(1, '\0')));
    EXPECT_EQ(kept.alignment(), RichText::ALIGN_RIGHT);
    EXPECT_EQ(kept.wrapWidth(), -1.0f);

    // Cut short anywhere: refused, nothing changed.
    const std::string full = record(written);
    testing_support::CaptureStream quiet;
    // Every prefix, from no bytes up to one byte short of the record, is refused and leaves the
    // text and the wrap width as they were.
    for (std::size_t length = 0; length < full.size(); ++length) {
        RichText partial;
        partial.setText(String(u"before"));
        EXPECT_FALSE(readRecord(partial, full.substr(0, length))) << length;
        EXPECT_EQ(partial.text().toUtf8(), "before") << length;
        EXPECT_EQ(partial.wrapWidth(), -1.0f) << length;
    }
}

TEST_F(RichTextTest, WithoutASourceNothingIsDrawn) {
    RichText text;
    text.render(canvas);
    // update with no source starts no reveal.
    text.update(1.0f);
    EXPECT_TRUE(canvas.seen().empty());
    EXPECT_FALSE(text.isRevealing());
}

}  // namespace

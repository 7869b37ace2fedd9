// Text boxes: the layout into lines, editing by keys and typed characters, the
// cursor, limits and filter, and what a box draws.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/KeyCodes.h"
#include "text/TextBox.h"
#include "text/TextTesting.h"

namespace {

using math::Vector2D;
using text::TextBox;

// Records each notification as a line naming the event and the box's text at that moment.
class Listener : public text::TextBoxListener {
public:
    void textChanged(TextBox* box) override { heard.push_back("changed " + box->text().toUtf8()); }
    void textEntered(TextBox* box) override { heard.push_back("entered " + box->text().toUtf8()); }
    std::vector<std::string> heard;
};

class TextBoxTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        addFont(u"font");   // every character 10 wide, a space 6; height 20
        made = std::make_unique<TextBox>();   // after the font, which its style takes
        // Every test's box reports to this one listener.
        made->addListener(&listener);
    }
    void TearDown() override {
        // The box is destroyed before the fixture's own teardown, the reverse of the order in
        // which it was made after the font.
        made.reset();
        TextFixture::TearDown();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        // A line that ends in a line feed is marked with "|", so a trailing empty line shows as
        // "".
        for (const TextBox::Line& line : box().lines())
            result.push_back(line.text.toUtf8() + (line.endsWithNewline ? "|" : ""));
        return result;
    }
    void type(const char* characters) {
        // The cast through unsigned char keeps bytes above 127 from being passed as negative
        // codes.
        for (const char* c = characters; *c; ++c) box().insertCharacter(static_cast<unsigned char>(*c));
    }

    std::unique_ptr<TextBox> made;
    TextBox& box() const { return *made; }
    Listener listener;
};

TEST_F(TextBoxTest, TheLayoutBreaksAtWordsAndSplitsLongOnes) {
    const struct {
        const char* name;
        const char16_t* text;
        float maxWidth;
        int maxChars;
        std::vector<std::string> lines;
    } cases[] = {
        {"no limits", u"hello world", -1, -1, {"hello world"}},
        // 'hello ' is 56 wide, with 'world' 106: the space stays on the first line.
        {"a width between", u"hello world", 80, -1, {"hello ", "world"}},
        {"a word split by count", u"abcdefgh", -1, 3, {"abc", "def", "gh"}},
        {"the next word starts a line", u"abcde f", -1, 3, {"abc", "de", " f"}},
        {"a word split by width", u"abcdefgh", 35, -1, {"abc", "def", "gh"}},
        {"a trailing line feed", u"a\n", -1, -1, {"a|", ""}},
        {"line feeds", u"a\n\nb", -1, -1, {"a|", "|", "b"}},
        // A character wider than the line, or no characters allowed at all,
        // still ends: one character per line.
        {"a character wider than the line", u"ab", 5, -1, {"a", "b"}},
        {"a zero count", u"ab c", -1, 0, {"a", "b", " ", "c"}},
        {"a negative count", u"ab", -1, -4, {"a", "b"}},
    };
    // With width 80, "hello " is 5 × 10 + 6 = 56. In "abcde f" with a count of 3, "de" ends a line
    // and the space goes with "f" to the next. A width of 35 allows three 10-wide characters. A
    // trailing line feed leaves an empty last line. A count of -1 means no limit, while -4 splits
    // like 0, one character a line.
    for (const auto& c : cases) {
        // The same box is reused, and both limits are set before the text so that the layout uses
        // them.
        box().setMaxWidth(c.maxWidth);
        box().setMaxChars(c.maxChars);
        box().setText(String(c.text));
        EXPECT_EQ(lines(), c.lines) << c.name;
    }
    // setText notifies no listener.
    EXPECT_TRUE(listener.heard.empty());   // setText tells no one
}

TEST_F(TextBoxTest, TypingAddsCharactersWithinTheLimits) {
    box().setMaxWidth(35);   // three characters a line
    box().setMaxLines(2);
    type("abcdef");
    EXPECT_EQ(lines(), (std::vector<std::string>{"abc", "def"}));
    // Each typed character brings one "changed".
    EXPECT_EQ(listener.heard.size(), 6u);
    EXPECT_EQ(listener.heard.back(), "changed abcdef");
    // A seventh character would start a third line: consumed, refused, no news.
    listener.heard.clear();
    EXPECT_TRUE(box().insertCharacter(u'g'));
    EXPECT_EQ(box().text().toUtf8(), "abcdef");
    EXPECT_TRUE(listener.heard.empty());
    // The cursor stays at the end of the second line, after "def".
    EXPECT_EQ(box().cursorLine(), 1u);
    EXPECT_EQ(box().cursorColumn(), 3u);
}

TEST_F(TextBoxTest, CountLimitsFiltersAndControlCharacters) {
    box().setMaxChars(5);
    type("12345");
    listener.heard.clear();
    // With five characters held, a sixth is consumed (true) but not added and not reported.
    EXPECT_TRUE(box().insertCharacter(u'6'));   // consumed and ignored
    EXPECT_EQ(box().text().toUtf8(), "12345");
    EXPECT_TRUE(listener.heard.empty());

    TextBox digits;
    digits.setFilter(String(u"0123456789"));
    // A character outside the filter is refused with false, unlike a character refused by a limit.
    EXPECT_FALSE(digits.insertCharacter(u'a'));
    EXPECT_TRUE(digits.insertCharacter(u'7'));
    // Control codes and codes past the typed range are refused, whatever the filter.
    EXPECT_FALSE(digits.insertCharacter(7));     // a control character
    EXPECT_FALSE(digits.insertCharacter(300));   // beyond the typed range
    digits.setText(String(u"a1b2"));
    // setText applies the filter too, dropping "a" and "b".
    EXPECT_EQ(digits.text().toUtf8(), "12");

    // A limit of no characters admits nothing.
    TextBox none;
    none.setMaxChars(0);
    // Limits of 0 and -3 both admit nothing, yet insertCharacter still reports each character as
    // consumed.
    EXPECT_TRUE(none.insertCharacter(u'x'));
    none.setMaxChars(-3);
    EXPECT_TRUE(none.insertCharacter(u'x'));
    EXPECT_EQ(none.text().numChars(), 0u);

    // A box that is not editable takes nothing.
    TextBox fixed;
    fixed.setEditable(false);
    // A box that is not editable returns false, so the character is left unconsumed.
    EXPECT_FALSE(fixed.insertCharacter(u'x'));
}

TEST_F(TextBoxTest, ReturnTypesALineFeedAndSetTextKeepsEverything) {
    box().setMaxLines(1);
    // setText ignores the line limit, so all three lines stay.
    box().setText(String(u"a\nb\nc"));   // beyond the limit, kept all the same
    EXPECT_EQ(box().lineCount(), 3u);
    box().setMaxLines(-1);
    box().setText(String(u"a"));
    box().setCursor(0, 1);
    EXPECT_TRUE(box().insertCharacter(framework::KEY_RETURN));
    EXPECT_TRUE(box().insertCharacter(framework::KEY_KEYPAD_ENTER));
    // Return and keypad Enter each insert a line feed after "a".
    EXPECT_EQ(box().text().toUtf8(), "a\n\n");
    EXPECT_EQ(box().cursorLine(), 2u);   // the cursor can stand on the empty last line
    EXPECT_EQ(box().cursorColumn(), 0u);
}

TEST_F(TextBoxTest, KeysMoveTheCursorAndEdit) {
    using K = framework::Key;
    const int ctrl = framework::MODIFIER_LEFT_CTRL;
    const struct {
        const char* name;
        std::int32_t key;
        std::int32_t modifiers;
        unsigned startLine, startColumn;
        const char* text;
        unsigned line, column;
    } cases[] = {
        // The text is "ab" / "cd" / "" (the second line ends in a line feed).
        {"backspace joins the lines", K::KEY_BACKSPACE, 0, 1, 0, "abcd\n", 0, 2},
        {"backspace in a line", K::KEY_BACKSPACE, 0, 1, 2, "ab\nc\n", 1, 1},
        {"backspace at the start", K::KEY_BACKSPACE, 0, 0, 0, "ab\ncd\n", 0, 0},
        {"delete joins the lines", K::KEY_DELETE, 0, 0, 2, "abcd\n", 0, 2},
        {"delete at the end", K::KEY_DELETE, 0, 2, 0, "ab\ncd\n", 2, 0},
        {"up", K::KEY_UP, 0, 1, 2, "ab\ncd\n", 0, 2},
        {"up on the first line", K::KEY_UP, 0, 0, 1, "ab\ncd\n", 0, 1},
        {"down onto the empty line", K::KEY_DOWN, 0, 1, 2, "ab\ncd\n", 2, 0},
        {"down on the last line", K::KEY_DOWN, 0, 2, 0, "ab\ncd\n", 2, 0},
        {"home", K::KEY_HOME, 0, 1, 2, "ab\ncd\n", 1, 0},
        {"end", K::KEY_END, 0, 1, 0, "ab\ncd\n", 1, 2},
        {"ctrl left", K::KEY_LEFT, ctrl, 1, 1, "ab\ncd\n", 1, 0},
        {"ctrl right", K::KEY_RIGHT, framework::MODIFIER_RIGHT_CTRL, 1, 1, "ab\ncd\n", 1, 2},
        {"left to the previous line", K::KEY_LEFT, 0, 1, 0, "ab\ncd\n", 0, 2},
        {"left at the start", K::KEY_LEFT, 0, 0, 0, "ab\ncd\n", 0, 0},
        {"right to the next line", K::KEY_RIGHT, 0, 0, 2, "ab\ncd\n", 1, 0},
        {"right at the end", K::KEY_RIGHT, 0, 2, 0, "ab\ncd\n", 2, 0},
        {"another key", K::KEY_F1, 0, 1, 1, "ab\ncd\n", 1, 1},
    };
    for (const auto& c : cases) {
        box().setText(String(u"ab\ncd\n"));
        box().setCursor(c.startLine, c.startColumn);
        listener.heard.clear();
        // handleKey returns true for every key in the table, F1 included.
        EXPECT_TRUE(box().handleKey(c.key, c.modifiers)) << c.name;
        EXPECT_EQ(box().text().toUtf8(), c.text) << c.name;
        EXPECT_EQ(box().cursorLine(), c.line) << c.name;
        EXPECT_EQ(box().cursorColumn(), c.column) << c.name;
        EXPECT_EQ(listener.heard.size(), 1u) << c.name;   // every key is news
    }
}

TEST_F(TextBoxTest, AReadOnlyBoxMovesButDoesNotEdit) {
    box().setText(String(u"ab"));
    box().setEditable(false);
    box().setCursor(0, 2);
    box().handleKey(framework::KEY_BACKSPACE, 0);
    box().handleKey(framework::KEY_LEFT, 0);
    EXPECT_EQ(box().text().toUtf8(), "ab");
    // Backspace changes nothing in a read-only box, but Left still moves the cursor from 2 to 1.
    EXPECT_EQ(box().cursorColumn(), 1u);
}

TEST_F(TextBoxTest, AClickPutsTheCursorAtTheNearestCharacter) {
    box().setText(String(u"abc\nde\nf"));   // lines at y -10, -32, -54
    const struct {
        Vector2D point;
        unsigned line, column;
    } cases[] = {
        {{0, -10}, 0, 0},    {{14, -10}, 0, 1},   {{16, -10}, 0, 2},   // nearer the next boundary
        {{500, -5}, 0, 3},   {{-20, -30}, 1, 0},  {{12, -40}, 1, 1},
        {{8, -200}, 2, 1},   {{24, -21}, 0, 2},   // halfway between two lines: the first wins
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(box().placeCursor(c.point));
        EXPECT_EQ(box().cursorLine(), c.line) << c.point.x << " " << c.point.y;
        EXPECT_EQ(box().cursorColumn(), c.column) << c.point.x << " " << c.point.y;
    }
    TextBox inert;
    inert.setEditable(false);
    inert.setShowCursor(false);
    // With no editing and no cursor shown, a click is not taken.
    EXPECT_FALSE(inert.placeCursor(Vector2D(0, 0)));
}

TEST_F(TextBoxTest, TheCursorBlinksAndStandsAfterItsCharacters) {
    box().setText(String(u"abc\nde"));
    box().setCursor(1, 1);
    box().update(0.1f);
    EXPECT_EQ(box().cursorPosition(), Vector2D(11, -32));
    EXPECT_TRUE(box().isCursorOn());
    box().update(0.5f);
    // Another half second later, the blink has turned the cursor off.
    EXPECT_FALSE(box().isCursorOn());
    box().renderCursor(canvas);
    // While the cursor is off, renderCursor draws nothing.
    EXPECT_TRUE(canvas.seen().empty());
    box().handleKey(framework::KEY_F1, 0);   // any key shows the cursor again
    EXPECT_TRUE(box().isCursorOn());
    box().renderCursor(canvas);
    const std::vector<text_testing::Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);
    // The cursor is a bar from x 10 to 12 and from y -22 to -42, 20 tall around the line middle at
    // -32.
    EXPECT_EQ(strips[0].corners, (std::vector<Vector2D>{{10, -22}, {10, -42}, {12, -22}, {12, -42}}));
}

TEST_F(TextBoxTest, ABoxDrawsItsOutlineFillAndLines) {
    box().read(gui_testing::dictionary(u"( boxSize: [ 100 60 ] text: \"ab\\ncd\" alignment: [ 0 0.5 ] )"));
    // The box rectangle is 100 by 60, centred on the origin, so it starts at (-50, -30).
    EXPECT_EQ(box().boxRect(), math::Rectangle(-50, -30, 100, 60));
    box().render(canvas);
    const std::vector<text_testing::Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 5u);   // four outline edges, then the fill
    EXPECT_EQ(strips[4].corners, (std::vector<Vector2D>{{-50, 30}, {-50, -30}, {50, 30}, {50, -30}}));
    EXPECT_EQ(strips[4].color, text_testing::packed(1, 1, 1, 1));
    EXPECT_EQ(canvas.glyphText(), "abcd");
    const std::vector<text_testing::Drawn> glyphs = canvas.glyphs();
    EXPECT_EQ(Vector2D(glyphs[0].x, glyphs[0].y), Vector2D(0, -18));   // line 0's middle, -10, less half the ascent
    EXPECT_EQ(Vector2D(glyphs[2].x, glyphs[2].y), Vector2D(0, -40));

    canvas.forget();
    box().setEditable(false);
    box().render(canvas);
    // A box that is not editable is filled grey instead of white.
    EXPECT_EQ(canvas.strips()[4].color, text_testing::packed(0.7f, 0.7f, 0.7f, 1));
}

TEST_F(TextBoxTest, ARuledBoxDrawsTheSlotsItsLimitsAllow) {
    const struct {
        int maxLines, maxHeight;
        unsigned rules;
    } cases[] = {{-1, -1, 0}, {3, -1, 3}, {-1, 100, 4}, {5, 100, 5}, {2, 21, 2}};
    // With neither limit there are no rules, and with only maxHeight 100 four fit. When both
    // limits are set, the line count decides: 5 over a height that alone allows 4, and 2 over a
    // height of 21.
    for (const auto& c : cases) {
        TextBox ruled;
        ruled.read(gui_testing::dictionary(u"( style: 'underline' boxSize: [ 100 100 ] )"));
        ruled.setMaxLines(c.maxLines);
        ruled.setMaxHeight(c.maxHeight);
        canvas.forget();
        ruled.render(canvas);
        EXPECT_EQ(canvas.strips().size(), c.rules) << c.maxLines << " " << c.maxHeight;
    }
    TextBox plain;
    plain.read(gui_testing::dictionary(u"( style: 'none' maxLines: 3 )"));
    canvas.forget();
    plain.render(canvas);
    // Style 'none' draws no strips at all, neither rules nor outline.
    EXPECT_TRUE(canvas.strips().empty());
}

TEST_F(TextBoxTest, ReadingTakesTheKeysAndTellsTheListeners) {
    box().read(gui_testing::dictionary(
        u"( text: \"a1b2\" filter: \"12\" maxChars: 8 maxWidth: 50 maxLines: 2 maxHeight: 70 scale: [ 2 2 ] "
        u"color: [ 1 0 0 1 ] showCursor: 'false' boxPosition: [ 1 2 ] style: 'sparkle' editable: 'false' "
        u"changed: 'true' entered: 'true' )"));
    EXPECT_EQ(box().text().toUtf8(), "a1b2");   // the text came before the filter
    EXPECT_EQ(box().filter().toUtf8(), "12");
    EXPECT_EQ(box().maxChars(), 8);
    EXPECT_EQ(box().maxWidth(), 50.0f);
    EXPECT_EQ(box().maxLines(), 2);
    EXPECT_EQ(box().maxHeight(), 70);
    EXPECT_EQ(box().textStyle().scale(), Vector2D(2, 2));
    EXPECT_EQ(box().textStyle().color(), Color(1, 0, 0, 1));
    EXPECT_FALSE(box().showsCursor());
    EXPECT_EQ(box().boxPosition(), Vector2D(1, 2));
    // The unknown style name 'sparkle' leaves the plain box style.
    EXPECT_EQ(box().boxStyle(), TextBox::BOX_STYLE_BOX);
    EXPECT_FALSE(box().isEditable());
    // Giving 'true' for changed and entered makes the read tell the listeners, changed first.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"changed a1b2", "entered a1b2"}));
    // Laid out again with the limits read: 20 per character, so two a line.
    EXPECT_EQ(lines(), (std::vector<std::string>{"a1", "b2"}));
}

}  // namespace

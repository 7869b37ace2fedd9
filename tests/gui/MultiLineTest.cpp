// The multi-line list: what fits and what scrolls, its slider, selection by
// mouse, keys and type-ahead, its scripts, an index past the lines, and the
// lines it draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "gui/GuiTesting.h"
#include "gui/MultiLine.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/Slider.h"
#include "text/TextTesting.h"

namespace {

using framework::Event;
using gui_testing::keyEvent;
using gui_testing::mouseEvent;
using gui_testing::takeNotes;
using Notes = std::vector<std::string>;

// "line0" to "line<n - 1>".
std::u16string numberedLines(int n) {
    std::u16string lines = u"[";
    for (int i = 0; i < n; ++i) lines += u" \"line" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"\"";
    return lines + u" ]";
}

class MultiLineTest : public text_testing::TextFixture {
protected:
    // A list 100 by 100 at the page's middle, scrolled to the top: its window
    // spans x 350 to 450 and y 200 to 300 on the screen; its scripts note
    // what ran. (The contents are read before the window size, so without
    // "percent" the first selection would scroll as if no line fitted.)
    GUI::MultiLine* list(const std::u16string& keys) {
        if (openedPage) GUI::PageManager::destroyInstance();
        const std::u16string source = u"( name: 'list' windowSize: [ 100 100 ] percent: 0 onSelect: { 'select' note } "
                                      u"onDeselect: { 'deselect' note } onDoubleClick: { 'double' note } " +
                                      keys + u" )";
        GUI::MultiLine* made = openPageWith<GUI::MultiLine>(source.c_str());
        gui_testing::notes().clear();
        return made;
    }
    bool press(std::int32_t key, std::int32_t modifiers = 0) {
        return openedPage->handleEvent(keyEvent(Event::KEY_DOWN, key, modifiers));
    }
};

TEST_F(MultiLineTest, TwelveLinesInAHundredPixels) {
    GUI::MultiLine* twelve = list(u"contents: " + numberedLines(12));
    EXPECT_EQ(twelve->visibleLineCount(), 5);
    EXPECT_EQ(twelve->hiddenLineCount(), 7);
    EXPECT_FLOAT_EQ(twelve->pageFraction(), 5.0f / 12);
    openedPage->update(0.033f);
    EXPECT_TRUE(twelve->slider().isVisible());
    EXPECT_FLOAT_EQ(twelve->slider().percentVisible(), 5.0f / 12);
    // Beside the window, as tall as it.
    EXPECT_EQ(twelve->slider().position(), math::Vector2D(70, -50));
    EXPECT_FLOAT_EQ(twelve->slider().extent(), 50);

    // Half way down: line 3 is 3.5 lines (70 pixels) further up than at the top.
    twelve->setPercent(0.5f);
    EXPECT_EQ(twelve->lineRectangle(3), math::Rectangle(-50, -10, 100, 20));
    EXPECT_FLOAT_EQ(twelve->slider().percent(), 0.5f);

    GUI::MultiLine* four = list(u"contents: " + numberedLines(4));
    openedPage->update(0.033f);
    EXPECT_EQ(four->hiddenLineCount(), 0);
    EXPECT_FALSE(four->slider().isVisible());
    GUI::MultiLine* none = list(u"");
    EXPECT_EQ(none->hiddenLineCount(), -1);
    EXPECT_EQ(none->visibleLineCount(), 0);
}

TEST_F(MultiLineTest, ScrollingToTheSelectionBringsItToTheNearerEdge) {
    GUI::MultiLine* lines = list(u"contents: " + numberedLines(12));
    const struct {
        const char16_t* keys;
        float percent;
    } steps[] = {
        {u"( selectionIndex: 9 )", 5.0f / 7},   // to the bottom
        {u"( selectionIndex: 2 )", 2.0f / 7},   // to the top
        {u"( selectionIndex: 4 )", 2.0f / 7},   // already shown
        {u"( selectionIndex: 11 )", 1.0f},
        {u"( selectionIndex: 0 )", 0.0f},
        {u"( percent: 7 )", 1.0f},              // clamped
        {u"( percent: -1 )", 0.0f},
    };
    for (const auto& step : steps) {
        lines->read(gui_testing::dictionary(step.keys));
        EXPECT_FLOAT_EQ(lines->percent(), step.percent) << String(step.keys).toUtf8();
    }
    // Page keys move by the lines that fit.
    EXPECT_TRUE(press(framework::KEY_PAGE_DOWN));
    EXPECT_EQ(lines->selection(), 5);
    EXPECT_FLOAT_EQ(lines->percent(), 1.0f / 7);
    EXPECT_TRUE(press(framework::KEY_PAGE_DOWN));
    EXPECT_TRUE(press(framework::KEY_PAGE_DOWN));
    EXPECT_EQ(lines->selection(), 11);
    EXPECT_TRUE(press(framework::KEY_PAGE_UP));
    EXPECT_EQ(lines->selection(), 6);
    EXPECT_FLOAT_EQ(lines->percent(), 6.0f / 7);   // line 6 at the top
    // The slider's pages move by the page fraction, the wheel by a line.
    lines->sliderPageBack(&lines->slider());
    EXPECT_FLOAT_EQ(lines->percent(), 6.0f / 7 - 5.0f / 12);
    lines->sliderPageForward(&lines->slider());
    EXPECT_FLOAT_EQ(lines->percent(), 6.0f / 7);
    lines->sliderPageForward(&lines->slider());
    EXPECT_FLOAT_EQ(lines->percent(), 1.0f);
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 250, GUI::MultiLine::WHEEL_BACK)));
    EXPECT_FLOAT_EQ(lines->percent(), 6.0f / 7);
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 250, GUI::MultiLine::WHEEL_FORWARD)));
    EXPECT_FLOAT_EQ(lines->percent(), 1.0f);
}

TEST_F(MultiLineTest, UpAndDownStopAtTheEdges) {
    GUI::MultiLine* lines = list(u"contents: [ \"a\" \"b\" \"c\" ] selectionIndex: -1");
    const struct {
        std::int32_t key;
        std::int32_t selection;
        Notes notes;
    } steps[] = {
        {framework::KEY_UP, -1, {}},
        {framework::KEY_DOWN, 0, {"select"}},   // nothing selected: the first line
        {framework::KEY_UP, 0, {}},
        {framework::KEY_DOWN, 1, {"select"}},
        {framework::KEY_DOWN, 2, {"select"}},
        {framework::KEY_DOWN, 2, {}},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(press(step.key)) << step.key;
        EXPECT_EQ(lines->selection(), step.selection) << step.key;
        EXPECT_EQ(takeNotes(), step.notes) << step.key;
    }
}

TEST_F(MultiLineTest, TypedLettersSelectTheLongestMatch) {
    GUI::MultiLine* lines = list(u"contents: [ \"Apple\" \"banana\" \"Bread\" ]");
    EXPECT_EQ(lines->selection(), 0);
    takeNotes();
    EXPECT_TRUE(press('b', framework::MODIFIER_LEFT_SHIFT));
    EXPECT_EQ(lines->selection(), 1);
    openedPage->update(0.5f);
    EXPECT_TRUE(press('r'));
    EXPECT_EQ(lines->selection(), 2);   // two characters in common beat one
    EXPECT_TRUE(press('z'));
    EXPECT_EQ(lines->selection(), 2);
    EXPECT_EQ(lines->typeAhead().toUtf8(), "Brz");
    EXPECT_EQ(takeNotes(), (Notes{"select", "select", "select"}));

    openedPage->update(1.1f);
    EXPECT_EQ(lines->typeAhead().toUtf8(), "");
    EXPECT_FALSE(press('q'));
    EXPECT_EQ(lines->selection(), 2);
    EXPECT_EQ(takeNotes(), Notes{});
    EXPECT_FALSE(press(framework::KEY_F1));   // no character: the widget's own handling
}

TEST_F(MultiLineTest, ClicksSelectAndADoubleClickOnTheSelectedLineRunsItsScript) {
    GUI::MultiLine* lines = list(u"contents: " + numberedLines(12));
    takeNotes();
    // Line 1 spans y 260 to 280 at the top position.
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 270)));
    EXPECT_EQ(lines->selection(), 1);
    EXPECT_EQ(openedPage->keyboardFocus(), lines);
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 270, framework::MOUSE_BUTTON_LEFT, 2)));
    EXPECT_EQ(takeNotes(), (Notes{"select", "double"}));
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 250, framework::MOUSE_BUTTON_LEFT, 2)));
    EXPECT_EQ(lines->selection(), 2);
    EXPECT_EQ(takeNotes(), Notes{"select"});
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 150)));   // below the window
    EXPECT_FALSE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 250, framework::MOUSE_BUTTON_MIDDLE)));

    // New contents keep the index within the new lines.
    lines->read(gui_testing::dictionary(u"( selectionIndex: 7 )"));
    takeNotes();
    lines->read(gui_testing::dictionary(u"( contents: [ \"x\" 2 'y' ] )"));
    EXPECT_EQ(lines->selection(), 2);
    EXPECT_EQ(lines->line(1).toUtf8(), "2");
    EXPECT_EQ(lines->line(2).toUtf8(), "y");
    EXPECT_EQ(takeNotes(), (Notes{"deselect", "select"}));

    // A list that is not selectable takes clicks without selecting, and leaves keys to the widget.
    lines->read(gui_testing::dictionary(u"( selectable: 'false' onKeyPress: { pop pop 'key' note 'true' } )"));
    EXPECT_TRUE(openedPage->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 290)));
    EXPECT_EQ(lines->selection(), 2);
    EXPECT_TRUE(press(framework::KEY_UP));
    EXPECT_EQ(lines->selection(), 2);
    EXPECT_EQ(takeNotes(), Notes{"key"});
}

TEST_F(MultiLineTest, ASelectionPastTheLinesIsKeptButNamesNoLine) {
    addFont(u"fontSystem");
    GUI::MultiLine* lines = list(u"contents: " + numberedLines(3) + u" selectionIndex: 20");
    EXPECT_EQ(lines->selection(), 20);
    bang::Dictionary written;
    lines->write(written);
    EXPECT_EQ(*written.lookup(Symbol(u"selectionIndex")), bang::Token(20.0f));
    EXPECT_EQ(written.lookup(Symbol(u"selection")), nullptr);
    openedPage->render(canvas);
    for (const text_testing::Drawn& strip : canvas.strips())
        EXPECT_NE(strip.color, text_testing::packed(0.3f, 0.3f, 0.7f, 1.0f)) << "a line is marked";
    EXPECT_EQ(canvas.glyphText(), "linealineblinec");
    // Down from there changes nothing; Up walks back.
    EXPECT_TRUE(press(framework::KEY_DOWN));
    EXPECT_EQ(lines->selection(), 20);

    lines->read(gui_testing::dictionary(u"( selectionIndex: 1 )"));
    written = bang::Dictionary();
    lines->write(written);
    EXPECT_EQ(*written.lookup(Symbol(u"selection")), bang::Token(String(u"lineb")));
    canvas.forget();
    openedPage->render(canvas);
    int marked = 0;
    for (const text_testing::Drawn& strip : canvas.strips())
        if (strip.color == text_testing::packed(0.3f, 0.3f, 0.7f, 1.0f)) ++marked;
    EXPECT_EQ(marked, 1);
}

TEST_F(MultiLineTest, OnlyTheLinesInTheWindowAreDrawn) {
    addFont(u"fontSystem");
    GUI::MultiLine* lines = list(u"contents: " + numberedLines(12) + u" align: 'left'");
    EXPECT_EQ(lines->alignment(), GUI::MultiLine::ALIGN_LEFT);
    openedPage->render(canvas);
    // Line 5 only touches the window's bottom edge; the clip keeps it out.
    EXPECT_EQ(canvas.glyphText(), "linealineblineclinedlineelinef");
    const std::vector<text_testing::Drawn> glyphs = canvas.glyphs();
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(glyphs.front().x, 355);   // 5 pixels in from the window's left edge
    canvas.forget();
    lines->setPercent(1.0f);
    openedPage->render(canvas);
    EXPECT_EQ(canvas.glyphText(), "lineglinehlineilinejlineklinel");
}

}  // namespace

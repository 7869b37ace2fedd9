// The text box widget (keys and characters only with the focus, its scripts,
// what it writes) and the rich-text widget (a parsed paragraph placed by its
// alignment, its reveal, its fonts preloaded, its binary state).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/RichTextWidget.h"
#include "gui/TextBoxWidget.h"
#include "surface/Surface.h"
#include "support/TestSupport.h"
#include "text/Reveal.h"
#include "text/TextTesting.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace {

using framework::Event;
using gui_testing::keyEvent;
using gui_testing::mouseEvent;
using gui_testing::takeNotes;
using Notes = std::vector<std::string>;
using text_testing::Drawn;

// ---- the text box widget -------------------------------------------------------------------------

class TextBoxWidgetTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        addFont(u"font");   // the boxes' default font: every character 10 wide
    }
    // A box 200 by 60 around the page's middle (400, 300), and below it a
    // widget that notes what reaches it, offered events after the box.
    GUI::TextBoxWidget* box(const char16_t* boxKeys) {
        // The page is kept in openedPage so send and the tests can reach it; its middle, (400,
        // 300), is the origin the box's rectangle is placed from.
        openedPage = addPage(u"menu");
        // Size 50 by 50 at offset (0, -200) puts the neighbour's middle at screen (400, 100), well
        // clear of the box, which spans y 270 to 330.
        neighbour = gui_testing::recordingWidget(log, u"neighbour", 50, 50, 0, -200);
        // Children are offered events last child first, so adding the neighbour before the box
        // lets the box see each event before the neighbour does.
        openedPage->addChild(neighbour);
        auto* made = new GUI::TextBoxWidget();
        // The box's rectangle runs from (-100, -30) for 200 by 60 around the widget's origin, and
        // its onChange and onEnter procedures push 'change' and 'enter' on the notes list; each
        // test's own textBox keys are spliced into the textBox dictionary.
        made->read(gui_testing::dictionary(
            (std::u16string(u"( name: 'box' onChange: { 'change' note } onEnter: { 'enter' note } textBox: ( "
                            u"boxSize: [ 200 60 ] boxPosition: [ -100 -30 ] ") +
             boxKeys + u" ) )")
                .c_str()));
        openedPage->addChild(made);
        // The page is opened before any event is sent, since a page that is not open takes no
        // events.
        openedPage->open();
        // Any notes from building and opening are dropped, so each test counts only what its own
        // steps cause.
        gui_testing::notes().clear();
        return made;
    }
    // True when some widget of the page consumed the event.
    bool send(const Event& event) { return openedPage->handleEvent(event); }

    std::vector<std::string> log;   // outlives the pages
    gui_testing::RecordingWidget* neighbour = nullptr;
};

TEST_F(TextBoxWidgetTest, KeysReachTheBoxOnlyWithTheFocus) {
    GUI::TextBoxWidget* widget = box(u"");
    // No widget has the focus yet, so the character and the backspace are left unconsumed and the
    // text stays empty.
    EXPECT_FALSE(send(keyEvent(Event::CHARACTER, 'a')));
    EXPECT_FALSE(send(keyEvent(Event::KEY_DOWN, framework::KEY_BACKSPACE)));
    EXPECT_EQ(widget->textBox().text().toUtf8(), "");

    // A press at the page's middle lands inside the box, which takes the focus and consumes the
    // press.
    EXPECT_TRUE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_TRUE(widget->hasFocus());
    EXPECT_TRUE(send(keyEvent(Event::CHARACTER, 'h')));
    EXPECT_TRUE(send(keyEvent(Event::CHARACTER, 'i')));
    // Typing 'h' and 'i' and then deleting the 'i' leaves "h", and each of the three edits runs
    // onChange once.
    EXPECT_TRUE(send(keyEvent(Event::KEY_DOWN, framework::KEY_BACKSPACE)));
    EXPECT_EQ(widget->textBox().text().toUtf8(), "h");
    EXPECT_EQ(takeNotes(), (Notes{"change", "change", "change"}));

    // A press elsewhere takes the focus away and still reaches the other widget.
    log.clear();
    // At (400, 100) the press misses the box but hits the neighbour, which records it without
    // consuming it, so the page reports false.
    EXPECT_FALSE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 100)));
    EXPECT_FALSE(widget->hasFocus());
    EXPECT_EQ(log, std::vector<std::string>{"neighbour mouseDown"});
    // With the focus gone, the box ignores the character and keeps "h".
    EXPECT_FALSE(send(keyEvent(Event::CHARACTER, 'x')));
    EXPECT_EQ(widget->textBox().text().toUtf8(), "h");
}

TEST_F(TextBoxWidgetTest, ABoxThatTakesNoClickLeavesTheFocusWhereItWas) {
    // With editing and the cursor both turned off, the box does not take a press.
    GUI::TextBoxWidget* widget = box(u"editable: 'false' showCursor: 'false'");
    // The neighbour holds the focus first, so the test can see that the press on the box leaves it
    // there.
    openedPage->setKeyboardFocus(neighbour);
    EXPECT_FALSE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_EQ(openedPage->keyboardFocus(), neighbour);
    EXPECT_FALSE(widget->hasFocus());
}

TEST_F(TextBoxWidgetTest, WritesTheTextAndTheLaidOutLines) {
    GUI::TextBoxWidget* widget = box(u"");
    // This write comes before any text is set: an empty text still lays out as one empty line.
    bang::Dictionary written;
    widget->write(written);
    EXPECT_EQ(*written.lookup(Symbol(u"text")), bang::Token(String(u"")));
    const bang::Token* lines = written.lookup(Symbol(u"lines"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->type(), bang::TYPE_ARRAY);
    ASSERT_EQ(lines->array().size(), 1u);
    EXPECT_EQ(lines->array().get(0), bang::Token(String(u"")));

    // Each character is 10 wide, so "one two " fills the 80 exactly and "three" wraps to a second
    // line, with the space kept at the end of the first line.
    widget->read(gui_testing::dictionary(u"( textBox: ( text: \"one two three\" maxWidth: 80 ) )"));
    // A fresh dictionary is used, so no key from the first write can pass for one from the second.
    written = bang::Dictionary();
    widget->write(written);
    EXPECT_EQ(*written.lookup(Symbol(u"text")), bang::Token(String(u"one two three")));
    EXPECT_EQ(written.lookup(Symbol(u"lines"))->toString().toUtf8(), "[\"one two \" \"three\"]");
    EXPECT_EQ(widget->typeName(), Symbol(u"textBox"));
    // The rectangle from boxSize and boxPosition survives the second read, which set only text and
    // maxWidth.
    EXPECT_EQ(widget->localBounds(), math::Rectangle(-100, -30, 200, 60));
}

TEST_F(TextBoxWidgetTest, ChangedAndEnteredRunTheProceduresReadWithThem) {
    GUI::TextBoxWidget* widget = box(u"");
    // Reading a new onChange replaces the old one, and changed and entered set to true run
    // onChange and then onEnter straight away, in that order.
    widget->read(gui_testing::dictionary(u"( onChange: { 'new change' note } changed: 'true' entered: 'true' )"));
    EXPECT_EQ(takeNotes(), (Notes{"new change", "enter"}));
    // A false changed runs nothing.
    widget->read(gui_testing::dictionary(u"( changed: 'false' )"));
    EXPECT_EQ(takeNotes(), Notes{});
}

// ---- the rich-text widget ---------------------------------------------------------------------------

// A texture that counts the device objects asked of it.
class CountingTexture : public TextureSimple {
public:
    using TextureSimple::TextureSimple;
    // Counts each call and does nothing more, so the test can measure how many device objects a
    // preload asks for.
    void createDeviceObjects() override { ++made; }
    int made = 0;
};

class RichTextWidgetTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        addFont(u"font");   // the rich text's default font: every character 10 wide, height 20
    }
    GUI::RichTextWidget* richText(const char16_t* source) { return openPageWith<GUI::RichTextWidget>(source); }
    // The glyphs' lower-left corners.
    std::vector<math::Vector2D> places() {
        std::vector<math::Vector2D> result;
        for (const Drawn& glyph : canvas.glyphs()) result.emplace_back(glyph.x, glyph.y);
        // The recorded glyphs are forgotten, so the next render is checked on its own.
        canvas.forget();
        return result;
    }
};

// Two lines of height 20 at width 200 make a 200 by 40 block, and the alignment picks which edge
// or middle sits on the widget's origin: for left and top the block runs right and down from (400,
// 300), so the first baseline is 20 lower, at y 280. Values such as 'middle' and 'up' come out as
// left and top, and a 20 by 20 bounds rectangle replaces the block, centred on the origin.
TEST_F(RichTextWidgetTest, TheAlignmentPlacesTheBlockAroundTheOrigin) {
    const struct {
        const char16_t* keys;
        math::Rectangle bounds;
        math::Vector2D first;   // where "x" is drawn; the widget stands at (400, 300)
    } cases[] = {
        {u"align: 'left' valign: 'top'", {0, -40, 200, 40}, {400, 280}},
        {u"align: 'center' valign: 'top'", {-100, -40, 200, 40}, {300, 280}},
        {u"align: 'right' valign: 'bottom'", {-200, 0, 200, 40}, {200, 320}},
        {u"align: 'center' valign: 'center'", {-100, -20, 200, 40}, {300, 300}},
        {u"align: 'middle' valign: 'up'", {0, -40, 200, 40}, {400, 280}},
        {u"bounds: ( type: 'rectangle' size: [ 20 20 ] )", {-10, -10, 20, 20}, {390, 290}},
    };
    for (const auto& c : cases) {
        const std::u16string source = u"( text: \"x<br/>y\" width: 200 " + std::u16string(c.keys) + u" )";
        GUI::RichTextWidget* widget = richText(source.c_str());
        EXPECT_EQ(widget->localBounds(), c.bounds) << String(c.keys).toUtf8();
        openedPage->render(canvas);
        const std::vector<math::Vector2D> found = places();
        ASSERT_EQ(found.size(), 2u) << String(c.keys).toUtf8();
        EXPECT_EQ(found[0], c.first) << String(c.keys).toUtf8();
        // Each further line is drawn one line height, 20, lower.
        EXPECT_EQ(found[1], c.first - math::Vector2D(0, 20)) << String(c.keys).toUtf8();
        // Each case builds its widget on its own page, so the page manager is destroyed before the
        // next case opens one.
        GUI::PageManager::destroyInstance();
    }
}

TEST_F(RichTextWidgetTest, ShowsTheParsedParagraphInItsFormatAndPreloadsItsFont) {
    // A 512 by 512 surface gives the counting texture its pixels; once added and set as the glyph
    // texture, it is the texture behind the 'title' font added next, so its counter sees that
    // font's glyphs.
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(512, 512, surface::RGBA8888);
    auto* counting = new CountingTexture(database, Symbol(u"counted"), std::move(pixels));
    database->textureManager()->add(counting);
    glyphTexture = counting;
    addFont(u"title");

    // The format's font and scale apply to the whole paragraph, the colour tag only to "b", and
    // justify sets the alignment inside the block; the space between the letters draws no glyph,
    // which leaves two glyphs.
    GUI::RichTextWidget* widget = richText(
        u"( format: ( font: 'title' scale: [ 2 2 ] ) text: \"a <color { [ 0 1 0 1 ] }>b</color>\" justify: 'right' )");
    openedPage->render(canvas);
    const std::vector<Drawn> glyphs = canvas.glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].w, 20.0f);   // in the format's scale
    EXPECT_EQ(glyphs[1].color, text_testing::packed(0, 1, 0, 1));
    EXPECT_EQ(widget->richText().alignment(), text::RichText::ALIGN_RIGHT);

    // The count is taken as a difference, since rendering may already have asked for device
    // objects.
    const int before = counting->made;
    widget->preload();
    EXPECT_EQ(counting->made - before, 94);   // every glyph of the font

    bang::Dictionary written;
    widget->write(written);
    // The text is written back as the markup it was read from, tags included.
    EXPECT_EQ(*written.lookup(Symbol(u"text")), bang::Token(String(u"a <color { [ 0 1 0 1 ] }>b</color>")));
}

TEST_F(RichTextWidgetTest, TheRevealAdvancesOnlyWhileVisibleAndRestartsWhenReadAgain) {
    GUI::RichTextWidget* widget = richText(u"( text: \"aaaaa bbbbb\" reveal: ( speed: 50 ) )");
    text::Reveal* reveal = widget->richText().reveal();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->speed, 50.0f);
    // While the widget is visible, an update of 0.5 seconds moves the reveal's clock by exactly
    // that amount.
    openedPage->update(0.5f);
    EXPECT_FLOAT_EQ(reveal->time, 0.5f);
    // Once hidden, the widget's reveal does not advance, and the clock stays at 0.5 through the
    // next update.
    widget->setVisible(false);
    openedPage->update(0.5f);
    EXPECT_FLOAT_EQ(reveal->time, 0.5f);
    widget->setVisible(true);
    // Reading an empty reveal dictionary starts the reveal over, at time 0 with a speed of 100,
    // the speed used when none is given.
    widget->read(gui_testing::dictionary(u"( reveal: ( ) )"));
    // The reveal is looked up again after the read instead of being reached through the earlier
    // pointer.
    reveal = widget->richText().reveal();
    EXPECT_EQ(reveal->time, 0.0f);
    EXPECT_EQ(reveal->speed, 100.0f);
}

TEST_F(RichTextWidgetTest, TheBinaryStateKeepsTheAlignmentAndTheText) {
    GUI::RichTextWidget* widget =
        richText(u"( text: \"one<br/>two\" width: 120 align: 'right' valign: 'center' justify: 'center' )");
    // The widget's state is written to rich.bin, and its bytes are kept for the truncation cases
    // below.
    const std::string bytes = testing_support::writtenBytes([&](std::FILE* file) { return widget->serialize(file); },
                                                            dir.file("rich.bin"));
    GUI::RichTextWidget copy;
    {
        file::BufferBinary in(string::fromUtf8(dir.file("rich.bin")));
        // Reading back must succeed and must end exactly where the written state ends.
        ASSERT_TRUE(copy.deserialize(in));
        EXPECT_TRUE(in.atEnd());
    }
    EXPECT_EQ(copy.align(), GUI::RichTextWidget::ALIGN_RIGHT);
    EXPECT_EQ(copy.verticalAlign(), GUI::RichTextWidget::VALIGN_CENTER);
    EXPECT_EQ(copy.richText().text().toUtf8(), "one<br/>two");
    // Width 120 and two lines of 20 give a block 120 by 40; aligned right and centred vertically,
    // it runs from x -120 to 0 and from y -20 to 20.
    EXPECT_EQ(copy.localBounds(), math::Rectangle(-120, -20, 120, 40));

    // Cut short anywhere, the state is refused.
    for (std::size_t length : {std::size_t{0}, std::size_t{9}, std::size_t{10}, bytes.size() - 1}) {
        // Lengths 0, 9 and 10, and one byte short of the whole, each stop the read partway.
        writeDataFile("short.bin", bytes.substr(0, length));
        file::BufferBinary in(string::fromUtf8(dir.file("short.bin")));
        GUI::RichTextWidget cut;
        // Captures what the refused reads report, keeping it out of the test output.
        testing_support::CaptureStream log;
        EXPECT_FALSE(cut.deserialize(in)) << length;
    }
}

}  // namespace

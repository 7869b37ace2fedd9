// The label: its text and font, the layout-animation actions, what it writes
// and its binary form.

#include <gtest/gtest.h>

#include <string>

#include "file/BufferBinary.h"
#include "gui/GuiTesting.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "support/TestSupport.h"
#include "text/Font.h"
#include "text/TextTesting.h"
#include "video/TextAnimation.h"

namespace {

// addLabel makes a label from script source and adds it as the only child of a new page, then
// opens the page. The page is kept so that tests can render and update it.
class LabelTest : public text_testing::TextFixture {
protected:
    GUI::Label* addLabel(const char16_t* source) {
        page = addPage(u"menu");
        auto* label = new GUI::Label();
        label->read(gui_testing::dictionary(source));
        page->addChild(label);
        page->open();
        return label;
    }
    GUI::Page* page = nullptr;
};

TEST_F(LabelTest, ALabelHasNoFontUntilOneIsRead) {
    Font* font = addFont(u"fontSystem");
    GUI::Label* label = addLabel(u"( text: \"Hello\" )");
    EXPECT_EQ(label->text().text().toUtf8(), "Hello");
    EXPECT_EQ(label->text().style().font(), nullptr);
    // With no font nothing is drawn, and the render still returns normally.
    page->render(canvas);   // nothing to draw with, and no failure
    EXPECT_EQ(canvas.glyphText(), "");
    // Reading only a font key keeps the text read earlier.
    label->read(gui_testing::dictionary(u"( font: 'fontSystem' )"));
    EXPECT_EQ(label->text().style().font(), font);
    page->render(canvas);
    EXPECT_EQ(canvas.glyphText(), "Hello");
}

TEST_F(LabelTest, ActionsDriveTheLayoutAnimation) {
    GUI::Label* label = addLabel(u"( text: \"Hi\" layout: ( characterDelay: 0.1 ) )");
    text::TextAnimation* animation = label->text().style().animation();
    ASSERT_NE(animation, nullptr);
    // Updating the open page advances the label's animation time by the step, 0 to 0.5.
    page->update(0.5f);
    EXPECT_FLOAT_EQ(animation->animationTime, 0.5f);

    struct Step {
        const char16_t* action;
        float advance;
        float time;
        bool animating;
    };
    // Each row is applied in order: the action is read, the page advances, then time and flag are
    // checked. Stop holds 0.5; start adds 0.25 to reach 0.75; setting the time gives 2; restart
    // gives 0; the unknown method is ignored, so 0.25 is added; the empty action does nothing with
    // no advance, leaving 0.25.
    const Step steps[] = {
        {u"( action: ( method: 'stopLayoutAnimation' ) )", 0.5f, 0.5f, false},
        {u"( action: ( method: 'startLayoutAnimation' ) )", 0.25f, 0.75f, true},
        {u"( action: ( method: 'setLayoutAnimationTime' animationTime: 2 ) )", 0.0f, 2.0f, true},
        {u"( action: ( method: 'restartLayoutAnimation' ) )", 0.0f, 0.0f, true},
        {u"( action: ( method: 'noSuchMethod' ) )", 0.25f, 0.25f, true},
        {u"( action: ( ) )", 0.0f, 0.25f, true},
    };
    for (const Step& step : steps) {
        label->read(gui_testing::dictionary(step.action));
        page->update(step.advance);
        EXPECT_FLOAT_EQ(animation->animationTime, step.time);
        EXPECT_EQ(animation->animate, step.animating);
    }
    // A hidden label does not advance its animation.
    label->setVisible(false);
    page->update(1.0f);
    // Hidden, the label keeps 0.25 despite a 1-second update.
    EXPECT_FLOAT_EQ(animation->animationTime, 0.25f);
}

TEST_F(LabelTest, ThePassDownThroughItsPageStartsTheLayoutAnimationOver) {
    GUI::Label* label = addLabel(u"( text: \"Hi\" layout: ( characterDelay: 0.1 ) )");
    // Nested one level down, as the labels of a backdrop page are.
    auto* holder = new GUI::Widget();
    auto* nested = new GUI::Label();
    nested->read(gui_testing::dictionary(u"( text: \"Deep\" layout: ( characterDelay: 0.1 ) )"));
    holder->addChild(nested);
    page->addChild(holder);
    // The update reaches the nested label through the plain holder widget too.
    page->update(0.75f);
    ASSERT_NE(nested->text().style().animation(), nullptr);
    EXPECT_GT(label->text().style().animation()->animationTime, 0.0f);
    EXPECT_GT(nested->text().style().animation()->animationTime, 0.0f);
    nested->read(gui_testing::dictionary(u"( action: ( method: 'stopLayoutAnimation' ) )"));

    // Preloading resets every label's time to 0 but leaves each animate flag as it was.
    page->preload();
    EXPECT_FLOAT_EQ(label->text().style().animation()->animationTime, 0.0f);
    EXPECT_FLOAT_EQ(nested->text().style().animation()->animationTime, 0.0f);
    EXPECT_TRUE(label->text().style().animation()->animate);
    EXPECT_FALSE(nested->text().style().animation()->animate);   // a stopped one stays stopped
    // The label restarted by preload advances from 0 to 0.25.
    page->update(0.25f);
    EXPECT_FLOAT_EQ(label->text().style().animation()->animationTime, 0.25f);
}

TEST_F(LabelTest, WritingGivesTheWidgetKeysAndTheTextOnly) {
    addFont(u"fontSystem");
    GUI::Label* label = addLabel(
        u"( name: 'title' text: \"Island\" font: 'fontSystem' color: [ 1 0 0 1 ] underline: 2 dropShadow: 'true' )");
    // Only the widget keys and the text are written; the style keys read earlier are left out.
    bang::Dictionary written;
    label->write(written);
    for (const char16_t* key : {u"name", u"position", u"visible", u"text"})
        EXPECT_NE(written.lookup(Symbol(key)), nullptr);
    for (const char16_t* key : {u"font", u"color", u"underline", u"dropShadow"})
        EXPECT_EQ(written.lookup(Symbol(key)), nullptr);
    EXPECT_EQ(written.lookup(Symbol(u"text"))->type(), bang::TYPE_STRING);
}

TEST_F(LabelTest, TheBinaryFormKeepsTheText) {
    addFont(u"fontSystem");
    GUI::Label* label = addLabel(u"( text: \"Island\" font: 'fontSystem' )");
    testing_support::TempDir dir;
    const std::string bytes =
        testing_support::writtenBytes([&](std::FILE* file) { return label->serialize(file); }, dir.file("l.bin"));
    // The text is changed first so that "Island" afterwards can only come from deserialize.
    label->read(gui_testing::dictionary(u"( text: \"Other\" )"));
    ASSERT_TRUE(testing_support::writeFile(dir.file("in.bin"), bytes));
    {
        file::BufferBinary buffer(string::fromUtf8(dir.file("in.bin")));
        EXPECT_TRUE(label->deserialize(buffer));
    }
    EXPECT_EQ(label->text().text().toUtf8(), "Island");
    // Cutting the last two bytes must make deserialize fail.
    ASSERT_TRUE(testing_support::writeFile(dir.file("short.bin"), bytes.substr(0, bytes.size() - 2)));
    file::BufferBinary buffer(string::fromUtf8(dir.file("short.bin")));
    EXPECT_FALSE(label->deserialize(buffer));
}

}  // namespace

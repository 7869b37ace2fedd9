// Push, check and radio buttons: their state pictures, the check state and its
// scripts, radio groups, the radio tooltip and the radio binary form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/BufferBinary.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PushButton.h"
#include "gui/RadioButton.h"
#include "gui/WidgetTable.h"
#include "support/TestSupport.h"
#include "text/TextTesting.h"

namespace {

using framework::Event;
using gui_testing::mouseEvent;
using gui_testing::notes;
using Log = std::vector<std::string>;

// Fixture that builds buttons from dictionary source text and collects what their recording
// pictures log. takeLog empties the log, so each check sees only the lines written since the last
// take.
class StateButtonsTest : public text_testing::TextFixture {
protected:
    // A recording picture of the size, filed in the widget table; its id.
    std::u16string picture(const char16_t* name, float width = 100, float height = 40) {
        // file registers the recording widget in the widget table and returns the symbol it is
        // filed under. The single quotes give the id the form the source uses for ids such as
        // '#widget-none#'.
        Symbol id = file(gui_testing::recordingWidget(log, name, width, height));
        return std::u16string(u"'") + id.text() + u"'";
    }
    template <class W>
    W* add(GUI::Widget* parent, const std::u16string& source) {
        // The widget reads its settings before addChild, so its pictures are already in place when
        // the parent receives it.
        auto* widget = new W();
        widget->read(gui_testing::dictionary(source.c_str()));
        parent->addChild(widget);
        return widget;
    }
    Log takeLog() {
        // Swapping with an empty vector hands back everything logged so far and leaves the log
        // empty for the next step.
        Log taken;
        taken.swap(log);
        return taken;
    }
    Log takeNotes() { return gui_testing::takeNotes(); }
    Log log;   // outlives the pages, whose pictures log their deletion
};

// Each of the four button states must draw its own picture and no other, and hit testing must
// follow the picture of the current state.
TEST_F(StateButtonsTest, APushButtonDrawsAndIsHitByThePictureOfItsState) {
    GUI::Page* page = addPage(u"menu");
    auto* button = add<GUI::PushButton>(page, u"( up: " + picture(u"up") + u" highlight: " + picture(u"hi") +
                                                  u" down: " + picture(u"down") + u" dimWidget: " +
                                                  picture(u"dim", 20, 20) + u" )");
    page->open();
    // This drops the lines logged while building and opening the page, so the loop judges only
    // drawing.
    takeLog();
    for (const auto& [state, drawn] : std::vector<std::pair<std::int32_t, std::string>>{
             {GUI::Button::STATE_NORMAL, "up drawn"},
             {GUI::Button::STATE_HOVER, "hi drawn"},
             {GUI::Button::STATE_PRESSED, "down drawn"},
             {GUI::Button::STATE_DISABLED, "dim drawn"}}) {
        button->setButtonState(state);
        page->render(canvas);
        // Only the lines that report a draw are kept, so a state passes only when exactly its own
        // picture drew.
        Log seen;
        for (const std::string& line : takeLog())
            if (line.find("drawn") != std::string::npos) seen.push_back(line);
        EXPECT_EQ(seen, Log{drawn});
    }
    // In state 3 the dim picture's 20 by 20 answers (the page's origin is (400, 300)).
    EXPECT_EQ(button->localBounds(), math::Rectangle(-10, -10, 20, 20));
    // The point lies 40 to the right of the origin. That is outside the dim picture's half width
    // of 10 but inside the up picture's half width of 50, so only the state change flips the
    // result.
    EXPECT_FALSE(button->contains(math::Vector2D(440, 300)));
    button->setButtonState(GUI::Button::STATE_NORMAL);
    EXPECT_TRUE(button->contains(math::Vector2D(440, 300)));
}

// Reading a new picture for a state deletes the old one, and the button keeps a single child for
// that state.
TEST_F(StateButtonsTest, StatePicturesAreReplacedAndFreedAndUnknownIdsAreAbsent) {
    GUI::Page* page = addPage(u"menu");
    auto* button = add<GUI::PushButton>(page, u"( up: " + picture(u"first") + u" )");
    takeLog();
    button->read(gui_testing::dictionary((u"( up: " + picture(u"second") + u" )").c_str()));
    // The first picture logs its deletion during the read; nothing else is logged as deleted.
    EXPECT_EQ(takeLog(), Log{"first deleted"});
    EXPECT_EQ(button->upWidget()->name(), Symbol(u"second"));
    EXPECT_EQ(button->childCount(), 1u);
    // An id that names no widget leaves the picture as it was.
    button->read(gui_testing::dictionary(u"( up: '#widget-none#' highlight: '#widget-none#' )"));
    EXPECT_EQ(button->upWidget()->name(), Symbol(u"second"));
    // The highlight picture was never set, so the unknown id leaves it null rather than creating
    // one.
    EXPECT_EQ(button->highlightWidget(), nullptr);
    // A state without a picture draws nothing and is never hit.
    button->setButtonState(GUI::Button::STATE_HOVER);
    // Not even the page origin, the button's own centre, is a hit while the hover state has no
    // picture.
    EXPECT_FALSE(button->contains(math::Vector2D(400, 300)));
    EXPECT_EQ(button->localBounds(), math::Rectangle(0, 0, 0, 0));
}

// Each activation flips the check state, shows the matching icon, and runs onClickOn or onClickOff
// before onClick.
TEST_F(StateButtonsTest, ACheckButtonTogglesAndRunsItsScriptBeforeTheClick) {
    GUI::Page* page = addPage(u"menu");
    auto* check = add<GUI::CheckButton>(
        page, u"( up: " + picture(u"up") + u" highlight: " + picture(u"hi") + u" down: " + picture(u"down") + u" icon: " + picture(u"icon") + u" iconOff: " + picture(u"off") +
                  u" onClickOn: { 'on' note } onClickOff: { 'off' note } onClick: { 'click' note } )");
    page->open();
    EXPECT_TRUE(check->isChecked());   // its first icon shows
    EXPECT_EQ(check->typeName(), Symbol(u"checkButton"));
    // on() reads the state back through write, so the written "on" entry is checked alongside
    // isChecked.
    const auto on = [&] {
        bang::Dictionary written;
        check->write(written);
        return !written.lookup(Symbol(u"on"))->isFalse();
    };
    EXPECT_TRUE(on());

    // The button starts checked, so three activations go off, on, off. Each round clears the notes
    // first so it sees only its own scripts.
    for (bool expected : {false, true, false}) {
        notes().clear();
        check->activate();
        EXPECT_EQ(check->isChecked(), expected);
        EXPECT_EQ(on(), expected);
        // Exactly one of icon and iconOff shows.
        EXPECT_EQ(check->icon()->isVisible(), expected);
        EXPECT_EQ(check->iconOff()->isVisible(), !expected);
        // In every round the state script is noted before onClick.
        EXPECT_EQ(takeNotes(), (Log{expected ? "on" : "off", "click"}));
    }
    // A click with the mouse does the same.
    notes().clear();
    // The input's mouse position is placed over the button as well as sent in the events, so both
    // point at the page origin.
    framework::Input::instance()->setMousePosition(math::Point(400, 300));
    page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300));
    page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_UP, 400, 300));
    // The three activations left it off, so the press and release turn it on again.
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(takeNotes(), (Log{"on", "click"}));

    // "on" sets the state; a new icon keeps it.
    check->read(gui_testing::dictionary(u"( on: 'false' )"));
    EXPECT_FALSE(check->isChecked());
    // Reading only a new icon keeps the checked state false, and the off icon stays visible.
    check->read(gui_testing::dictionary((u"( icon: " + picture(u"icon2") + u" )").c_str()));
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(check->iconOff()->isVisible());
}

// Selecting a radio button deselects only its siblings under the same parent; a button under
// another parent keeps its selection.
TEST_F(StateButtonsTest, RadioGroupsSpanSiblingsOnly) {
    GUI::Page* page = addPage(u"menu");
    auto* group = new GUI::Widget();
    auto* other = new GUI::Widget();
    page->addChild(group);
    page->addChild(other);
    std::vector<GUI::RadioButton*> radios;
    // The three buttons sit at x -200, 0 and 200. The middle one is under the page origin (400,
    // 300), and the right one under (600, 300).
    for (float x : {-200.0f, 0.0f, 200.0f})
        radios.push_back(add<GUI::RadioButton>(
            group, u"( position: [ " + std::u16string(x < 0 ? u"-200" : x > 0 ? u"200" : u"0") +
                       u" 0 ] up: " + picture(u"up") + u" highlight: " + picture(u"hi") + u" down: " +
                       picture(u"down") + u" onClick: { 'clicked' note } )"));
    // startActivated selects this button when the page opens, under a different parent from the
    // group.
    auto* elsewhere = add<GUI::RadioButton>(other, u"( position: [ 0 200 ] up: " + picture(u"up") + u" down: " +
                                                       picture(u"down") + u" startActivated: 'true' )");
    group->addChild(new GUI::Widget());   // not a radio button: skipped
    page->open();
    notes().clear();

    // A right press on the middle button is not consumed and selects nothing; the press with the
    // default button below does both.
    EXPECT_FALSE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300, framework::MOUSE_BUTTON_RIGHT)));
    EXPECT_FALSE(radios[1]->isSelected());
    EXPECT_TRUE(page->handleEvent(mouseEvent(Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_EQ(takeNotes(), Log{"clicked"});
    // Only index 1 is selected and down; the others are up.
    for (unsigned i = 0; i < radios.size(); ++i) {
        EXPECT_EQ(radios[i]->isSelected(), i == 1) << i;
        EXPECT_EQ(radios[i]->buttonState(), i == 1 ? GUI::RadioButton::STATE_DOWN : GUI::RadioButton::STATE_UP);
    }
    // The group's click leaves the button under the other parent selected.
    EXPECT_TRUE(elsewhere->isSelected());

    // A selected button stays down under the cursor; another one highlights.
    page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 400, 300, 0));
    EXPECT_EQ(radios[1]->buttonState(), GUI::RadioButton::STATE_DOWN);
    // At (600, 300) the cursor is over the right button, which is not selected, so it highlights
    // instead of going down.
    page->handleEvent(mouseEvent(Event::MOUSE_MOTION, 600, 300, 0));
    EXPECT_EQ(radios[2]->buttonState(), GUI::RadioButton::STATE_HIGHLIGHT);

    // "activate" selects without onClick.
    radios[0]->read(gui_testing::dictionary(u"( activate: 'true' )"));
    EXPECT_TRUE(radios[0]->isSelected());
    EXPECT_FALSE(radios[1]->isSelected());
    // There are no notes: reading activate skips onClick, unlike the click at the start.
    EXPECT_TRUE(takeNotes().empty());
}

TEST_F(StateButtonsTest, TheRadioTooltipAppearsAfterHalfASecondOfHover) {
    // fontSystem is registered before the page opens; the tooltip source names no font of its own.
    addFont(u"fontSystem");
    GUI::Page* page = addPage(u"menu");
    auto* radio = add<GUI::RadioButton>(page, u"( up: " + picture(u"up") + u" tooltip: \"Sail\" )");
    page->open();
    framework::Input::instance()->setMousePosition(math::Point(400, 300));
    // After an update of 0.5 the tooltip is not drawn yet; one more frame of 0.033 draws it.
    page->update(0.5f);
    page->render(canvas);
    EXPECT_EQ(canvas.glyphText(), "");
    page->update(0.033f);
    // forget clears the canvas's recorded glyphs, so the second render is judged alone.
    canvas.forget();
    page->render(canvas);
    EXPECT_EQ(canvas.glyphText(), "Sail");
    // Leaving resets the hover time.
    framework::Input::instance()->setMousePosition(math::Point(10, 10));
    page->update(0.033f);
    // The hover time goes back to exactly zero on the first update with the cursor away.
    EXPECT_EQ(radio->hoverTime(), 0.0f);
}

// The selection survives write, serialize and deserialize, and a file cut short makes deserialize
// return false.
TEST_F(StateButtonsTest, ARadioButtonRoundTripsItsStateAndSelection) {
    testing_support::TempDir dir;
    GUI::Page* page = addPage(u"menu");
    auto* radio = add<GUI::RadioButton>(page, u"( up: " + picture(u"up") + u" down: " + picture(u"down") + u" )");
    // click selects the button, which write then reports as "on".
    radio->click();
    bang::Dictionary written;
    radio->write(written);
    EXPECT_FALSE(written.lookup(Symbol(u"on"))->isFalse());

    // writtenBytes runs serialize against a file and returns the bytes it wrote, so the same form
    // can be replayed and cut short.
    const std::string bytes =
        testing_support::writtenBytes([&](std::FILE* file) { return radio->serialize(file); }, dir.file("r.bin"));
    // Deselecting first shows that deserialize, and not leftover state, restores the selection.
    radio->deselect();
    ASSERT_TRUE(testing_support::writeFile(dir.file("in.bin"), bytes));
    {
        // The inner scope closes this buffer before the second one, which reuses the name, is
        // opened below.
        file::BufferBinary buffer(string::fromUtf8(dir.file("in.bin")));
        EXPECT_TRUE(radio->deserialize(buffer));
    }
    EXPECT_TRUE(radio->isSelected());
    EXPECT_EQ(radio->buttonState(), GUI::RadioButton::STATE_DOWN);

    // Cut short: an error, never an exit.
    ASSERT_TRUE(testing_support::writeFile(dir.file("short.bin"), bytes.substr(0, bytes.size() - 1)));
    file::BufferBinary buffer(string::fromUtf8(dir.file("short.bin")));
    // Losing a single byte of the written form is enough for deserialize to report failure.
    EXPECT_FALSE(radio->deserialize(buffer));
}

}  // namespace

// Button accelerators: the display text, which key events match, and a button
// that clicks on its accelerator and names it in its tooltip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/KeyCodes.h"
#include "gui/Accelerator.h"
#include "gui/Button.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"

namespace {

using framework::Event;
using gui_testing::keyEvent;

// Taken as KEY_F1 plus four, so these tests rely on the function keys having consecutive codes;
// the name 'F5' read from a definition must come out as this same value for the matches below to
// hold.
constexpr std::int32_t F5 = framework::KEY_F1 + 4;

// The fixture adds nothing of its own: every test builds its accelerators and pages from
// definitions through the gui_testing helpers.
class AcceleratorTest : public gui_testing::GuiFixture {};

// The text always lists Ctrl, then Alt, then Shift, then the key, whatever order the source gives;
// "Left Ctrl" and "Right Alt" lose their side, and Meta, the locks, Mode and unknown names add
// nothing to the text.
TEST_F(AcceleratorTest, TextFollowsTheModifiersInAFixedOrder) {
    struct Case {
        const char16_t* source;
        const char* text;
    };
    const Case cases[] = {
        {u"( key: 'F5' modifiers: [ 'Left Ctrl' 'Shift' ] )", "Ctrl+Shift+F5"},
        {u"( key: 'F5' modifiers: [ 'Shift' 'Right Alt' 'Ctrl' ] )", "Ctrl+Alt+Shift+F5"},
        {u"( key: 'Page Down' )", "Page Down"},
        {u"( key: 'F5' modifiers: [ 'Meta' 'Caps Lock' 'Num Lock' 'Mode' ] )", "F5"},
        {u"( key: 'F5' modifiers: [ 'NoSuchModifier' ] )", "F5"},
    };
    for (const Case& c : cases) {
        // A fresh accelerator for each case, so no modifier read for an earlier case can carry
        // into this one.
        GUI::Accelerator accelerator;
        accelerator.read(gui_testing::dictionary(c.source));
        EXPECT_EQ(accelerator.text().toUtf8(), c.text) << c.text;
    }
    GUI::Accelerator unknown;
    // An unknown key name does not fail the read: the key is left at 0.
    unknown.read(gui_testing::dictionary(u"( key: 'NoSuchKey' )"));
    EXPECT_EQ(unknown.key(), 0);
}

// A match needs a key-down of the same key with exactly the Ctrl, Shift and Alt the accelerator
// asks for, either side counting; Caps Lock, Num Lock and Meta are ignored, while an extra Alt or
// Shift spoils it.
TEST_F(AcceleratorTest, MatchesByKeyAndTheCtrlShiftAltPairs) {
    using framework::MODIFIER_LEFT_SHIFT, framework::MODIFIER_RIGHT_CTRL, framework::MODIFIER_LEFT_ALT;
    GUI::Accelerator ctrlShift;
    ctrlShift.read(gui_testing::dictionary(u"( key: 'F5' modifiers: [ 'Left Ctrl' 'Shift' ] )"));
    GUI::Accelerator bare;
    bare.read(gui_testing::dictionary(u"( key: 'F5' )"));
    struct Case {
        std::int32_t kind;
        std::int32_t key;
        std::int32_t modifiers;
        bool ctrlShiftMatches;
        bool bareMatches;
    };
    // For example, the first row's right Ctrl satisfies the 'Left Ctrl' of the definition, and the
    // same row fails the bare accelerator because Ctrl and Shift are pressed.
    const Case cases[] = {
        {Event::KEY_DOWN, F5, MODIFIER_RIGHT_CTRL | MODIFIER_LEFT_SHIFT, true, false},
        {Event::KEY_DOWN, F5, MODIFIER_RIGHT_CTRL | MODIFIER_LEFT_SHIFT | MODIFIER_LEFT_ALT, false, false},
        {Event::KEY_DOWN, F5, MODIFIER_RIGHT_CTRL | MODIFIER_LEFT_SHIFT | framework::MODIFIER_CAPS_LOCK, true, false},
        {Event::KEY_DOWN, F5, framework::MODIFIER_NUM_LOCK | framework::MODIFIER_CAPS_LOCK, false, true},
        {Event::KEY_DOWN, F5, 0, false, true},
        {Event::KEY_DOWN, F5, framework::MODIFIER_LEFT_META, false, true},
        {Event::KEY_DOWN, F5, MODIFIER_LEFT_SHIFT, false, false},
        {Event::KEY_DOWN, F5 + 1, 0, false, false},
        {Event::KEY_UP, F5, 0, false, false},
    };
    for (const Case& c : cases) {
        const Event event = keyEvent(c.kind, c.key, c.modifiers);
        EXPECT_EQ(ctrlShift.matches(event), c.ctrlShiftMatches) << c.key << " " << c.modifiers;
        EXPECT_EQ(bare.matches(event), c.bareMatches) << c.key << " " << c.modifiers;
    }
}

// The accelerator acts as a click: it runs onClick and is consumed only when its modifiers are
// held, and the tooltip ends with the accelerator text in parentheses.
TEST_F(AcceleratorTest, AButtonClicksOnItsAcceleratorAndNamesItInTheTooltip) {
    GUI::Page* page = addPage(u"menu");
    auto* button = gui_testing::boxWidget<GUI::Button>(u"ok", 100, 40);
    button->read(gui_testing::dictionary(
        u"( onClick: { 'click' note } accelerator: ( key: 'F5' modifiers: [ 'Ctrl' ] ) )"));
    page->addChild(button);
    page->open();
    // Cleared after the page opens, so only the key events below can leave notes.
    gui_testing::notes().clear();

    // Ctrl is missing, so the event passes through and no script runs.
    EXPECT_FALSE(page->handleEvent(keyEvent(Event::KEY_DOWN, F5)));
    EXPECT_TRUE(gui_testing::notes().empty());
    EXPECT_TRUE(page->handleEvent(keyEvent(Event::KEY_DOWN, F5, framework::MODIFIER_LEFT_CTRL)));
    EXPECT_EQ(gui_testing::notes(), std::vector<std::string>{"'click'"});

    EXPECT_EQ(button->tooltipText().toUtf8(), "(Ctrl+F5)");
    // The later read adds the tooltip without dropping the accelerator: both appear, the text
    // first, then a space.
    button->read(gui_testing::dictionary(u"( tooltip: \"Reload\" )"));
    EXPECT_EQ(button->tooltipText().toUtf8(), "Reload (Ctrl+F5)");
    // Leaves the shared notes list empty at the end of the test.
    gui_testing::notes().clear();
}

}  // namespace

// Pages: the state machine and its transitions, modal and drop-down pages,
// raising, mouse capture, keyboard focus and Tab, the default widget, methods
// and reading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "support/TestSupport.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace {

using gui_testing::keyEvent;
using gui_testing::mouseEvent;
using gui_testing::notes;
using gui_testing::RecordingWidget;
using gui_testing::recordingWidget;
using testing_support::CaptureStream;

using Log = std::vector<std::string>;

// Each test starts with one 200 by 100 page named menu, added to the manager but not opened, and
// with no notes left over from setup.
class PageTest : public gui_testing::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        page = addPage(u"menu", 200, 100);   // (300, 250) to (500, 350)
        notes().clear();
    }

    // Every state notes its name, `this` and `page` when it begins.
    void noteTransitions() {
        // Reading states merges into what the page already holds: later reads that give only a
        // duration keep this code, as the duration test shows.
        page->read(gui_testing::dictionary(
            u"( states: ( enter: ( code: { 'enter' note } ) active: ( code: { 'active' note this note page note } )"
            u" exit: ( code: { 'exit' note } ) inactive: ( code: { 'inactive' note } ) ) )"));
    }

    GUI::Page* page = nullptr;
    Log log;
};

// (400, 300) lies inside the fixture page's area; (10, 10) lies outside every page the tests make.
const framework::Event PRESS_INSIDE = mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300);
const framework::Event PRESS_OUTSIDE = mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 10, 10);

// With no enter duration, open runs the enter code and then the active code in one call. In the
// active code, `this` and `page` both name the page.
TEST_F(PageTest, OpeningWithNoEnterTimeRunsBothTransitionsInOneCall) {
    noteTransitions();
    EXPECT_EQ(page->state(), GUI::PAGE_INACTIVE);
    page->open();
    EXPECT_EQ(page->state(), GUI::PAGE_ACTIVE);
    EXPECT_EQ(page->timeInState(), 0.0f);
    EXPECT_EQ(notes(), (Log{"'enter'", "'active'", "'menu'", "'menu'"}));
    // Opening an open page does nothing.
    page->open();
    EXPECT_EQ(notes().size(), 4u);
}

// Four half-second updates reach exactly 2 seconds and the page stays active; the fifth passes the
// duration and ends it. The exit state has no duration, so it ends in the same update and the page
// goes on to inactive.
TEST_F(PageTest, AStateEndsOnTheFirstUpdateAfterItsDuration) {
    noteTransitions();
    page->read(gui_testing::dictionary(u"( states: ( active: ( duration: 2 ) ) )"));
    page->open();
    notes().clear();
    for (int i = 0; i < 4; ++i) page->update(0.5f);
    EXPECT_EQ(page->state(), GUI::PAGE_ACTIVE);
    EXPECT_TRUE(notes().empty());
    page->update(0.5f);
    EXPECT_EQ(page->state(), GUI::PAGE_INACTIVE);
    EXPECT_EQ(notes(), (Log{"'exit'", "'inactive'"}));
    // An inactive page's time stands still.
    page->update(0.5f);
    EXPECT_EQ(page->timeInState(), 0.0f);
}

// With both durations at one second each state lasts long enough to be interrupted: close during
// enter turns to exit, and open during exit turns back to enter, each running that state's code
// once.
TEST_F(PageTest, ClosingWhileEnteringAndOpeningWhileExitingTurnAround) {
    page->setStateDuration(GUI::PAGE_ENTER, 1.0f);
    page->setStateDuration(GUI::PAGE_EXIT, 1.0f);
    noteTransitions();
    page->open();
    page->update(0.25f);
    page->close();
    EXPECT_EQ(page->state(), GUI::PAGE_EXIT);
    page->update(0.25f);
    page->open();
    EXPECT_EQ(page->state(), GUI::PAGE_ENTER);
    page->close();
    page->close();   // already exiting
    EXPECT_EQ(notes(), (Log{"'enter'", "'exit'", "'enter'", "'exit'"}));
    // A page that is done changes no more.
    page->markDone();
    page->open();
    EXPECT_EQ(page->state(), GUI::PAGE_EXIT);
}

// The 10 seconds passed while the page was hidden are not counted, so the time goes from 0.5 to
// 1.0.
TEST_F(PageTest, AnInvisiblePageKeepsItsStateAndTime) {
    page->open();
    page->update(0.5f);
    page->setVisible(false);
    page->update(10.0f);
    EXPECT_EQ(page->timeInState(), 0.5f);
    page->setVisible(true);
    page->update(0.5f);
    EXPECT_EQ(page->timeInState(), 1.0f);
}

// While open, the modal page takes a press outside itself and any key; once it is exiting, it
// takes nothing and no longer counts as an open modal page.
TEST_F(PageTest, AModalPageSwallowsInputUntilItExits) {
    page->setModal(true);
    page->setStateDuration(GUI::PAGE_EXIT, 1.0f);
    page->open();
    EXPECT_TRUE(page->handleEvent(PRESS_OUTSIDE));
    EXPECT_TRUE(page->handleEvent(keyEvent(framework::Event::KEY_DOWN, 'x')));
    EXPECT_TRUE(GUI::PageManager::instance()->isModalPageOpen());
    page->close();
    EXPECT_FALSE(page->handleEvent(PRESS_OUTSIDE));
    EXPECT_FALSE(GUI::PageManager::instance()->isModalPageOpen());
}

// The one-second exit keeps the closed drop-down visible in its exit state. A press inside that no
// widget takes is not handled and leaves the page open.
TEST_F(PageTest, ADropDownClosesOnAClickOutsideThatNothingTook) {
    RecordingWidget* item = recordingWidget(log, u"item", 20, 20);
    page->addChild(item);
    page->setDropDown(true);
    page->setStateDuration(GUI::PAGE_EXIT, 1.0f);
    page->open();

    EXPECT_FALSE(page->handleEvent(PRESS_INSIDE));
    EXPECT_EQ(page->state(), GUI::PAGE_ACTIVE);
    // Taken by a widget: the page stays, wherever the click was.
    item->consumes = true;
    EXPECT_TRUE(page->handleEvent(PRESS_OUTSIDE));
    EXPECT_EQ(page->state(), GUI::PAGE_ACTIVE);
    // Motion outside closes nothing; a release outside does.
    item->consumes = false;
    EXPECT_FALSE(page->handleEvent(mouseEvent(framework::Event::MOUSE_MOTION, 10, 10)));
    EXPECT_EQ(page->state(), GUI::PAGE_ACTIVE);
    // Closing the page does not count as handling the release, so the call still returns false.
    EXPECT_FALSE(page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_UP, 10, 10)));
    EXPECT_EQ(page->state(), GUI::PAGE_EXIT);
}

// `other` is opened last, so it holds the last place among the layer's render items.
TEST_F(PageTest, APressInsideRaisesThePageAtTheLayersNextUpdate) {
    GUI::Page* other = addPage(u"other", 200, 100);
    other->setPosition(math::Vector2D(100, 50));   // (0, 0) to (200, 100)
    video::Layer* menu = video::LayerManager::instance().layer(Symbol(u"menu"));
    page->open();
    other->open();
    menu->update(0.0f);
    ASSERT_EQ(menu->renderItems().size(), 2u);
    EXPECT_EQ(menu->renderItems().get(1), other);   // opened last

    menu->handleEvent(PRESS_INSIDE);   // `other` does not hold the point, `page` does
    EXPECT_EQ(menu->renderItems().get(1), other);   // not before the layer updates
    menu->update(0.0f);
    EXPECT_EQ(menu->renderItems().get(1), page);
    // The layer's event handlers are reordered together with its render items.
    EXPECT_EQ(menu->eventHandlers().get(1), static_cast<framework::EventHandler*>(page));

    // A press that no page holds raises none.
    menu->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 700, 500));
    menu->update(0.0f);
    EXPECT_EQ(menu->renderItems().get(1), page);
}

// The page is never given to the manager, so the test deletes it. The missing layer is reported
// only when opening tries to raise the page, and the page still becomes active.
TEST_F(PageTest, APageInALayerThatDoesNotExistIsReportedWhenRaised) {
    GUI::Page* lost = newPage(u"lost");
    lost->setLayer(Symbol(u"nowhere"));
    CaptureStream captured;
    lost->open();
    EXPECT_NE(captured.text().find("names the layer 'nowhere', which does not exist"), std::string::npos);
    EXPECT_EQ(lost->state(), GUI::PAGE_ACTIVE);
    delete lost;
}

// Both widgets lie outside PRESS_OUTSIDE, yet the capturing widget gets the press. Keys go to the
// children as usual: neither consumes it, so both get it, b, added later, first.
TEST_F(PageTest, TheCapturingWidgetTakesTheMouseWhereverItIs) {
    RecordingWidget* a = recordingWidget(log, u"a", 20, 20);
    RecordingWidget* b = recordingWidget(log, u"b", 20, 20);
    page->addChild(a);
    page->addChild(b);
    page->open();
    page->setMouseCapture(a);
    page->handleEvent(PRESS_OUTSIDE);
    page->handleEvent(keyEvent(framework::Event::KEY_DOWN, 'k'));   // keys are not captured
    EXPECT_EQ(log, (Log{"a mouseDown", "b keyDown", "a keyDown"}));

    log.clear();
    // Moving the capture tells the old holder it lost it; release by a widget that does not hold
    // it, or setting the current holder again, tells nobody.
    page->setMouseCapture(b);
    page->releaseMouseCapture(a);   // not the holder: nothing
    EXPECT_EQ(page->mouseCapture(), b);
    page->setMouseCapture(b);   // the holder again: not told
    page->releaseMouseCapture(b);
    EXPECT_EQ(page->mouseCapture(), nullptr);
    page->setMouseCapture(a);
    page->close();   // exiting ends the capture
    EXPECT_EQ(page->mouseCapture(), nullptr);
    EXPECT_EQ(log, (Log{"a capture lost", "b capture lost", "a capture lost"}));
}

// Setting b gains b before a loses focus; setting b again, releasing a, which does not hold the
// focus, and the repeated calls change nothing; releasing b and setting null each tell the holder
// it lost focus.
TEST_F(PageTest, TheNewFocusIsGainedBeforeTheOldIsLost) {
    RecordingWidget* a = recordingWidget(log, u"a", 20, 20);
    RecordingWidget* b = recordingWidget(log, u"b", 20, 20);
    page->addChild(a);
    page->addChild(b);
    page->setKeyboardFocus(a);
    page->setKeyboardFocus(b);
    page->setKeyboardFocus(b);
    page->releaseKeyboardFocus(a);
    page->releaseKeyboardFocus(b);
    page->setKeyboardFocus(a);
    page->setKeyboardFocus(nullptr);
    EXPECT_EQ(log, (Log{"a focus gained", "b focus gained", "a focus lost", "b focus gained", "b focus lost",
                        "a focus gained", "a focus lost"}));
    EXPECT_EQ(page->keyboardFocus(), nullptr);
}

TEST_F(PageTest, TabMovesTheFocusThroughTheFocusableWidgets) {
    // The fixture's page is replaced by a new one whose Tab order is built only when it is added,
    // after its children and focus flags are set.
    GUI::PageManager::instance()->removePage(page);
    page = newPage(u"form");
    RecordingWidget* a = recordingWidget(log, u"a", 20, 20);
    RecordingWidget* b = recordingWidget(log, u"b", 20, 20);
    RecordingWidget* c = recordingWidget(log, u"c", 20, 20);
    RecordingWidget* plain = recordingWidget(log, u"plain", 20, 20);
    page->addChild(a);
    page->addChild(plain);
    plain->addChild(b);
    page->addChild(c);
    for (GUI::Widget* widget : {static_cast<GUI::Widget*>(a), static_cast<GUI::Widget*>(b),
                                static_cast<GUI::Widget*>(c)})
        widget->setFocusable(true);
    GUI::PageManager::instance()->addPage(page);   // builds the Tab order
    page->open();
    // The Tab order is depth-first in child order, so b, inside plain, comes between a and c;
    // plain is not focusable and is left out.
    ASSERT_EQ(page->focusList().size(), 3u);
    EXPECT_EQ(page->focusList().get(1), b);

    // With no focus, Tab acts as if a had it: Tab gives b and Shift+Tab gives c. The order wraps
    // both ways, and left, right or either Shift reverses it.
    const struct {
        GUI::Widget* from;
        std::int32_t modifiers;
        GUI::Widget* to;
    } cases[] = {
        {nullptr, 0, b},
        {nullptr, framework::MODIFIER_LEFT_SHIFT, c},
        {a, 0, b},
        {c, 0, a},
        {a, framework::MODIFIER_RIGHT_SHIFT, c},
        {b, framework::MODIFIER_SHIFT, a},
        {plain, 0, b},   // not in the Tab order: as if the first had it
    };
    for (const auto& c : cases) {
        page->setKeyboardFocus(c.from);
        EXPECT_TRUE(page->handleEvent(keyEvent(framework::Event::KEY_DOWN, framework::KEY_TAB, c.modifiers)));
        EXPECT_EQ(page->keyboardFocus(), c.to) << (c.from ? c.from->name().toString().toUtf8() : "none");
    }

    // Ctrl+Tab is an ordinary key for the focused widget.
    page->setKeyboardFocus(a);
    log.clear();
    page->handleEvent(keyEvent(framework::Event::KEY_DOWN, framework::KEY_TAB, framework::MODIFIER_LEFT_CTRL));
    EXPECT_EQ(page->keyboardFocus(), a);
    EXPECT_EQ(log, Log{"a keyDown"});
}

// Tab focuses the one focusable widget and still passes the key to it. The page was added before
// the widget, so addFocusable puts it in the Tab order directly.
TEST_F(PageTest, WithOneFocusableTabFocusesItAndLetsItHaveTheKey) {
    RecordingWidget* only = recordingWidget(log, u"only", 20, 20);
    only->setFocusable(true);
    page->addChild(only);
    page->addFocusable(only);
    page->open();
    page->handleEvent(keyEvent(framework::Event::KEY_DOWN, framework::KEY_TAB));
    EXPECT_EQ(page->keyboardFocus(), only);
    EXPECT_EQ(log, (Log{"only focus gained", "only keyDown"}));

    // With nothing focusable, Tab clears the focus.
    GUI::Page* empty = addPage(u"empty");
    RecordingWidget* stray = recordingWidget(log, u"stray", 20, 20);
    empty->addChild(stray);
    empty->setKeyboardFocus(stray);
    // With no focusable widget, cycling returns false and clears the focus.
    EXPECT_FALSE(empty->cycleKeyboardFocus(false));
    EXPECT_EQ(empty->keyboardFocus(), nullptr);
}

// The default widget and the focus are read by name. Return and keypad Enter go to the default
// widget; any other key goes to the focused one.
TEST_F(PageTest, ReturnGoesToTheDefaultWidget) {
    RecordingWidget* field = recordingWidget(log, u"field", 20, 20);
    RecordingWidget* ok = recordingWidget(log, u"ok", 20, 20);
    page->addChild(field);
    page->addChild(ok);
    page->read(gui_testing::dictionary(u"( default: 'ok' keyboardFocus: 'field' )"));
    page->open();
    log.clear();
    for (std::int32_t key : {std::int32_t(framework::KEY_RETURN), std::int32_t(framework::KEY_KEYPAD_ENTER), std::int32_t('r')})
        page->handleEvent(keyEvent(framework::Event::KEY_DOWN, key));
    EXPECT_EQ(log, (Log{"ok keyDown", "ok keyDown", "field keyDown"}));
}

// Removing group also clears every page reference to inner below it: the capture, the focus, the
// default widget and the Tab order. The press and Tab afterwards must run without reaching either
// widget.
TEST_F(PageTest, WidgetsThatLeaveThePageLeaveNoReferencesBehind) {
    RecordingWidget* group = recordingWidget(log, u"group", 20, 20);
    RecordingWidget* inner = recordingWidget(log, u"inner", 20, 20);
    page->addChild(group);
    group->addChild(inner);
    inner->setFocusable(true);
    page->addFocusable(inner);
    page->setMouseCapture(inner);
    page->setKeyboardFocus(inner);
    page->setDefaultWidget(group);
    page->removeChild(group);
    EXPECT_EQ(page->mouseCapture(), nullptr);
    EXPECT_EQ(page->keyboardFocus(), nullptr);
    EXPECT_EQ(page->defaultWidget(), nullptr);
    EXPECT_TRUE(page->focusList().isEmpty());
    page->open();
    page->handleEvent(PRESS_INSIDE);
    page->handleEvent(keyEvent(framework::Event::KEY_DOWN, framework::KEY_TAB));
}

// A page method: a widget whose written attributes hold a procedure under "value".
class MethodWidget : public GUI::Widget {
public:
    // With no procedure, no "value" is written; the missing-procedure test relies on that.
    void write(bang::Dictionary& dictionary) const override {
        GUI::Widget::write(dictionary);
        if (procedure.size() > 0) dictionary.insert(Symbol(u"value"), bang::Token(procedure, true));
    }
    bang::Array procedure;
};

// The first argument is on top of the stack, so the first note takes 1 and the second takes "two";
// then `this` names the method widget and `page` its page.
TEST_F(PageTest, AMethodRunsWithItsArgumentsTheFirstOnTop) {
    auto* method = new MethodWidget();
    method->setName(Symbol(u"greet"));
    method->procedure = gui_testing::runScriptText(u"{ note note this note page note }").array();
    page->addChild(method);
    bang::Array arguments;
    arguments.append(bang::Token(1.0f));
    arguments.append(bang::Token(String(u"two")));
    page->callMethod(Symbol(u"greet"), arguments);
    EXPECT_EQ(notes(), (Log{"1", "\"two\"", "'greet'", "'menu'"}));

    notes().clear();
    method->procedure = gui_testing::runScriptText(u"{ 'called' note }").array();
    page->callMethodNoValue(Symbol(u"greet"));
    EXPECT_EQ(notes(), Log{"'called'"});
}

// Neither call runs anything: the name matches no widget, or the widget writes no procedure. Each
// case is reported.
TEST_F(PageTest, AMethodThatIsMissingOrHoldsNoProcedureIsReportedAndRunsNothing) {
    auto* method = new MethodWidget();
    method->setName(Symbol(u"empty"));
    page->addChild(method);
    CaptureStream captured;
    page->callMethodNoValue(Symbol(u"absent"));
    page->callMethodNoValue(Symbol(u"empty"));
    const std::string text = captured.text();
    EXPECT_NE(text.find("page 'menu' has no method 'absent'"), std::string::npos) << text;
    EXPECT_NE(text.find("the method 'empty' of page 'menu' holds no procedure"), std::string::npos) << text;
    EXPECT_TRUE(notes().empty());
}

// A page that was never added to the manager, so the test deletes it itself.
TEST_F(PageTest, ReadingTakesTheLayerFlagsStatesAndTheStateWithoutATransition) {
    auto* read = new GUI::Page();
    read->read(gui_testing::dictionary(
        u"( name: 'dialog' layer: 'background' modal: 0 dropDown: 'false'"
        u" states: ( enter: ( duration: 0.5 sound: 'whoosh' code: { 'in' note } ) exit: 3 )"
        u" state: 'active' )"));
    EXPECT_EQ(read->name(), Symbol(u"dialog"));
    EXPECT_EQ(read->layer(), Symbol(u"background"));
    // Only the symbol false turns a flag off, so the number 0 still makes the page modal.
    EXPECT_TRUE(read->isModal());   // any value but the symbol false
    EXPECT_FALSE(read->isDropDown());
    EXPECT_EQ(read->stateDescriptor(GUI::PAGE_ENTER).duration, 0.5f);
    EXPECT_EQ(read->stateDescriptor(GUI::PAGE_ENTER).sound, Symbol(u"whoosh"));
    // The code { 'in' note } holds two tokens.
    EXPECT_EQ(read->stateDescriptor(GUI::PAGE_ENTER).code.size(), 2u);
    // A state given no duration reads as -1.
    EXPECT_EQ(read->stateDescriptor(GUI::PAGE_ACTIVE).duration, -1.0f);
    // Reading 'active' sets the state without running any code, so nothing is noted.
    EXPECT_EQ(read->state(), GUI::PAGE_ACTIVE);
    EXPECT_TRUE(notes().empty());

    // Another state name is ignored; a missing default or focus clears it.
    read->read(gui_testing::dictionary(u"( state: 'closing' states: ( enter: ( duration: 2 ) ) default: 'none' )"));
    EXPECT_EQ(read->state(), GUI::PAGE_ACTIVE);
    EXPECT_EQ(read->stateDescriptor(GUI::PAGE_ENTER).duration, 2.0f);
    EXPECT_EQ(read->stateDescriptor(GUI::PAGE_ENTER).sound, Symbol(u"whoosh"));
    EXPECT_EQ(read->defaultWidget(), nullptr);
    EXPECT_EQ(read->stateName(), Symbol(u"active"));
    // A number that is not a page state gives the empty symbol.
    EXPECT_EQ(GUI::pageStateName(7), Symbol::empty());
    delete read;
}

}  // namespace

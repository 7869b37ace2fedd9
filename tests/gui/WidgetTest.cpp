// The widget base: the tree, event routing, coordinates, stacking, culling,
// state animation and script channels, reading and writing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/WidgetDispatch.h"
#include "gui/WidgetTable.h"
#include "math/Circle.h"
#include "support/TestSupport.h"
#include "video/AnimationDefinition.h"
#include "video/VideoTesting.h"

namespace {

using gui_testing::keyEvent;
using gui_testing::mouseEvent;
using gui_testing::notes;
using gui_testing::RecordingWidget;
using gui_testing::recordingWidget;
using testing_support::CaptureStream;

using Log = std::vector<std::string>;

class WidgetTest : public gui_testing::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // Each test gets a page named "menu", set active so it takes events; a page in the exit or
        // inactive state takes none.
        page = newPage(u"menu");
        page->setState(GUI::PAGE_ACTIVE);
        // The notes list is cleared, so each test reads only its own notes.
        notes().clear();
    }
    void TearDown() override {
        delete page;
        GuiFixture::TearDown();
    }

    // Draws the page on a canvas without a device; the recording widgets log what was drawn.
    void draw() {
        video_testing::RecordingCanvas canvas;
        // The canvas has no device, so this drawing only reaches the recording widgets' logs.
        page->render(canvas);
    }

    GUI::Page* page = nullptr;
    Log log;
};

TEST_F(WidgetTest, EventsVisitTheLastChildFirstAndStopAtTheFirstThatConsumes) {
    // All three are 100 by 100 at the page's middle, so a press at (400, 300) lies inside each of
    // them.
    RecordingWidget* a = recordingWidget(log, u"a", 100, 100);
    RecordingWidget* b = recordingWidget(log, u"b", 100, 100);
    RecordingWidget* b1 = recordingWidget(log, u"b1", 100, 100);
    page->addChild(a);
    page->addChild(b);
    b->addChild(b1);

    // kind is the event kind, bConsumes whether b consumes what it handles, expected the log in
    // visiting order, and consumed what the page returns.
    struct Case {
        std::int32_t kind;
        bool bConsumes;
        Log expected;
        bool consumed;
    };
    // The page offers the event to b, its last child, first, then to b's child b1, then to a; when
    // b consumes, the walk stops there. A held button reaches no widget's log and is not reported
    // consumed, even while b consumes.
    const Case cases[] = {
        {framework::Event::MOUSE_BUTTON_DOWN, false, {"b mouseDown", "b1 mouseDown", "a mouseDown"}, false},
        {framework::Event::MOUSE_BUTTON_DOWN, true, {"b mouseDown"}, true},
        {framework::Event::MOUSE_BUTTON_UP, false, {"b mouseUp", "b1 mouseUp", "a mouseUp"}, false},
        {framework::Event::MOUSE_MOTION, true, {"b mouseMove"}, true},
        {framework::Event::MOUSE_BUTTON_HELD, true, {}, false},
        {framework::Event::KEY_DOWN, false, {"b keyDown", "b1 keyDown", "a keyDown"}, false},
        {framework::Event::KEY_UP, true, {"b keyUp"}, true},
        {framework::Event::CHARACTER, false, {"b characterTyped", "b1 characterTyped", "a characterTyped"}, false},
    };
    for (const Case& c : cases) {
        b->consumes = c.bConsumes;
        log.clear();
        // Kinds from KEY_DOWN upward are treated as key events and the rest as mouse events, which
        // relies on the order of the kind values.
        const framework::Event event = c.kind >= framework::Event::KEY_DOWN ? keyEvent(c.kind, 'a')
                                                                            : mouseEvent(c.kind, 400, 300);
        EXPECT_EQ(page->handleEvent(event), c.consumed) << "kind " << c.kind;
        EXPECT_EQ(log, c.expected) << "kind " << c.kind;
    }
}

TEST_F(WidgetTest, AnInvisibleWidgetAndAPageThatIsNotOpenTakeNoEvents) {
    RecordingWidget* a = recordingWidget(log, u"a", 100, 100);
    RecordingWidget* b = recordingWidget(log, u"b", 100, 100);
    page->addChild(a);
    page->addChild(b);
    // Hidden b is skipped, so only a logs the press.
    b->setVisible(false);
    page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300));
    EXPECT_EQ(log, Log{"a mouseDown"});

    // The exit state is given a length, so setting it holds the page there for the check below.
    page->setStateDuration(GUI::PAGE_EXIT, 1.0f);

    for (int state : {GUI::PAGE_EXIT, GUI::PAGE_INACTIVE}) {
        page->setState(state);
        log.clear();
        EXPECT_FALSE(page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300)));
        // A child of a page in these states refuses the event even when it is asked directly.
        EXPECT_FALSE(a->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300)));
        EXPECT_TRUE(log.empty()) << state;
    }
}

TEST_F(WidgetTest, ScreenAndLocalPointsConvertBothWays) {
    GUI::Widget* outer = gui_testing::boxWidget(u"outer", 10, 10, 30, -20);
    GUI::Widget* inner = gui_testing::boxWidget(u"inner", 10, 10, 5.5f, 7.25f);
    page->addChild(outer);
    // Screen points add the offsets down the tree: x is 400 + 30 + 5.5 + 1 = 436.5, and y is 300 -
    // 20 + 7.25 + 2 = 289.25.
    outer->addChild(inner);
    // The page sits at (400, 300).
    EXPECT_EQ(inner->toScreen(math::Vector2D(1, 2)), math::Vector2D(436.5f, 289.25f));
    EXPECT_EQ(inner->fromScreen(math::Vector2D(436.5f, 289.25f)), math::Vector2D(1, 2));
    // The two conversions undo each other at the origin, at a negative x and near the window's
    // right side alike.
    for (const math::Vector2D& point : {math::Vector2D(0, 0), math::Vector2D(-3.5f, 12), math::Vector2D(799, 1)}) {
        EXPECT_EQ(inner->fromScreen(inner->toScreen(point)), point);
        EXPECT_EQ(inner->toScreen(inner->fromScreen(point)), point);
    }
    // The hit test works in screen points.
    EXPECT_TRUE(inner->contains(math::Vector2D(435.5f + 5, 287.25f)));
    // inner's 10 by 10 box spans screen x 430.5 to 440.5, so the right edge itself counts as
    // inside while half a unit past it does not.
    EXPECT_FALSE(inner->contains(math::Vector2D(435.5f + 5.5f, 287.25f)));
}

TEST_F(WidgetTest, ACircleBoundsTestsTheCircleNotItsSquare) {
    GUI::Widget* round = new GUI::Widget();
    round->setBounds(new math::Circle(10.0f, math::Vector2D(0, 0)));
    page->addChild(round);
    // (407, 307) lies about 9.9 from the centre (400, 300), inside radius 10; (409, 309) lies
    // about 12.7 away, though still inside the 20 by 20 square.
    EXPECT_TRUE(round->contains(math::Vector2D(407, 307)));
    EXPECT_FALSE(round->contains(math::Vector2D(409, 309)));   // in the square, outside the circle
    // localBounds reports the circle's enclosing square.
    EXPECT_EQ(round->localBounds(), math::Rectangle(-10, -10, 20, 20));
}

TEST_F(WidgetTest, StackingPlacesTheBoundsEdgesOnTheLinesAndKeepsX) {
    GUI::Widget* column = new GUI::Widget();
    page->addChild(column);
    GUI::Widget* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = gui_testing::boxWidget(u"item", 200, 20, 7.0f * i, 99);
        column->addChild(items[i]);
    }
    // stackChildrenDown(0, 1) puts the first top edge on y 0 and each next top edge one unit below
    // the previous bottom, at 0, -21 and -42, so the 20-high items get centres -10, -31 and -52; x
    // stays as it was, and the old y of 99 is replaced.
    column->stackChildrenDown(0, 1);
    const float down[] = {-10, -31, -52};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->position(), math::Vector2D(7.0f * i, down[i])) << i;

    // Upward, the bottom edges go on 0, 21 and 42, which puts the centres at 10, 31 and 52.
    column->stackChildrenUp(0, 1);
    const float up[] = {10, 31, 52};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->position(), math::Vector2D(7.0f * i, up[i])) << i;
}

TEST_F(WidgetTest, ScreenBoundsGrowByTheVisibleChildrenOnly) {
    GUI::Widget* box = gui_testing::boxWidget(u"box", 20, 20, 0, 0);
    GUI::Widget* right = gui_testing::boxWidget(u"right", 10, 10, 50, 0);
    GUI::Widget* hidden = gui_testing::boxWidget(u"hidden", 10, 10, -100, 0);
    page->addChild(box);
    box->addChild(right);
    box->addChild(hidden);
    hidden->setVisible(false);
    // box spans x 390 to 410, and right adds 445 to 455, widening it to 65; hidden, at 295 to 305,
    // would stretch it leftwards but is not counted.
    EXPECT_EQ(box->screenBounds(), math::Rectangle(390, 290, 65, 20));
}

TEST_F(WidgetTest, AnInvisibleSubtreeNeitherUpdatesNorDraws) {
    RecordingWidget* parent = recordingWidget(log, u"parent", 100, 100);
    RecordingWidget* child = recordingWidget(log, u"child", 100, 100);
    page->addChild(parent);
    parent->addChild(child);
    // The channel's frame at time 0 runs in the active state and notes 'fired'.
    child->read(gui_testing::dictionary(
        u"( scriptChannel: ( active: ( frames: [ ( type: 'scriptFrame' time: 0 code: { 'fired' note } ) ] ) ) )"));

    draw();
    // Every widget draws in a first pass and its overlay in a second pass, parent before child in
    // each.
    EXPECT_EQ(log, (Log{"parent drawn", "child drawn", "parent overlay", "child overlay"}));
    page->update(0.1f);
    // Notes hold symbols in their written form, quotes included.
    EXPECT_EQ(notes(), Log{"'fired'"});

    parent->setVisible(false);
    log.clear();
    notes().clear();
    page->setState(GUI::PAGE_ACTIVE);   // the channel could fire again from 0
    draw();
    page->update(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(notes().empty());
    // The hidden parent hides the child: isShown depends on the whole tree, while the child's own
    // visible flag stays set.
    EXPECT_FALSE(child->isShown());
    EXPECT_TRUE(child->isVisible());
}

TEST_F(WidgetTest, WhatAPageDrawsByItsState) {
    RecordingWidget* child = recordingWidget(log, u"child", 100, 100);
    page->addChild(child);
    // Both timed states get a length, so setting them holds the page in them for the drawing.
    page->setStateDuration(GUI::PAGE_ENTER, 1.0f);
    page->setStateDuration(GUI::PAGE_EXIT, 1.0f);
    const struct {
        int state;
        Log drawn;
    } cases[] = {
        {GUI::PAGE_ENTER, {"child drawn", "child overlay"}},
        {GUI::PAGE_ACTIVE, {"child drawn", "child overlay"}},
        {GUI::PAGE_EXIT, {"child drawn", "child overlay"}},
        {GUI::PAGE_INACTIVE, {}},
    };
    // Only the inactive page draws nothing; entering and exiting pages draw like an active one.
    for (const auto& c : cases) {
        page->setState(c.state);
        log.clear();
        draw();
        EXPECT_EQ(log, c.drawn) << c.state;
    }
}

TEST_F(WidgetTest, AWidgetOutsideAPageIsNeitherDrawnNorUpdatedNorGivenEvents) {
    // The widget is placed at (400, 300) but belongs to no page, and that alone keeps it from
    // drawing, updating and handling events.
    RecordingWidget* loose = recordingWidget(log, u"loose", 100, 100, 400, 300);
    loose->read(gui_testing::dictionary(
        u"( scriptChannel: ( active: ( frames: [ ( type: 'scriptFrame' time: 0 code: { 'fired' note } ) ] ) ) )"));
    video_testing::RecordingCanvas canvas;
    loose->render(canvas);
    loose->renderOverlayPass(canvas);
    loose->update(0.1f);
    EXPECT_FALSE(loose->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 300)));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(loose->page(), nullptr);
    // Without a page there is no page state, so no state animation is chosen.
    EXPECT_EQ(loose->stateAnimation(), nullptr);
    delete loose;
}

TEST_F(WidgetTest, OffScreenSubtreesAreSkippedUnlessSomethingInThemMustDraw) {
    // At page offset 1000, the 100-wide widget lies from screen x 1350 to 1450, off the window.
    RecordingWidget* away = recordingWidget(log, u"away", 100, 100, 1000, 0);
    RecordingWidget* child = recordingWidget(log, u"child", 10, 10);
    page->addChild(away);
    away->addChild(child);
    // The whole culled subtree is skipped, so the child inside it draws nothing either.
    EXPECT_TRUE(away->isCulled());
    draw();
    EXPECT_TRUE(log.empty());

    // A child that cannot be culled keeps its ancestors from being culled, so the off-screen
    // parent draws again.
    child->cullable = false;
    EXPECT_FALSE(away->isCulled());
    draw();
    EXPECT_EQ(log, (Log{"away drawn", "child drawn", "away overlay", "child overlay"}));

    // Touching the window's edge is on the screen.
    child->cullable = true;
    // At 450 the widget spans screen x 800 to 900, so its left edge meets the window's edge at
    // 800.
    away->setPosition(math::Vector2D(450, 0));
    EXPECT_FALSE(away->isCulled());
}

TEST_F(WidgetTest, TheStateAnimationIsEvaluatedAtThePagesTimeInState) {
    GUI::Widget* sliding = gui_testing::boxWidget(u"sliding", 10, 10);
    page->addChild(sliding);
    // translationX rises from 0 at time 0 to 100 at time 10, which is 10 per second, without
    // looping.
    sliding->read(gui_testing::dictionary(
        u"( animation: ( active: ( channels: ( translationX: ( loop: 'false' frames: [ ( time: 0 value: 0 )"
        u" ( time: 10 value: 100 ) ] ) ) ) ) )"));
    page->setState(GUI::PAGE_ACTIVE);
    // Right after entering the state, the time in state is 0, and so is the value.
    EXPECT_EQ(sliding->animationState().translation.x, 0.0f);
    for (int i = 0; i < 3; ++i) page->update(0.5f);
    EXPECT_FLOAT_EQ(page->timeInState(), 1.5f);
    // Three steps of 0.5 make 1.5 seconds, and 1.5 times 10 gives 15.
    EXPECT_FLOAT_EQ(sliding->animationState().translation.x, 15.0f);
    ASSERT_NE(sliding->stateAnimation(), nullptr);

    // Another state without an animation shows the neutral state at once.
    page->setState(GUI::PAGE_EXIT);
    EXPECT_EQ(sliding->stateAnimation(), nullptr);
    EXPECT_TRUE(sliding->animationState().equals(animation::AnimationState()));
}

TEST_F(WidgetTest, TheScriptChannelFiresOverTheSpanJustPassed) {
    GUI::Widget* timed = gui_testing::boxWidget(u"timed", 10, 10);
    page->addChild(timed);
    timed->read(gui_testing::dictionary(
        u"( scriptChannel: ( active: ( frames: [ ( type: 'scriptFrame' time: 0 code: { 'at 0' note } )"
        u" ( type: 'scriptFrame' time: 0.1 code: { 'at 0.1' note } )"
        u" ( type: 'scriptFrame' time: 0.2 code: { 'at 0.2' note } ) ] ) ) )"));
    // Entering the state sets the time in state to 0, the start of the first span.
    page->setState(GUI::PAGE_ACTIVE);
    page->update(0.1f);   // [0, 0.1)
    EXPECT_EQ(notes(), Log{"'at 0'"});
    page->update(0.1f);   // [0.1, 0.2)
    EXPECT_EQ(notes(), (Log{"'at 0'", "'at 0.1'"}));
    page->update(0.05f);   // [0.2, 0.25)
    EXPECT_EQ(notes(), (Log{"'at 0'", "'at 0.1'", "'at 0.2'"}));
    // A step longer than the time in state starts the span at 0.
    page->setState(GUI::PAGE_ACTIVE);
    notes().clear();
    // A zero step gives the empty span [0, 0), so not even the frame at 0 fires.
    page->update(0.0f);
    EXPECT_TRUE(notes().empty());
    page->update(5.0f);
    EXPECT_EQ(notes(), (Log{"'at 0'", "'at 0.1'", "'at 0.2'"}));
}

TEST_F(WidgetTest, ScriptsKnowTheirWidgetAndPage) {
    GUI::Widget* widget = gui_testing::boxWidget(u"knob", 10, 10);
    page->addChild(widget);
    // this gives the widget's name, and page gives the name of the page holding it.
    widget->runScript(Symbol(u"test"), gui_testing::runScriptText(u"{ this note page note }").array());
    EXPECT_EQ(notes(), (Log{"'knob'", "'menu'"}));

    GUI::Widget loose;
    loose.setName(Symbol(u"loose"));
    notes().clear();
    loose.runScript(Symbol(u"test"), gui_testing::runScriptText(u"{ this note page note }").array());
    // A widget outside a page notes an empty page name.
    EXPECT_EQ(notes(), (Log{"'loose'", "''"}));
}

TEST_F(WidgetTest, KeyScriptsGetTheKeyAndModifiersAndAFalseResultLetsTheKeyOn) {
    GUI::Widget* widget = gui_testing::boxWidget(u"field", 10, 10);
    page->addChild(widget);
    // A key event hands its script the key code and then the modifiers, so the first note takes
    // the modifiers, 3, and the second the code, 97; the final 'false' lets the key go on.
    widget->read(gui_testing::dictionary(u"( onKeyPress: { note note 'kept' note 'false' } )"));
    // clearstack throws away the key values before the page notes its own name.
    page->read(gui_testing::dictionary(u"( onKeyPress: { clearstack 'page' note 'false' } )"));
    // The page's own script runs after the children's, and each runs once.
    EXPECT_FALSE(page->handleEvent(keyEvent(framework::Event::KEY_DOWN, 97, 3)));
    EXPECT_EQ(notes(), (Log{"3", "97", "'kept'", "'page'"}));

    // A script that answers anything else, or nothing, consumes the key.
    notes().clear();
    widget->read(gui_testing::dictionary(u"( onKeyPress: { clearstack 'field' note } onKeyRelease: { 1 } )"));
    // The widget's press script leaves nothing, which consumes the key, so the page's script does
    // not run; the release script answers 1 and consumes its key as well.
    EXPECT_TRUE(page->handleEvent(keyEvent(framework::Event::KEY_DOWN, 97)));
    EXPECT_TRUE(page->handleEvent(keyEvent(framework::Event::KEY_UP, 97)));
    EXPECT_EQ(notes(), Log{"'field'"});
}

TEST_F(WidgetTest, FindingAWidgetTriesItselfFirstThenDepthFirst) {
    GUI::Widget* a = gui_testing::boxWidget(u"same", 10, 10);
    GUI::Widget* a1 = gui_testing::boxWidget(u"deep", 10, 10);
    GUI::Widget* b = gui_testing::boxWidget(u"deep", 10, 10);
    GUI::Widget* a2 = gui_testing::boxWidget(u"same", 10, 10);
    page->addChild(a);
    a->addChild(a1);
    a->addChild(a2);
    page->addChild(b);
    // a's own name matches before its child a2 is looked at.
    EXPECT_EQ(a->findWidget(Symbol(u"same")), a);
    // The search is depth first: a1, under a, is found before b, although b lies nearer the page.
    EXPECT_EQ(page->findWidget(Symbol(u"deep")), a1);
    EXPECT_EQ(page->findWidget(Symbol(u"nothing")), nullptr);
}

TEST_F(WidgetTest, ChildrenAreAdoptedFromTheWidgetTableAndReplacedByASecondList) {
    RecordingWidget* first = recordingWidget(log, u"first", 10, 10);
    RecordingWidget* second = recordingWidget(log, u"second", 10, 10);
    RecordingWidget* parent = recordingWidget(log, u"parent", 10, 10);
    page->addChild(parent);
    bang::Dictionary definition;
    // The children key lists widget-table identifiers, and read adopts each listed widget as a
    // child.
    definition.insert(Symbol(u"children"), bang::Token(childIds({first, second})));
    parent->read(definition);
    ASSERT_EQ(parent->childCount(), 2u);
    EXPECT_EQ(parent->child(0), first);
    EXPECT_EQ(first->parent(), parent);
    // Adoption takes the widget out of the table, so its identifier can't be claimed twice.
    EXPECT_FALSE(GUI::WidgetTable::instance().contains(filedIds[0]));

    RecordingWidget* third = recordingWidget(log, u"third", 10, 10);
    definition.insert(Symbol(u"children"), bang::Token(childIds({third})));
    log.clear();
    // A second children list replaces the first rather than adding to it.
    parent->read(definition);
    // The earlier children go first, the last first, each announced.
    EXPECT_EQ(log, (Log{"parent lost second", "second deleted", "parent lost first", "first deleted"}));
    ASSERT_EQ(parent->childCount(), 1u);
    EXPECT_EQ(parent->child(0), third);
}

TEST_F(WidgetTest, AChildIdThatNamesNoWidgetIsReportedAndSkipped) {
    GUI::Widget* parent = gui_testing::boxWidget(u"parent", 10, 10);
    page->addChild(parent);
    GUI::Widget* kept = gui_testing::boxWidget(u"kept", 10, 10);
    bang::Array ids = childIds({kept});
    // Children 1 and 2 fail: one is an identifier no widget holds, the other a number where an
    // identifier belongs.
    ids.append(bang::Token(Symbol(u"#widget-nothing#")));
    ids.append(bang::Token(3.0f));
    bang::Dictionary definition;
    definition.insert(Symbol(u"children"), bang::Token(ids));
    CaptureStream captured;
    parent->read(definition);
    const std::string text = captured.text();
    // Each failure is reported with the parent's name, the page's name and the failing index.
    EXPECT_NE(text.find("Widget parent in page menu failed to load child 1"), std::string::npos) << text;
    EXPECT_NE(text.find("failed to load child 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Child 0) (name: kept"), std::string::npos) << text;
    // The failed entries are skipped, and the kept child is still adopted.
    ASSERT_EQ(parent->childCount(), 1u);
    EXPECT_EQ(parent->child(0), kept);
}

TEST_F(WidgetTest, AddingAChildTakesItFromItsPreviousParent) {
    RecordingWidget* first = recordingWidget(log, u"first", 10, 10);
    RecordingWidget* second = recordingWidget(log, u"second", 10, 10);
    GUI::Widget* moving = gui_testing::boxWidget(u"moving", 10, 10);
    page->addChild(first);
    page->addChild(second);
    first->addChild(moving);
    // Adding moving to second takes it from first, and first is told it lost the child.
    second->addChild(moving);
    EXPECT_EQ(first->childCount(), 0u);
    EXPECT_EQ(second->childCount(), 1u);
    EXPECT_EQ(moving->parent(), second);
    EXPECT_EQ(log, Log{"first lost moving"});

    // A widget cannot go below itself.
    CaptureStream captured;
    // moving already lies inside second, so putting second under moving is refused with a report,
    // and second stays with the page.
    moving->addChild(second);
    EXPECT_NE(captured.text().find("lies inside it"), std::string::npos);
    EXPECT_EQ(second->parent(), page);

    // Removing a widget that is no child changes nothing.
    CaptureStream again;
    // moving is second's child, not first's, so first reports it missing and moving stays where it
    // is.
    first->removeChild(moving);
    EXPECT_NE(again.text().find("Child 'moving' not found in widget: 'first'"), std::string::npos);
    EXPECT_EQ(moving->parent(), second);
}

// Widgets taken out while something is being dispatched to widgets live on
// until the outermost dispatch ends (the code running in them may still use
// them); outside a dispatch they go at once.
TEST_F(WidgetTest, WidgetsRemovedDuringADispatchAreDeletedWhenItEnds) {
    RecordingWidget* early = recordingWidget(log, u"early", 10, 10);
    RecordingWidget* late = recordingWidget(log, u"late", 10, 10);
    RecordingWidget* inner = recordingWidget(log, u"inner", 10, 10);
    page->addChild(early);
    page->addChild(late);
    late->addChild(inner);
    {
        // Dispatch markers nest, and a removed widget is queued rather than deleted while any
        // marker is alive.
        const GUI::WidgetDispatch outer;
        {
            const GUI::WidgetDispatch nested;
            page->removeChild(early);
            // clearChildren queues late, and late's child inner goes with it instead of being
            // queued on its own.
            page->clearChildren();
        }
        EXPECT_EQ(page->childCount(), 0u);
        EXPECT_EQ(log, Log()) << "still there for the outer dispatch";
        // Two removals are pending, early and late; inner is not counted separately.
        EXPECT_EQ(GUI::WidgetDispatch::pendingCount(), 2u);
    }
    // Ending the outer dispatch deletes the queue in order of removal, each parent before its
    // child.
    EXPECT_EQ(log, (Log{"early deleted", "late deleted", "inner deleted"}));
    EXPECT_EQ(GUI::WidgetDispatch::pendingCount(), 0u);

    log.clear();
    page->addChild(recordingWidget(log, u"now", 10, 10));
    // With no dispatch alive, clearing deletes the child at once.
    page->clearChildren();
    EXPECT_EQ(log, Log{"now deleted"});
}

TEST_F(WidgetTest, ReadingKeepsAbsentKeysAndWritingGivesNamePositionAndVisibility) {
    GUI::Widget widget;
    widget.read(gui_testing::dictionary(u"( name: 'knob'  position: [ 3 4 ]  visible: 'false'  keyboardFocusable: 'true' )"));
    // The second read names only the bounds, so the name, position and flags read before stay as
    // they were.
    widget.read(gui_testing::dictionary(u"( bounds: ( type: 'circle' radius: 5 ) )"));
    EXPECT_EQ(widget.name(), Symbol(u"knob"));
    EXPECT_EQ(widget.position(), math::Vector2D(3, 4));
    EXPECT_FALSE(widget.isVisible());
    EXPECT_TRUE(widget.isFocusable());
    // A circle of radius 5 reports bounds from -5 to 5 on each axis.
    EXPECT_EQ(widget.localBounds(), math::Rectangle(-5, -5, 10, 10));

    bang::Dictionary written;
    widget.write(written);
    const bang::Token* name = written.lookup(Symbol(u"name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->symbol(), Symbol(u"knob"));
    EXPECT_TRUE(name->isExecutable());
    math::Vector2D position;
    EXPECT_TRUE(bang::lookup(written, Symbol(u"position"), bang::TYPE_ARRAY, position));
    EXPECT_EQ(position, math::Vector2D(3, 4));
    ASSERT_NE(written.lookup(Symbol(u"visible")), nullptr);
    // An invisible widget writes visible as false.
    EXPECT_TRUE(written.lookup(Symbol(u"visible"))->isFalse());
}

TEST_F(WidgetTest, PagesTellTheirWidgetsOfEachState) {
    class StateWidget : public GUI::Widget {
    public:
        explicit StateWidget(Log& log) : m_log(log) {}
        void onPageEnter() override { m_log.push_back("enter"); }
        void onPageActive() override { m_log.push_back("active"); }
        void onPageExit() override { m_log.push_back("exit"); }
        void onPageInactive() override { m_log.push_back("inactive"); }

    private:
        Log& m_log;
    };
    // The state widget sits one level down, under holder, so the page's state calls reach
    // grandchildren too.
    GUI::Widget* holder = new GUI::Widget();
    page->addChild(holder);
    holder->addChild(new StateWidget(log));
    // Setting the inactive state calls onPageInactive even before the page was ever opened.
    page->setState(GUI::PAGE_INACTIVE);
    page->open();   // enter and exit last 0 seconds
    page->close();
    EXPECT_EQ(log, (Log{"inactive", "enter", "active", "exit", "inactive"}));
}

}  // namespace

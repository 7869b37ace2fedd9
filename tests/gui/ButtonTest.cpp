// Buttons: visual states and modes under the mouse and the keyboard, the
// scripts and listeners of each change, auto-repeat and the tooltip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Input.h"
#include "framework/KeyCodes.h"
#include "gui/Button.h"
#include "gui/ButtonListener.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "text/TextTesting.h"
#include "video/VideoTesting.h"

namespace {

using gui_testing::keyEvent;
using gui_testing::mouseEvent;
using gui_testing::notes;
using GUI::Button;

using Log = std::vector<std::string>;

// Logs each listener call in order, so its log can be compared with the notes the scripts leave.
class RecordingListener : public GUI::ButtonListener {
public:
    void buttonMouseOver(Button*) override { log.push_back("over"); }
    void buttonMouseOut(Button*) override { log.push_back("out"); }
    void buttonClicked(Button*) override { log.push_back("clicked"); }
    void buttonDown(Button*) override { log.push_back("down"); }
    Log log;
};

// Each of the button's four scripts notes its own name, and the listener hears the same changes;
// the notes from opening the page are cleared.
class ButtonTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        page = addPage(u"menu");
        button = gui_testing::boxWidget<Button>(u"ok", 100, 40);   // (350, 280) to (450, 320)
        button->read(gui_testing::dictionary(
            u"( onMouseOver: { 'over' note } onMouseOut: { 'out' note } onDown: { 'down' note }"
            u" onClick: { 'click' note } )"));
        button->addListener(&listener);
        page->addChild(button);
        page->open();
        notes().clear();
    }

    // The event at the point, as the input makes it: the cursor is there too.
    bool send(std::int32_t kind, float x, float y, std::int32_t mouseButton = framework::MOUSE_BUTTON_LEFT) {
        framework::Input::instance()->setMousePosition(math::Point(static_cast<int>(x), static_cast<int>(y)));
        return page->handleEvent(mouseEvent(kind, x, y, mouseButton));
    }
    // Drops the quotes the note builtin keeps around symbols.
    static Log plain(const Log& noted) {
        Log result;
        for (const std::string& note : noted) result.push_back(note.substr(1, note.size() - 2));
        return result;
    }
    // Clears as it takes, so each step sees only the notes its own event produced.
    Log takeNotes() {
        Log taken = plain(notes());
        notes().clear();
        return taken;
    }

    GUI::Page* page = nullptr;
    Button* button = nullptr;
    RecordingListener listener;
};

// The IN point is the button's middle; the OUT point lies beyond its right edge at 450.
constexpr float IN_X = 400, IN_Y = 300, OUT_X = 600, OUT_Y = 300;

// A press grabs the mouse capture and the button keeps it until the release. Dragging off the
// button shows the normal look and runs onMouseOut while the press goes on, and only a release on
// the button clicks. A press with no hover before it runs onMouseOver first, then onDown.
TEST_F(ButtonTest, TheMouseMovesTheButtonThroughItsStates) {
    using E = framework::Event;
    const struct Step {
        const char* what;
        std::int32_t kind;
        float x, y;
        bool consumed;
        std::int32_t look;
        std::int32_t mode;
        Log scripts;
    } steps[] = {
        {"move in", E::MOUSE_MOTION, IN_X, IN_Y, false, Button::STATE_HOVER, Button::MODE_IDLE, {"over"}},
        {"press", E::MOUSE_BUTTON_DOWN, IN_X, IN_Y, true, Button::STATE_PRESSED, Button::MODE_PRESSING, {"down"}},
        {"drag out", E::MOUSE_MOTION, OUT_X, OUT_Y, true, Button::STATE_NORMAL, Button::MODE_PRESSING, {"out"}},
        {"drag in", E::MOUSE_MOTION, IN_X, IN_Y, true, Button::STATE_PRESSED, Button::MODE_PRESSING, {"over"}},
        {"release in", E::MOUSE_BUTTON_UP, IN_X, IN_Y, true, Button::STATE_HOVER, Button::MODE_IDLE, {"click"}},
        {"move out", E::MOUSE_MOTION, OUT_X, OUT_Y, false, Button::STATE_NORMAL, Button::MODE_IDLE, {"out"}},
        {"press out", E::MOUSE_BUTTON_DOWN, OUT_X, OUT_Y, false, Button::STATE_NORMAL, Button::MODE_IDLE, {}},
        {"press without hover", E::MOUSE_BUTTON_DOWN, IN_X, IN_Y, true, Button::STATE_PRESSED, Button::MODE_PRESSING,
         {"over", "down"}},
        {"release out", E::MOUSE_BUTTON_UP, OUT_X, OUT_Y, true, Button::STATE_NORMAL, Button::MODE_IDLE, {"out"}},
        {"release again", E::MOUSE_BUTTON_UP, IN_X, IN_Y, false, Button::STATE_NORMAL, Button::MODE_IDLE, {}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(send(step.kind, step.x, step.y), step.consumed) << step.what;
        EXPECT_EQ(button->visualState(), step.look) << step.what;
        EXPECT_EQ(button->mode(), step.mode) << step.what;
        EXPECT_EQ(takeNotes(), step.scripts) << step.what;
        // The page's capture is the button exactly while it is pressing.
        EXPECT_EQ(page->mouseCapture(), step.mode == Button::MODE_PRESSING ? button : nullptr) << step.what;
    }
    // The listener hears the same nine changes the scripts noted, in the same order, 'clicked'
    // standing for the click.
    EXPECT_EQ(listener.log, (Log{"over", "down", "out", "over", "clicked", "out", "over", "down", "out"}));
}

// A right or middle press and release are not consumed, change no look and run no script.
TEST_F(ButtonTest, OnlyTheFirstMouseButtonCounts) {
    for (std::int32_t other : {framework::MOUSE_BUTTON_RIGHT, framework::MOUSE_BUTTON_MIDDLE}) {
        EXPECT_FALSE(send(framework::Event::MOUSE_BUTTON_DOWN, IN_X, IN_Y, other));
        EXPECT_FALSE(send(framework::Event::MOUSE_BUTTON_UP, IN_X, IN_Y, other));
    }
    EXPECT_EQ(button->visualState(), Button::STATE_NORMAL);
    EXPECT_TRUE(notes().empty());
}

// Another widget taking the capture ends the press without a click; the look then follows the
// cursor: inside it hovers with no note, outside it goes normal and runs onMouseOut.
TEST_F(ButtonTest, LosingTheCaptureEndsThePressByWhereTheCursorIs) {
    GUI::Widget* other = new GUI::Widget();
    page->addChild(other);
    for (const bool cursorInside : {true, false}) {
        send(framework::Event::MOUSE_BUTTON_DOWN, IN_X, IN_Y);
        notes().clear();
        framework::Input::instance()->setMousePosition(math::Point(cursorInside ? 400 : 10, 300));
        page->setMouseCapture(other);
        EXPECT_EQ(button->mode(), Button::MODE_IDLE);
        EXPECT_EQ(button->visualState(), cursorInside ? Button::STATE_HOVER : Button::STATE_NORMAL);
        EXPECT_EQ(takeNotes(), cursorInside ? Log{} : Log{"out"});
        // Gives back the capture and moves the cursor away, so the next round starts with no
        // hover.
        page->releaseMouseCapture(other);
        send(framework::Event::MOUSE_MOTION, OUT_X, OUT_Y);
        notes().clear();
    }
    // Cancelling the hover and resetting the input give the normal look.
    send(framework::Event::MOUSE_MOTION, IN_X, IN_Y);
    // Drops the hover look even with the cursor still over the button.
    button->cancelHover(mouseEvent(framework::Event::MOUSE_MOTION, IN_X, IN_Y));
    EXPECT_EQ(button->visualState(), Button::STATE_NORMAL);
    send(framework::Event::MOUSE_BUTTON_DOWN, IN_X, IN_Y);
    page->close();   // resets the input of the whole page
    EXPECT_EQ(button->visualState(), Button::STATE_NORMAL);
    EXPECT_EQ(button->mode(), Button::MODE_IDLE);
}

// Disabling a hovered button runs onMouseOut and shows the disabled look; after that, presses,
// motion, activate and cancelHover neither change it nor leave notes.
TEST_F(ButtonTest, ADisabledButtonTakesNothingButStillLeavesTheHover) {
    send(framework::Event::MOUSE_MOTION, IN_X, IN_Y);
    notes().clear();
    button->setDisabled(true);
    EXPECT_EQ(takeNotes(), Log{"out"});
    EXPECT_EQ(button->visualState(), Button::STATE_DISABLED);
    EXPECT_FALSE(button->isHovered());
    EXPECT_FALSE(send(framework::Event::MOUSE_BUTTON_DOWN, IN_X, IN_Y));
    EXPECT_FALSE(send(framework::Event::MOUSE_MOTION, IN_X, IN_Y));
    button->activate();
    button->cancelHover(mouseEvent(framework::Event::MOUSE_MOTION, IN_X, IN_Y));
    EXPECT_EQ(button->visualState(), Button::STATE_DISABLED);
    EXPECT_TRUE(notes().empty());

    // Enabling again gives the normal look and the idle mode.
    button->setDisabled(false);
    EXPECT_EQ(button->visualState(), Button::STATE_NORMAL);
    EXPECT_EQ(button->mode(), Button::MODE_IDLE);
    button->setDisabled(false);   // an enabled button: nothing
    EXPECT_TRUE(send(framework::Event::MOUSE_BUTTON_DOWN, IN_X, IN_Y));
}

// A Return to a button that is not focusable goes to its onKeyPress script. A focusable button
// treats Return and keypad Enter like a mouse press and release, noting a hover and a leave around
// the click.
TEST_F(ButtonTest, AFocusableButtonClicksOnReturn) {
    using E = framework::Event;
    // Not focusable: Return goes to the button's key script.
    button->read(gui_testing::dictionary(u"( onKeyPress: { 'key' note } )"));
    EXPECT_TRUE(button->handleEvent(keyEvent(E::KEY_DOWN, framework::KEY_RETURN)));
    EXPECT_EQ(takeNotes(), Log{"key"});

    button->setFocusable(true);
    // The casts give the list a single element type.
    for (std::int32_t key : {std::int32_t(framework::KEY_RETURN), std::int32_t(framework::KEY_KEYPAD_ENTER)}) {
        EXPECT_TRUE(button->handleEvent(keyEvent(E::KEY_DOWN, key)));
        EXPECT_EQ(button->visualState(), Button::STATE_PRESSED);
        EXPECT_EQ(button->mode(), Button::MODE_PRESSING);
        EXPECT_TRUE(button->handleEvent(keyEvent(E::KEY_UP, key)));
        EXPECT_EQ(button->visualState(), Button::STATE_NORMAL);
        EXPECT_EQ(button->mode(), Button::MODE_IDLE);
        EXPECT_EQ(takeNotes(), (Log{"over", "click", "out"}));
    }
    // A release without the press is the key script's.
    EXPECT_FALSE(button->handleEvent(keyEvent(E::KEY_UP, framework::KEY_RETURN)));
}

// The times at which onDown ran while the button was held for 30 frames of
// 0.033 s (just under a second).
std::vector<float> downTimes(GUI::Page* page, Button* button, float firstDelay) {
    // The argument only chooses between the two delays: any negative value gives -1, anything else
    // gives 0.3.
    button->read(gui_testing::dictionary(firstDelay < 0 ? u"( onDownFirstDelay: -1 )" : u"( onDownFirstDelay: 0.3 )"));
    std::vector<float> times;
    float time = 0.0f;
    // Stamps each onDown note with the time at the end of the frame that produced it.
    const auto collect = [&] {
        for (const std::string& note : notes())
            if (note == "'down'") times.push_back(time);
        notes().clear();
    };
    notes().clear();
    // The press itself runs onDown once, at time 0.
    page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, IN_X, IN_Y));
    collect();
    for (int frame = 0; frame < 30; ++frame) {
        page->update(0.033f);
        time += 0.033f;
        collect();
    }
    return times;
}

// Frame 10 (0.33 s) is the first past 0.3. With the overshoot kept, the repeats fall on frames 13,
// 16, 19, 22, 25 and 28, eight times in all; timing each repeat 0.1 s from the frame that ran the
// last one would give frames 14, 18, 22, 26 and 30, only seven.
TEST_F(ButtonTest, AHeldButtonRepeatsAfterAThirdOfASecondThenEveryTenth) {
    const std::vector<float> times = downTimes(page, button, 0.3f);
    ASSERT_GE(times.size(), 8u);
    EXPECT_EQ(times[0], 0.0f);
    EXPECT_NEAR(times[1], 0.3f, 0.034f);
    for (std::size_t i = 2; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1f, 0.034f) << i;
    // The rhythm holds over the whole time: what a frame overshoots counts
    // against the next repeat.
    EXPECT_EQ(times.size(), 8u);
}

// Holding the button produces no repeats after the press's own onDown.
TEST_F(ButtonTest, ANegativeFirstDelayGivesOneOnDownPerPress) {
    const std::vector<float> times = downTimes(page, button, -1.0f);
    EXPECT_EQ(times, std::vector<float>{0.0f});
}

// With no onDown script the listener hears 'down' at the press and then on each of the five
// updates, six times in all.
TEST_F(ButtonTest, AHeldButtonWithoutOnDownTellsItsListenersEveryFrame) {
    // Placed 100 below the page's origin, so (400, 400) hits it and not the first button.
    Button* bare = gui_testing::boxWidget<Button>(u"bare", 100, 40, 0, 100);
    RecordingListener heard;
    bare->addListener(&heard);
    page->addChild(bare);
    page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 400, 400));
    for (int i = 0; i < 5; ++i) page->update(0.033f);
    EXPECT_EQ(heard.log, (Log{"over", "down", "down", "down", "down", "down", "down"}));
}

TEST_F(ButtonTest, TheTooltipShowsAfterHalfASecondOfHover) {
    addFont(u"fontSystem");   // every character 10 wide, 20 high, ascent 16
    button->read(gui_testing::dictionary(u"( tooltip: \"Leave the island\" )"));
    send(framework::Event::MOUSE_MOTION, IN_X, IN_Y);

    // Exactly half a second is not yet enough: the tooltip appears only on the update after.
    page->update(0.5f);
    page->render(canvas);
    EXPECT_EQ(canvas.glyphText(), "");
    page->update(0.033f);
    page->render(canvas);
    // Spaces draw no glyph, so the text is recorded without them.
    EXPECT_EQ(canvas.glyphText(), "Leavetheisland");
    // Hovering the button also makes its page, and the manager's active page, hovered.
    EXPECT_TRUE(page->isHovered());
    EXPECT_TRUE(GUI::PageManager::instance()->isHoveredActivePage());

    // The text starts 30 below the button's origin (400, 300), its middle on
    // that line: its box is 152 (14 letters and two spaces of 6) by 20.
    const std::vector<text_testing::Drawn> glyphs = canvas.glyphs();
    EXPECT_EQ(math::Vector2D(glyphs[0].x, glyphs[0].y), math::Vector2D(400, 270 - 8));   // half the ascent down
    // A shadow, the box (grown by 2 all round), its outline, then the text; the
    // strips in the button's coordinates.
    const std::vector<text_testing::Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 6u);
    // The shadow is the box moved 4 right and 4 down: (-2, -18) becomes (2, -22), drawn black at
    // alpha 0.3.
    EXPECT_EQ(strips[0].corners, (std::vector<math::Vector2D>{{2, -22}, {2, -46}, {158, -22}, {158, -46}}));
    EXPECT_EQ(strips[0].color, text_testing::packed(0, 0, 0, 0.3f));
    // The box spans 152 + 4 by 20 + 4 from (-2, -18).
    EXPECT_EQ(strips[1].corners, (std::vector<math::Vector2D>{{-2, -18}, {-2, -42}, {154, -18}, {154, -42}}));
    EXPECT_EQ(strips[1].color, text_testing::packed(1, 1, 1, 1));
    EXPECT_EQ(canvas.seen().back().kind, text_testing::Drawn::GLYPH);
}

// A tooltip that would leave the window is moved back so its box stays 10 pixels inside: here both
// the right edge and the top.
TEST_F(ButtonTest, TheTooltipStaysTenPixelsInsideTheWindow) {
    addFont(u"fontSystem");
    // Offsets from the page's origin at (400, 300) put the button at (785, 5).
    Button* corner = gui_testing::boxWidget<Button>(u"corner", 10, 10, 785 - 400, 5 - 300);   // at (785, 5)
    corner->read(gui_testing::dictionary(u"( tooltip: \"abc\" )"));   // 30 by 20
    page->addChild(corner);
    send(framework::Event::MOUSE_MOTION, 785, 5);
    page->update(0.6f);
    page->render(canvas);
    const std::vector<text_testing::Drawn> glyphs = canvas.glyphs();
    ASSERT_EQ(canvas.glyphText(), "abc");
    // On the screen the text starts at 800 - 10 - 30 = 760 and its middle is at 10 + 10 = 20.
    EXPECT_EQ(math::Vector2D(glyphs[0].x, glyphs[0].y), math::Vector2D(760, 20 - 8));
}

TEST_F(ButtonTest, WithoutATooltipNothingIsShown) {
    addFont(u"fontSystem");
    send(framework::Event::MOUSE_MOTION, IN_X, IN_Y);
    page->update(1.0f);
    page->render(canvas);
    // Without a tooltip nothing at all is drawn, even after a second of hover.
    EXPECT_TRUE(canvas.seen().empty());
    EXPECT_EQ(button->tooltipText().numChars(), 0u);
}

// onDownFirstDelay and onDownRepeatDelay are read as given, and 'dim' sets or clears the disabled
// flag.
TEST_F(ButtonTest, ReadingTakesDelaysSoundsAndTheDisabledFlag) {
    button->read(gui_testing::dictionary(
        u"( onDownFirstDelay: 0.5 onDownRepeatDelay: 0.25 dim: 'true' soundClick: 'clack' tooltip: \"t\" )"));
    EXPECT_EQ(button->onDownFirstDelay(), 0.5f);
    EXPECT_EQ(button->onDownRepeatDelay(), 0.25f);
    EXPECT_TRUE(button->isDisabled());
    button->read(gui_testing::dictionary(u"( dim: 'false' )"));
    EXPECT_FALSE(button->isDisabled());
    send(framework::Event::MOUSE_BUTTON_DOWN, IN_X, IN_Y);
    // Reading idle 'true' during a press ends it: idle mode, normal look.
    button->read(gui_testing::dictionary(u"( idle: 'true' )"));
    EXPECT_EQ(button->mode(), Button::MODE_IDLE);
    EXPECT_EQ(button->visualState(), Button::STATE_NORMAL);
    EXPECT_EQ(button->typeName(), Symbol(u"button"));
    // Hiding an idle button drops its hover.
    send(framework::Event::MOUSE_MOTION, IN_X, IN_Y);
    // Hiding a hovered button in the idle mode gives it the normal look.
    button->setVisible(false);
    EXPECT_EQ(button->visualState(), Button::STATE_NORMAL);
}

}  // namespace

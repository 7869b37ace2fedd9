/*
 * Tests the framework's Input singleton by plugging FakeDevices into it. The fake writes every
 * device call into a shared DeviceStates log and serves the mouse, keyboard and cursor readings
 * that each test sets there. Each fixture test sets readings, runs frame(), which advances the
 * framework clock and then polls Input, and inspects the queued Event records, which stay queued
 * until clearEvents(). The client window is 800 by 600, so engine y is 600 minus client y. The
 * last tests skip the fake and feed platform window events through the shell's window procedure or
 * the real main loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "error/ErrorReport.h"
#include "framework/Input.h"
#include "framework/ProgramEntry.h"
#include "FrameworkTesting.h"
#include "platform/MessageBox.h"
#include "support/TestSupport.h"

namespace {

using framework::Event;
using framework::Input;
using framework_testing::FrameworkFixture;
using Log = std::vector<std::string>;

// What the fake devices report and what was asked of them; the test owns it.
struct DeviceStates {
    // Returned whole by readMouse. Its x and y are relative movement and are zeroed after each
    // successful read, so a movement set once is reported once.
    platform::MouseState mouse;
    // Indexed by scan code: an entry equal to platform::DOWN_BIT reads as pressed and 0 as
    // released.
    platform::KeyboardState keys{};
    int cursorX = 0;   // client coordinates
    int cursorY = 0;
    // Index 0 is the mouse and 1 the keyboard, the same split that index() uses for acquired[].
    platform::InputResult createResult[2] = {platform::INPUT_OK, platform::INPUT_OK};
    platform::InputResult levelResult = platform::INPUT_OK;
    // Used for every acquire call; only INPUT_OK marks the device acquired, so any other value
    // keeps that device's reads failing with INPUT_NOT_ACQUIRED.
    platform::InputResult acquireResult = platform::INPUT_OK;
    // Starts false, so the fake's reads fail until Input acquires the device.
    bool acquired[2] = {false, false};
    // Every device call except the reads and cursorPosition appends one entry such as "acquire
    // mouse", so tests can check the exact order of calls.
    Log log;
};

// Keeps no state of its own: every call reads or writes the DeviceStates it refers to, which must
// outlive it.
class FakeDevices : public platform::InputDevices {
public:
    explicit FakeDevices(DeviceStates& states) : m_states(states) {}

    platform::InputResult createDevice(platform::InputDevice device) override {
        m_states.log.push_back("create " + name(device));
        return m_states.createResult[index(device)];
    }
    void releaseDevice(platform::InputDevice device) override {
        m_states.log.push_back("release " + name(device));
        m_states.acquired[index(device)] = false;
    }
    platform::InputResult setCooperativeLevel(platform::InputDevice device, bool exclusive) override {
        m_states.log.push_back((exclusive ? "exclusive " : "shared ") + name(device));
        return m_states.levelResult;
    }
    platform::InputResult acquire(platform::InputDevice device) override {
        m_states.log.push_back("acquire " + name(device));
        if (m_states.acquireResult == platform::INPUT_OK) m_states.acquired[index(device)] = true;
        return m_states.acquireResult;
    }
    platform::InputResult unacquire(platform::InputDevice device) override {
        m_states.log.push_back("unacquire " + name(device));
        m_states.acquired[index(device)] = false;
        return platform::INPUT_OK;
    }
    platform::InputResult readMouse(platform::MouseState& state) override {
        // A read fails until an acquire has succeeded, which is how the tests force Input to
        // acquire a device again.
        if (!m_states.acquired[0]) return platform::INPUT_NOT_ACQUIRED;
        state = m_states.mouse;
        m_states.mouse.x = 0;   // movement since the previous read
        m_states.mouse.y = 0;
        return platform::INPUT_OK;
    }
    platform::InputResult readKeyboard(platform::KeyboardState& keys) override {
        if (!m_states.acquired[1]) return platform::INPUT_NOT_ACQUIRED;
        // Unlike the mouse movement, the keyboard state is a snapshot: a key stays down on every
        // read until the test clears it.
        keys = m_states.keys;
        return platform::INPUT_OK;
    }
    void cursorPosition(int& x, int& y) override {
        x = m_states.cursorX;
        y = m_states.cursorY;
    }
    void moveCursor(int x, int y) override {
        m_states.log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
        m_states.cursorX = x;
        m_states.cursorY = y;
    }

private:
    // Any device that is not the mouse counts as the keyboard.
    static int index(platform::InputDevice device) { return device == platform::InputDevice::MOUSE ? 0 : 1; }
    static std::string name(platform::InputDevice device) {
        return device == platform::InputDevice::MOUSE ? "mouse" : "keyboard";
    }
    DeviceStates& m_states;
};

// The kinds of the queued events, then the queue is cleared.
std::vector<int> takeKinds(Input& input) {
    std::vector<int> kinds;
    for (const Event* event : input.events()) kinds.push_back(event->kind());
    // Clearing here means the next call sees only events from later frames.
    input.clearEvents();
    return kinds;
}

// The input over fake devices, in an 800 by 600 window (engine y = 600 - client y).
class InputTest : public FrameworkFixture {
protected:
    // Initialization creates and acquires both devices and logs those calls; the log is cleared
    // afterwards so each test's log holds only its own calls.
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Sets the window height that the y flip relies on: engine y = 600 - client y.
        standInWindow(800, 600);
        input = Input::instance();
        // Input receives the fake through a unique_ptr and so owns it, while the fake writes into
        // this fixture's states.
        input->initialize(std::make_unique<FakeDevices>(states));
        states.log.clear();
    }

    // One frame's poll; the framework's time moves on by `seconds` first.
    void frame(float seconds = 0.033f) {
        // The framework's clock moves first, so Input sees the new time when it polls; the
        // double-click test drives that clock on its own.
        app->Framework::update(seconds);
        input->update(seconds);
    }
    // byte indexes the mouse state's button array: 0 is the left button, 1 the right and 2 the
    // middle, as the button tests show.
    void press(int byte) { states.mouse.buttons[byte] = platform::DOWN_BIT; }
    void release(int byte) { states.mouse.buttons[byte] = 0; }
    // The events of one kind from the queue, in order.
    std::vector<const Event*> eventsOf(int kind) const {
        // Unlike takeKinds, this leaves the queue untouched.
        std::vector<const Event*> found;
        for (const Event* event : input->events())
            if (event->kind() == kind) found.push_back(event);
        return found;
    }

    DeviceStates states;
    Input* input = nullptr;
};

// ---- the event record --------------------------------------------------------------------

TEST(InputEventTest, NewEventHoldsItsKindPositionAndButtonsAndZeroElsewhere) {
    // The buttons are the third argument (5 here); the kind constant is expected to equal 3.
    Event event(Event::MOUSE_BUTTON_HELD, math::Point(3, -4), 5);
    EXPECT_EQ(event.kind(), 3);
    EXPECT_FLOAT_EQ(event.position().x, 3.0f);
    EXPECT_FLOAT_EQ(event.position().y, -4.0f);
    EXPECT_FLOAT_EQ(event.delta().x, 0.0f);
    EXPECT_EQ(event.key(), 0);
    EXPECT_EQ(event.modifiers(), 0);
    EXPECT_EQ(event.button(), 0);
    EXPECT_EQ(event.clickCount(), 0);
    EXPECT_TRUE(event.hasButtons(framework::MOUSE_BUTTON_LEFT | framework::MOUSE_BUTTON_MIDDLE));
    EXPECT_FALSE(event.hasButtons(framework::MOUSE_BUTTON_MIDDLE));
    // Right ctrl alone is enough for hasModifiers(MODIFIER_CTRL), so a mask counts as met without
    // all of its bits being set.
    event.setModifiers(framework::MODIFIER_RIGHT_CTRL);
    EXPECT_TRUE(event.hasModifiers(framework::MODIFIER_CTRL));
    EXPECT_FALSE(event.hasModifiers(framework::MODIFIER_SHIFT));
}

TEST(EventHandlerTest, TheBaseConsumesNothing) {
    framework::EventHandler handler;
    // A handler that does not override handleEvent reports every event as not handled.
    EXPECT_FALSE(handler.handleEvent(Event(Event::KEY_DOWN, math::Point(), 0)));
}

// ---- devices ----------------------------------------------------------------------------------

TEST_F(InputTest, InitializeCreatesSharesAndAcquiresBothDevices) {
    // A second DeviceStates keeps the new devices' calls apart from those made on the fixture's
    // devices.
    DeviceStates fresh;
    input->initialize(std::make_unique<FakeDevices>(fresh));
    // Each device is created, set to the shared level and acquired, the mouse fully before the
    // keyboard.
    EXPECT_EQ(fresh.log, (Log{"create mouse", "shared mouse", "acquire mouse", "create keyboard", "shared keyboard",
                              "acquire keyboard"}));
    EXPECT_TRUE(input->isActive());
    // The devices it had before are let go.
    EXPECT_EQ(states.log, (Log{"release mouse", "release keyboard"}));

    // Releasing the devices leaves Input inactive, so the following frame polls nothing and queues
    // not even a motion event.
    input->releaseDevices();
    EXPECT_EQ(fresh.log.back(), "release keyboard");
    EXPECT_FALSE(input->isActive());
    frame();
    EXPECT_TRUE(input->events().isEmpty());
}

TEST_F(InputTest, CreationFailuresAreReportedAndTheInputStaysUsable) {
    struct Case {
        const char* name;
        platform::InputResult mouse;
        platform::InputResult level;
        std::vector<std::string> lines;
        int scan;   // a key pressed afterwards
    };
    const Case cases[] = {
        {"no mouse", platform::INPUT_FAILED, platform::INPUT_OK, {"(96)"}, 30},
        {"no cooperative level", platform::INPUT_OK, platform::INPUT_FAILED, {"(104)", "(117)"}, 31},
    };
    // Each case starts with a failing initialize on fresh devices and ends by releasing them, so
    // the cases share no device state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceStates failing;
        // Only the mouse's creation can fail here; the keyboard is created normally.
        failing.createResult[0] = c.mouse;
        // levelResult answers the setCooperativeLevel calls of both devices, and that case expects
        // two reports.
        failing.levelResult = c.level;
        // Captures the text written by the error report, so the test can search it.
        testing_support::CaptureStream capture;
        input->initialize(std::make_unique<FakeDevices>(failing));
        const std::string text = capture.text();
        for (const std::string& line : c.lines)
            EXPECT_NE(text.find("Direct3D Error\n.\\source\\framework\\Input" + line +
                                "\n\nframework::Input::initialize()"),
                      std::string::npos)
                << text;
        // Despite the failure Input stays active and the keyboard still works, shown by the single
        // KEY_DOWN for the scan code pressed below.
        EXPECT_TRUE(input->isActive());
        failing.keys[c.scan] = platform::DOWN_BIT;
        frame();
        EXPECT_EQ(eventsOf(Event::KEY_DOWN).size(), 1u);
        input->clearEvents();
        input->releaseDevices();
    }
    {
        testing_support::CaptureStream capture;
        // A null device set is also reported, and Input is left with no devices to poll.
        input->initialize(nullptr);
        EXPECT_NE(capture.text().find("Input(92)"), std::string::npos);
    }
    frame();   // nothing to poll
    EXPECT_TRUE(input->events().isEmpty());
}

TEST_F(InputTest, ActivationAcquiresAndTakesTheCursorDeactivationLetsGo) {
    // Deactivating unacquires both devices, the mouse first.
    input->activate(false);
    EXPECT_EQ(states.log, (Log{"unacquire mouse", "unacquire keyboard"}));
    states.keys[30] = platform::DOWN_BIT;
    frame();
    EXPECT_TRUE(input->events().isEmpty());   // inactive: no poll

    states.log.clear();
    // Activation reads the system cursor: client (100, 50) becomes engine (100, 600 - 50 = 550).
    states.cursorX = 100;
    states.cursorY = 50;
    input->activate(true);
    EXPECT_EQ(states.log, (Log{"acquire mouse", "acquire keyboard"}));
    EXPECT_FLOAT_EQ(input->cursorPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(input->cursorPosition().y, 550.0f);
    frame();
    // The key held since deactivation is reported on this first poll, after the frame's mouse
    // motion.
    EXPECT_EQ(takeKinds(*input), (std::vector<int>{Event::MOUSE_MOTION, Event::KEY_DOWN}));
}

TEST_F(InputTest, UnreadableDevicesAreAcquiredAgainAndTheFrameMakesNoEvents) {
    struct Case {
        const char* name;
        platform::InputResult acquire;
        size_t acquires;   // per failed read
    };
    const Case cases[] = {
        {"not acquired", platform::INPUT_OK, 1},
        {"access denied", platform::INPUT_ACCESS_DENIED, 1},
        {"lost for good", platform::INPUT_LOST, 8},   // bounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mouse read fails while the keyboard stays acquired, yet the whole frame queues
        // nothing.
        states.acquired[0] = false;
        states.acquireResult = c.acquire;
        states.log.clear();
        frame();
        EXPECT_TRUE(input->events().isEmpty());
        // A failed acquire is retried up to eight times when the device is lost; denied access,
        // like success, stops after one attempt.
        EXPECT_EQ(states.log, Log(c.acquires, "acquire mouse"));
    }
    // Input resumes on the frame after a successful acquire.
    states.acquireResult = platform::INPUT_OK;
    // This frame's acquire succeeds, but the frame still makes no events; the next frame reads
    // normally.
    frame();
    frame();
    EXPECT_EQ(takeKinds(*input), (std::vector<int>{Event::MOUSE_MOTION}));

    // The keyboard alike, after the mouse's events.
    states.acquired[1] = false;
    states.keys[30] = platform::DOWN_BIT;
    // A failed keyboard read does not block the frame's mouse motion, unlike a failed mouse read.
    // The key held meanwhile comes on the frame after the keyboard is acquired again.
    frame();
    EXPECT_EQ(takeKinds(*input), (std::vector<int>{Event::MOUSE_MOTION}));
    frame();
    EXPECT_EQ(takeKinds(*input), (std::vector<int>{Event::MOUSE_MOTION, Event::KEY_DOWN}));
}

// ---- the mouse ---------------------------------------------------------------------------------

TEST_F(InputTest, EveryFrameMovesToTheSystemCursorInEngineCoordinates) {
    // Client (10, 20) is engine (10, 580).
    states.cursorX = 10;
    states.cursorY = 20;
    input->activate(true);
    frame();
    frame();
    ASSERT_EQ(input->events().size(), 2u);
    for (const Event* event : input->events()) {   // nothing moved: still one per frame
        EXPECT_EQ(event->kind(), Event::MOUSE_MOTION);
        EXPECT_FLOAT_EQ(event->delta().x, 0.0f);
        EXPECT_FLOAT_EQ(event->delta().y, 0.0f);
        // Even the motion events of frames with no movement carry a click count of 1.
        EXPECT_EQ(event->clickCount(), 1);
    }
    input->clearEvents();

    states.cursorX = 15;
    states.cursorY = 25;
    frame();
    ASSERT_EQ(input->events().size(), 1u);
    const Event& moved = *input->events().get(0);
    EXPECT_FLOAT_EQ(moved.position().x, 15.0f);
    EXPECT_FLOAT_EQ(moved.position().y, 575.0f);   // y up
    // The delta is the change since the last poll: engine (10, 580) to (15, 575) gives (5, -5).
    EXPECT_FLOAT_EQ(moved.delta().x, 5.0f);
    EXPECT_FLOAT_EQ(moved.delta().y, -5.0f);
    EXPECT_FLOAT_EQ(input->cursorPosition().y, 575.0f);
}

TEST_F(InputTest, ButtonsPressReleaseAndHold) {
    states.cursorX = 40;
    states.cursorY = 100;
    press(1);   // the right button
    frame();
    // The frame with the press already adds a held event after the press.
    EXPECT_EQ(takeKinds(*input),
              (std::vector<int>{Event::MOUSE_MOTION, Event::MOUSE_BUTTON_DOWN, Event::MOUSE_BUTTON_HELD}));
    EXPECT_TRUE(input->isButtonDown(framework::MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(input->isButtonDown(framework::MOUSE_BUTTON_LEFT));

    press(2);   // the middle one too, two frames later
    frame();
    frame();
    const std::vector<const Event*> downs = eventsOf(Event::MOUSE_BUTTON_DOWN);
    ASSERT_EQ(downs.size(), 1u);
    // button() is only the newly pressed button, while buttons() is the whole set held down after
    // the press.
    EXPECT_EQ(downs[0]->button(), framework::MOUSE_BUTTON_MIDDLE);
    EXPECT_EQ(downs[0]->buttons(), framework::MOUSE_BUTTON_RIGHT | framework::MOUSE_BUTTON_MIDDLE);
    // Client y 100 is engine y 600 - 100 = 500.
    EXPECT_FLOAT_EQ(downs[0]->position().y, 500.0f);
    const std::vector<const Event*> held = eventsOf(Event::MOUSE_BUTTON_HELD);
    ASSERT_EQ(held.size(), 2u);   // one per frame
    // 6 is the same right-plus-middle set checked above; held events carry a click count of 0.
    EXPECT_EQ(held[0]->buttons(), 6);
    EXPECT_EQ(held[0]->clickCount(), 0);
    input->clearEvents();

    release(1);
    release(2);
    frame();
    const std::vector<const Event*> ups = eventsOf(Event::MOUSE_BUTTON_UP);
    ASSERT_EQ(ups.size(), 2u);   // right before middle
    EXPECT_EQ(ups[0]->button(), framework::MOUSE_BUTTON_RIGHT);
    // Each release's buttons() is the set still down after it: first the middle button, then none.
    EXPECT_EQ(ups[0]->buttons(), framework::MOUSE_BUTTON_MIDDLE);
    EXPECT_EQ(ups[1]->buttons(), 0);
    // With no button down at the end of the poll, no held event is queued.
    EXPECT_TRUE(eventsOf(Event::MOUSE_BUTTON_HELD).empty());
}

TEST_F(InputTest, DoubleClicksAreLeftPressesOrReleasesWithinAFractionOfASecond) {
    struct Case {
        const char* name;
        std::vector<int> bytes;     // the button byte of each click
        std::vector<float> gaps;    // seconds before each click
        std::vector<int> counts;    // the click counts of the presses
    };
    // Only the left button counts double clicks, and only within a window that 0.29 s falls inside
    // and 0.31 s falls outside. A third quick click counts 2 again, not 3.
    const Case cases[] = {
        {"left 0.29 s apart", {0, 0}, {0.5f, 0.29f}, {1, 2}},
        {"left 0.31 s apart", {0, 0}, {0.5f, 0.31f}, {1, 1}},
        {"three quick left", {0, 0, 0}, {0.5f, 0.2f, 0.2f}, {1, 2, 2}},
        {"right twice", {1, 1}, {0.5f, 0.2f}, {1, 1}},
        {"left then right", {0, 1}, {0.5f, 0.2f}, {1, 1}},
        {"middle twice", {2, 2}, {0.5f, 0.1f}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> pressCounts;
        std::vector<int> releaseCounts;
        // Each click is one poll with the button pressed and one with it released, so its press
        // and release events come from separate updates.
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            app->Framework::update(c.gaps[i]);   // the framework's time only
            press(c.bytes[i]);
            // Input updates with zero seconds, so the gap reaches Input only through the framework
            // clock set above.
            input->update(0.0f);
            release(c.bytes[i]);
            input->update(0.0f);
            for (const Event* e : eventsOf(Event::MOUSE_BUTTON_DOWN)) pressCounts.push_back(e->clickCount());
            for (const Event* e : eventsOf(Event::MOUSE_BUTTON_UP)) releaseCounts.push_back(e->clickCount());
            input->clearEvents();
        }
        EXPECT_EQ(pressCounts, c.counts);
        EXPECT_EQ(releaseCounts, c.counts);   // releases follow the same rule
    }
}

TEST_F(InputTest, GrabbedMouseMovesByItsMovementOnly) {
    // Client (400, 300) is engine (400, 300) in the 600-high window; this frame records it as the
    // starting position.
    states.cursorX = 400;
    states.cursorY = 300;
    frame();
    input->clearEvents();
    states.log.clear();

    input->grabMouse(true);
    EXPECT_TRUE(input->isMouseGrabbed());
    // Grabbing unacquires both devices, sets them exclusive and acquires them again, each step
    // mouse then keyboard.
    EXPECT_EQ(states.log, (Log{"unacquire mouse", "unacquire keyboard", "exclusive mouse", "exclusive keyboard",
                               "acquire mouse", "acquire keyboard"}));
    input->grabMouse(true);   // no change: nothing happens
    EXPECT_EQ(states.log.size(), 6u);

    states.cursorX = 0;   // the system cursor no longer counts
    // While grabbed, device movement drives the position with y negated: (3, 4) gives delta (3,
    // -4), taking (400, 300) to (403, 296).
    states.mouse.x = 3;
    states.mouse.y = 4;
    frame();
    ASSERT_EQ(input->events().size(), 1u);
    const Event& moved = *input->events().get(0);
    EXPECT_FLOAT_EQ(moved.delta().x, 3.0f);
    EXPECT_FLOAT_EQ(moved.delta().y, -4.0f);
    EXPECT_FLOAT_EQ(moved.position().x, 403.0f);
    EXPECT_FLOAT_EQ(moved.position().y, 296.0f);
    input->clearEvents();
    frame();   // no movement, no motion event
    EXPECT_TRUE(input->events().isEmpty());

    states.log.clear();
    input->grabMouse(false);
    // Ungrabbing logs no acquire, so the next poll finds both devices unacquired.
    EXPECT_EQ(states.log, (Log{"unacquire mouse", "unacquire keyboard", "shared mouse", "shared keyboard"}));
    frame();   // the devices are acquired again by the poll
    EXPECT_TRUE(input->events().isEmpty());
    frame();
    EXPECT_EQ(takeKinds(*input), (std::vector<int>{Event::MOUSE_MOTION}));
}

TEST_F(InputTest, GrabWhileInactiveOnlyStoresTheStateAndFailuresAreReported) {
    input->activate(false);
    states.log.clear();
    input->grabMouse(true);
    EXPECT_TRUE(input->isMouseGrabbed());
    // While inactive, the grab flag is stored, but the devices get the shared level and stay
    // unacquired.
    EXPECT_EQ(states.log, (Log{"unacquire mouse", "unacquire keyboard", "shared mouse", "shared keyboard"}));

    input->grabMouse(false);
    input->activate(true);
    // With levels failing, a grab made while active reports from grabMouse(), and the test expects
    // two reports.
    states.levelResult = platform::INPUT_FAILED;
    testing_support::CaptureStream capture;
    input->grabMouse(true);
    const std::string text = capture.text();
    EXPECT_NE(text.find("Input(630)\n\nframework::Input::grabMouse()"), std::string::npos) << text;
    EXPECT_NE(text.find("Input(631)"), std::string::npos);
}

TEST_F(InputTest, SetMousePositionPutsTheCursorInsideTheWindow) {
    // Engine (10, 580) reaches the device as client (10, 600 - 580 = 20).
    input->setMousePosition(math::Point(10, 580));
    EXPECT_EQ(states.log, (Log{"move 10,20"}));   // window coordinates, y down
    EXPECT_FLOAT_EQ(input->cursorPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(input->cursorPosition().y, 580.0f);
    frame();
    ASSERT_EQ(input->events().size(), 1u);
    // The moved cursor is already the recorded position, so the next poll sees no delta.
    EXPECT_FLOAT_EQ(input->events().get(0)->delta().y, 0.0f);
}

// ---- the keyboard ----------------------------------------------------------------------------

TEST_F(InputTest, KeyDownAndUpWithTheModifiersOfTheMoment) {
    states.keys[42] = platform::DOWN_BIT;   // left shift
    frame();
    states.keys[30] = platform::DOWN_BIT;   // a
    states.keys[157] = platform::DOWN_BIT;  // right ctrl
    frame();
    states.keys[42] = 0;
    states.keys[30] = 0;
    states.keys[157] = 0;
    frame();

    // The three frames are shift alone, then a and right ctrl, then all keys released. Left shift
    // is bit 1 and right ctrl bit 8, so the right ctrl press reads 1 + 8 = 9 and the shift release
    // reads 8.
    struct Expected {
        int kind;
        int key;
        int modifiers;
    };
    const Expected expected[] = {
        // In scan-code order, each with the modifier bits as its own key left them.
        {Event::KEY_DOWN, 304, 1}, {Event::KEY_DOWN, 97, 1}, {Event::KEY_DOWN, 305, 9},
        {Event::KEY_UP, 97, 9},    {Event::KEY_UP, 304, 8},  {Event::KEY_UP, 305, 0},
    };
    std::vector<const Event*> keys;
    for (const Event* event : input->events())
        if (event->kind() == Event::KEY_DOWN || event->kind() == Event::KEY_UP) keys.push_back(event);
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i]->kind(), expected[i].kind);
        EXPECT_EQ(keys[i]->key(), expected[i].key);
        EXPECT_EQ(keys[i]->modifiers(), expected[i].modifiers);
        EXPECT_EQ(keys[i]->clickCount(), 0);
    }
    // After every release no modifier bit is left, and key code 97, from scan code 30, is up.
    EXPECT_EQ(input->modifiers(), 0);
    EXPECT_FALSE(input->isKeyDown(97));
}

TEST_F(InputTest, HeldKeyRepeatsAfterHalfASecondThenEveryTenth) {
    states.keys[57] = platform::DOWN_BIT;   // space
    struct Step {
        float seconds;
        size_t keyDowns;
    };
    // Holding time counts after the press frame. 0.25 + 0.125 + 0.125 = 0.5 s gives the first
    // repeat. 0.35 s more reaches 0.85 s, passing 0.6, 0.7 and 0.8, so three repeats. Then 0.88 s
    // gives none, 0.91 s passes 0.9, and 0.97 s gives none.
    const Step steps[] = {
        {0.033f, 1},   // pressed
        {0.25f, 0},    {0.125f, 0},   {0.125f, 1},   // 0.5 s held: the first repeat
        {0.35f, 3},    // then one per 0.1 s, several in one long frame
        {0.03f, 0},    {0.03f, 1},    {0.06f, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        frame(step.seconds);
        const std::vector<const Event*> downs = eventsOf(Event::KEY_DOWN);
        EXPECT_EQ(downs.size(), step.keyDowns);
        // Scan code 57 maps to key code 32, the space.
        for (const Event* e : downs) EXPECT_EQ(e->key(), 32);
        input->clearEvents();
        // The repeats never release the key between them.
        EXPECT_TRUE(input->isKeyDown(32));
    }
    states.keys[57] = 0;
    frame();
    ASSERT_EQ(eventsOf(Event::KEY_UP).size(), 1u);
    EXPECT_FALSE(input->isKeyDown(32));
}

TEST_F(InputTest, BothScanCodesOfTheBackslashKeyGiveItsCode) {
    // Scan codes 43 and 86 both map to key code 92.
    for (int scan : {43, 86}) {
        SCOPED_TRACE(scan);
        states.keys[scan] = platform::DOWN_BIT;
        frame();
        const std::vector<const Event*> downs = eventsOf(Event::KEY_DOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0]->key(), 92);
        input->clearEvents();
        // Held on one scan code alone, the key stays down.
        frame();
        frame();
        EXPECT_TRUE(eventsOf(Event::KEY_UP).empty());
        EXPECT_TRUE(input->isKeyDown(92));
        states.keys[scan] = 0;
        frame();
        EXPECT_EQ(eventsOf(Event::KEY_UP).size(), 1u);
        input->clearEvents();
    }
    // Both down, one let go: still down.
    states.keys[43] = platform::DOWN_BIT;
    states.keys[86] = platform::DOWN_BIT;
    frame();
    states.keys[43] = 0;
    frame();
    // A second scan code for a key already down adds no KEY_DOWN, and releasing only one of the
    // two adds no KEY_UP.
    EXPECT_EQ(eventsOf(Event::KEY_DOWN).size(), 1u);
    EXPECT_TRUE(eventsOf(Event::KEY_UP).empty());
}

TEST_F(InputTest, ScanCodesWithoutKeysMakeNoEvents) {
    // Scan codes that map to no key are ignored entirely, so only the two frames' mouse motions
    // are queued.
    for (int scan : {0, 84, 85, 219, 255}) states.keys[scan] = platform::DOWN_BIT;
    frame();
    frame();
    EXPECT_EQ(takeKinds(*input), (std::vector<int>{Event::MOUSE_MOTION, Event::MOUSE_MOTION}));
    // Those scan codes do not set any modifier bits either.
    EXPECT_EQ(input->modifiers(), 0);
}

TEST_F(InputTest, CharactersComeAtTheCursorWithoutButtonsOrModifiers) {
    states.cursorX = 7;
    states.cursorY = 100;
    press(0);
    states.keys[42] = platform::DOWN_BIT;
    frame();
    input->clearEvents();
    // Typed characters are queued at once, outside any poll.
    input->characterTyped(u'\u00e9');
    ASSERT_EQ(input->events().size(), 1u);
    const Event& typed = *input->events().get(0);
    EXPECT_EQ(typed.kind(), Event::CHARACTER);
    EXPECT_EQ(typed.key(), 0xe9);
    // The left button and left shift are down, yet the character event carries neither; its
    // position is the cursor's, engine y 600 - 100 = 500.
    EXPECT_EQ(typed.buttons(), 0);
    EXPECT_EQ(typed.modifiers(), 0);
    EXPECT_FLOAT_EQ(typed.position().y, 500.0f);
}

// ---- from the window ----------------------------------------------------------------------------

TEST_F(InputTest, WindowProcedureQueuesTypedTextAndControlCharacters) {
    platform::WindowEvent text;
    text.kind = platform::WindowEvent::TEXT;
    text.character = u'x';
    // The window procedure turns a TEXT event straight into a CHARACTER event holding its
    // character.
    framework::DirectXShell::windowProcedure(text);

    struct Case {
        int scancode;   // SDL's
        int character;
    };
    // KEY_DOWN events with these SDL scan codes give the control characters backspace (8), tab
    // (9), return (13, from two keys) and escape (27); others, such as A (4), give none.
    const Case keys[] = {{42, 8}, {43, 9}, {40, 13}, {88, 13}, {41, 27}, {4, 0}, {44, 0}};
    std::vector<int> expected = {'x'};
    for (const Case& c : keys) {
        platform::WindowEvent key;
        key.kind = platform::WindowEvent::KEY_DOWN;
        key.scancode = c.scancode;
        framework::DirectXShell::windowProcedure(key);
        if (c.character) expected.push_back(c.character);
    }
    std::vector<int> typed;
    for (const Event* event : input->events()) {
        EXPECT_EQ(event->kind(), Event::CHARACTER);
        typed.push_back(event->key());
    }
    // Only characters are queued: the KEY_DOWN window events add no key events of their own here.
    EXPECT_EQ(typed, expected);
}

TEST_F(InputTest, ErrorBoxLetsTheMouseGo) {
    input->grabMouse(true);
    // The sink answers every message box with OK, so the warning returns without anyone clicking.
    platform::setMessageBoxSink([](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) {
        return int(platform::MESSAGE_BOX_OK);
    });
    {
        testing_support::CaptureStream quiet;
        // The warning's box goes through the sink set above, and its text is captured to keep the
        // test output quiet.
        error::warning(u"f", 1, "g", u"look", true);
    }
    // Removes the sink so it does not answer boxes raised by other tests.
    platform::setMessageBoxSink(nullptr);
    EXPECT_FALSE(input->isMouseGrabbed());
}

// Unlike InputTest, this fixture plugs in no fake devices; its tests post platform window events
// instead.
class InputWindowTest : public FrameworkFixture {};

// A key press reaches the application through the real window's event queue.
TEST_F(InputWindowTest, KeyPressInTheWindowReachesTheApplicationAsAKeyDownEvent) {
    // Opens a real 320 by 200 window, so posted events go through the main loop.
    ASSERT_TRUE(shell->openWindow(Size2D(320, 200), 0, false, true, false, String(), String(u"Keys")));
    platform::WindowEvent key;
    key.kind = platform::WindowEvent::KEY_DOWN;
    key.scancode = 9;   // SDL's F
    // SDL scan code 9 is the F key, which is expected as key code 'f'.
    platform::postWindowEvent(key);

    std::vector<int> seen;   // kind and key of every key event
    app->onUpdate = [&] {
        Input* input = Input::instance();
        for (const Event* event : input->events())
            if (event->kind() == Event::KEY_DOWN || event->kind() == Event::KEY_UP) {
                seen.push_back(event->kind());
                seen.push_back(event->key());
            }
        input->clearEvents();
        // The release is posted only after the first step, so the press and the release arrive in
        // different frames.
        if (app->steps.size() == 1) {
            key.kind = platform::WindowEvent::KEY_UP;
            platform::postWindowEvent(key);
        }
    };
    app->quitAfterFrames = 3;
    framework::mainLoop();
    EXPECT_EQ(seen, (std::vector<int>{Event::KEY_DOWN, 'f', Event::KEY_UP, 'f'}));
}

// A click and a typed key whose press and release are both taken before the
// same frame (a touchpad tap, a click made by a tool): the frame's poll sees the
// press, the next frame's the release, and the letter is typed once.
TEST_F(InputWindowTest, PressAndReleaseTakenBeforeOneFrameArePressedThenReleased) {
    ASSERT_TRUE(shell->openWindow(Size2D(320, 200), 0, false, true, false, String(), String(u"Taps")));
    // Every posted event is at client (100, 50), which is engine y 200 - 50 = 150 in the 200-high
    // window.
    const auto post = [](platform::WindowEvent::Kind kind, int button, int scancode) {
        platform::WindowEvent event;
        event.kind = kind;
        event.x = 100;
        event.y = 50;
        event.button = button;
        event.scancode = scancode;
        platform::postWindowEvent(event);
    };
    using Kind = platform::WindowEvent::Kind;
    // All five events are queued before the first frame.
    post(Kind::MOUSE_BUTTON_DOWN, 1, 0);
    post(Kind::MOUSE_BUTTON_UP, 1, 0);
    post(Kind::KEY_DOWN, 0, 4);   // SDL's A
    platform::WindowEvent text;
    text.kind = Kind::TEXT;
    text.character = u'a';
    platform::postWindowEvent(text);
    post(Kind::KEY_UP, 0, 4);

    std::vector<std::string> seen;   // per frame, the events other than motion
    app->onUpdate = [&] {
        Input* input = Input::instance();
        std::string frame;
        for (const Event* event : input->events()) {
            switch (event->kind()) {
            case Event::MOUSE_BUTTON_DOWN: frame += " down@" + std::to_string(static_cast<int>(event->position().y)); break;
            case Event::MOUSE_BUTTON_UP: frame += " up"; break;
            case Event::MOUSE_BUTTON_HELD: frame += " held"; break;
            case Event::KEY_DOWN: frame += " key " + std::string(1, static_cast<char>(event->key())); break;
            case Event::KEY_UP: frame += " keyUp"; break;
            case Event::CHARACTER: frame += " char " + std::string(1, static_cast<char>(event->key())); break;
            // Motion and other kinds are skipped, so an empty string marks a frame with none of
            // the listed events.
            default: break;
            }
        }
        input->clearEvents();
        seen.push_back(frame);
    };
    app->quitAfterFrames = 3;
    framework::mainLoop();
    // The press at the click's point (engine y = 200 - 50), held for its frame.
    EXPECT_EQ(seen, (std::vector<std::string>{" char a down@150 held key a", " up keyUp", ""}));
}

}  // namespace

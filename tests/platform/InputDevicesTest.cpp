/*
 * Tests the platform input layer: the mapping from SDL scancodes to keyboard scan codes, control
 * characters, typed characters and key names, and the input devices whose keyboard and mouse state
 * is built from window events. The fixture's take posts an event and polls it straight back, so
 * each event passes through the same queue the main loop polls before the devices see it. Reads
 * then report keyboard bytes indexed by scan code, and mouse movement and wheel summed since the
 * last read along with the buttons. SetUp and TearDown empty the posted-event queue and SDL's
 * queue so that no test takes another test's events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/InputDevices.h"
#include "platform/Window.h"

namespace {

using platform::InputDevice;
using platform::WindowEvent;

class InputDevicesTest : public ::testing::Test {
protected:
    // Emptying the posted queue first keeps a leftover event from an earlier test from being taken
    // by this test's polls.
    void SetUp() override { platform::clearPostedWindowEvents(); }
    void TearDown() override {
        // The devices go first, then both queues are emptied, so the next test starts with no
        // devices and no pending events.
        devices.reset();
        platform::clearPostedWindowEvents();
        // What the test left in SDL's queue (the cursor moves, the window's
        // events) is not the next test's.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Opens devices over `window` (none: null) with both devices made and acquired.
    void open(const platform::Window* window = nullptr) {
        // Any devices already held are replaced, so a second open in a test starts again from new
        // devices. The ASSERTs here return only from open, not from the test.
        devices = platform::openInputDevices(window);
        // Reads need both steps: before createDevice they fail, and between createDevice and
        // acquire they give INPUT_NOT_ACQUIRED.
        for (InputDevice device : {InputDevice::MOUSE, InputDevice::KEYBOARD}) {
            ASSERT_EQ(devices->createDevice(device), platform::INPUT_OK);
            ASSERT_EQ(devices->acquire(device), platform::INPUT_OK);
        }
    }

    // Posts an event and has the queue hand it out, as the main loop does.
    static void take(const WindowEvent& event) {
        // Going through post and poll, rather than handing the event to the devices, is what lets
        // the devices see it. The kind check catches a different event being handed out first.
        platform::postWindowEvent(event);
        WindowEvent taken;
        ASSERT_TRUE(platform::pollWindowEvent(taken));
        EXPECT_EQ(taken.kind, event.kind);
    }
    // Only kind and position are set, and position defaults to the origin; every other field keeps
    // WindowEvent's default.
    static WindowEvent event(WindowEvent::Kind kind, int x = 0, int y = 0) {
        WindowEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        return e;
    }
    static WindowEvent key(WindowEvent::Kind kind, int scancode) {
        WindowEvent e = event(kind);
        e.scancode = scancode;
        return e;
    }

    // A failed read is recorded as a test failure, but the zeroed state is still returned, so the
    // caller's checks still run.
    platform::KeyboardState keys() {
        platform::KeyboardState state{};
        EXPECT_EQ(devices->readKeyboard(state), platform::INPUT_OK);
        return state;
    }

    std::unique_ptr<platform::InputDevices> devices;
};

// Each SDL scancode is checked against the scan code it must give, and a failure prints the
// scancode. Keys with no scan code, and the out-of-range values -1 and SDL_NUM_SCANCODES, must all
// give 0.
TEST(ScanCodeTableTest, SdlScancodesGiveTheKeyboardsScanCodes) {
    struct Case {
        int scancode;
        int scan;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_9, 10},
        {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_RETURN, 28},     {SDL_SCANCODE_A, 30},         {SDL_SCANCODE_GRAVE, 41},
        {SDL_SCANCODE_BACKSLASH, 43},  {SDL_SCANCODE_NONUSHASH, 43}, {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_SPACE, 57},      {SDL_SCANCODE_F10, 68},       {SDL_SCANCODE_KP_7, 71},
        {SDL_SCANCODE_KP_0, 82},       {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_F15, 102},       {SDL_SCANCODE_KP_EQUALS, 141}, {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_RCTRL, 157},     {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183},
        {SDL_SCANCODE_RALT, 184},      {SDL_SCANCODE_PAUSE, 197},    {SDL_SCANCODE_HOME, 199},
        {SDL_SCANCODE_UP, 200},        {SDL_SCANCODE_LEFT, 203},     {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_DELETE, 211},    {SDL_SCANCODE_LGUI, 219},     {SDL_SCANCODE_POWER, 222},
        // Keys without a scan code, and values that are no scancodes.
        {SDL_SCANCODE_F16, 0},         {SDL_SCANCODE_HELP, 0},       {SDL_SCANCODE_UNKNOWN, 0},
        {-1, 0},                       {SDL_NUM_SCANCODES, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::scanCodeOf(c.scancode), c.scan) << c.scancode;
}

// Groups every SDL scancode by the nonzero scan code it gives. A scan code reached by more than
// one scancode must be one of the three listed pairs, with exactly that pair. At least 100
// distinct scan codes are required, so an almost empty table cannot pass.
TEST(ScanCodeTableTest, OnlyTwinKeysShareAScanCode) {
    std::map<int, std::set<int>> byScan;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        if (const int scan = platform::scanCodeOf(scancode)) byScan[scan].insert(scancode);
    const std::map<int, std::set<int>> shared = {
        {0x2B, {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH}},
        {0xA0, {SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIOMUTE}},
        {0xB7, {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SYSREQ}},
    };
    for (const auto& [scan, scancodes] : byScan) {
        if (scancodes.size() == 1) continue;
        const auto twin = shared.find(scan);
        ASSERT_NE(twin, shared.end()) << "scan code " << scan;
        EXPECT_EQ(scancodes, twin->second) << "scan code " << scan;
    }
    EXPECT_GE(byScan.size(), 100u);
}

// Only backspace, tab, both enter keys and escape give a control character. A letter, space,
// delete and the negative value -5 all give 0.
TEST(ScanCodeTableTest, ControlCharactersOfKeyPresses) {
    struct Case {
        int scancode;
        char16_t character;
    };
    const Case cases[] = {
        {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9},    {SDL_SCANCODE_RETURN, 13},
        {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_A, 0},
        {SDL_SCANCODE_SPACE, 0},     {SDL_SCANCODE_DELETE, 0},  {-5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::controlCharacterOf(c.scancode), c.character) << c.scancode;
}

// Both "A" and "z" resolve, and so does "return", so the names checked here are matched whatever
// their case. An unknown or empty name gives 0, and typedCharacterOf(0) must then be 0 as well.
TEST(ScanCodeTableTest, KeyNamesAndTheCharactersTheirPressesType) {
    struct Case {
        const char* name;
        int scancode;
        char16_t character;
    };
    const Case cases[] = {
        {"A", SDL_SCANCODE_A, u'a'},           {"z", SDL_SCANCODE_Z, u'z'},
        {"0", SDL_SCANCODE_0, u'0'},           {"9", SDL_SCANCODE_9, u'9'},
        {"Space", SDL_SCANCODE_SPACE, u' '},   {"return", SDL_SCANCODE_RETURN, 0},
        {"Escape", SDL_SCANCODE_ESCAPE, 0},    {"Left Shift", SDL_SCANCODE_LSHIFT, 0},
        {"F1", SDL_SCANCODE_F1, 0},            {"NoSuchKey", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::scancodeOfName(c.name), c.scancode) << c.name;
        EXPECT_EQ(platform::typedCharacterOf(c.scancode), c.character) << c.name;
    }
}

TEST_F(InputDevicesTest, KeyboardStateFollowsTheKeyEventsTaken) {
    open();
    take(key(WindowEvent::KEY_DOWN, SDL_SCANCODE_A));
    take(key(WindowEvent::KEY_DOWN, SDL_SCANCODE_RCTRL));
    take(key(WindowEvent::KEY_DOWN, SDL_SCANCODE_F16));   // no scan code: ignored
    platform::KeyboardState state = keys();
    // 30 and 157 are the scan codes of A and right Ctrl, as in the scan code table test.
    EXPECT_EQ(state[30], platform::DOWN_BIT);
    EXPECT_EQ(state[157], platform::DOWN_BIT);
    int down = 0;
    // Counting the nonzero bytes shows that the F16 press set nothing.
    for (std::uint8_t byte : state) down += byte ? 1 : 0;
    EXPECT_EQ(down, 2);

    // A repeat of a key that is down leaves it down, while the release clears right Ctrl's byte.
    WindowEvent repeat = key(WindowEvent::KEY_DOWN, SDL_SCANCODE_A);
    repeat.repeat = true;
    take(repeat);
    take(key(WindowEvent::KEY_UP, SDL_SCANCODE_RCTRL));
    state = keys();
    EXPECT_EQ(state[30], platform::DOWN_BIT);
    EXPECT_EQ(state[157], 0);

    // New devices start from an empty state.
    open();
    EXPECT_EQ(keys()[30], 0);
}

TEST_F(InputDevicesTest, MouseStateHoldsTheMovementSinceTheLastReadAndTheButtons) {
    open();
    WindowEvent motion = event(WindowEvent::MOUSE_MOTION, 30, 40);
    motion.dx = 5;
    motion.dy = -2;
    take(motion);
    // The movement is summed from dx and dy, not from the absolute x.
    motion.x = 33;
    motion.dx = 3;
    motion.dy = -1;
    take(motion);
    WindowEvent button = event(WindowEvent::MOUSE_BUTTON_DOWN, 34, 41);
    button.button = SDL_BUTTON_RIGHT;
    take(button);
    button.button = 7;   // a button the state has no byte for
    take(button);
    WindowEvent wheel = event(WindowEvent::MOUSE_WHEEL, 0, -2);
    take(wheel);

    platform::MouseState mouse;
    ASSERT_EQ(devices->readMouse(mouse), platform::INPUT_OK);
    // The two motions' dx, 5 + 3, give 8, and their dy, -2 + -1, give -3.
    EXPECT_EQ(mouse.x, 8);
    EXPECT_EQ(mouse.y, -3);
    // The wheel event's y of -2 is scaled by WHEEL_STEP.
    EXPECT_EQ(mouse.wheel, -2 * platform::WHEEL_STEP);
    // The bytes are ordered left, right, middle, so the right button lands at index 1, and button
    // 7 is dropped.
    EXPECT_EQ(mouse.buttons, (std::array<std::uint8_t, 4>{0, platform::DOWN_BIT, 0, 0}));
    int x = 0;
    int y = 0;
    // The cursor follows the last event's position, here the button event's 34,41, not the
    // motion's.
    devices->cursorPosition(x, y);
    EXPECT_EQ(x, 34);
    EXPECT_EQ(y, 41);

    // Read again: no movement, the buttons as they are.
    ASSERT_EQ(devices->readMouse(mouse), platform::INPUT_OK);
    EXPECT_EQ(mouse.x, 0);
    EXPECT_EQ(mouse.wheel, 0);
    EXPECT_EQ(mouse.buttons[1], platform::DOWN_BIT);
    // Right up and middle down leave only index 2 set.
    button.kind = WindowEvent::MOUSE_BUTTON_UP;
    button.button = SDL_BUTTON_RIGHT;
    take(button);
    button.kind = WindowEvent::MOUSE_BUTTON_DOWN;
    button.button = SDL_BUTTON_MIDDLE;
    take(button);
    ASSERT_EQ(devices->readMouse(mouse), platform::INPUT_OK);
    EXPECT_EQ(mouse.buttons, (std::array<std::uint8_t, 4>{0, 0, platform::DOWN_BIT, 0}));
}

TEST_F(InputDevicesTest, EachChangeTakenBetweenReadsIsReportedByAReadOfItsOwn) {
    // A press and its release (or a release and the next press) taken between
    // two reads: the reads report them one after the other, then the state as
    // it is; a repeat of a key that is down is no change.
    open();
    WindowEvent left = event(WindowEvent::MOUSE_BUTTON_DOWN, 10, 10);
    left.button = SDL_BUTTON_LEFT;
    const auto leftButton = [&](WindowEvent::Kind kind) {
        left.kind = kind;
        take(left);
    };
    const auto readLeft = [&] {
        platform::MouseState mouse;
        EXPECT_EQ(devices->readMouse(mouse), platform::INPUT_OK);
        return mouse.buttons[0];
    };
    const auto keyA = [&](WindowEvent::Kind kind, bool repeat = false) {
        WindowEvent e = key(kind, SDL_SCANCODE_A);
        e.repeat = repeat;
        take(e);
    };
    // D is the down byte, used as the expected value below.
    const std::uint8_t D = platform::DOWN_BIT;

    leftButton(WindowEvent::MOUSE_BUTTON_DOWN);
    leftButton(WindowEvent::MOUSE_BUTTON_UP);
    keyA(WindowEvent::KEY_DOWN);
    keyA(WindowEvent::KEY_DOWN, true);
    keyA(WindowEvent::KEY_UP);
    // The press and release taken before this read are reported one per read, D and then 0. The A
    // repeat adds no change, so A shows D and then 0 rather than D, D, 0.
    EXPECT_EQ(readLeft(), D);
    EXPECT_EQ(keys()[30], D);
    EXPECT_EQ(readLeft(), 0);
    EXPECT_EQ(keys()[30], 0);
    EXPECT_EQ(readLeft(), 0);
    EXPECT_EQ(keys()[30], 0);

    // A double click between two reads: down, up, down, up.
    for (int i = 0; i < 2; ++i) {
        leftButton(WindowEvent::MOUSE_BUTTON_DOWN);
        leftButton(WindowEvent::MOUSE_BUTTON_UP);
    }
    std::vector<std::uint8_t> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(readLeft());
    // The four changes of the double click take four reads, and the fifth read gives the settled
    // state.
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{D, 0, D, 0, 0}));

    // Held down, a release and a press again between two reads.
    leftButton(WindowEvent::MOUSE_BUTTON_DOWN);
    EXPECT_EQ(readLeft(), D);
    leftButton(WindowEvent::MOUSE_BUTTON_UP);
    leftButton(WindowEvent::MOUSE_BUTTON_DOWN);
    seen.clear();
    for (int i = 0; i < 3; ++i) seen.push_back(readLeft());
    // Down held, then up and down again: the first read shows the release, the second shows the
    // press, and the third shows the state as it is.
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{0, D, D}));

    // More changes than the reads keep: whole presses are dropped, the last
    // state is reported, and the reads catch up within a bounded count.
    leftButton(WindowEvent::MOUSE_BUTTON_UP);
    EXPECT_EQ(readLeft(), 0);
    // 1000 alternating changes followed by one final press make 1001 changes, with A ending down.
    for (int i = 0; i < 1000; ++i) keyA(i % 2 == 0 ? WindowEvent::KEY_DOWN : WindowEvent::KEY_UP);
    keyA(WindowEvent::KEY_DOWN);
    int changes = 0;
    int lastChange = 0;
    std::uint8_t last = 0;
    // last starts at 0 because A was released before this point.
    for (int read = 1; read <= 40; ++read) {
        const std::uint8_t now = keys()[30];
        if (now != last) {
            ++changes;
            lastChange = read;
        }
        last = now;
    }
    EXPECT_EQ(last, D);
    // Starting at 0 and ending at D takes an odd number of changes, even when whole presses are
    // dropped.
    EXPECT_EQ(changes % 2, 1);
    // All the changes must have been reported by the sixteenth read.
    EXPECT_LE(lastChange, 16);
}

// The lifecycle: with nothing created every call fails; once created but not acquired, a read
// gives INPUT_NOT_ACQUIRED; once acquired, a read gives INPUT_OK; unacquire returns to
// INPUT_NOT_ACQUIRED, and releaseDevice returns to failure.
TEST_F(InputDevicesTest, DevicesAreReadOnlyWhileCreatedAndAcquired) {
    devices = platform::openInputDevices(nullptr);
    platform::MouseState mouse;
    platform::KeyboardState state{};
    // The mouse is never created in this test, so its read fails throughout.
    EXPECT_EQ(devices->readMouse(mouse), platform::INPUT_FAILED);
    EXPECT_EQ(devices->acquire(InputDevice::KEYBOARD), platform::INPUT_FAILED);
    EXPECT_EQ(devices->setCooperativeLevel(InputDevice::KEYBOARD, false), platform::INPUT_FAILED);

    ASSERT_EQ(devices->createDevice(InputDevice::KEYBOARD), platform::INPUT_OK);
    EXPECT_EQ(devices->readKeyboard(state), platform::INPUT_NOT_ACQUIRED);
    // No window to share the keyboard with.
    EXPECT_EQ(devices->setCooperativeLevel(InputDevice::KEYBOARD, false), platform::INPUT_FAILED);
    ASSERT_EQ(devices->acquire(InputDevice::KEYBOARD), platform::INPUT_OK);
    EXPECT_EQ(devices->readKeyboard(state), platform::INPUT_OK);
    ASSERT_EQ(devices->unacquire(InputDevice::KEYBOARD), platform::INPUT_OK);
    EXPECT_EQ(devices->readKeyboard(state), platform::INPUT_NOT_ACQUIRED);
    devices->releaseDevice(InputDevice::KEYBOARD);
    EXPECT_EQ(devices->readKeyboard(state), platform::INPUT_FAILED);
}

TEST_F(InputDevicesTest, MovementCountsFromTheMomentTheMouseIsAcquired) {
    open();
    // Motion taken while the mouse is not acquired must not show up after it is acquired again.
    devices->unacquire(InputDevice::MOUSE);
    WindowEvent motion = event(WindowEvent::MOUSE_MOTION, 1, 1);
    motion.dx = 50;
    take(motion);
    devices->acquire(InputDevice::MOUSE);
    platform::MouseState mouse;
    ASSERT_EQ(devices->readMouse(mouse), platform::INPUT_OK);
    EXPECT_EQ(mouse.x, 0);
}

// Uses a real SDL window: a key event pushed to SDL's queue with the window's id must reach the
// keyboard state through pollWindowEvent.
TEST_F(InputDevicesTest, SdlKeyPressInTheWindowReachesTheKeyboardState) {
    platform::WindowSettings settings;
    settings.width = 64;
    settings.height = 48;
    std::unique_ptr<platform::Window> window = platform::Window::open(settings);
    ASSERT_NE(window, nullptr) << platform::lastWindowError();
    open(window.get());
    // With a window to share with, setCooperativeLevel(false) succeeds, unlike the windowless case
    // in the lifecycle test.
    for (InputDevice device : {InputDevice::MOUSE, InputDevice::KEYBOARD})
        EXPECT_EQ(devices->setCooperativeLevel(device, false), platform::INPUT_OK);

    SDL_Event sdl{};
    sdl.type = SDL_KEYDOWN;
    sdl.key.windowID = window->id();
    sdl.key.state = SDL_PRESSED;
    sdl.key.keysym.scancode = SDL_SCANCODE_F1;
    ASSERT_EQ(SDL_PushEvent(&sdl), 1) << SDL_GetError();
    // A poll that finds nothing ends one round of polling, not the queue: SDL
    // may hold events queued after that end (an earlier test's, for one).
    WindowEvent taken;
    bool keyTaken = false;
    // Up to 100 polls are made, skipping any other events, until a KEY_DOWN is handed out.
    for (int i = 0; i < 100 && !keyTaken; ++i)
        keyTaken = platform::pollWindowEvent(taken) && taken.kind == WindowEvent::KEY_DOWN;
    ASSERT_TRUE(keyTaken);
    EXPECT_EQ(taken.scancode, SDL_SCANCODE_F1);
    // The state is indexed by scan code, not by SDL scancode, so F1's press is checked at byte 59.
    EXPECT_EQ(keys()[59], platform::DOWN_BIT);

    // Grabbing and letting go of the mouse, and moving the cursor, inside the window.
    devices->unacquire(InputDevice::MOUSE);
    EXPECT_EQ(devices->setCooperativeLevel(InputDevice::MOUSE, true), platform::INPUT_OK);
    EXPECT_EQ(devices->acquire(InputDevice::MOUSE), platform::INPUT_OK);
    // The moved position must be the one that cursorPosition reports.
    devices->moveCursor(20, 30);
    int x = 0;
    int y = 0;
    devices->cursorPosition(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);
    devices.reset();
    // Destroying the devices must leave SDL's relative mouse mode off.
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
}

}  // namespace

// The test seam that plays mouse and key events from a file into the
// window-event queue: what it reads, and what it posts when.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/DeviceStandIns.h"
#include "game/EventReplay.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "support/TestSupport.h"

namespace {

using game::EventReplay;
using Kind = platform::WindowEvent::Kind;

// Swallows the warnings that bad lines produce, so the test output stays quiet. The name
// "replay.txt" is used only to label those warnings; the log check at the end of the first test
// shows the form.
std::vector<EventReplay::Event> parse(const std::string& text) {
    testing_support::CaptureStream quiet;
    return EventReplay::parse(text, String(u"replay.txt"));
}

// The text has seventeen lines, and only six of them are events. The trailing comments give the
// reason each other line is dropped. The others include the comment line, the empty line and an
// out-of-range coordinate.
TEST(EventReplayTest, ReadsOneEventPerLineAndSkipsWhatIsNoEvent) {
    const std::vector<EventReplay::Event> events = parse(
        "% a comment\n"
        "\n"
        "0.5 move 100 200\r\n"
        "  1 down 100 200\n"
        "1.25 up 100 200 3\n"
        "2 jump 1 2\n"          // no such kind
        "2 down 1\n"            // y missing
        "-1 down 1 2\n"         // before the start
        "nan down 1 2\n"        // no time
        "2 down 1 2 4\n"        // no such button
        "2 down 1 2 1 9\n"      // more than an event
        "2 down 5000000 2\n"    // far beyond any window
        "2 keydown Escape\n"
        "2 keyup Escape 3\n"    // no key of that name
        "2 keydown\n"           // no key
        "2.5 keyup a\n"
        "3 up -4 7");           // the last line without a line end
    // The six events kept are the lines at 0.5, 1, 1.25, "2 keydown Escape", "2.5 keyup a" and "3
    // up -4 7". The CRLF ending, the leading spaces and the missing final newline are all
    // accepted.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, EventReplay::Event::MOVE);
    EXPECT_FLOAT_EQ(events[0].time, 0.5f);
    EXPECT_EQ(events[1].kind, EventReplay::Event::DOWN);
    // "1 down 100 200" gives no button, so the expected 1 is the button used when none is written.
    EXPECT_EQ(events[1].button, 1);
    EXPECT_EQ(events[2].kind, EventReplay::Event::UP);
    EXPECT_EQ(events[2].button, 3);
    EXPECT_EQ(events[3].kind, EventReplay::Event::KEY_DOWN);
    EXPECT_NE(events[3].scancode, 0);
    EXPECT_EQ(events[4].kind, EventReplay::Event::KEY_UP);
    EXPECT_NE(events[4].scancode, 0);
    // Escape and "a" must map to different non-zero scancodes.
    EXPECT_NE(events[4].scancode, events[3].scancode);
    EXPECT_EQ(events[5].x, -4);
    EXPECT_EQ(events[5].y, 7);

    // Line numbers count from 1. Only the bad second line is reported, and the good first line
    // gets no message.
    testing_support::CaptureStream log;
    EventReplay::parse("1 move 1 2\n2 jump 1 2\n", String(u"replay.txt"));
    const std::string text = log.text();
    EXPECT_NE(text.find("replay.txt(2): not an event"), std::string::npos) << text;
    EXPECT_EQ(text.find("replay.txt(1)"), std::string::npos) << text;
}

class EventReplayPosting : public ::testing::Test {
protected:
    void SetUp() override {
        platform::clearPostedWindowEvents();
        framework::standin::WindowObject::create(nullptr, 800, 600, false);
    }
    void TearDown() override {
        framework::standin::WindowObject::destroy();
        platform::clearPostedWindowEvents();
    }

    // The events waiting in the queue, taken out.
    static std::vector<platform::WindowEvent> taken() {
        std::vector<platform::WindowEvent> events;
        platform::WindowEvent event;
        while (platform::pollWindowEvent(event)) events.push_back(event);
        return events;
    }
};

TEST_F(EventReplayPosting, PostsEachEventWhenDueAtMostOnePerFrameInWindowCoordinates) {
    EventReplay replay(parse("0.1 move 100 500\n0.1 move 130 460\n0.1 down 130 460\n0.2 up 130 460 3\n"));
    replay.update(0.05f);
    EXPECT_TRUE(taken().empty());

    // Three events are due, one comes per frame.
    replay.update(0.06f);
    std::vector<platform::WindowEvent> events = taken();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::MOUSE_MOTION);
    EXPECT_EQ(events[0].x, 100);
    EXPECT_EQ(events[0].y, 100);   // y from the top of the window
    // The first motion has no earlier position, so its deltas are 0.
    EXPECT_EQ(events[0].dx, 0);
    EXPECT_EQ(events[0].dy, 0);

    replay.update(0.0f);
    events = taken();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::MOUSE_MOTION);
    // The second move goes from (100, 500) to (130, 460). That gives dx = 130 - 100 = 30. The
    // window y goes from 100 to 140, so dy is 40.
    EXPECT_EQ(events[0].dx, 30);
    EXPECT_EQ(events[0].dy, 40);   // down the window

    replay.update(0.0f);
    events = taken();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::MOUSE_BUTTON_DOWN);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[0].x, 130);
    EXPECT_EQ(events[0].y, 140);

    replay.update(0.0f);
    // The clock is still 0.11, which is short of the up event at 0.2. Adding 0.1 brings it to
    // 0.21, so the up event is posted and the replay finishes.
    EXPECT_TRUE(taken().empty());   // not yet due
    EXPECT_FALSE(replay.isFinished());
    replay.update(0.1f);
    events = taken();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::MOUSE_BUTTON_UP);
    EXPECT_EQ(events[0].button, 3);
    EXPECT_TRUE(replay.isFinished());
    // Once finished, further updates post nothing.
    replay.update(1.0f);
    EXPECT_TRUE(taken().empty());
}

// A "+" in place of a time puts the event in the previous event's frame and reuses its time. On
// the first line, that time is 0. A "++" is not a time at all.
TEST(EventReplayTest, ReadsKeysByTheirNamesAndEventsThatShareTheFrameBefore) {
    const std::vector<EventReplay::Event> events = parse(
        "+ move 1 2\n"              // the first line: at 0
        "0.5 keydown a\n"
        "+ keyup A\n"
        "0.7 keydown Left Shift \n"
        "0.7 keydown return\n"
        "0.8 keydown\n"             // no key
        "0.8 keyup NoSuchKey\n"
        "+ down 1\n"                // y missing
        "++ down 1 2\n"             // no time
        "+ up 1 2 3\n");
    // The six events kept are "+ move", "0.5 keydown a", "+ keyup A", "keydown Left Shift",
    // "keydown return" and "+ up 1 2 3".
    ASSERT_EQ(events.size(), 6u);
    EXPECT_TRUE(events[0].sameFrame);
    EXPECT_FLOAT_EQ(events[0].time, 0.0f);
    EXPECT_EQ(events[1].kind, EventReplay::Event::KEY_DOWN);
    EXPECT_FALSE(events[1].sameFrame);
    EXPECT_EQ(events[2].kind, EventReplay::Event::KEY_UP);
    EXPECT_TRUE(events[2].sameFrame);
    EXPECT_FLOAT_EQ(events[2].time, 0.5f);
    // "a" and "A" give the same scancode. "return" is accepted in lower case, and "Left Shift" is
    // accepted with its inner and trailing spaces.
    EXPECT_EQ(events[1].scancode, events[2].scancode);
    EXPECT_NE(events[1].scancode, 0);
    EXPECT_NE(events[3].scancode, 0);
    EXPECT_NE(events[3].scancode, events[4].scancode);
    EXPECT_EQ(events[5].kind, EventReplay::Event::UP);
    EXPECT_EQ(events[5].button, 3);
    // The last "+ up" takes 0.7 from the last kept event, not from the rejected lines between
    // them.
    EXPECT_FLOAT_EQ(events[5].time, 0.7f);
}

TEST_F(EventReplayPosting, EventsThatShareAFrameArePostedTogetherAndKeyPressesTypeTheirCharacters) {
    EventReplay replay(parse("0.1 move 100 500\n+ down 100 500\n+ up 100 500\n"
                             "0.1 keydown Q\n+ keyup q\n0.1 keydown Return\n"));
    // Exactly 0.1 is enough for events timed at 0.1. The two "+" events come out in the same
    // update as the move.
    replay.update(0.1f);
    std::vector<platform::WindowEvent> events = taken();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::MOUSE_MOTION);
    EXPECT_EQ(events[1].kind, Kind::MOUSE_BUTTON_DOWN);
    EXPECT_EQ(events[2].kind, Kind::MOUSE_BUTTON_UP);
    // The up event's y is converted too: 600 - 500 = 100.
    EXPECT_EQ(events[2].y, 100);

    // The press, the letter it types, the release; then Return, whose
    // character the window procedure makes.
    replay.update(0.0f);
    events = taken();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::KEY_DOWN);
    EXPECT_EQ(events[1].kind, Kind::TEXT);
    // Q typed with no shift gives a lower-case 'q'. The TEXT event sits between the press and the
    // release.
    EXPECT_EQ(events[1].character, u'q');
    EXPECT_EQ(events[2].kind, Kind::KEY_UP);
    EXPECT_EQ(events[2].scancode, events[0].scancode);
    replay.update(0.0f);
    events = taken();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::KEY_DOWN);
    EXPECT_TRUE(replay.isFinished());
}

// The replay file is named by the environment variable. If the variable is unset, there is no
// replay.
TEST_F(EventReplayPosting, TheEnvironmentNamesTheFile) {
    {
        testing_support::ScopedEnvironment unset(EventReplay::VARIABLE, nullptr);
        EXPECT_EQ(EventReplay::fromEnvironment(), nullptr);
    }
    testing_support::TempDir dir;
    {
        // If the variable names a file that is missing, there is no replay, and the log names the
        // path.
        testing_support::ScopedEnvironment missing(EventReplay::VARIABLE, dir.file("absent.txt").c_str());
        testing_support::CaptureStream log;
        EXPECT_EQ(EventReplay::fromEnvironment(), nullptr);
        EXPECT_NE(log.text().find("The event replay file cannot be read: " + dir.file("absent.txt")), std::string::npos);
    }
    ASSERT_TRUE(testing_support::writeFile(dir.file("replay.txt"), "0 down 10 20\n"));
    testing_support::ScopedEnvironment named(EventReplay::VARIABLE, dir.file("replay.txt").c_str());
    std::unique_ptr<EventReplay> replay = EventReplay::fromEnvironment();
    ASSERT_NE(replay, nullptr);
    replay->update(0.033f);
    const std::vector<platform::WindowEvent> events = taken();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::MOUSE_BUTTON_DOWN);
    // The line "0 down 10 20" is due in the first frame. Its y of 20 becomes 600 - 20 = 580.
    EXPECT_EQ(events[0].y, 580);
}

}  // namespace

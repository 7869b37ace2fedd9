#pragma once
// game::EventReplay: a test seam that plays mouse and key events from a file
// into the window-event queue (platform::postWindowEvent), where the window's
// own events arrive, so that the input devices, the input's events, the layers
// and the pages take them as the player's.
//
// The file, named by the environment variable MAROVA2_EVENT_REPLAY, holds one
// event per line:
//
//   <seconds> <kind> <x> <y> [<button>]
//   <seconds> keyDown|keyUp <scancode>
//
// kind "move", "down" or "up"; x and y a point in the game's window
// coordinates (origin at the lower-left corner, y up); button 1 left (the
// default), 2 middle, 3 right. A key is named by its position, the USB HID
// usage id (4 is A, 41 Escape; 1 to 511). Blank lines and lines that start with "%" are
// skipped; a line that does not read so is reported with its number and
// skipped. The seconds count the game's running time from the first frame
// after loading (the sum of its update steps). The events are posted in file
// order, each once its time has come and at most one per frame, so that a
// press and its release always fall into different frames.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "string/XString.h"

namespace game {

class EventReplay {
public:
    struct Event {
        enum Kind { MOVE, DOWN, UP, KEY_DOWN, KEY_UP };
        float time = 0.0f;
        Kind kind = MOVE;
        int x = 0;
        int y = 0;
        int button = 1;
        int scancode = 0;
    };

    // The environment variable that names the file.
    static constexpr const char* VARIABLE = "MAROVA2_EVENT_REPLAY";

    // The events of the text; `source` names it in the reports of bad lines.
    static std::vector<Event> parse(const std::string& text, const String& source);
    // The replay of the file the variable names; null when it is unset or
    // empty, and (reported) when the file cannot be read.
    static std::unique_ptr<EventReplay> fromEnvironment();

    explicit EventReplay(std::vector<Event> events);

    // Advances the replay's clock by the step, then posts the next event when
    // its time has come. Motion carries the movement from the previous event's
    // point (none for the first).
    void update(float step);

    std::size_t postedCount() const { return m_next; }
    bool isFinished() const { return m_next >= m_events.size(); }

private:
    std::vector<Event> m_events;
    std::size_t m_next = 0;
    float m_time = 0.0f;
    int m_lastX = 0;
    int m_lastY = 0;
};

}  // namespace game

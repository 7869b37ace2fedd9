#pragma once
// game::EventReplay: a test seam that plays mouse and key events from a file
// into the window-event queue (platform::postWindowEvent), where the window's
// own events arrive, so that the input devices, the input's events, the layers
// and the pages take them as the player's.
//
// The file, named by the environment variable MAROVA2_EVENT_REPLAY, holds one
// event per line:
//
//   <seconds> move|down|up <x> <y> [<button>]
//   <seconds> keydown|keyup <key>
//
// x and y a point in the game's window coordinates (origin at the lower-left
// corner, y up); button 1 left (the default), 2 middle, 3 right; key a key's
// name ("A", "Return", "Escape", "Space", "Backspace", "Tab", "F1", "Left
// Shift"; letter case does not count). A key's press also types its character
// (a small letter, a digit or the space) as text input delivers it; Return,
// Escape, Backspace and Tab type theirs through the window procedure. Blank
// lines and lines that start with "%" are skipped; a line that does not read
// so is reported with its number and skipped. The seconds count the game's
// running time from the first frame after loading (the sum of its update
// steps). The events are posted in file order, each once its time has come
// and at most one per frame, so that a press and its release fall into
// different frames; a line whose seconds are "+" is posted in the same frame
// as the line before it (a press and its release taken between two frames, as
// a touchpad tap delivers them).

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
        int scancode = 0;         // the keys' (SDL's scancode)
        bool sameFrame = false;   // posted in the frame of the event before it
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
    // its time has come, with the events that share its frame. Motion carries
    // the movement from the previous event's point (none for the first).
    void update(float step);

    std::size_t postedCount() const { return m_next; }
    bool isFinished() const { return m_next >= m_events.size(); }

private:
    void post(const Event& event);

    std::vector<Event> m_events;
    std::size_t m_next = 0;
    float m_time = 0.0f;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_hasPoint = false;   // a mouse event was posted: m_lastX, m_lastY hold its point
};

}  // namespace game

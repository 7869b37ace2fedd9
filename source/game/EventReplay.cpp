/*
 * Replays scripted mouse and keyboard input. fromEnvironment reads the file named by an
 * environment variable, and parse turns each line into an Event holding a time, a kind, and either
 * a point with a button or a scancode. update is called with each frame's step and posts every due
 * event to the platform's window-event queue. Mouse points are written in engine coordinates and
 * converted to the window's own through the shell's orientation and the current window size, and
 * the last posted point is kept to give motion deltas.
 */
#include "game/EventReplay.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "framework/DirectXShell.h"
#include "framework/Shell.h"
#include "framework/VideoServices.h"
#include "math/Point.h"
#include "misc/Log.h"
#include "platform/FileSystem.h"
#include "platform/InputDevices.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace game {

namespace {

// Far beyond any window, so that a point always converts without overflow.
constexpr int COORDINATE_LIMIT = 1000000;

bool readKind(const std::string& word, EventReplay::Event::Kind& kind) {
    if (word == "move") kind = EventReplay::Event::MOVE;
    else if (word == "down") kind = EventReplay::Event::DOWN;
    else if (word == "up") kind = EventReplay::Event::UP;
    else if (word == "keydown") kind = EventReplay::Event::KEY_DOWN;
    else if (word == "keyup") kind = EventReplay::Event::KEY_UP;
    else return false;
    return true;
}

// The key's name: the rest of the line, without the blanks around it.
bool readKey(std::istringstream& words, EventReplay::Event& event) {
    std::string name;
    std::getline(words, name);
    // Trims spaces and tabs from both ends, e.g. "  space\t" becomes "space"; a rest that is empty
    // or all blanks fails.
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    name = name.substr(first, name.find_last_not_of(" \t") + 1 - first);
    event.scancode = platform::scancodeOfName(name);
    // A name the platform does not know maps to scancode 0, which rejects the line.
    return event.scancode != 0;
}

// One line; `previous` is the time of the line before it (for "+").
bool readLine(const std::string& line, float previous, EventReplay::Event& event) {
    std::istringstream words(line);
    std::string time;
    std::string kind;
    if (!(words >> time >> kind)) return false;
    if (time == "+") {
        // "+" takes the time of the previous accepted line and marks the event to be posted in the
        // same update as the one before it.
        event.time = previous;
        event.sameFrame = true;
    } else {
        std::istringstream number(time);
        std::string rest;
        // The whole word must be a number: "1.5s" fails because "s" is left over.
        if (!(number >> event.time) || number >> rest) return false;
        if (!std::isfinite(event.time) || event.time < 0.0f) return false;
    }
    if (!readKind(kind, event.kind)) return false;
    if (event.kind == EventReplay::Event::KEY_DOWN || event.kind == EventReplay::Event::KEY_UP)
        return readKey(words, event);

    // Read as long so that values beyond the range of int can be checked before they are narrowed.
    long x = 0;
    long y = 0;
    if (!(words >> x >> y)) return false;
    long button = 1;
    if (!(words >> button)) {
        // A missing button defaults to 1. A word that is not a number, such as "left", stops the
        // stream short of its end and rejects the line.
        if (!words.eof()) return false;
        button = 1;
    }
    std::string rest;
    if (words >> rest) return false;
    if (std::labs(x) > COORDINATE_LIMIT || std::labs(y) > COORDINATE_LIMIT || button < 1 || button > 3) return false;
    event.x = static_cast<int>(x);
    event.y = static_cast<int>(y);
    event.button = static_cast<int>(button);
    return true;
}

}  // namespace

std::vector<EventReplay::Event> EventReplay::parse(const std::string& text, const String& source) {
    std::vector<Event> events;
    std::size_t start = 0;
    unsigned number = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and '%' lines are skipped, so the reported numbers match the file's
        // lines.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '%') continue;
        Event event;
        // The first event gets 0 as its previous time, so a leading "+" means second 0.
        if (readLine(line, events.empty() ? 0.0f : events.back().time, event))
            events.push_back(event);
        else
            logReportf(u"%s(%u): not an event (<seconds> move|down|up <x> <y> [<button>], or <seconds> "
                       u"keydown|keyup <key>; \"+\" for the seconds of the line before); skipped",
                       source.text(), number);
    }
    return events;
}

std::unique_ptr<EventReplay> EventReplay::fromEnvironment() {
    const std::string path = platform::environmentVariable(VARIABLE);
    // An unset or empty variable means there is no replay.
    if (path.empty()) return nullptr;
    std::string text;
    if (!platform::readWholeFile(path, text)) {
        logReport(String(u"The event replay file cannot be read: ") + string::fromUtf8(path));
        return nullptr;
    }
    return std::make_unique<EventReplay>(parse(text, string::fromUtf8(path)));
}

EventReplay::EventReplay(std::vector<Event> events) : m_events(std::move(events)) {}

void EventReplay::update(float step) {
    m_time += step;
    // At most one timed event is posted per call, followed only by the "+" lines after it. With
    // two events at 1.0, both written as numbers, and a step of 2, the first posts now and the
    // second on the next update.
    if (isFinished() || m_events[m_next].time > m_time) return;
    post(m_events[m_next++]);
    while (!isFinished() && m_events[m_next].sameFrame) post(m_events[m_next++]);
}

void EventReplay::post(const Event& event) {
    platform::WindowEvent posted;
    if (event.kind == Event::KEY_DOWN || event.kind == Event::KEY_UP) {
        posted.kind = event.kind == Event::KEY_DOWN ? platform::WindowEvent::KEY_DOWN : platform::WindowEvent::KEY_UP;
        posted.scancode = event.scancode;
        platform::postWindowEvent(posted);
        // The character the press types follows it, as text input delivers it.
        if (const char16_t character = platform::typedCharacterOf(event.scancode);
            character && event.kind == Event::KEY_DOWN) {
            platform::WindowEvent text;
            text.kind = platform::WindowEvent::TEXT;
            text.character = character;
            platform::postWindowEvent(text);
        }
        return;
    }

    // The point in the window's own coordinates (origin at the top left).
    framework::Shell* shell = framework::Shell::instance();
    const Size2D size = framework::videoServices().windowSize();
    const math::Point client = framework::DirectXShell::pointFromEngine(
        shell ? shell->orientation() : 0, static_cast<int>(size.w), static_cast<int>(size.h),
        math::Point(event.x, event.y));
    // The previous point is converted with the current orientation and size, so the delta is
    // measured in window coordinates even if the window has changed since.
    const math::Point previous = framework::DirectXShell::pointFromEngine(
        shell ? shell->orientation() : 0, static_cast<int>(size.w), static_cast<int>(size.h),
        math::Point(m_lastX, m_lastY));

    posted.x = client.x;
    posted.y = client.y;
    switch (event.kind) {
    case Event::MOVE:
        posted.kind = platform::WindowEvent::MOUSE_MOTION;
        // Without an earlier posted point (m_hasPoint false), the delta is 0.
        posted.dx = m_hasPoint ? client.x - previous.x : 0;
        posted.dy = m_hasPoint ? client.y - previous.y : 0;
        break;
    case Event::DOWN:
        posted.kind = platform::WindowEvent::MOUSE_BUTTON_DOWN;
        posted.button = event.button;
        break;
    default:
        posted.kind = platform::WindowEvent::MOUSE_BUTTON_UP;
        posted.button = event.button;
        break;
    }
    platform::postWindowEvent(posted);
    // Engine coordinates are stored rather than window ones, so the next conversion uses the
    // window as it is then.
    m_lastX = event.x;
    m_lastY = event.y;
    m_hasPoint = true;
}

}  // namespace game

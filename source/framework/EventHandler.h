#pragma once
// framework::EventHandler: what receives input events (framework::Event,
// framework/InputEvent.h).

namespace framework {

class Event;

class EventHandler {
public:
    virtual ~EventHandler() = default;
    // True when the event was consumed; the base consumes nothing.
    virtual bool handleEvent(const Event& event) { return false; }
};

}  // namespace framework

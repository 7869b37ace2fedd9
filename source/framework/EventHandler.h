#pragma once
// framework::EventHandler: what receives input events. The input and its Event
// record come with the input devices; until then the handler only declares the
// operation.

namespace framework {

class Event;

class EventHandler {
public:
    virtual ~EventHandler() = default;
    // True when the event was consumed.
    virtual bool handleEvent(const Event& event) = 0;
};

}  // namespace framework

#pragma once
// animation::EventChannel: the timed events of a skeleton node
// (animation/SkeletonEvent.h), in the order read or added; nothing sorts them.
// The channel's duration is the time of its last event, which is where a final
// event stands. It is empty when it does not loop and holds no events.
//
// Collecting between two ages hands out copies of the events due in the span:
// forward spans include their start and exclude their end, backward spans the
// other way round; a looping channel wraps both ages into its duration first,
// so that a span across the end of the loop (or a whole loop) takes the events
// on both sides. Final events are never handed out.
//
// Dictionary form: "loop" (any token, true unless the symbol false; written
// when true) and "events" (an array of event dictionaries; written when there
// are events). Record (binary): uint8 loop, uint32 count, count event records.

#include <cstdio>

#include "container/Vector.h"

class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace animation {

class SkeletonEvent;

class EventChannel {
public:
    EventChannel() = default;
    ~EventChannel();
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    // "events" replaces every event; an element that makes no event is left out
    // (one log line).
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // Empties the channel, then reads one record. False, with one log line, when
    // the record is cut short or holds an event of an unknown kind; the events
    // read before the fault stay.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    bool serialize(std::FILE* file) const;

    // Appends (taking ownership).
    void add(SkeletonEvent* event);
    // The event takes the place at the index and the event that was there moves
    // to the end; an index at or past the end appends.
    void insert(SkeletonEvent* event, unsigned index);
    // Removes and deletes the event; nothing for an index past the end.
    void remove(unsigned index);
    SkeletonEvent* event(unsigned index) const { return index < m_events.size() ? m_events.get(index) : nullptr; }
    unsigned count() const { return m_events.size(); }
    void clear();
    // No loop, no events.
    void reset();

    bool isEmpty() const { return !m_loop && m_events.isEmpty(); }
    // The time of the last event; 0 without events.
    float duration() const;
    bool isLooping() const { return m_loop; }
    void setLooping(bool loop) { m_loop = loop; }

    // Each event's preload, in order.
    void preload(KorveldDatabase* database);
    // Appends copies of the events due between the two ages to the list of
    // their kind; the caller owns the copies.
    void collect(float from, float to, container::Vector<SkeletonEvent*>& sounds,
                 container::Vector<SkeletonEvent*>& particleSystems, container::Vector<SkeletonEvent*>& generics) const;

private:
    bool isDue(float time, float from, float to, float a, float b) const;

    bool m_loop = false;
    container::Vector<SkeletonEvent*> m_events;
};

}  // namespace animation

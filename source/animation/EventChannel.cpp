/*
 * Reads, writes, edits and queries a channel's list of owned skeleton events. The list keeps read
 * or insertion order, and duration() takes the last element's time rather than the largest one.
 * collect decides which events fall in a span: the span's direction comes from the raw ages, and
 * the bounds come from the ages wrapped into the duration when looping. Each event due in the span
 * is cloned into one of three output lists.
 */
#include "animation/EventChannel.h"

#include "animation/SkeletonEvent.h"
#include "animation/SkeletonForms.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/Angle.h"
#include "misc/Log.h"

namespace animation {

// Deletes every owned event.
EventChannel::~EventChannel() { clear(); }

void EventChannel::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    readFlag(dictionary, keys::loop(), m_loop);
    const char16_t* const reader = u"animation::EventChannel::read";
    // Without "events" the events stay, though "loop" has already been read.
    const bang::Array* events = dictionaryArray(dictionary, keys::events(), reader);
    if (!events) return;
    clear();
    forEachDictionary(*events, reader, [&](const bang::Dictionary& form) {
        // A form that parses to null is dropped.
        if (SkeletonEvent* event = SkeletonEvent::parseEvent(database, form)) add(event);
    });
}

void EventChannel::write(bang::Dictionary& dictionary) const {
    writeChannel(dictionary, m_loop, keys::events(), m_events);
}

bool EventChannel::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    reset();
    unsigned count = 0;
    if (!file::deserializeBool(m_loop, buffer) || !file::deserializeUInt(count, buffer)) return false;
    // Every event takes at least five bytes, so the count cannot outrun the bytes.
    for (unsigned i = 0; i < count; ++i) {
        // Events read before a failing one stay in the channel.
        SkeletonEvent* event = SkeletonEvent::deserializeEvent(database, buffer);
        if (!event) return false;
        add(event);
    }
    return true;
}

bool EventChannel::serialize(std::FILE* file) const {
    if (!file::serializeBool(m_loop, file) || !file::serializeUInt(m_events.size(), file)) return false;
    for (const SkeletonEvent* event : m_events)
        if (!event->serialize(file)) return false;
    return true;
}

void EventChannel::add(SkeletonEvent* event) {
    if (event) m_events.put(event);
}

void EventChannel::insert(SkeletonEvent* event, unsigned index) {
    if (!event) return;
    if (index >= m_events.size()) {
        m_events.put(event);
        return;
    }
    // In [A, B, C], inserting X at 1 gives [A, X, C, B]: the old occupant is appended, then the
    // slot is overwritten.
    m_events.put(m_events.get(index));
    m_events.setAt(index, event);
}

void EventChannel::remove(unsigned index) {
    if (index >= m_events.size()) return;
    // removeAt hands back the pointer, which is deleted here.
    delete m_events.removeAt(index);
}

void EventChannel::clear() {
    for (SkeletonEvent* event : m_events) delete event;
    m_events.clear();
}

void EventChannel::reset() {
    m_loop = false;
    clear();
}

float EventChannel::duration() const { return m_events.isEmpty() ? 0.0f : m_events.back()->time(); }

void EventChannel::preload(KorveldDatabase* database) {
    for (SkeletonEvent* event : m_events) event->preload(database);
}

bool EventChannel::isDue(float time, float from, float to, float a, float b) const {
    // Forward: [a, b) when a < b. When wrapping made a >= b, the span crosses the loop end: e.g. a
    // 1.5 and b 0.5 take times from 1.5 up and below 0.5.
    if (from < to) return a < b ? (a <= time && time < b) : (time >= a || time < b);
    // Backward: (b, a] when a > b, otherwise the span wraps.
    return a > b ? (b < time && time <= a) : (time <= a || time > b);
}

void EventChannel::collect(float from, float to, container::Vector<SkeletonEvent*>& sounds,
                           container::Vector<SkeletonEvent*>& particleSystems,
                           container::Vector<SkeletonEvent*>& generics) const {
    // An empty span or an empty list hands out nothing.
    if (from == to || m_events.isEmpty()) return;
    float a = from;
    float b = to;
    const float length = duration();
    // A zero duration is not used to wrap. A non-looping channel keeps the raw ages, so a < b
    // exactly when from < to.
    if (m_loop && length > 0.0f) {
        a = math::wrap(a, length);
        b = math::wrap(b, length);
    }
    for (const SkeletonEvent* event : m_events) {
        if (event->type() == SkeletonEvent::FINAL || !isDue(event->time(), from, to, a, b)) continue;
        switch (event->type()) {
            // Clones go to the caller, who owns them.
            case SkeletonEvent::SOUND: sounds.put(event->clone()); break;
            case SkeletonEvent::PARTICLE_SYSTEM: particleSystems.put(event->clone()); break;
            default: generics.put(event->clone()); break;
        }
    }
}

}  // namespace animation

#pragma once
// animation::FrameChannel: what the billboard and skeleton channels of a
// skeleton node share (animation/BillboardChannel.h, animation/SkeletonChannel.h):
// a list of owned, timed frames in the order read or added (nothing sorts
// them), a loop flag and the time last set.
//
// The frame in force at the time is the last frame, in list order, whose time
// has been reached, the search stopping at the first frame whose time lies
// beyond; before the first frame's time the first frame is in force. A looping
// channel wraps the time by its duration (the time of its last frame), so the
// last frame marks the loop's length and is in force only at exactly that time.
//
// FrameType has a public float member `time`.

#include "container/Vector.h"
#include "math/Angle.h"

namespace animation {

template <class FrameType>
class FrameChannel {
public:
    FrameChannel() = default;
    virtual ~FrameChannel() { clear(); }
    FrameChannel(const FrameChannel&) = delete;
    FrameChannel& operator=(const FrameChannel&) = delete;

    // time = t, wrapped into the duration (math::wrap) when looping with a
    // positive duration.
    void setTime(float t) { m_time = wrapped(t); }
    float time() const { return m_time; }
    // The time of the last frame in list order; 0 without frames.
    float duration() const { return m_frames.isEmpty() ? 0.0f : m_frames.back()->time; }
    bool isLooping() const { return m_loop; }
    void setLooping(bool loop) { m_loop = loop; }
    bool isEmpty() const { return !m_loop && m_frames.isEmpty(); }
    // Whether the frame in force stops changing: false for a looping channel
    // with a positive duration; otherwise true, with `from` the latest frame
    // time (0 without frames), from which on the same frame is in force.
    bool settles(float& from) const {
        from = 0.0f;
        if (m_loop && duration() > 0.0f) return false;
        for (const FrameType* frame : m_frames)
            if (frame->time > from) from = frame->time;
        return true;
    }

    // Appends (taking ownership).
    void add(FrameType* frame) {
        if (!frame) return;
        m_frames.put(frame);
        framesChanged();
    }
    // Inserts before the frame at the index (taking ownership); an index at or
    // past the end appends.
    void insert(FrameType* frame, unsigned index) {
        if (!frame) return;
        if (index >= m_frames.size())
            m_frames.put(frame);
        else
            m_frames.insertAt(index, frame);
        framesChanged();
    }
    // Removes and deletes the frame; nothing for an index past the end.
    void remove(unsigned index) {
        if (index >= m_frames.size()) return;
        delete m_frames.removeAt(index);
        framesChanged();
    }
    FrameType* frame(unsigned index) const { return index < m_frames.size() ? m_frames.get(index) : nullptr; }
    unsigned count() const { return m_frames.size(); }
    // Deletes every frame.
    void clear() {
        for (FrameType* frame : m_frames) delete frame;
        m_frames.clear();
    }
    // Time 0, no loop, no frames.
    void reset() {
        m_time = 0.0f;
        m_loop = false;
        clear();
    }

    // The frame in force at the current time; null without frames.
    FrameType* frameInForce() const { return inForceAt(m_time); }
    // The frame that setTime(t) would put in force, the current time left as it is.
    FrameType* frameInForceAt(float t) const { return inForceAt(wrapped(t)); }

private:
    float wrapped(float t) const {
        const float length = duration();
        return m_loop && length > 0.0f ? math::wrap(t, length) : t;
    }
    FrameType* inForceAt(float time) const {
        if (m_frames.isEmpty()) return nullptr;
        FrameType* inForce = m_frames.get(0);
        for (unsigned i = 1; i < m_frames.size(); ++i) {
            FrameType* frame = m_frames.get(i);
            if (frame->time > time) break;
            inForce = frame;
        }
        return inForce;
    }

protected:
    // After every add, insert and remove.
    virtual void framesChanged() {}
    // Appends without telling framesChanged (binary readers keep what the record holds).
    void append(FrameType* frame) { m_frames.put(frame); }

    float m_time = 0.0f;
    bool m_loop = false;
    container::Vector<FrameType*> m_frames;
};

}  // namespace animation

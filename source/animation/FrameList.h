#pragma once
// animation::FrameList: a frame sequence. Whole-state frames (animation/Frame.h)
// play one after another, each for its own duration; the owner sets the time
// every update and asks for the state blended from the current frame towards
// the next. The last frame stays current for every later time and, having no
// next frame, shows its own state. A frame with duration 0 that is not the last
// is never current.
//
// An owner reads its frames (clear, then add each), sets the loop flag, and
// every update calls setTime(age) and then evaluate(scratch) into a frame of its
// own kind.

#include <cstdint>

#include "container/Vector.h"

namespace animation {

class Frame;

class FrameList {
public:
    // The current index of a list without frames.
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    FrameList() = default;
    // Deletes every frame.
    ~FrameList();
    FrameList(const FrameList&) = delete;
    FrameList& operator=(const FrameList&) = delete;

    // Appends the frame (taking ownership).
    void add(Frame* frame);
    // Deletes every frame; the current index, time, local time and total
    // duration go back to 0, the loop flag stays.
    void clear();
    // Inserts the frame (taking ownership) after the current frame; appends when
    // the current frame is the last or there is none.
    void insertAfterCurrent(Frame* frame);
    // With at least two frames: removes and deletes the current frame, then
    // sets the stored time again. Nothing with fewer.
    void removeCurrent();
    // Removes and deletes the frame at `index`; an index past the end removes
    // nothing (one log line).
    void removeAt(unsigned index);

    // Finds the frame in force at `time`: a looping list with a positive total
    // duration first takes the C remainder by it (a negative time stays
    // negative). The current frame is the first whose end lies after the time,
    // else the last; the local time is the time since it began. Without frames
    // the current index is NONE and the local time is the time.
    void setTime(float time);
    // The current frame; null without one.
    Frame* currentFrame() const;
    // The current frame's state at the local time, blended towards the frame
    // after it, into `out` (a frame of the same kind). Nothing without a current
    // frame.
    void evaluate(Frame& out) const;
    // The sum of the durations of the first n frames (all of them when n is
    // larger).
    float startTimeOf(unsigned n) const;

    unsigned count() const { return m_frames.size(); }
    Frame* frame(unsigned index) const { return m_frames.get(index); }
    std::uint32_t currentIndex() const { return m_currentIndex; }
    float time() const { return m_time; }
    float localTime() const { return m_localTime; }
    float totalDuration() const { return m_totalDuration; }
    bool isLooping() const { return m_loop; }
    void setLooping(bool loop) { m_loop = loop; }

private:
    void sumDurations();

    std::uint32_t m_currentIndex = 0;
    float m_time = 0.0f;
    float m_localTime = 0.0f;
    float m_totalDuration = 0.0f;
    bool m_loop = false;
    container::Vector<Frame*> m_frames;
};

}  // namespace animation

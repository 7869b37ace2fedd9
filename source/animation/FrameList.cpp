/*
 * Keeps an owned list of whole-state frames and a cached total of their durations, which
 * sumDurations recomputes after every add, insertion and removal. setTime wraps the time when
 * looping and walks the durations to find the current index and the local time within that frame.
 * evaluate then hands the current frame, its successor and that local time to the frame itself.
 * removeCurrent calls setTime again so the index and local time are worked out against the
 * shortened list.
 */
#include "animation/FrameList.h"

#include <cmath>

#include "animation/Frame.h"
#include "misc/Log.h"

namespace animation {

FrameList::~FrameList() {
    for (Frame* frame : m_frames) delete frame;
}

void FrameList::add(Frame* frame) {
    m_frames.put(frame);
    sumDurations();
}

void FrameList::clear() {
    for (Frame* frame : m_frames) delete frame;
    m_frames.clear();
    m_currentIndex = 0;
    m_time = 0.0f;
    m_localTime = 0.0f;
    m_totalDuration = 0.0f;
}

void FrameList::insertAfterCurrent(Frame* frame) {
    // NONE is tested first because NONE + 1 wraps to 0 in 32-bit arithmetic and would otherwise
    // pass the size test and insert at the front.
    if (m_currentIndex == NONE || m_currentIndex + 1 >= m_frames.size())
        m_frames.put(frame);
    else
        m_frames.insertAt(m_currentIndex + 1, frame);
    sumDurations();
}

void FrameList::removeCurrent() {
    if (m_frames.size() < 2 || m_currentIndex >= m_frames.size()) return;
    delete m_frames.removeAt(m_currentIndex);
    sumDurations();
    // The stored time is already wrapped and is not wrapped by the new total here. With frames of
    // 1, 1 and 1 at time 2.5, removing frame 2 leaves a total of 2, and the frame now current is
    // index 1 with local time 1.5.
    setTime(m_time);
}

void FrameList::removeAt(unsigned index) {
    if (index >= m_frames.size()) {
        logReportf(u"animation::FrameList::removeAt: there is no frame %u in a list of %u; nothing removed", index,
                   m_frames.size());
        return;
    }
    delete m_frames.removeAt(index);
    sumDurations();
}

void FrameList::sumDurations() {
    m_totalDuration = startTimeOf(m_frames.size());
}

void FrameList::setTime(float time) {
    m_time = time;
    if (m_loop && m_totalDuration > 0.0f) m_time = std::fmod(m_time, m_totalDuration);
    if (m_frames.isEmpty()) {
        m_currentIndex = NONE;
        m_localTime = m_time;
        return;
    }
    float start = 0.0f;
    unsigned i = 0;
    // The walk stops before the last frame, so that frame takes every later time. With durations
    // 1, 0 and 2 at time 1, frames 0 and 1 both end at 1, so index 2 is current with local time 0,
    // and the zero-length frame is skipped. A negative time stays on frame 0 with a negative local
    // time.
    for (; i + 1 < m_frames.size(); ++i) {
        const float end = start + m_frames.get(i)->duration();
        if (m_time < end) break;
        start = end;
    }
    m_currentIndex = i;
    m_localTime = m_time - start;
}

Frame* FrameList::currentFrame() const {
    return m_currentIndex < m_frames.size() ? m_frames.get(m_currentIndex) : nullptr;
}

void FrameList::evaluate(Frame& out) const {
    const Frame* current = currentFrame();
    if (!current) return;
    // The last frame gets a null successor and shows its own state.
    const Frame* next = m_currentIndex + 1 < m_frames.size() ? m_frames.get(m_currentIndex + 1) : nullptr;
    current->evaluate(next, m_localTime, out);
}

float FrameList::startTimeOf(unsigned n) const {
    float sum = 0.0f;
    for (unsigned i = 0; i < n && i < m_frames.size(); ++i) sum += m_frames.get(i)->duration();
    return sum;
}

}  // namespace animation

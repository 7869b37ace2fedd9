/*
 * Keeps the owned frames of a key-frame list in order, links each to its neighbours, evaluates
 * them as a chain and converts the list to and from dictionary and binary form. Frames enter
 * through add or insert, and both link them. That is how each fixed frame's target comes from the
 * frame after it, so read and deserialize fill a frame completely before adding it.
 */
#include "math/FrameList.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/Serialization.h"
#include "math/Angle.h"
#include "math/Frame.h"
#include "misc/Log.h"

namespace math {

namespace {

const Symbol& loopKey() {
    static const Symbol key(u"loop");
    return key;
}
const Symbol& framesKey() {
    static const Symbol key(u"frames");
    return key;
}
const Symbol& listedFrameTypeKey() {
    static const Symbol key(u"type");
    return key;
}

constexpr const char16_t* FRAME_LIST_READER = u"math::FrameList::read";

}  // namespace

FrameList::~FrameList() { clear(); }

// The link is made before the push, and setNext reads the new frame's fields, so a frame must be
// fully read before it is added.
void FrameList::add(Frame* frame) {
    if (!m_frames.isEmpty()) {
        Frame* previous = m_frames.back();
        previous->setNext(frame);
        frame->setPrevious(previous);
    }
    m_frames.put(frame);
}

void FrameList::insert(Frame* frame, unsigned index) {
    // An index at or past the size appends.
    m_frames.insertAt(index < m_frames.size() ? index : m_frames.size(), frame);
    relink();
}

void FrameList::remove(unsigned index) {
    if (index >= m_frames.size()) {
        logReportf(u"math::FrameList::remove: there is no frame %u in a list of %u; nothing removed", index,
                   m_frames.size());
        return;
    }
    // relink calls setNext and setPrevious only on neighbour pairs: the first frame gets no
    // setPrevious and the last frame no setNext.
    delete m_frames.removeAt(index);
    relink();
}

void FrameList::relink() {
    for (unsigned i = 0; i + 1 < m_frames.size(); ++i) {
        m_frames.get(i)->setNext(m_frames.get(i + 1));
        m_frames.get(i + 1)->setPrevious(m_frames.get(i));
    }
}

FrameList* FrameList::clone() const {
    auto* copy = new FrameList();
    copy->m_loop = m_loop;
    copy->m_frames.reserve(m_frames.size());
    // Adding the clones one by one relinks them, so each fixed frame's target is recomputed from
    // its cloned neighbour.
    for (const Frame* frame : m_frames) copy->add(frame->clone());
    return copy;
}

Frame* FrameList::frameAt(float time) const {
    if (m_frames.isEmpty()) return nullptr;
    if (m_loop) time = wrapDown(time, duration());
    // Linear scan. Example: with frames at 0, 1 and 3, time 2 gives the frame at 1 and time -5
    // gives the frame at 0. Among frames with equal times the later one wins.
    unsigned i = 0;
    while (i + 1 < m_frames.size() && m_frames.get(i + 1)->time() <= time) ++i;
    return m_frames.get(i);
}

void FrameList::clear() {
    for (Frame* frame : m_frames) delete frame;
    m_frames.clear();
}

float FrameList::duration() const { return m_frames.isEmpty() ? 0.0f : m_frames.back()->time(); }

float FrameList::evaluate(float base, float time) const {
    const unsigned n = m_frames.size();
    if (n == 0) return base;
    const float d = duration();
    if (m_loop && d > 0.0f) time = wrap(time, d);
    // Before the first frame the caller's base is returned, not the first frame's value.
    if (time < m_frames.get(0)->time()) return base;
    // A single frame is always applied at fraction 0.
    if (n == 1) return m_frames.get(0)->apply(base, 0.0f);
    float value = base;
    // Example: fixed frames at 0 (value 10) and 2 (value 20), a final frame at 4, base 0. Time 1
    // applies frame 0 at 0.5, between 10 and its target 20. Time 3 takes frame 0 at 1 (20), then
    // frame 1 at 0.5. From time 4 the loop ends, so the last frame's apply is never called when
    // there are two or more frames.
    for (unsigned i = 0; i + 1 < n; ++i) {
        const float start = m_frames.get(i)->time();
        const float end = m_frames.get(i + 1)->time();
        if (time < end) {
            // Two frames at the same time give fraction 1 instead of dividing by zero.
            const float fraction = end - start == 0.0f ? 1.0f : (time - start) / (end - start);
            return m_frames.get(i)->apply(value, fraction);
        }
        value = m_frames.get(i)->apply(value, 1.0f);
    }
    return value;
}

bool FrameList::settles(float& from) const {
    from = 0.0f;
    // A looping list with duration 0 counts as settled.
    if (m_loop && duration() > 0.0f) return false;
    // The largest frame time is used, so from holds even if the times do not ascend.
    for (const Frame* frame : m_frames)
        if (frame->time() > from) from = frame->time();
    return true;
}

void FrameList::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, loopKey(), bang::TYPE_SYMBOL, m_loop, FRAME_LIST_READER);
    bang::Array frames;
    // Without a "frames" array the current frames stay; with one, they are all replaced, even by
    // an empty array.
    if (!bang::lookup(dictionary, framesKey(), bang::TYPE_ARRAY, frames, FRAME_LIST_READER)) return;
    clear();
    m_frames.reserve(frames.size());
    for (unsigned i = 0; i < frames.size(); ++i) {
        const bang::Token& element = frames.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: frame %u is a %s, not a dictionary; skipped", FRAME_LIST_READER, i,
                       bang::typeName(element.type()).text());
            continue;
        }
        Symbol type;
        // A missing type leaves the Symbol empty, and create turns that into a fixed frame.
        bang::lookup(element.dictionary(), listedFrameTypeKey(), bang::TYPE_SYMBOL, type, FRAME_LIST_READER);
        Frame* frame = Frame::create(type);
        if (!frame) {
            logReportf(u"%s: frame %u has the unknown type '%s'; skipped", FRAME_LIST_READER, i, type.text());
            continue;
        }
        // The frame is read before add, because add makes the previous frame compute its target
        // from this one.
        frame->read(element.dictionary());
        add(frame);
    }
}

void FrameList::write(bang::Dictionary& dictionary) const {
    // A list that does not loop writes no "loop" key.
    if (m_loop) dictionary.insert(loopKey(), bang::Token::fromBool(true));
    if (m_frames.isEmpty()) return;
    bang::Array frames;
    frames.reserve(m_frames.size());
    for (const Frame* frame : m_frames) {
        bang::Dictionary entry;
        frame->write(entry);
        frames.append(bang::Token(entry));
    }
    dictionary.insert(framesKey(), bang::Token(frames));
}

bool FrameList::deserialize(file::BufferBinary& buffer) {
    bool loop = false;
    unsigned short count = 0;
    if (!file::deserializeBool(loop, buffer) || !file::deserializeUShort(count, buffer)) return false;
    // The loop flag is set first. Existing frames are not cleared, so the frames read here follow
    // them.
    m_loop = loop;
    for (unsigned i = 0; i < count; ++i) {
        float time = 0.0f;
        unsigned char tween = 0;
        float value = 0.0f;
        // A short read returns false, and the frames added so far stay.
        if (!file::deserializeFloat(time, buffer) || !file::deserializeUChar(tween, buffer) ||
            !file::deserializeFloat(value, buffer))
            return false;
        // The value doubles as the target until the next record's add sets it.
        add(new FixedFrame(time, tween, value));
    }
    return true;
}

bool FrameList::hasBinaryForm() const {
    // The count is stored as a u16, so more than 65,535 frames cannot be written.
    if (m_frames.size() > 0xFFFFu) return false;
    for (const Frame* frame : m_frames)
        if (!dynamic_cast<const FixedFrame*>(frame)) return false;
    return true;
}

bool FrameList::serialize(std::FILE* file) const {
    if (!hasBinaryForm()) {
        logReport(u"math::FrameList::serialize: only lists of at most 65,535 fixed frames have a binary form; "
                  u"nothing written");
        return false;
    }
    if (!file::serializeBool(m_loop, file) ||
        !file::serializeUShort(static_cast<unsigned short>(m_frames.size()), file))
        return false;
    for (const Frame* frame : m_frames) {
        // hasBinaryForm has already confirmed that every frame is a FixedFrame.
        const auto* fixed = static_cast<const FixedFrame*>(frame);
        if (!file::serializeFloat(fixed->time(), file) ||
            !file::serializeUChar(static_cast<unsigned char>(fixed->tween()), file) ||
            !file::serializeFloat(fixed->value(), file))
            return false;
    }
    return true;
}

}  // namespace math

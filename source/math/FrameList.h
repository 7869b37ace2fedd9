#pragma once
// math::FrameList: a key-frame list that drives one float over time. It holds a
// loop flag and an ordered run of owned key frames (math/Frame.h) in insertion
// order; start times are expected to ascend, and the time of the last frame is
// the list's duration. Evaluating chains the frames: each starts from what the
// frames before it produced, the first from the caller's base value.
//
// Dictionary form: "loop" (true unless the symbol false) and "frames" (an array
// of frame dictionaries, each of the kind its "type" names; no type is a fixed
// frame).
//
// Binary form (little-endian), nested wherever a list is stored:
//   loop   1 byte (any non-zero byte reads true)
//   count  u16
//   count records of: time f32, tween 1 byte, value f32
// Only fixed frames have a binary form: a list read back holds fixed frames.

#include <cstdio>

#include "container/Vector.h"

namespace bang {
class Dictionary;
}

namespace file {
class BufferBinary;
}

namespace math {

class Frame;

class FrameList {
public:
    FrameList() = default;
    // Deletes every frame.
    ~FrameList();
    FrameList(const FrameList&) = delete;
    FrameList& operator=(const FrameList&) = delete;

    // Appends the frame (taking ownership) and links it to the frame before it:
    // previous.setNext(frame), then frame.setPrevious(previous).
    void add(Frame* frame);
    // Inserts the frame (taking ownership) before the frame at `index`; an index
    // past the end appends. Then every pair of neighbours is linked again, from
    // the first pair to the last.
    void insert(Frame* frame, unsigned index);
    // Removes and deletes the frame at `index`, then links every pair again. An
    // index past the end removes nothing (one log line).
    void remove(unsigned index);
    // Deletes every frame; the loop flag stays.
    void clear();
    // A new list with the same loop flag and a clone of each frame, added in
    // order (so the links are made again); the caller owns it.
    FrameList* clone() const;

    unsigned count() const { return m_frames.size(); }
    Frame* frame(unsigned index) const { return m_frames.get(index); }
    // The frame in force at `time`: the last frame whose time is not after it
    // (the first frame for earlier times). A looping list with a positive
    // duration first takes the duration off while the time exceeds it. Null
    // without frames.
    Frame* frameAt(float time) const;

    bool isLooping() const { return m_loop; }
    void setLooping(bool loop) { m_loop = loop; }

    // The time of the last frame; 0 without frames.
    float duration() const;
    // True only for a looping list without frames: the one list its owners need
    // not store (a list that does not loop counts even without frames).
    bool isEmptyLoop() const { return m_loop && m_frames.isEmpty(); }

    // The value at `time` from `base`: the base before the first frame (and
    // without frames); a looping list with a positive duration first wraps the
    // time into 0..duration (the duration itself stays).
    float evaluate(float base, float time) const;
    // Whether the value stops changing: false for a looping list with a
    // positive duration; otherwise true, with `from` the latest frame time (0
    // without frames), from which on evaluate gives one value for every time.
    bool settles(float& from) const;

    // "loop" when present; "frames" when present replaces every frame. An
    // element that is no dictionary, or whose "type" names no kind, is skipped
    // with a log line.
    void read(const bang::Dictionary& dictionary);
    // "loop" true when looping; "frames" when there is at least one frame.
    void write(bang::Dictionary& dictionary) const;

    // Appends the frames of one binary form to this list. False, with a log
    // line, when the bytes run out; the frames read so far stay.
    bool deserialize(file::BufferBinary& buffer);
    // Whether the binary form can hold the list: fixed frames only, at most
    // 65,535 of them.
    bool hasBinaryForm() const;
    // False, with a log line and nothing written, when the list has no binary
    // form; false when a write fails.
    bool serialize(std::FILE* file) const;

private:
    // Links every pair of neighbours: setNext on the earlier, setPrevious on the
    // later, from the first pair to the last.
    void relink();

    bool m_loop = false;
    container::Vector<Frame*> m_frames;
};

}  // namespace math

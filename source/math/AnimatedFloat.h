#pragma once
// Animated values: a plain value that key-frame lists may drive. Asked for its
// value at a time, it feeds its plain value as the base into its list and
// returns what the list gives; without a list it returns the plain value. The
// value owns its lists; setting a list deletes the one it replaces.
//
// animation::AnimatedFloat: one float and one list. Binary form: a flag byte
// (bit 0 the value is stored, bit 1 the list is stored), the value (f32) when bit
// 0 is set, the list (math/FrameList.h) when bit 1 is set. The value is stored
// when it is not 0, a list when it exists and is not an empty loop.

#include <cstdio>

namespace file {
class BufferBinary;
}

namespace math {
class FrameList;
}

namespace animation {

class AnimatedFloat {
public:
    AnimatedFloat() = default;
    explicit AnimatedFloat(float value) : m_value(value) {}
    ~AnimatedFloat();
    // Copies take the plain value and a clone of the list.
    AnimatedFloat(const AnimatedFloat& other);
    AnimatedFloat& operator=(const AnimatedFloat& other);

    // The list evaluated at `time` from the plain value; the plain value without
    // a list.
    float value(float time) const;

    float plainValue() const { return m_value; }
    void setPlainValue(float value) { m_value = value; }
    math::FrameList* frames() const { return m_frames; }
    // Takes ownership (null removes the list) and deletes the list it replaces.
    void setFrames(math::FrameList* frames);

    // Whether the list exists and loops.
    bool isLooping() const;
    // Whether the value stops changing over time, and from when (math::FrameList::settles).
    bool settles(float& from) const;
    // The list's duration, at least 0; 0 without a list.
    float duration() const;

    // The value is 0 and the list, if any, is an empty loop.
    bool isEmpty() const;

    // Whether every stored list has a binary form.
    bool hasBinaryForm() const;
    // False when a list has no binary form (nothing written) or a write fails.
    bool serialize(std::FILE* file) const;
    // Back to the defaults (value 0, no list), then one binary form. False, with
    // a log line, when the bytes run out.
    bool deserialize(file::BufferBinary& buffer);

private:
    float m_value = 0.0f;
    math::FrameList* m_frames = nullptr;
};

}  // namespace animation

#pragma once
// animation::AnimatedVector2D: a 2D vector driven by up to three key-frame
// lists: one for both components and one for each. A component's own list
// replaces the shared one for that component; the shared list is evaluated
// separately for each component from that component's plain value.
//
// Binary form: a flag byte (bit 0 the value, bits 1 to 3 the lists both, x, y),
// the value (2 x f32) when bit 0 is set, then the stored lists in the order both,
// x, y. The value is stored when it is not (0, 0); a list when it exists and is
// not an empty loop.

#include <cstdio>

#include "math/Vector2D.h"

namespace file {
class BufferBinary;
}

namespace math {
class FrameList;
}

namespace animation {

class AnimatedVector2D {
public:
    AnimatedVector2D() = default;
    explicit AnimatedVector2D(const math::Vector2D& value) : m_value(value) {}
    ~AnimatedVector2D();
    // Copies take the plain value and a clone of each list.
    AnimatedVector2D(const AnimatedVector2D& other);
    AnimatedVector2D& operator=(const AnimatedVector2D& other);

    // Each component from its own list, else from the shared list, else plain.
    math::Vector2D value(float time) const;

    const math::Vector2D& plainValue() const { return m_value; }
    void setPlainValue(const math::Vector2D& value) { m_value = value; }
    math::FrameList* frames() const { return m_framesBoth; }
    math::FrameList* framesX() const { return m_framesX; }
    math::FrameList* framesY() const { return m_framesY; }
    // Each takes ownership (null removes the list) and deletes the one it replaces.
    void setFrames(math::FrameList* frames);
    void setFramesX(math::FrameList* frames);
    void setFramesY(math::FrameList* frames);

    // Whether one of the lists exists and loops.
    bool isLooping() const;
    // Whether the value stops changing over time, and from when (math::FrameList::settles).
    bool settles(float& from) const;
    // The largest duration of the lists, at least 0.
    float duration() const;

    // The value is (0, 0) and every list it has is an empty loop.
    bool isEmpty() const;

    bool hasBinaryForm() const;
    // False when a list has no binary form (nothing written) or a write fails.
    bool serialize(std::FILE* file) const;
    // Back to the defaults (value (0, 0), no lists), then one binary form. False,
    // with a log line, when the bytes run out.
    bool deserialize(file::BufferBinary& buffer);

private:
    math::Vector2D m_value;
    math::FrameList* m_framesBoth = nullptr;
    math::FrameList* m_framesX = nullptr;
    math::FrameList* m_framesY = nullptr;
};

}  // namespace animation

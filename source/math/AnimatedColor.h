#pragma once
// animation::AnimatedColor: a colour with one optional key-frame list per
// component; a component without a list keeps its plain value.
//
// Binary form: a flag byte (bit 0 the colour, bits 1 to 4 the lists red, green,
// blue, alpha), the colour (4 x f32, r g b a) when bit 0 is set, then the stored
// lists in the order red, green, blue, alpha. The colour is stored when it is
// not white; a list when it exists and is not an empty loop.

#include <cstdio>

#include "math/Color.h"

namespace file {
class BufferBinary;
}

namespace math {
class FrameList;
}

namespace animation {

class AnimatedColor {
public:
    // The four components in list order.
    enum Component { RED = 0, GREEN = 1, BLUE = 2, ALPHA = 3 };

    AnimatedColor() = default;
    explicit AnimatedColor(const Color& value) : m_value(value) {}
    ~AnimatedColor();
    // Copies take the plain value and a clone of each list.
    AnimatedColor(const AnimatedColor& other);
    AnimatedColor& operator=(const AnimatedColor& other);

    Color value(float time) const;

    const Color& plainValue() const { return m_value; }
    void setPlainValue(const Color& value) { m_value = value; }
    math::FrameList* framesR() const { return m_frames[RED]; }
    math::FrameList* framesG() const { return m_frames[GREEN]; }
    math::FrameList* framesB() const { return m_frames[BLUE]; }
    math::FrameList* framesA() const { return m_frames[ALPHA]; }
    // Each takes ownership (null removes the list) and deletes the one it replaces.
    void setFramesR(math::FrameList* frames) { setFrames(RED, frames); }
    void setFramesG(math::FrameList* frames) { setFrames(GREEN, frames); }
    void setFramesB(math::FrameList* frames) { setFrames(BLUE, frames); }
    void setFramesA(math::FrameList* frames) { setFrames(ALPHA, frames); }

    // Whether one of the lists exists and loops.
    bool isLooping() const;
    // Whether the value stops changing over time, and from when (math::FrameList::settles).
    bool settles(float& from) const;
    // The largest duration of the lists, at least 0.
    float duration() const;

    // The colour is white and every list it has is an empty loop.
    bool isEmpty() const;

    bool hasBinaryForm() const;
    // False when a list has no binary form (nothing written) or a write fails.
    bool serialize(std::FILE* file) const;
    // Back to the defaults (white, no lists), then one binary form. False, with a
    // log line, when the bytes run out.
    bool deserialize(file::BufferBinary& buffer);

private:
    void setFrames(Component component, math::FrameList* frames);

    Color m_value;
    math::FrameList* m_frames[4] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace animation

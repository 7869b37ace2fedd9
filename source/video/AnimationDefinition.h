#pragma once
// animation::AnimationDefinition: how a 2D thing changes over time: its colour,
// scale, translation and rotation, each a constant that key-frame lists
// ("channels") can drive. Evaluated at a time it gives an animation state
// (video/AnimationState.h). Text animations, render settings, drops, widgets
// and skeleton nodes own definitions.
//
// Channels: "colorR", "colorG", "colorB", "colorA" (the colour's components),
// "scale" (both scale components), "scaleX", "scaleY", "translationX",
// "translationY", "rotation". Other names are not kept.
//
// Dictionary form: "channels" (read first), "initialColor" (four numbers),
// "initialScale" and "initialTranslation" (two numbers each),
// "initialRotation" (degrees). Reading sets the scale back to (1, 1) before
// "initialScale", so a dictionary without it always gives (1, 1); the other
// constants keep their values when their key is absent. Writing gives
// "channels" when there is at least one list and each constant that differs from
// its default.
//
// Animation record (binary, little-endian; the animation part of a skeleton
// node record): a mask byte (bit 0 colour, bit 1 scale, bit 2 translation, bit 3
// rotation), then the values whose bit is set, each in its own binary form
// (math/AnimatedColor.h and its siblings), in that order. A value is stored when
// it is not empty; a value whose bit is clear is empty on reading. The scale of
// (1, 1) is not empty, so a definition at its defaults is stored with its scale
// alone.

#include <cstdio>
#include <memory>

#include "math/AnimatedColor.h"
#include "math/AnimatedFloat.h"
#include "math/AnimatedVector2D.h"
#include "math/Animatable.h"

namespace file {
class BufferBinary;
}

namespace animation {

class AnimationDefinitionTable;
class AnimationState;

class AnimationDefinition : public math::Animatable {
public:
    // White, scale (1, 1), translation (0, 0), rotation 0; no lists.
    AnimationDefinition();
    ~AnimationDefinition() override = default;

    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const;
    math::FrameList* channel(Symbol name) const override;
    // Takes ownership; replaces (and deletes) the list that was there.
    void setChannel(Symbol name, math::FrameList* list) override;
    // The lists by number: 0 translationX, 1 translationY, 2 rotation, 3 scaleX,
    // 4 scaleY, 5 colorR, 6 colorG, 7 colorB, 8 colorA ("scale" has no number).
    // Other numbers give null; setting one deletes the list and sets nothing.
    math::FrameList* channelAt(int index) const;
    void setChannelAt(int index, math::FrameList* list);

    // One component of the constants by channel name: "colorR" to "colorA",
    // "scaleX", "scaleY", "translationX", "translationY", "rotation". Any other
    // name ("scale" too) gives 0 and sets nothing.
    float initialValue(Symbol name) const;
    void setInitialValue(Symbol name, float value);

    // The four values at `time` into `state`.
    void evaluate(float time, AnimationState& state) const;
    // The same without the colour (left as it is): the scale, translation and rotation.
    void evaluatePlacement(float time, AnimationState& state) const;
    // The largest duration of the four values (at least 0).
    float duration() const;
    // Whether one of the four values has a looping list.
    bool isLooping() const;
    // Whether the four values stop changing over time, with `from` the time
    // from which on evaluate gives one state (math::FrameList::settles).
    bool settles(float& from) const;
    // Every list deleted; the constants back to white, (1, 1), (0, 0) and 0.
    void reset();
    // A deep copy of `other` (its lists cloned); nothing when it is this one.
    void copyFrom(const AnimationDefinition& other);

    // All four values are empty (a scale of (1, 1) is not).
    bool isEmpty() const;
    // Whether every stored list has a binary form (fixed frames only).
    bool hasBinaryForm() const;
    // The animation record. False, with a log line and nothing written, when a
    // list has no binary form; false when a write fails.
    bool serialize(std::FILE* file) const;
    // Back to the defaults, then one animation record. False, with a log line,
    // when the bytes run out; what was read so far stays.
    bool deserialize(file::BufferBinary& buffer);

    // A table of the definitions read from each key of the dictionary (each
    // value a definition's dictionary form; any other value is left out with a
    // log line).
    static std::unique_ptr<AnimationDefinitionTable> readDefinitionTable(const bang::Dictionary& dictionary);

    const AnimatedColor& color() const { return m_color; }
    const AnimatedVector2D& scale() const { return m_scale; }
    const AnimatedVector2D& translation() const { return m_translation; }
    const AnimatedFloat& rotation() const { return m_rotation; }

private:
    // The four constants as a state, and back.
    AnimationState constants() const;
    void setConstants(const AnimationState& state);

    AnimatedColor m_color;
    AnimatedVector2D m_scale;
    AnimatedVector2D m_translation;
    AnimatedFloat m_rotation;
};

}  // namespace animation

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

#include "math/AnimatedColor.h"
#include "math/AnimatedFloat.h"
#include "math/AnimatedVector2D.h"
#include "math/Animatable.h"

namespace animation {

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

    // The four values at `time` into `state`.
    void evaluate(float time, AnimationState& state) const;
    // A deep copy of `other` (its lists cloned); nothing when it is this one.
    void copyFrom(const AnimationDefinition& other);

    const AnimatedColor& color() const { return m_color; }
    const AnimatedVector2D& scale() const { return m_scale; }
    const AnimatedVector2D& translation() const { return m_translation; }
    const AnimatedFloat& rotation() const { return m_rotation; }

private:
    AnimatedColor m_color;
    AnimatedVector2D m_scale;
    AnimatedVector2D m_translation;
    AnimatedFloat m_rotation;
};

}  // namespace animation

#pragma once
// The one-shot actions of simple animation trees (animation/SimpleAnimation.h):
// each lasts no time and acts on every advance it is given, whatever the span.

#include "animation/SimpleAnimation.h"
#include "misc/Symbol.h"

namespace math {
class Vector2D;
}
namespace text {
class TextAnimation;
}

namespace simpleAnimation {

class ActionAnim : public Animation {
public:
    void advance(float from, float to) override { act(); }
    float duration() const override { return 0.0f; }

protected:
    virtual void act() = 0;
};

// A particle system of the current asset database's definition (its
// placeholder when missing) at the position, added to the render group of that
// name. The position belongs to the caller and is read when the action fires.
class ParticleSystemAnim : public ActionAnim {
public:
    ParticleSystemAnim(Symbol definition, Symbol group, const math::Vector2D* position)
        : m_definition(definition), m_group(group), m_position(position) {}

protected:
    void act() override;

private:
    Symbol m_definition;
    Symbol m_group;
    const math::Vector2D* m_position;
};

// Plays the current asset database's sound of that name at volume 1, pan 0, pitch 1.
class SoundAnim : public ActionAnim {
public:
    explicit SoundAnim(Symbol sound) : m_sound(sound) {}

protected:
    void act() override;

private:
    Symbol m_sound;
};

// Puts the layout animation's time back to 0 (nothing without one; not owned).
class RestartLayoutAnimation : public ActionAnim {
public:
    explicit RestartLayoutAnimation(text::TextAnimation* layout) : m_layout(layout) {}

protected:
    void act() override;

private:
    text::TextAnimation* m_layout;
};

Animation* particleSystem(Symbol definition, Symbol group, const math::Vector2D* position);
Animation* sound(Symbol name);
Animation* restartLayout(text::TextAnimation* layout);

}  // namespace simpleAnimation

#pragma once
// text::TextAnimation: moving text. A text style may carry one: its characters
// ride on a sine wave and, with an animation definition, each character plays
// that definition with a delay from one character to the next. The font drawing
// code asks it, per character, for the vertical offset (characterOffset) and
// for the character's animation state (evaluateCharacter).
//
// Dictionary form (read; absent keys keep their values): "animate" and
// "animateWave" (truth values), "animation" (a dictionary: a new animation
// definition read from it replaces the old one), "animationTime",
// "characterDelay", "frequency", "magnitude", "offset", "slope", "waveSpeed"
// (numbers).

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace animation {
class AnimationDefinition;
class AnimationState;
}  // namespace animation

namespace text {

class TextAnimation {
public:
    TextAnimation() = default;
    // Deletes the animation definition.
    ~TextAnimation();
    TextAnimation(const TextAnimation&) = delete;
    TextAnimation& operator=(const TextAnimation&) = delete;

    // Every field; the definition is deep-copied.
    void copyFrom(const TextAnimation& other);
    void read(const bang::Dictionary& dictionary);

    // animationTime += step while animate is on.
    void update(float step);
    // The vertical offset of a character at `x` (its horizontal position after
    // the current world matrix): x * slope + sin(x * frequency + offset + a) *
    // magnitude, where a = animationTime * waveSpeed when the wave moves, else 0.
    float characterOffset(float x) const;
    // The definition at max(animationTime - index * characterDelay, 0) into
    // `state`, index counting the characters from 0; nothing without a definition.
    void evaluateCharacter(animation::AnimationState& state, unsigned index) const;

    // Takes ownership; deletes the definition it replaces.
    void setAnimation(animation::AnimationDefinition* definition);
    void deleteAnimation() { setAnimation(nullptr); }
    animation::AnimationDefinition* animation() const { return m_animation; }

    bool animate = true;
    float animationTime = 0.0f;
    float characterDelay = 0.0f;
    float frequency = 1.0f;
    float magnitude = 1.0f;
    float offset = 0.0f;
    float slope = 0.0f;
    float waveSpeed = 1.0f;
    bool animateWave = false;

private:
    animation::AnimationDefinition* m_animation = nullptr;
};

}  // namespace text

/*
 * Holds the wave and per-character animation parameters of a text style, reads them from a
 * dictionary, advances their time, and answers per-character offset and animation queries. The
 * object owns at most one animation definition. setAnimation is the single place that swaps it,
 * and both copyFrom and read go through it, so the old definition is freed exactly when it is
 * replaced.
 */
#include "video/TextAnimation.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "video/AnimationDefinition.h"
#include "video/AnimationState.h"

namespace text {

namespace {
const char16_t* const TEXT_ANIMATION_READER = u"text::TextAnimation::read";
}

TextAnimation::~TextAnimation() { delete m_animation; }

void TextAnimation::setAnimation(animation::AnimationDefinition* definition) {
    // Setting the same pointer again must not delete the definition it would keep.
    if (definition == m_animation) return;
    delete m_animation;
    m_animation = definition;
}

void TextAnimation::copyFrom(const TextAnimation& other) {
    // Copying onto itself changes nothing.
    if (&other == this) return;
    animate = other.animate;
    animationTime = other.animationTime;
    characterDelay = other.characterDelay;
    frequency = other.frequency;
    magnitude = other.magnitude;
    offset = other.offset;
    slope = other.slope;
    waveSpeed = other.waveSpeed;
    animateWave = other.animateWave;
    // The copy is built before setAnimation deletes the current definition. A source without a
    // definition leaves this one without one too.
    animation::AnimationDefinition* copy = nullptr;
    if (other.m_animation) {
        copy = new animation::AnimationDefinition();
        copy->copyFrom(*other.m_animation);
    }
    setAnimation(copy);
}

void TextAnimation::read(const bang::Dictionary& dictionary) {
    static const Symbol ANIMATE(u"animate");
    static const Symbol ANIMATION(u"animation");
    static const Symbol ANIMATION_TIME(u"animationTime");
    static const Symbol CHARACTER_DELAY(u"characterDelay");
    static const Symbol FREQUENCY(u"frequency");
    static const Symbol MAGNITUDE(u"magnitude");
    static const Symbol OFFSET(u"offset");
    static const Symbol SLOPE(u"slope");
    static const Symbol WAVE_SPEED(u"waveSpeed");
    static const Symbol ANIMATE_WAVE(u"animateWave");

    bang::lookup(dictionary, ANIMATE, bang::TYPE_SYMBOL, animate, TEXT_ANIMATION_READER);
    bang::Dictionary definition;
    // A definition is built only when the key holds a dictionary; otherwise the current definition
    // stays.
    if (bang::lookup(dictionary, ANIMATION, bang::TYPE_DICT, definition, TEXT_ANIMATION_READER)) {
        auto* animation = new animation::AnimationDefinition();
        animation->read(definition);
        setAnimation(animation);
    }
    bang::lookup(dictionary, ANIMATION_TIME, bang::TYPE_NUM, animationTime, TEXT_ANIMATION_READER);
    bang::lookup(dictionary, CHARACTER_DELAY, bang::TYPE_NUM, characterDelay, TEXT_ANIMATION_READER);
    bang::lookup(dictionary, FREQUENCY, bang::TYPE_NUM, frequency, TEXT_ANIMATION_READER);
    bang::lookup(dictionary, MAGNITUDE, bang::TYPE_NUM, magnitude, TEXT_ANIMATION_READER);
    bang::lookup(dictionary, OFFSET, bang::TYPE_NUM, offset, TEXT_ANIMATION_READER);
    bang::lookup(dictionary, SLOPE, bang::TYPE_NUM, slope, TEXT_ANIMATION_READER);
    bang::lookup(dictionary, WAVE_SPEED, bang::TYPE_NUM, waveSpeed, TEXT_ANIMATION_READER);
    bang::lookup(dictionary, ANIMATE_WAVE, bang::TYPE_SYMBOL, animateWave, TEXT_ANIMATION_READER);
}

void TextAnimation::update(float step) {
    // While animate is off, time stands still, and so do the moving wave and the per-character
    // playback.
    if (animate) animationTime += step;
}

float TextAnimation::characterOffset(float x) const {
    // Example: with x = 2, slope 0.5, frequency 1, offset 0, magnitude 1 and the wave still, the
    // result is 1 + sin(2) ≈ 1.909.
    const float moved = animateWave ? animationTime * waveSpeed : 0.0f;
    return x * slope + std::sin(x * frequency + offset + moved) * magnitude;
}

void TextAnimation::evaluateCharacter(animation::AnimationState& state, unsigned index) const {
    if (!m_animation) return;
    // Example: with animationTime 1, characterDelay 0.25 and index 6, the time is 1 - 1.5 = -0.5,
    // clamped to 0. Later characters hold the definition's start until their turn.
    const float time = std::max(animationTime - static_cast<float>(index) * characterDelay, 0.0f);
    m_animation->evaluate(time, state);
}

}  // namespace text

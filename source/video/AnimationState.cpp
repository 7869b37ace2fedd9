/*
 * Maps channel names to the fields of a state, reads and writes its dictionary form, and passes
 * its fields to a canvas. value and setValue both go through the private component lookup, which
 * pairs a name table with pointers to this object's fields. write compares against a
 * default-constructed state, so only changed fields are emitted. apply and unapply hand the same
 * four values to the canvas's push and pop.
 */
#include "video/AnimationState.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "video/Canvas.h"

namespace animation {

namespace {

const char16_t* const STATE_READER = u"animation::AnimationState::read";

// The keys are built on first use inside functions rather than as namespace-scope statics.
const Symbol& stateColorKey() {
    static const Symbol KEY(u"color");
    return KEY;
}
const Symbol& stateScaleKey() {
    static const Symbol KEY(u"scale");
    return KEY;
}
const Symbol& stateTranslationKey() {
    static const Symbol KEY(u"translation");
    return KEY;
}
const Symbol& stateRotationKey() {
    static const Symbol KEY(u"rotation");
    return KEY;
}

}  // namespace

// NAMES is static, but components is rebuilt on each call because it points into this object. The
// two arrays must keep the same order and length. For example, "scaleY" at index 5 gives &scale.y,
// while "scale" matches nothing and gives null.
float* AnimationState::component(Symbol name) {
    static const Symbol NAMES[] = {Symbol(u"colorR"), Symbol(u"colorG"),       Symbol(u"colorB"),
                                   Symbol(u"colorA"), Symbol(u"scaleX"),       Symbol(u"scaleY"),
                                   Symbol(u"translationX"), Symbol(u"translationY"), Symbol(u"rotation")};
    float* const components[] = {&color.m_r, &color.m_g,    &color.m_b,    &color.m_a, &scale.x,
                                 &scale.y,   &translation.x, &translation.y, &rotation};
    for (unsigned i = 0; i < sizeof(NAMES) / sizeof(NAMES[0]); ++i)
        if (NAMES[i] == name) return components[i];
    return nullptr;
}

float AnimationState::value(Symbol name) const {
    // const_cast lets the const getter reuse the non-const lookup; the pointer found is only read.
    const float* found = const_cast<AnimationState*>(this)->component(name);
    return found ? *found : 0.0f;
}

void AnimationState::setValue(Symbol name, float value) {
    if (float* found = component(name)) *found = value;
}

void AnimationState::read(const bang::Dictionary& dictionary) {
    // Each field is set only from a key that is present, so the other fields keep their values.
    bang::lookup(dictionary, stateColorKey(), bang::TYPE_ARRAY, color, STATE_READER);
    bang::lookup(dictionary, stateScaleKey(), bang::TYPE_ARRAY, scale, STATE_READER);
    bang::lookup(dictionary, stateTranslationKey(), bang::TYPE_ARRAY, translation, STATE_READER);
    bang::lookup(dictionary, stateRotationKey(), bang::TYPE_NUM, rotation, STATE_READER);
}

void AnimationState::write(bang::Dictionary& dictionary) const {
    // Compares against a default-constructed state, so the defaults are defined in one place, the
    // class's field initialisers.
    const AnimationState neutral;
    if (color != neutral.color) dictionary.insert(stateColorKey(), color.toArray());
    if (scale != neutral.scale) dictionary.insert(stateScaleKey(), scale.toArray());
    if (translation != neutral.translation) dictionary.insert(stateTranslationKey(), translation.toArray());
    if (rotation != neutral.rotation) dictionary.insert(stateRotationKey(), bang::Token(rotation));
}

void AnimationState::apply(video::Canvas& canvas) const {
    canvas.pushAnimationState(color, scale, translation, rotation);
}

void AnimationState::unapply(video::Canvas& canvas) const {
    canvas.popAnimationState(color, scale, translation, rotation);
}

}  // namespace animation

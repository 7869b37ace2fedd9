/*
 * Builds key frames by type name, reads and writes their dictionary form and computes each kind's
 * value. A frame list calls create with an element's "type", then read, then links neighbours
 * through setNext and setPrevious. A fixed frame uses setNext to fix its tween target. Each key
 * symbol is built once and shared by read and write, so both use the same keys.
 */
#include "math/Frame.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace math {

namespace {

// Each key is a function-local static built on its first call, so a caller in another file's
// static initializer never meets an unbuilt Symbol.
#define FRAME_KEY(function, text)            \
    const Symbol& function() {               \
        static const Symbol key(u"" text);   \
        return key;                          \
    }

FRAME_KEY(timeKey, "time")
FRAME_KEY(tweenKey, "tween")
FRAME_KEY(frameTypeKey, "type")
FRAME_KEY(valueKey, "value")
FRAME_KEY(modeKey, "mode")
FRAME_KEY(absoluteName, "absolute")
FRAME_KEY(magnitudeKey, "magnitude")
FRAME_KEY(magnitudeDecayKey, "magnitudeDecay")
FRAME_KEY(frequencyKey, "frequency")
FRAME_KEY(frequencyDecayKey, "frequencyDecay")
FRAME_KEY(offsetKey, "offset")
FRAME_KEY(aKey, "a")
FRAME_KEY(bKey, "b")
FRAME_KEY(cKey, "c")
FRAME_KEY(exponentKey, "exponent")
FRAME_KEY(valueFrameName, "valueFrame")
FRAME_KEY(fixedFrameName, "fixedFrame")
FRAME_KEY(oscillatorFrameName, "oscillatorFrame")
FRAME_KEY(parabolaFrameName, "parabolaFrame")
FRAME_KEY(finalFrameName, "finalFrame")

#undef FRAME_KEY

constexpr const char16_t* FRAME_READER = u"math::Frame::read";

// x^n by repeated squaring.
float power(float x, std::int32_t n) {
    // The exponent is negated in 64 bits so that the most negative int32 still has a magnitude.
    // Example: n = 5 (binary 101) multiplies the result by x, then by x^4, giving x^5; n = -2
    // gives 1 / (x * x).
    std::uint64_t e = n < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(n)) : static_cast<std::uint64_t>(n);
    float result = 1.0f;
    float square = x;
    while (e) {
        if (e & 1u) result *= square;
        square *= square;
        e >>= 1;
    }
    return n < 0 ? 1.0f / result : result;
}

}  // namespace

// ---- Frame ---------------------------------------------------------------------

Frame* Frame::create(Symbol type) {
    // An empty Symbol counts as no type, so a frame dictionary without "type" becomes a fixed
    // frame. This matches write, which leaves the type out for fixed frames.
    if (type == Symbol() || type == fixedFrameName()) return new FixedFrame();
    if (type == valueFrameName()) return new ValueFrame();
    if (type == oscillatorFrameName()) return new OscillatorFrame();
    if (type == parabolaFrameName()) return new ParabolaFrame();
    if (type == finalFrameName()) return new FinalFrame();
    return nullptr;
}

float Frame::apply(float base, float) const { return base; }

void Frame::setValue(float) {}

void Frame::read(const bang::Dictionary& dictionary) {
    // A missing key keeps the current field: time 0 and a linear tween for a new frame.
    bang::lookup(dictionary, timeKey(), bang::TYPE_NUM, m_time, FRAME_READER);
    Symbol tween;
    if (bang::lookup(dictionary, tweenKey(), bang::TYPE_SYMBOL, tween, FRAME_READER)) m_tween = parseTween(tween);
}

void Frame::write(bang::Dictionary& dictionary) const {
    dictionary.insert(timeKey(), bang::Token(m_time));
    // Defaults are left out. A linear tween and a fixed type are what read and create give when
    // the keys are absent, so a written frame reads back the same.
    if (m_tween != TWEEN_LINEAR) dictionary.insert(tweenKey(), bang::Token(tweenName(m_tween)));
    if (typeName() != fixedFrameName()) dictionary.insert(frameTypeKey(), bang::Token(typeName()));
}

// ---- ValueFrame ----------------------------------------------------------------

Frame* ValueFrame::clone() const { return new ValueFrame(*this); }

Symbol ValueFrame::typeName() const { return valueFrameName(); }

// Example, relative with value 3 and base 2: an immediate tween returns 5 at every fraction, and a
// curve tween returns tweenInterpolate(tween, 2, 5, fraction).
float ValueFrame::apply(float base, float fraction) const {
    if (!m_relative) return m_value;
    const float end = base + m_value;
    if (tween() == TWEEN_IMMEDIATE) return end;
    if (isTweenCurve(tween())) return tweenInterpolate(tween(), base, end, fraction);
    // A relative frame whose tween is neither immediate nor a curve returns the value itself,
    // without the base.
    return m_value;
}

void ValueFrame::read(const bang::Dictionary& dictionary) {
    Frame::read(dictionary);
    bang::lookup(dictionary, valueKey(), bang::TYPE_NUM, m_value, FRAME_READER);
    Symbol mode;
    // Any mode symbol other than "absolute" makes the frame relative; a missing mode keeps the
    // flag.
    if (bang::lookup(dictionary, modeKey(), bang::TYPE_SYMBOL, mode, FRAME_READER)) m_relative = mode != absoluteName();
}

void ValueFrame::write(bang::Dictionary& dictionary) const {
    Frame::write(dictionary);
    dictionary.insert(valueKey(), bang::Token(m_value));
    if (!m_relative) dictionary.insert(modeKey(), bang::Token(absoluteName()));
}

// ---- FixedFrame ----------------------------------------------------------------

Frame* FixedFrame::clone() const { return new FixedFrame(*this); }

Symbol FixedFrame::typeName() const { return fixedFrameName(); }

// The endpoints are returned before the tween is looked at, so even a tween with no curve ends on
// the target at fraction 1. FrameList::evaluate applies each passed frame at fraction 1, so the
// target becomes the next frame's base.
float FixedFrame::apply(float, float fraction) const {
    if (fraction == 0.0f) return m_value;
    if (fraction == 1.0f) return m_target;
    if (isTweenCurve(tween())) return tweenInterpolate(tween(), m_value, m_target, fraction);
    return m_value;
}

void FixedFrame::read(const bang::Dictionary& dictionary) {
    Frame::read(dictionary);
    // The target follows the value until setNext runs, so a frame with no successor tweens to its
    // own value.
    if (bang::lookup(dictionary, valueKey(), bang::TYPE_NUM, m_value, FRAME_READER)) m_target = m_value;
}

void FixedFrame::write(bang::Dictionary& dictionary) const {
    Frame::write(dictionary);
    dictionary.insert(valueKey(), bang::Token(m_value));
}

void FixedFrame::setNext(Frame* next) {
    // The next frame is asked for its value at fraction 0, with this frame's value as base.
    // Example: value 4 followed by a fixed frame of value 7 gives target 7, while a following
    // final frame returns its base, giving target 4. A null next leaves the target.
    if (next) m_target = next->apply(m_value, 0.0f);
}

// ---- OscillatorFrame -----------------------------------------------------------

Frame* OscillatorFrame::clone() const { return new OscillatorFrame(*this); }

Symbol OscillatorFrame::typeName() const { return oscillatorFrameName(); }

// Example: magnitude 1, magnitudeDecay 2 and fraction 0.75 give m = -0.5, which is clamped to 0,
// so the result is the base. The sine's argument runs from offset at fraction 0 to the decayed
// frequency plus offset at 1.
float OscillatorFrame::apply(float base, float fraction) const {
    float m = magnitude - fraction * magnitudeDecay;
    if (m < 0.0f) m = 0.0f;
    float w = frequency - fraction * frequencyDecay;
    if (w < 0.0f) w = 0.0f;
    return base + m * std::sin(fraction * w + offset);
}

void OscillatorFrame::read(const bang::Dictionary& dictionary) {
    Frame::read(dictionary);
    bang::lookup(dictionary, magnitudeKey(), bang::TYPE_NUM, magnitude, FRAME_READER);
    bang::lookup(dictionary, magnitudeDecayKey(), bang::TYPE_NUM, magnitudeDecay, FRAME_READER);
    bang::lookup(dictionary, frequencyKey(), bang::TYPE_NUM, frequency, FRAME_READER);
    bang::lookup(dictionary, frequencyDecayKey(), bang::TYPE_NUM, frequencyDecay, FRAME_READER);
    bang::lookup(dictionary, offsetKey(), bang::TYPE_NUM, offset, FRAME_READER);
}

// ---- ParabolaFrame -------------------------------------------------------------

Frame* ParabolaFrame::clone() const { return new ParabolaFrame(*this); }

Symbol ParabolaFrame::typeName() const { return parabolaFrameName(); }

float ParabolaFrame::apply(float base, float fraction) const {
    // Example: a 1, b 1, c 0 and exponent 2 at fraction 0.5 give base + 0.25. At fraction 1 the
    // result is base + a b^exponent + c, and that is what the next frame receives.
    return base + a * power(fraction * b, exponent) + c;
}

void ParabolaFrame::read(const bang::Dictionary& dictionary) {
    Frame::read(dictionary);
    bang::lookup(dictionary, aKey(), bang::TYPE_NUM, a, FRAME_READER);
    bang::lookup(dictionary, bKey(), bang::TYPE_NUM, b, FRAME_READER);
    bang::lookup(dictionary, cKey(), bang::TYPE_NUM, c, FRAME_READER);
    bang::lookup(dictionary, exponentKey(), bang::TYPE_NUM, exponent, FRAME_READER);
}

// ---- FinalFrame ----------------------------------------------------------------

Frame* FinalFrame::clone() const { return new FinalFrame(*this); }

// A final frame overrides only its name and clone. Apply, read and write are Frame's, so it passes
// the base through and stores only time and tween.
Symbol FinalFrame::typeName() const { return finalFrameName(); }

}  // namespace math

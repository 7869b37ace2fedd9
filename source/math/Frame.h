#pragma once
// Key frames: the frames of a key-frame list (math::FrameList). Each frame
// starts at its time on the list's time axis and maps the value produced by the
// frames before it (the base) and the fraction of its own span (0 to 1) to a new
// value. Five kinds:
//
//   ValueFrame       "valueFrame"        adds value over its span (relative) or sets it
//   FixedFrame       "fixedFrame"        absolute value, tweened towards the next frame
//   OscillatorFrame  "oscillatorFrame"   base + a decaying sine over the span
//   ParabolaFrame    "parabolaFrame"     base + a (f b)^exponent + c
//   FinalFrame       "finalFrame"        holds the base; the usual end marker
//
// Every frame is owned by exactly one list.

#include <cstdint>

#include "math/Tween.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace math {

class Frame {
public:
    Frame() = default;
    Frame(float time, std::int32_t tween) : m_time(time), m_tween(tween) {}
    virtual ~Frame() = default;
    Frame& operator=(const Frame&) = delete;

    // A new frame with its defaults, of the kind that `type` names; an absent
    // type (a Symbol without text) makes a fixed frame. Null for a name that is
    // no kind.
    static Frame* create(Symbol type);

    virtual Symbol typeName() const = 0;
    // The value at `fraction` of the frame's span, starting from `base`; the base
    // version keeps the base.
    virtual float apply(float base, float fraction) const;
    // Value and fixed frames store it as their value; the others ignore it.
    virtual void setValue(float value);
    virtual void refresh() {}
    // "time" (number) and "tween" (symbol, by parseTween); absent keys keep the
    // fields.
    virtual void read(const bang::Dictionary& dictionary);
    // "time" always; "tween" when not linear; "type" when not "fixedFrame".
    virtual void write(bang::Dictionary& dictionary) const;
    // A new frame of the same kind with every field copied (a fixed frame's
    // target too); the caller owns it.
    virtual Frame* clone() const = 0;
    virtual void setPrevious(Frame* previous) {}
    virtual void setNext(Frame* next) {}

    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    std::int32_t tween() const { return m_tween; }
    void setTween(std::int32_t tween) { m_tween = tween; }

protected:
    // For the kinds' clone.
    Frame(const Frame&) = default;

private:
    float m_time = 0.0f;
    std::int32_t m_tween = TWEEN_LINEAR;
};

class ValueFrame : public Frame {
public:
    Symbol typeName() const override;
    Frame* clone() const override;
    // Not relative: value. Relative: base + value at once for tween 0, reached
    // over the span along the curve for tweens 1 to 4; value for other numbers.
    float apply(float base, float fraction) const override;
    void setValue(float value) override { m_value = value; }
    // "value" (number); "mode" (symbol): relative unless it is "absolute".
    void read(const bang::Dictionary& dictionary) override;
    // "value"; "mode" absolute when not relative.
    void write(bang::Dictionary& dictionary) const override;

    float value() const { return m_value; }
    bool isRelative() const { return m_relative; }
    void setRelative(bool relative) { m_relative = relative; }

private:
    float m_value = 0.0f;
    bool m_relative = true;
};

class FixedFrame : public Frame {
public:
    FixedFrame() = default;
    // The binary reader's form: value is also the target.
    FixedFrame(float time, std::int32_t tween, float value)
        : Frame(time, tween), m_value(value), m_target(value) {}

    Symbol typeName() const override;
    Frame* clone() const override;
    // value at fraction 0, target at 1, between them along the curve of tweens 1
    // to 4 (value for other numbers). The base takes no part.
    float apply(float base, float fraction) const override;
    // The value only; the target stays.
    void setValue(float value) override { m_value = value; }
    // "value" (number) into value and target.
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // target = next.apply(value, 0): the tween ends where the next frame starts.
    void setNext(Frame* next) override;

    float value() const { return m_value; }
    float target() const { return m_target; }

private:
    float m_value = 0.0f;
    float m_target = 0.0f;
};

class OscillatorFrame : public Frame {
public:
    Symbol typeName() const override;
    Frame* clone() const override;
    // base + m sin(f w + offset) with m = magnitude - f magnitudeDecay and
    // w = frequency - f frequencyDecay, both at least 0. The tween takes no part.
    float apply(float base, float fraction) const override;
    // "magnitude", "magnitudeDecay", "frequency", "frequencyDecay", "offset".
    void read(const bang::Dictionary& dictionary) override;

    float magnitude = 1.0f;
    float magnitudeDecay = 0.0f;
    float frequency = 1.0f;
    float frequencyDecay = 0.0f;
    float offset = 0.0f;
};

class ParabolaFrame : public Frame {
public:
    Symbol typeName() const override;
    Frame* clone() const override;
    // base + a (f b)^exponent + c, the power by repeated squaring (x^0 = 1; a
    // negative exponent gives 1 / x^|exponent|). The tween takes no part.
    float apply(float base, float fraction) const override;
    // "a", "b", "c" (numbers), "exponent" (a number taken as an integer).
    void read(const bang::Dictionary& dictionary) override;

    float a = 1.0f;
    float b = 1.0f;
    float c = 0.0f;
    std::int32_t exponent = 2;
};

class FinalFrame : public Frame {
public:
    Symbol typeName() const override;
    Frame* clone() const override;
};

}  // namespace math

#pragma once
// animation::Frame: one whole-state frame of a frame sequence
// (animation/FrameList.h). A frame lasts its duration and blends its state
// towards the next frame's along its tween. Each owner (2D and 3D scene
// characters, the cut-scene camera) derives a kind holding its own state; the
// kind's evaluate writes the blended state into a frame of the same kind.
//
// Dictionary form: "duration" (number, default 1) and "tween" (symbol, default
// "linear"); a kind reads its own keys after these. Writing gives each of the
// two that differs from its default.

#include <cstdint>

#include "math/Color.h"
#include "math/Tween.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace animation {

class Frame {
public:
    Frame() = default;
    virtual ~Frame() = default;

    // The kind's name, e.g. "scene2DCharacterFrame".
    virtual Symbol typeName() const = 0;
    // "duration" and "tween" when present; a kind reads its own keys after
    // calling this.
    virtual void read(const bang::Dictionary& dictionary);
    // "duration" when not 1, "tween" when not linear.
    virtual void write(bang::Dictionary& dictionary) const;
    // Duration back to 1 (the tween stays); a kind also resets its own fields
    // after calling this.
    virtual void reset();
    // Writes into `out` (a frame of the same kind) the state `localTime` seconds
    // into this frame, blended towards `next` by blend(localTime); when `next`
    // is null, `out` becomes a copy of this frame. Discrete fields come from this
    // frame.
    virtual void evaluate(const Frame* next, float localTime, Frame& out) const = 0;

    float duration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    void setDefaultDuration() { m_duration = 1.0f; }
    std::int32_t tween() const { return m_tween; }
    void setTween(std::int32_t tween) { m_tween = tween; }

    // The tween's curve at fraction f: immediate gives 0 (this frame's state
    // holds for its whole duration), linear f, the three eases their curves
    // (math/Tween.h), any other number f.
    float ease(float fraction) const;
    // ease(localTime / duration): how far the state has moved towards the next
    // frame's; a frame without duration is over at once (fraction 1).
    float blend(float localTime) const;

    // from + (to - from) f, per component for vectors and colours.
    static float lerp(float f, float from, float to) { return from + (to - from) * f; }
    static math::Vector2D lerp(float f, const math::Vector2D& from, const math::Vector2D& to);
    static Color lerp(float f, const Color& from, const Color& to);
    static math::Vector3D lerpVector3D(float f, const math::Vector3D& from, const math::Vector3D& to);

protected:
    // For the kinds' copies of themselves.
    Frame(const Frame&) = default;
    Frame& operator=(const Frame&) = default;

private:
    float m_duration = 1.0f;
    std::int32_t m_tween = math::TWEEN_LINEAR;
};

}  // namespace animation

#pragma once
// The two constraints the bowling level adds to its structure for every pin
// (spacing first, then stick), each holding its pin.
//
// cocoBowl::Constraint3DPinStick ("pinStick"): while the pin falls its two
// atoms are held exactly "pinHeight" apart (the lighter one moves more);
// standing and wobbling pins place their top themselves.
//
// cocoBowl::Constraint3DPinSpacing ("pinSpacing"): an active pin pushes every
// other atom of an active body out of its body, the segment from its base to
// its top thickened by the base's radius. The other atom is taken along the
// segment it swept in this step. With m the overlap along the line between
// the closest points, the other atom moves by m x w, w = 3.5 / (its mass +
// 3.5) (0.5 when that sum is 0), and the pin's atoms share m x (1 - w) by
// where the contact lies between them (1.5 times that against the coconut).
// Only positions move, so the pushes change velocities too. Both bodies are
// told of the contact (the pin first).

#include "math/Constraint3D.h"

namespace cocoBowl {

class Pin;

class Constraint3DPinStick : public physics::Constraint3D {
public:
    explicit Constraint3DPinStick(Pin& pin) : m_pin(pin) {}
    Symbol name() const override;
    void apply(physics::Structure3D& structure) override;

private:
    Pin& m_pin;
};

class Constraint3DPinSpacing : public physics::Constraint3D {
public:
    explicit Constraint3DPinSpacing(Pin& pin) : m_pin(pin) {}
    Symbol name() const override;
    void apply(physics::Structure3D& structure) override;

private:
    Pin& m_pin;
};

}  // namespace cocoBowl

#pragma once
// item::Acceleration3DKiteWind: the wind on a kite. It blows on the kite's
// body atom alone: the wind direction times the strength, which gusts with a
// noise field (strength * (1 + gust factor * noise)), fades out from height
// 200 to none above 400, and is turned about (0, 0, -1) by the kite's current
// angle. The kite is reached through WindBlownKite.

#include "math/Acceleration3D.h"
#include "math/Noise.h"
#include "math/Vector3D.h"

namespace item {

// What the kite wind needs of its kite.
class WindBlownKite {
public:
    virtual ~WindBlownKite();
    // The index of the body atom in the kite's structure.
    virtual unsigned windBodyAtom() const = 0;
    // The kite's current angle in degrees.
    virtual float windAngle() const = 0;
};

class Acceleration3DKiteWind : public physics::Acceleration3D {
public:
    // Direction (0, 1, 0), strength 0, gust factor 0, a fresh noise field.
    explicit Acceleration3DKiteWind(const WindBlownKite& kite) : m_kite(kite) {}

    // The noise field's time moves on by the step.
    void update(float step) override;
    void apply(physics::Structure3D& structure) override;

    math::Vector3D direction{0.0f, 1.0f, 0.0f};
    float strength = 0.0f;
    float gustFactor = 0.0f;
    math::NoiseField noise;

private:
    const WindBlownKite& m_kite;
};

}  // namespace item

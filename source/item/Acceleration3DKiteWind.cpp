/*
 * Pushes one kite's body atom with wind that gusts, fades with height and is turned by the kite's
 * angle. update moves the noise time forward and apply samples it, so the gusts change only as
 * often as update is called.
 */
#include "item/Acceleration3DKiteWind.h"

#include "math/Atom3D.h"
#include "math/Quaternion.h"
#include "math/Structure3D.h"

namespace item {

namespace {

// The wind is full up to this height and gone above the other.
constexpr float KITE_WIND_FADE_START = 200.0f;
constexpr float KITE_WIND_FADE_END = 400.0f;

}  // namespace

WindBlownKite::~WindBlownKite() = default;

void Acceleration3DKiteWind::update(float step) { noise.m_time += step; }

void Acceleration3DKiteWind::apply(physics::Structure3D& structure) {
    const unsigned body = m_kite.windBodyAtom();
    // An index the structure does not have leaves the structure untouched.
    if (body >= structure.numAtoms()) return;
    physics::Atom3D& atom = *structure.atom(body);
    float s = strength * (1.0f + gustFactor * noise.sampleOrigin());
    const float height = atom.position.y;
    // Linear fade: at height 300 the strength is scaled by 1 - 100 / 200 = 0.5; above 400 there is
    // no wind at all.
    if (height > KITE_WIND_FADE_START) {
        if (height > KITE_WIND_FADE_END)
            s = 0.0f;
        else
            s *= 1.0f - (height - KITE_WIND_FADE_START) / (KITE_WIND_FADE_END - KITE_WIND_FADE_START);
    }
    math::Vector3D wind = direction;
    wind *= s;
    math::Quaternion turn;
    turn.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f), m_kite.windAngle());
    atom.acceleration += turn.rotate(wind);
}

}  // namespace item

#pragma once
// water::Decal: a textured quad lying on a water (a render-settings record with
// a place and a size): its centre in the water's space, its turn about the
// vertical (degrees) and its half sizes (x and z give the quad).
//
// Script form: "renderPass" (the render settings' dictionary), "position"
// (three numbers), "rotation" (a number), "extents" (three numbers); absent
// keys keep their values. Writing gives "renderPass" when the settings write
// anything, the others when they differ from their defaults (zero).

#include "math/Vector3D.h"
#include "video/RenderSettings.h"

namespace water {

class Decal : public video::RenderSettings {
public:
    Decal() = default;

    void read(Database* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // The render settings' time moves on.
    void update(float step) { advance(step); }

    math::Vector3D m_position;
    float m_rotation = 0.0f;
    math::Vector3D m_extents;
};

}  // namespace water

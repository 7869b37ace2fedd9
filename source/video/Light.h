#pragma once
// video::Light: the record of one directional light as the render state
// switches it on and off. A light object of the scene holds one, sets its
// direction and colours, and hands it to the canvas around the drawing of its
// subtree; while the light shines the render state keeps in it the device light
// it uses.

#include <cstdint>

#include "math/Color.h"
#include "math/Vector3D.h"

namespace video {

class Light {
public:
    // The direction the light shines in; a zero direction shines along -z.
    math::Vector3D m_direction;
    // The device light in use while the light is applied.
    std::int32_t m_index = 0;
    Color m_ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Color m_diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_specular{1.0f, 1.0f, 1.0f, 1.0f};
    // Set while the light shines; false also when no device light was free.
    bool m_applied = false;
};

}  // namespace video

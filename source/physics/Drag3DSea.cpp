/*
 * Sets each atom's drag from the share of its sphere's surface that lies below the sea level,
 * measured as the area of the spherical cap under water.
 */
#include "physics/Drag3DSea.h"

#include "math/Atom3D.h"
#include "math/Interpolation.h"
#include "math/Structure3D.h"

namespace physics {

float wettedArea(const Atom3D& atom, float seaLevel) {
    const float bottom = atom.position.y - atom.radius;
    if (seaLevel <= bottom) return 0.0f;
    float height = seaLevel - bottom;
    // Capped at the diameter, so a fully submerged atom gets the whole surface 2π·r·2r = 4πr².
    if (height > 2.0f * atom.radius) height = 2.0f * atom.radius;
    return 6.2831855f * atom.radius * height;
}

void Drag3DSea::apply(Structure3D& structure) {
    for (unsigned i = 0; i < structure.numAtoms(); ++i) {
        Atom3D& atom = *structure.atom(i);
        const float area = wettedArea(atom, seaLevel);
        if (area == 0.0f) {
            atom.drag = 1.0f;
            continue;
        }
        // For example, a waterline through the centre gives h = r and area 2πr², so wet is 0.5 and
        // the drag lies halfway between 1 and drag.
        const float wet = math::clamp(area / (12.566371f * atom.radius * atom.radius), 0.0f, 1.0f);
        atom.drag = 1.0f + (drag - 1.0f) * wet;
    }
}

}  // namespace physics

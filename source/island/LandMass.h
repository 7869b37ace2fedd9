#pragma once
// island::LandMass: a piece of an island's ground, a height field painted as a
// picture. The green channel of each pixel gives the height there (255 is the
// full height scale.y); the grid is laid out with scale.x and scale.z per step,
// centred on the origin, and placed in the world by the transform.

#include "math/Transform.h"
#include "math/Vector3D.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}
namespace math {
class HeightMap;
}
namespace physics {
class Structure3D;
}

namespace island {

class LandMass {
public:
    LandMass() = default;
    ~LandMass();
    LandMass(const LandMass&) = delete;
    LandMass& operator=(const LandMass&) = delete;

    // "scale", "heightSurface", "diagonals" and "transform" when present, then
    // the height map anew from the picture in the asset database's folder. A
    // picture that cannot be loaded is reported; the land mass then has no
    // height map (no heights, no hits).
    void read(const bang::Dictionary& dictionary);

    // The world height of the surface above or below the point; false off the grid.
    bool heightAt(const math::Vector3D& point, float& height) const;
    // Where the segment first meets the surface, in the world.
    bool intersect(const math::Vector3D& start, const math::Vector3D& end, const math::Vector3D& direction,
                   math::Vector3D& hit) const;
    // Pushes every free atom of the structure out of the ground.
    void pushOut(physics::Structure3D& structure) const;

    const math::HeightMap* heightMap() const { return m_heightMap; }
    const String& heightSurfaceFilename() const { return m_heightSurfaceFilename; }
    const String& diagonals() const { return m_diagonals; }
    const math::Vector3D& scale() const { return m_scale; }
    const math::Transform& transform() const { return m_transform; }

private:
    String m_heightSurfaceFilename;
    String m_diagonals;
    math::Vector3D m_scale{1.0f, 1.0f, 1.0f};
    math::HeightMap* m_heightMap = nullptr;
    math::Transform m_transform;
};

}  // namespace island

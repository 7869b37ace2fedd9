/*
 * Forwards to the same templates as Polygon2D, whose Outline<Vector3D> form works in x and z and
 * reads and writes 12-byte vertices.
 */
#include "math/Polygon3D.h"

#include "math/PolygonAlgorithms.h"

namespace math {

void Polygon3D::read(const bang::Dictionary& dictionary) {
    polygon_algorithms::read(*this, dictionary, u"math::Polygon3D::read");
}

bool Polygon3D::serialize(std::FILE* file) const { return polygon_algorithms::serialize(*this, file); }

bool Polygon3D::deserialize(file::BufferBinary& buffer) {
    return polygon_algorithms::deserialize(*this, buffer, u"math::Polygon3D::deserialize");
}

std::int32_t Polygon3D::windingNumber(const Vector3D& p) const { return polygon_algorithms::windingNumber(*this, p); }

// An empty polygon counts as inside, so isNear, which asks contains first, is also true for an
// empty polygon.
bool Polygon3D::contains(const Vector3D& p) const { return m_points.isEmpty() || windingNumber(p) != 0; }

bool Polygon3D::isNear(const Vector3D& p, float distance) const {
    return polygon_algorithms::isNear(*this, p, distance);
}

Vector3D Polygon3D::closestPoint(const Vector3D& p) const { return polygon_algorithms::closestPoint(*this, p); }

}  // namespace math

/*
 * Each member forwards to the polygon_algorithms templates and passes its own name for their log
 * lines; only contains adds a rule of its own.
 */
#include "math/Polygon2D.h"

#include "math/PolygonAlgorithms.h"

namespace math {

void Polygon2D::read(const bang::Dictionary& dictionary) {
    polygon_algorithms::read(*this, dictionary, u"math::Polygon2D::read");
}

bool Polygon2D::serialize(std::FILE* file) const { return polygon_algorithms::serialize(*this, file); }

bool Polygon2D::deserialize(file::BufferBinary& buffer) {
    return polygon_algorithms::deserialize(*this, buffer, u"math::Polygon2D::deserialize");
}

std::int32_t Polygon2D::windingNumber(const Vector2D& p) const { return polygon_algorithms::windingNumber(*this, p); }

// The empty check comes first, because an empty outline has winding number 0 and would otherwise
// count as outside.
bool Polygon2D::contains(const Vector2D& p) const { return m_points.isEmpty() || windingNumber(p) != 0; }

bool Polygon2D::isNear(const Vector2D& p, float distance) const {
    return polygon_algorithms::isNear(*this, p, distance);
}

Vector2D Polygon2D::closestPoint(const Vector2D& p) const { return polygon_algorithms::closestPoint(*this, p); }

}  // namespace math

// The editing operations of a terrain grid: diagonals, the smoothed height
// map, the ground normal under a point and shadow patches.

#include <algorithm>
#include <cmath>

#include "math/Numeric.h"
#include "math/Triangle.h"
#include "terrain/Grid.h"

namespace terrain {

namespace {

// How far the smoothed height may fall from one grid point to the next.
constexpr float SMOOTHING_FALL = 0.02f;

// The grid-point range [first, end] that [low, high] (grid units) covers,
// clamped to 0 .. points - 1.
void coveredRange(float low, float high, std::uint32_t points, std::int32_t& first, std::int32_t& end) {
    const std::int32_t last = points > 0 ? static_cast<std::int32_t>(points - 1) : 0;
    first = std::clamp(math::floorToInt(low), 0, last);
    end = std::clamp(math::ceilToInt(high), 0, last);
}

}  // namespace

void Grid::setDiagonal(std::uint32_t c, std::uint32_t r, bool flag) {
    if (c >= squaresAlong(columns()) || r >= squaresAlong(rows())) return;
    const int column = static_cast<int>(c);
    const int row = static_cast<int>(r);
    m_heightMap.setDiagonal(column, row, flag);
    m_heightMap.computeFaceNormals(column, column + 2, row, row + 2);
    m_rebuild = true;
}

const math::HeightMap& Grid::smoothedHeightMap() {
    if (m_smoothedHeightMap) return *m_smoothedHeightMap;
    const std::uint32_t w = columns();
    const std::uint32_t h = rows();
    m_smoothedHeightMap = new math::HeightMap(Size2D(w, h), m_heightMap.scale());
    for (std::uint32_t r = 0; r < h; ++r) {
        float value = 0.0f;
        for (std::uint32_t c = 0; c < w; ++c) {
            value = std::max(value - SMOOTHING_FALL, m_heightMap.height(static_cast<int>(c), static_cast<int>(r)));
            m_smoothedHeightMap->setHeight(static_cast<int>(c), static_cast<int>(r), value);
        }
    }
    m_smoothedHeightMap->computeVertices();
    m_smoothedHeightMap->computeFaceNormals(0, static_cast<int>(w), 0, static_cast<int>(h));
    return *m_smoothedHeightMap;
}

void Grid::normalAt(const math::Vector3D& worldPoint, math::Vector3D& point, math::Vector3D& normal) const {
    const math::Transform transform = worldTransform();
    math::Triangle triangle;
    if (!m_heightMap.triangleAt(transform.toLocal(worldPoint), triangle)) {
        point = math::Vector3D(0.0f, 0.0f, 0.0f);
        normal = math::Vector3D(0.0f, 1.0f, 0.0f);
        return;
    }
    point = transform.toWorld(triangle.corner[0]);
    normal = transform.rotateDirection(triangle.faceNormal);
}

void Grid::addShadowPatch(const math::Vector3D& localPosition, float halfWidth, float halfDepth) {
    if (!(halfWidth > 0.0f) || !(halfDepth > 0.0f)) return;
    const math::Vector3D& scale = m_heightMap.scale();
    if (scale.x == 0.0f || scale.z == 0.0f) return;
    // The area in grid units.
    const float x = localPosition.x / scale.x + static_cast<float>(columns()) / 2.0f;
    const float z = localPosition.z / scale.z + static_cast<float>(rows()) / 2.0f;
    const float halfX = halfWidth / scale.x;
    const float halfZ = halfDepth / scale.z;

    auto* patch = new ShadowPatch();
    coveredRange(x - halfX, x + halfX, columns(), patch->firstColumn, patch->endColumn);
    coveredRange(z - halfZ, z + halfZ, rows(), patch->firstRow, patch->endRow);
    // The texture spans the area once: 0 at its low edge, 1 at its high edge.
    patch->textureStep = math::Vector2D(scale.x / (2.0f * halfWidth), scale.z / (2.0f * halfDepth));
    patch->textureStart = math::Vector2D(0.5f - 0.5f * (x - static_cast<float>(patch->firstColumn)) / halfX,
                                         0.5f - 0.5f * (z - static_cast<float>(patch->firstRow)) / halfZ);
    m_shadowPatches.put(patch);
}

}  // namespace terrain

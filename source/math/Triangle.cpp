/*
 * Geometry of one height-map triangle: the face normal from the corners, a point test against
 * three planes standing on the edges, a ray hit found by meeting the face plane and then running
 * that point test, a side test against the face, a ground-plane circle overlap by separating axes,
 * and a fixed 96-byte binary record. contains, intersectRay and isAbove all read faceNormal, so
 * computeFaceNormal or deserialize must run before them.
 */
#include "math/Triangle.h"

#include <algorithm>

#include "file/Serialization.h"
#include "math/BinaryRecord.h"
#include "math/Plane.h"

namespace math {

void Triangle::computeFaceNormal() {
    // The operand order sets the side the normal faces: corners (0,0,0), (1,0,0), (0,0,1) give
    // (-1,0,1) x (-1,0,0) = (0,-1,0). A degenerate triangle gives a zero cross product, which
    // normalize leaves at zero.
    faceNormal = (corner[2] - corner[1]).cross(corner[0] - corner[1]);
    faceNormal.normalize();
}

bool Triangle::contains(const Vector3D& p) const {
    for (int i = 0; i < 3; ++i) {
        const Vector3D& a = corner[i];
        // The plane passes through the edge from a to the next corner and through a point one
        // normal away from a, so it stands across the face along that edge.
        const Plane edgePlane(a, corner[(i + 1) % 3], a + faceNormal);
        // Only a strictly positive distance rejects, so a point exactly on an edge plane counts as
        // contained.
        if (edgePlane.distanceTo(p) > 0.0) return false;
    }
    return true;
}

bool Triangle::intersectRay(const Vector3D& start, const Vector3D& end, const Vector3D& direction,
                            Vector3D& hit) const {
    const float k = faceNormal.dot(direction);
    if (k == 0.0f) return false;
    // t is the distance along the unit direction from start to the face plane. For start (0,5,0),
    // direction (0,-1,0) and a normal of (0,1,0) at y = 0: k = -1 and t = 5.
    const float t = -(faceNormal.dot(start) - faceNormal.dot(corner[0])) / k;
    if (t < 0.0f) return false;
    const double reach = static_cast<double>(t) * t;
    // Comparing squares needs no square root. With end (0,3,0) the squared reach is 4 < 25, a
    // miss; with end (0,-1,0) it is 36, and the point (0,0,0) goes on to contains.
    if (static_cast<double>((end - start).lengthSquared()) < reach) return false;
    Vector3D along = direction;
    along *= t;
    const Vector3D point = start + along;
    if (!contains(point)) return false;
    hit = point;
    return true;
}

bool Triangle::isAbove(const Vector3D& p) const { return (p - corner[0]).dot(faceNormal) >= 0.0f; }

bool Triangle::overlapsCircleXZ(const Vector2D& center, float radius) const {
    // Six separating axes are used: the three edge normals and the three directions from each
    // corner to the centre. Vector2D's y holds world z.
    Vector2D axes[6];
    for (int i = 0; i < 3; ++i) {
        axes[i] = edgeNormal[i];
        Vector2D toCenter(center.x - corner[i].x, center.y - corner[i].z);
        // When the centre sits on a corner the direction stays zero. Every projection is then 0,
        // so that axis never separates for a non-negative radius.
        toCenter.normalize();
        axes[3 + i] = toCenter;
    }
    for (const Vector2D& axis : axes) {
        const float c = axis.dot(center);
        const float p0 = axis.dot(Vector2D(corner[0].x, corner[0].z));
        const float p1 = axis.dot(Vector2D(corner[1].x, corner[1].z));
        const float p2 = axis.dot(Vector2D(corner[2].x, corner[2].z));
        const float hi = std::max(p0, std::max(p1, p2));
        const float lo = std::min(p0, std::min(p1, p2));
        // The intervals must be disjoint to reject, so hi equal to c - radius still overlaps.
        if (hi < c - radius || lo > c + radius) return false;
    }
    return true;
}

// 3 x 8 bytes of grid points, 3 x 12 of corners, 3 x 8 of edge normals and 12 of face normal add
// up to 96. Writing stops at the first failure, leaving a partial record in the file.
bool Triangle::serialize(std::FILE* file) const {
    for (const Point& p : gridPoint)
        if (!file::serializeInt(p.x, file) || !file::serializeInt(p.y, file)) return false;
    for (const Vector3D& c : corner)
        if (!writeVector3D(c, file)) return false;
    for (const Vector2D& n : edgeNormal)
        if (!writeVector2D(n, file)) return false;
    return writeVector3D(faceNormal, file);
}

bool Triangle::deserialize(file::BufferBinary& buffer) {
    RecordReader record;
    // After the whole record is taken, the fields are read from it in the order serialize writes
    // them.
    if (!record.take(buffer, 96, u"math::Triangle::deserialize")) return false;
    for (Point& p : gridPoint) {
        const std::int32_t x = record.nextInt();
        const std::int32_t y = record.nextInt();
        p.set(x, y);
    }
    for (Vector3D& c : corner) c = record.nextVector3D();
    for (Vector2D& n : edgeNormal) n = record.nextVector2D();
    faceNormal = record.nextVector3D();
    return true;
}

}  // namespace math

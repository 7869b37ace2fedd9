#include "physics/PhysicsDebugDrawing.h"

#include <cstdint>

#include "math/Atom3D.h"
#include "math/Capsule.h"
#include "math/Plane.h"
#include "math/Structure3D.h"
#include "math/Vector3D.h"
#include "math/WorldGeometry.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/DebugMeshes.h"
#include "physics/Plane.h"
#include "physics/Sphere.h"
#include "physics/Wedge.h"
#include "video/Canvas.h"
#include "video/RenderState.h"

namespace physics {

namespace {

using math::Vector3D;
using video::Canvas;
using video::RenderState;

const Color RED(1.0f, 0.0f, 0.0f, 1.0f);
const Color SHAPE_TINT(0.3f, 0.8f, 1.0f, 0.3f);
const Color ATOM_TINT(0.2f, 0.8f, 0.1f, 0.5f);
const Vector3D UP(0.0f, 1.0f, 0.0f);

constexpr float PLANE_SQUARE_SIZE = 100.0f;
constexpr float PLANE_NORMAL_LENGTH = 25.0f;
constexpr float AXIS_WIDTH = 2.0f;
constexpr float EDGE_WIDTH = 1.0f;

void renderStockMesh(Canvas& canvas, mesh::Mesh* mesh) {
    if (mesh) canvas.renderMesh(*mesh);
}

// Blend style "normal"; blending only when the colour stack's top is
// translucent or an override puts another blend style in force.
void setMeshBlending(Canvas& canvas) {
    canvas.flushBatch();
    canvas.setBlendStyle(RenderState::BLEND_NORMAL);
    RenderState& state = canvas.renderState();
    state.setBlend(!(canvas.isColorOpaque() && state.blendStyle() == RenderState::BLEND_NORMAL));
}

// Tints the colour stack's top; the current colour becomes the tint.
void pushTint(Canvas& canvas, const Color& tint) {
    canvas.pushColor();
    canvas.multiplyColor(tint);
    canvas.setColor(OPAQUE_WHITE);
}

// The face of axis a (0 x, 1 y, 2 z) on the side s (+1 or -1) and its bit in a
// box's face mask: 1 +x, 2 -x, 4 +y, 8 -y, 16 +z, 32 -z.
std::int32_t faceBit(int axis, int side) { return 1 << (2 * axis + (side < 0 ? 1 : 0)); }

// The box corner with the sign on each axis.
Vector3D corner(const Vector3D& extents, int sx, int sy, int sz) {
    return Vector3D(static_cast<float>(sx) * extents.x, static_cast<float>(sy) * extents.y,
                    static_cast<float>(sz) * extents.z);
}

// The point of the box surface at sign `side` on `axis` and signs u, v on the
// two axes after it (in x, y, z order, wrapping round).
Vector3D facePoint(const Vector3D& extents, int axis, int side, int u, int v) {
    int signs[3];
    signs[axis] = side;
    signs[(axis + 1) % 3] = u;
    signs[(axis + 2) % 3] = v;
    return corner(extents, signs[0], signs[1], signs[2]);
}

// The faces in the mask as two triangles each, counter-clockwise seen from
// outside; then the edges where two faces in the mask meet, in white.
void drawBoxShape(Canvas& canvas, const Box& box) {
    canvas.translateVector3D(box.center);
    const Vector3D& e = box.extents;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 1; side >= -1; side -= 2) {
            if (!(box.faceMask & faceBit(axis, side))) continue;
            // The two axes after this one turn counter-clockwise about it; seen
            // from the negative side the order is reversed.
            const Vector3D a = facePoint(e, axis, side, -1, -1);
            const Vector3D b = facePoint(e, axis, side, side, -side);
            const Vector3D c = facePoint(e, axis, side, 1, 1);
            const Vector3D d = facePoint(e, axis, side, -side, side);
            canvas.fillTriangle3D(a, b, c, OPAQUE_WHITE);
            canvas.fillTriangle3D(a, c, d, OPAQUE_WHITE);
        }

    canvas.pushColor();
    canvas.resetColor();
    // An edge runs along `axis` where the faces on the next two axes meet.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int su = 1; su >= -1; su -= 2)
            for (int sv = 1; sv >= -1; sv -= 2) {
                if (!(box.faceMask & faceBit(u, su)) || !(box.faceMask & faceBit(v, sv))) continue;
                canvas.drawStyledLine(facePoint(e, u, su, sv, -1), facePoint(e, u, su, sv, 1), OPAQUE_WHITE, EDGE_WIDTH,
                                      false, RenderState::BLEND_NORMAL);
            }
    }
    canvas.popColor();
}

// The wedge mesh fitted to the wedge, and its nine edges in white: the two
// end triangles, then the three edges along z.
void drawWedgeShape(Canvas& canvas, const Wedge& wedge) {
    // The unit wedge spans the half extents (1, 1, 1) about the origin.
    canvas.pushMatrix();
    canvas.translateVector3D(wedge.center);
    canvas.scaleVector3D(wedge.extents);
    drawWedgeMesh(canvas, 1.0f, true, false);
    canvas.popMatrix();

    const Vector3D& e = wedge.extents;
    Vector3D front[3] = {corner(e, -1, -1, 1), corner(e, 1, -1, 1), corner(e, 1, 1, 1)};
    Vector3D back[3] = {corner(e, -1, -1, -1), corner(e, 1, -1, -1), corner(e, 1, 1, -1)};
    for (int i = 0; i < 3; ++i) {
        front[i] += wedge.center;
        back[i] += wedge.center;
    }
    canvas.pushColor();
    canvas.resetColor();
    for (const Vector3D* end : {front, back})
        for (int i = 0; i < 3; ++i)
            canvas.drawStyledLine(end[i], end[(i + 1) % 3], OPAQUE_WHITE, EDGE_WIDTH, false, RenderState::BLEND_NORMAL);
    for (int i = 0; i < 3; ++i)
        canvas.drawStyledLine(front[i], back[i], OPAQUE_WHITE, EDGE_WIDTH, false, RenderState::BLEND_NORMAL);
    canvas.popColor();
}

void drawPlaneShape(Canvas& canvas, const math::Plane& plane) {
    drawPlane(canvas, plane, PLANE_SQUARE_SIZE);
    const Vector3D tip = plane.point + scaled(plane.normal, PLANE_NORMAL_LENGTH);
    canvas.drawStyledLine(plane.point, tip, RED, AXIS_WIDTH, true, RenderState::BLEND_NORMAL);
    canvas.pushMatrix();
    canvas.translateVector3D(tip);
    canvas.pushColor();
    canvas.resetColor();
    canvas.setColor(RED);
    drawBoxMesh(canvas, 1.0f, true, false);
    canvas.popColor();
    canvas.popMatrix();
}

void drawCapsuleShape(Canvas& canvas, const math::Capsule& capsule) {
    drawCapsule(canvas, capsule);
    canvas.pushColor();
    canvas.resetColor();
    canvas.drawStyledLine(capsule.start, capsule.end, OPAQUE_WHITE, AXIS_WIDTH, false, RenderState::BLEND_NORMAL);
    canvas.popColor();
}

}  // namespace

void drawBoxMesh(Canvas& canvas, float size, bool culling, bool depthTest) {
    mesh::Mesh* mesh = stockDebugMesh(canvas, DEBUG_MESH_BOX);
    if (mesh) {
        debugMeshMaker().setCulling(*mesh, culling);
        debugMeshMaker().setDepthTest(*mesh, depthTest);
    }
    canvas.pushMatrix();
    canvas.scale(size, size, size);
    renderStockMesh(canvas, mesh);
    canvas.popMatrix();
}

void drawWedgeMesh(Canvas& canvas, float size, bool culling, bool depthTest) {
    mesh::Mesh* mesh = stockDebugMesh(canvas, DEBUG_MESH_WEDGE);
    if (mesh) {
        debugMeshMaker().setCulling(*mesh, culling);
        debugMeshMaker().setDepthTest(*mesh, depthTest);
    }
    canvas.pushMatrix();
    canvas.scale(size, size, size);
    renderStockMesh(canvas, mesh);
    canvas.popMatrix();
}

void drawSphereMesh(Canvas& canvas, bool depthTest) {
    mesh::Mesh* mesh = stockDebugMesh(canvas, DEBUG_MESH_SPHERE);
    canvas.setBlendStyle(RenderState::BLEND_NORMAL);
    if (!mesh) return;
    debugMeshMaker().setDepthTest(*mesh, depthTest);
    canvas.renderMesh(*mesh);
}

void drawSphere(Canvas& canvas, float radius, const Color& color, bool depthTest) {
    canvas.pushMatrix();
    canvas.scale(radius, radius, radius);
    pushTint(canvas, color);
    drawSphereMesh(canvas, depthTest);
    canvas.popColor();
    canvas.popMatrix();
}

void drawCircleMesh(Canvas& canvas, float radius, const Color& color) {
    canvas.pushMatrix();
    canvas.scale(radius, radius, radius);
    pushTint(canvas, color);
    setMeshBlending(canvas);
    renderStockMesh(canvas, stockDebugMesh(canvas, DEBUG_MESH_CIRCLE));
    canvas.popColor();
    canvas.popMatrix();
}

void drawUnitCircle(Canvas& canvas) { drawCircleMesh(canvas, 1.0f, OPAQUE_WHITE); }

void drawCapsule(Canvas& canvas, const math::Capsule& capsule) {
    mesh::Mesh* cylinder = stockDebugMesh(canvas, DEBUG_MESH_CYLINDER);
    setMeshBlending(canvas);

    // The turn that takes the cylinder's axis (+y) onto the capsule's.
    Vector3D direction = capsule.end - capsule.start;
    const float length = direction.length();
    if (length > 0.0f)
        direction /= length;
    else
        direction = UP;
    Vector3D axis = UP.cross(direction);
    float angle = 0.0f;
    if (axis != Vector3D()) {
        axis.normalize();
        angle = UP.angleBetweenUnit(direction);
    } else if (direction.y < 0.0f) {
        // Straight down: half a turn about any axis square to +y.
        axis = Vector3D(1.0f, 0.0f, 0.0f);
        angle = 180.0f;
    }

    canvas.pushMatrix();
    canvas.translateVector3D(capsule.start);
    if (angle != 0.0f) canvas.rotateAxis(angle, axis);
    canvas.scale(capsule.radius, length, capsule.radius);
    renderStockMesh(canvas, cylinder);
    canvas.popMatrix();

    for (const Vector3D* end : {&capsule.start, &capsule.end}) {
        canvas.pushMatrix();
        canvas.translateVector3D(*end);
        canvas.scale(capsule.radius, capsule.radius, capsule.radius);
        if (angle != 0.0f) canvas.rotateAxis(angle, axis);
        drawSphereMesh(canvas, false);
        canvas.popMatrix();
    }
}

void drawPlane(Canvas& canvas, const math::Plane& plane, float size) {
    canvas.pushMatrix();
    canvas.translateVector3D(plane.point);
    // The turn that takes the square's normal (+y) onto the plane's. A normal
    // straight down needs none: the square lies in the same plane.
    Vector3D normal = plane.normal;
    normal.normalize();
    const float angle = UP.angleBetweenUnit(normal);
    Vector3D axis = UP.cross(normal);
    if (angle != 0.0f && axis != Vector3D()) {
        axis.normalize();
        canvas.rotateAxis(angle, axis);
    }
    mesh::Mesh* square = stockDebugMesh(canvas, DEBUG_MESH_SQUARE, size);
    setMeshBlending(canvas);
    renderStockMesh(canvas, square);
    canvas.popMatrix();
}

void applyShapeTransform(Canvas& canvas, const WorldGeometry& shape) {
    const ShapeTransform& transform = shape.transform;
    if (transform.translation != Vector3D()) canvas.translateVector3D(transform.translation);
    if (transform.angle != 0.0f) canvas.rotateAxis(transform.angle, transform.axis);
    const float s = transform.scale;
    canvas.scale(transform.flipX ? -s : s, transform.flipY ? -s : s, transform.flipZ ? -s : s);
}

void drawCollisionShape(Canvas& canvas, const WorldGeometry& shape) {
    if (!shape.isEnabled()) return;
    pushTint(canvas, SHAPE_TINT);
    canvas.pushMatrix();
    applyShapeTransform(canvas, shape);

    if (const Sphere* sphere = dynamic_cast<const Sphere*>(&shape)) {
        const float r = sphere->sphere.radius;
        canvas.translateVector3D(sphere->sphere.center);
        canvas.scale(r, r, r);
        drawSphereMesh(canvas, true);
    } else if (const Capsule* capsule = dynamic_cast<const Capsule*>(&shape)) {
        drawCapsuleShape(canvas, capsule->capsule);
    } else if (const Plane* plane = dynamic_cast<const Plane*>(&shape)) {
        drawPlaneShape(canvas, plane->plane);
    } else if (const Box* box = dynamic_cast<const Box*>(&shape)) {
        drawBoxShape(canvas, *box);
    } else if (const Wedge* wedge = dynamic_cast<const Wedge*>(&shape)) {
        drawWedgeShape(canvas, *wedge);
    }

    canvas.popColor();
    canvas.popMatrix();
}

void drawStructureAtoms(Canvas& canvas, const Structure3D& structure) {
    pushTint(canvas, ATOM_TINT);
    for (unsigned i = 0; i < structure.numAtoms(); ++i) {
        const Atom3D* atom = structure.atom(i);
        if (!atom || atom->pinned == 1) continue;
        canvas.pushMatrix();
        canvas.translateVector3D(atom->position);
        canvas.scale(atom->radius, atom->radius, atom->radius);
        drawSphereMesh(canvas, true);
        canvas.popMatrix();
    }
    canvas.popColor();
}

}  // namespace physics

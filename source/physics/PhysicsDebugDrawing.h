#pragma once
// Debug drawing of the physics: collision shapes as translucent unit meshes
// (physics/DebugMeshes.h) with their edges outlined by styled lines, and the
// atoms of structures as small spheres. Everything is drawn through the canvas
// in its current world matrix; every operation leaves the matrix and colour
// stacks as it found them.
//
// Colours: shapes are tinted (0.3, 0.8, 1.0, 0.3), atoms (0.2, 0.8, 0.1, 0.5);
// a plane's normal is red, outlines are white.
//
// A world's debug view draws the atoms of each of its structures and then each
// of its collision shapes.

#include "math/Color.h"

namespace math {
class Capsule;
class Plane;
}  // namespace math
namespace video {
class Canvas;
}

namespace physics {

class Structure3D;
class WorldGeometry;

// The unit box or wedge (half extents 1) scaled by `size`, with those render
// flags.
void drawBoxMesh(video::Canvas& canvas, float size, bool culling, bool depthTest);
void drawWedgeMesh(video::Canvas& canvas, float size, bool culling, bool depthTest);
// The unit sphere at the current origin, blend style "normal".
void drawSphereMesh(video::Canvas& canvas, bool depthTest);
// A sphere of the radius tinted by the colour.
void drawSphere(video::Canvas& canvas, float radius, const Color& color, bool depthTest);
// A disc of the radius in the x-y plane tinted by the colour; the unit circle
// in opaque white. Blending is on when the colour stack's top is translucent
// or the blend style in force is not "normal".
void drawCircleMesh(video::Canvas& canvas, float radius, const Color& color);
void drawUnitCircle(video::Canvas& canvas);
// The capsule's cylinder from its start to its end and a sphere at each end.
void drawCapsule(video::Canvas& canvas, const math::Capsule& capsule);
// A square of half size `size` through the plane's point, lying in the plane.
// The square mesh keeps the size of the first call that made it.
void drawPlane(video::Canvas& canvas, const math::Plane& plane, float size);
// The shape's transform on the current matrix: its translation (when not
// zero), its rotation (when the angle is not 0), then its scale with the
// mirrored axes negated.
void applyShapeTransform(video::Canvas& canvas, const WorldGeometry& shape);
// An enabled sphere, capsule, plane, box or wedge in the shape tint, with its
// outline; other shapes (height fields) and disabled shapes draw nothing.
void drawCollisionShape(video::Canvas& canvas, const WorldGeometry& shape);
// Every atom of the structure that is not pinned, as a sphere of its radius in
// the atom tint.
void drawStructureAtoms(video::Canvas& canvas, const Structure3D& structure);

}  // namespace physics

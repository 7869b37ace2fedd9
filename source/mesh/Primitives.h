#pragma once
// The standard solids as new mesh definitions, each named after its solid
// ("cylinder", "sphere", ...), of the caller's vertex kind (0 to 3), with 3D
// positions and texture coordinates. Colours stay opaque white; normals are
// written only when the kind has them. The caller owns the result (usually
// wrapping it in a mesh::Mesh).
//
// Counts that would divide by zero or leave an index list pointing past the
// vertices (fewer segments, slices, stacks or rings than each function names
// below), and counts giving more vertices than 16-bit indices reach, are
// refused with one log line: the result is null.
//
// Strips are index lists of kind 1, fans of kind 2. Angles are degrees.

#include <cstdint>

#include "math/Vector3D.h"

namespace mesh {

class MeshDefinition;

// Radius 1 around the y axis from y = 1 down to y = 0: `rings` bands of
// `segments` sides (at least 1 each) in one strip of part 0; u runs from uStart
// by uStep per side, v from vStart at the top to vEnd at the bottom. With caps,
// part 1 holds a fan for the bottom and one for the top, both facing outward.
MeshDefinition* makeCylinder(std::int32_t kind, std::uint32_t segments, std::uint32_t rings, float uStart,
                             float uStep, float vStart, float vEnd, bool caps);
// Radius 1 around the origin, `slices` (at least 1) around and `stacks` (at
// least 2) from pole to pole: a fan round each pole and a strip per band
// between them, all in part 0. Normals equal positions.
MeshDefinition* makeSphere(std::int32_t kind, std::uint32_t slices, std::uint32_t stacks);
// The same with each ring spanning half a turn from `startAngle` about the y
// axis; the fans round the poles only when asked for.
MeshDefinition* makeHemisphere(std::int32_t kind, std::uint32_t slices, std::uint32_t stacks, float startAngle,
                               bool topFan, bool bottomFan);
// The cap of the unit sphere cut at the first ring from the north pole (top)
// or the last before the south pole, as one fan; `slices` and `stacks` at
// least 1.
MeshDefinition* makeSphereCap(std::int32_t kind, std::uint32_t slices, std::uint32_t stacks, bool top);
// A disc of radius 1 in the x-y plane facing +z, its rim counter-clockwise from
// (0, 1, 0) in `segments` (at least 1) steps, as one fan.
MeshDefinition* makeCircle(std::int32_t kind, std::uint32_t segments);
// The box from -halfExtents to +halfExtents, each face a strip of four
// vertices (front +z, right +x, back -z, left -x, top +y, bottom -y), flat
// shaded; with separateParts one part per face (its id the face's place),
// otherwise one part holding every strip.
MeshDefinition* makeBox(std::int32_t kind, const math::Vector3D& halfExtents, bool separateParts);
// The same without the bottom face, always one part.
MeshDefinition* makeBottomlessBox(std::int32_t kind, const math::Vector3D& halfExtents);
// The front, right, left and top faces.
MeshDefinition* makeThreeQuartersBox(std::int32_t kind, const math::Vector3D& halfExtents, bool separateParts);
// A prism whose cross-section is the right triangle (-ex, -ey), (ex, -ey),
// (ex, ey), from z = -ez to z = ez; one flat part.
MeshDefinition* makeWedge(std::int32_t kind, const math::Vector3D& halfExtents);
// The same without the bottom face.
MeshDefinition* makeBottomlessWedge(std::int32_t kind, const math::Vector3D& halfExtents);
// `count` (at least 2) vertex pairs from (0, 1, 0) and (0, 0, 0) to (1, 1, 0)
// and (1, 0, 0), one strip over them in order; no normals are written.
MeshDefinition* makeStrip(std::int32_t kind, std::uint32_t count);

}  // namespace mesh

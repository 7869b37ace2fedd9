#pragma once
// video::RenderList: a plain vector of 3D renderables kept in drawing order,
// refilled every frame by its owner (a scene, an island, an item, a minigame
// level). The list never owns its elements: emptying it deletes nothing.
//
// Each frame: start empty; every object to be drawn inserts itself with the
// camera's eye point and view (forward) vector; the owner draws the list once
// per render pass and empties it with the last pass (renderAllAndClear, which
// keeps the storage, so a steady scene allocates nothing per frame).

#include "container/Vector.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace video {

class Canvas;
class Renderable3D;

using Renderable3DList = container::Vector<Renderable3D*>;

namespace RenderList {

// Inserts back to front: the depth of an element is dot(position() - eye,
// viewDirection), and the new element goes before the first element (walking
// from the front, each depth computed afresh) whose depth is less than or equal
// to its own, or at the end. So among equal depths the one inserted last is
// drawn first, and an element whose depth is not a number never stops the walk.
void insertByDepth(Renderable3DList& list, Renderable3D* renderable, const math::Vector3D& eye,
                   const math::Vector3D& viewDirection);

// Inserts by the z of position() alone: before the first element whose z is
// greater than or equal to the new one's, or at the end. A list filled only
// this way ascends in z, the one inserted last first among equal z.
void insertByZ(Renderable3DList& list, Renderable3D* renderable);

// render3D(canvas, pass) on every element, first (deepest) to last.
void renderAll(const Renderable3DList& list, Canvas& canvas, Symbol pass);

// renderAll, then size 0 (the storage and the elements stay).
void renderAllAndClear(Renderable3DList& list, Canvas& canvas, Symbol pass);

}  // namespace RenderList

}  // namespace video

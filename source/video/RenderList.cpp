/*
 * Keeps vectors of 3D renderables in drawing order with two insertion walks, one by view depth and
 * one by z. Each walk recomputes the comparison key of each element it passes and inserts at the
 * first place where the key no longer exceeds the new one. The render functions then draw the list
 * in order, optionally emptying it afterwards.
 */
#include "video/RenderList.h"

#include "video/Renderable3D.h"

namespace video::RenderList {

namespace {

float depthOf(const Renderable3D* renderable, const math::Vector3D& eye, const math::Vector3D& viewDirection) {
    // The depth is the offset from the eye projected on the view direction. Example: eye at the
    // origin, direction (0, 0, 1), position (1, 2, 5) gives 5. A direction that is not unit length
    // scales every depth by the same factor, so the order is unchanged.
    return (renderable->position() - eye).dot(viewDirection);
}

}  // namespace

void insertByDepth(Renderable3DList& list, Renderable3D* renderable, const math::Vector3D& eye,
                   const math::Vector3D& viewDirection) {
    const float depth = depthOf(renderable, eye, viewDirection);
    for (unsigned i = 0; i < list.size(); ++i) {
        // Example: depths [9, 5, 2] and a new depth 5 give [9, 5 (new), 5, 2].
        if (depthOf(list.get(i), eye, viewDirection) <= depth) {
            list.insertAt(i, renderable);
            return;
        }
    }
    list.put(renderable);
}

void insertByZ(Renderable3DList& list, Renderable3D* renderable) {
    for (unsigned i = 0; i < list.size(); ++i) {
        // Example: z values [1, 3] and a new z of 3 give [1, 3 (new), 3]; a new z of 4 goes to the
        // end.
        if (renderable->position().z <= list.get(i)->position().z) {
            list.insertAt(i, renderable);
            return;
        }
    }
    list.put(renderable);
}

void renderAll(const Renderable3DList& list, Canvas& canvas, Symbol pass) {
    for (unsigned i = 0; i < list.size(); ++i) list.get(i)->render3D(canvas, pass);
}

void renderAllAndClear(Renderable3DList& list, Canvas& canvas, Symbol pass) {
    renderAll(list, canvas, pass);
    // The clear happens only after the whole pass has rendered, so render3D calls still see the
    // full list.
    list.clear();
}

}  // namespace video::RenderList

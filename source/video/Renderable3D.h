#pragma once
// video::Renderable3D: the base of the objects of a 3D scene that are drawn in
// named render passes and sorted back to front by their position (island
// objects, items, animals, scene items, particles, 3D effects, minigame
// objects). Independent of video::Renderable: a class drawn both ways derives
// from both.

#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace video {

class Canvas;

class Renderable3D {
public:
    Renderable3D() = default;
    virtual ~Renderable3D() = default;

    // Draws what belongs to the render pass `pass` (the empty symbol is the main
    // pass); the base draws nothing.
    virtual void render3D(Canvas& canvas, Symbol pass) {}
    // The world point by which the object is sorted for drawing.
    virtual math::Vector3D position() const = 0;
};

}  // namespace video

#pragma once
// video::Renderable: the base of everything that is updated by a time step and
// drawn onto the canvas (pages and widgets, billboards, text, render groups, the
// frame-rate meter, game engines, minigame levels). It holds no data and imposes
// no ownership: whoever holds a renderable owns it.

namespace video {

class Canvas;

class Renderable {
public:
    Renderable() = default;
    virtual ~Renderable() = default;

    // Advances the object by `step` seconds; the base does nothing.
    virtual void update(float step) {}
    virtual void render(Canvas& canvas) = 0;
};

}  // namespace video

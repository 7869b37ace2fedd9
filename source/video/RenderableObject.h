#pragma once
// video::RenderableObject: a renderable that can finish by itself. It adds a
// done flag, false after construction; once set nothing clears it again. The
// owner asks after each update whether the object is done and then deletes it
// (a render group does so for its members). Widgets, particle systems, drops
// and the lightning bolt derive from it.

#include "video/Renderable.h"

namespace video {

class RenderableObject : public Renderable {
public:
    RenderableObject() = default;
    ~RenderableObject() override = default;

    virtual bool isDone() const { return m_done; }
    virtual void markDone() { m_done = true; }

private:
    bool m_done = false;
};

}  // namespace video

#pragma once
// Stand-ins for what game engines need of the renderer and that the framework's
// video services (framework/VideoServices.h) do not offer yet: updating,
// drawing and emptying a render group by name, and the canvas's clear colour.
// The issue that builds render groups and the canvas's clear colour moves these
// into the video services and replaces the calls in framework/GameEngine.cpp.
//
// The clear colour is kept here so that the frame can be cleared to it once a
// canvas is installed.

#include "math/Color.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace framework::standin {

void updateRenderGroup(Symbol name, float step);
void renderRenderGroup(Symbol name, video::Canvas* canvas);
// Deletes every renderable of the group.
void clearRenderGroup(Symbol name);

void setClearColor(const Color& color);
// Opaque black until set.
const Color& clearColor();

}  // namespace framework::standin

#pragma once
// Stand-in for what game engines need of the renderer and that the framework's
// video services (framework/VideoServices.h) do not offer yet: the canvas's
// clear colour. The issue that builds the canvas's clear colour moves it into
// the video services and replaces the calls in framework/GameEngine.cpp.
//
// The clear colour is kept here so that the frame can be cleared to it once a
// canvas is installed.

#include "math/Color.h"

namespace framework::standin {

void setClearColor(const Color& color);
// Opaque black until set.
const Color& clearColor();

}  // namespace framework::standin

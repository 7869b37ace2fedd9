#pragma once
// The camera's snapshot: a small picture of what the game shows around a
// region of the window. The screen flashes white, the layers are drawn once
// more without being shown, the back buffer is read, cut to the picture's
// aspect around the region and scaled into a square surface.

#include <cstdint>

#include "math/Rectangle.h"
#include "math/Size.h"

namespace surface {
class Surface;
}
namespace video {
class Canvas;
}

namespace game {

// The part of a window of the size that a picture of the aspect (height over
// width) shows for the region (window pixels, origin at the lower left): the
// region grown to the aspect about its centre, limited to the window, shrunk
// back to the aspect, and moved inside the window without changing its size.
math::Rectangle snapshotCrop(const math::Rectangle& region, const Size2D& window, float aspect);

// Takes the snapshot of the region into `surface`, made anew as size by size
// pixels in the format of the read back buffer; the picture, width by width x
// aspect pixels, lies at its origin (top row first) and `area` becomes
// (0, 0, width, width x aspect). Exactly one white frame is shown. False (one
// log line; the surface then holds no picture) when the back buffer could not
// be read.
bool captureSnapshot(video::Canvas& canvas, const math::Rectangle& region, math::Rectangle& area,
                     surface::Surface& surface, std::uint32_t size, std::uint32_t width, float aspect);

}  // namespace game

#pragma once
// The graphics device on OpenGL (compatibility profile, fixed function) in the
// drawing context of a platform window.
//
// It reports one display driver (the primary display) with the display modes
// of the window's screen and one 3D device: the hardware transform-and-lighting
// device. The back buffer and the z-buffer are those of the window's drawing
// context; a full-screen mode is the window's exclusive full-screen mode.
//
// It keeps the renderer's device conventions on OpenGL:
// - projections map depth to 0..1: the projection is loaded behind a matrix that
//   maps z to 2z - w; the renderer's matrices stay as they are;
// - pixel centres are where OpenGL has them: no half-pixel shift;
// - culling goes by the winding seen on screen (CULL_CCW culls what turns
//   counter-clockwise on screen);
// - no specular light and no global ambient light; lights and clip planes are
//   given in world space (set with the view matrix only, again whenever the view
//   changes);
// - flat shading takes the first vertex's colour; vertex colours are stored
//   blue, green, red, alpha; lit vertices take their diffuse colour from the
//   vertex colour when they have one, else from the material; lit vertices
//   without normals get no diffuse light; unlit vertices without colour are white;
// - with no texture bound drawing samples a 1 by 1 opaque white texture;
// - a texture transform of two coordinates feeds (u, v, 1, 0) as the display API
//   does, so a translation in the matrix's last row has no effect;
// - mipmap chains stop at 2 by 2 (the maximum level is set); pixel rows are
//   packed and unpacked with alignment 1;
// - clearing is limited to the current viewport and clears depth whatever the
//   depth-write state;
// - a windowed present swaps at the vertical blank only when waitForVerticalBlank
//   came before it; a full-screen flip always does;
// - rasterising is switched off with OpenGL 3.0's rasteriser discard, on a
//   context of an older version not at all.
// - a frame's first draw after a clear of the whole target, when the two
//   frames before began with the same clear and draw in the same state and
//   those frames have been drawn, is not drawn: the pixels it made the last
//   time are copied in; once such pixels are kept, the whole target's colour
//   clear waits until something else than that copy draws, reads or shows
//   the target;
// - a blended draw is drawn with blending off where blending cannot change a
//   pixel (every fragment of alpha 1 over "source alpha, one minus source
//   alpha"), and drops its fragments of alpha 0 where they would change
//   nothing (no depth writes, no stencil): the pixels are those of the blend.

#include <cstdint>
#include <memory>

#include "platform/GraphicsDevice.h"

namespace platform {

class Window;

// The device on the window's drawing context (made when the device is created).
// The window must outlive the device.
std::unique_ptr<GraphicsDevice> createGLDevice(Window* window);

// How many first draws of a frame the devices of this process replaced with
// a copy of the pixels they made before (for tests and measurements).
std::uint64_t glDeviceCopiedFirstDraws();

// The bit depth counted for a display mode of an SDL pixel format: its bytes per
// pixel times 8, so that the 4-byte XRGB modes (which SDL reports as 24-bit)
// count as 32-bit.
std::uint32_t displayModeBitDepth(std::uint32_t sdlPixelFormat);

}  // namespace platform

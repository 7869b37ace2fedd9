#pragma once
// Turntable sprites: objects symmetric about one long axis (the bottle item,
// the bottle bowling pins, the raft cannons) drawn from n pictures of the
// object seen from 0 to 180 degrees off its axis. The two pictures nearest to
// the current view angle are turned on the screen to follow the projected axis
// and cross-faded.
//
// The pictures are the 2D billboards of the current asset database named by a
// format with one integer conversion (for instance u"bottle%02d") and 0 to
// n - 1; picture k shows the object at k x 180 / (n - 1) degrees off its axis.
// Base and tip are two points on the axis, in the canvas's current model space
// when drawing.

#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace video {

class Camera;
class Canvas;

// The two pictures shown for a view angle: `first` and first + 1, blended by
// `blend` (0: only `first`, 1: only the next).
struct TurntablePictures {
    int first = 0;
    float blend = 0.0f;
};

// The pictures for the angle theta (degrees, 0 to 180) between the axis and
// the view direction, with n >= 2 pictures.
TurntablePictures turntablePictures(float theta, int n);

// Draws the object: picture k with alpha 1 - f + e (its own colour when
// solid), then picture k + 1 with alpha f + e, where the extra e is
// 2 x boost x min(f, 1 - f) unless solid. depthTest and depthWrite go to the
// pictures. Nothing without a camera on the canvas or with fewer than two
// pictures.
void drawTurntableSprite(Canvas& canvas, const math::Vector3D& base, const math::Vector3D& tip,
                         const math::Vector2D& scale, bool depthTest, bool depthWrite, const char16_t* format, int n,
                         bool solid, float boost);

// True when the screen point falls inside the picture the drawing would show
// first (not blended); `color` then gets the texel under the point. Base and
// tip are taken as they are (no model matrix).
bool hitTestTurntableSprite(const math::Vector2D& point, Color& color, Camera& camera, const math::Vector3D& base,
                            const math::Vector3D& tip, const math::Vector2D& scale, const char16_t* format, int n);

// A bowling pin in one of three bottle colours (variant 0 plain "bottle%02d",
// 1 "bottleGreen%02d", 2 "bottlePurple%02d"; others draw nothing): 37 pictures,
// boost 0.25, with depthTest and depthWrite pushed as the canvas's first and
// second state flags while it is drawn.
void drawBottlePin(Canvas& canvas, const math::Vector3D& base, const math::Vector3D& tip, const math::Vector2D& scale,
                   bool depthTest, bool depthWrite, bool solid, int variant);

}  // namespace video

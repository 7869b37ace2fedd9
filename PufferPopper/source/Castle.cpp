/*
 * Draws the castle's posed skeleton at its place, turned towards the camera, on the unnamed pass;
 * named passes go to the base object.
 */
#include "PufferPopper/source/Castle.h"

#include "animation/Skeleton.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pufferPopper {

void Castle::render3D(video::Canvas& canvas, Symbol pass) {
    if (pass.text() && *pass.text()) {
        minigame::Object::render3D(canvas, pass);
        return;
    }
    animation::Skeleton* skeleton = animationSkeleton();
    if (isExpired() || !skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(worldPosition());
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    // At the default scale 0.6 this draws the skeleton at 0.01875 of its size.
    const float s = m_scale / 32.0f;
    canvas.scale(s, s, s);
    skeleton->pose(animationTime());
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace pufferPopper

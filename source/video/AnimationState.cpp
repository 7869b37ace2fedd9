#include "video/AnimationState.h"

#include "video/Canvas.h"

namespace animation {

void AnimationState::apply(video::Canvas& canvas) const {
    canvas.pushAnimationState(color, scale, translation, rotation);
}

void AnimationState::unapply(video::Canvas& canvas) const {
    canvas.popAnimationState(color, scale, translation, rotation);
}

}  // namespace animation

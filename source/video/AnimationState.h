#pragma once
// animation::AnimationState: the colour, scale, translation and rotation
// (degrees) of an animation definition at one time (video/AnimationDefinition.h);
// a plain value. Drawing code pushes it onto the canvas around what it animates:
// every apply is followed by an unapply with the same state.

#include "math/Color.h"
#include "math/Vector2D.h"

namespace video {
class Canvas;
}

namespace animation {

class AnimationState {
public:
    // The neutral state: white, scale (1, 1), no translation, no rotation.
    AnimationState() = default;

    bool equals(const AnimationState& other) const {
        return color == other.color && scale == other.scale && translation == other.translation &&
               rotation == other.rotation;
    }

    void apply(video::Canvas& canvas) const;
    void unapply(video::Canvas& canvas) const;

    Color color;
    math::Vector2D scale = math::Vector2D(1.0f, 1.0f);
    math::Vector2D translation = math::Vector2D(0.0f, 0.0f);
    float rotation = 0.0f;
};

}  // namespace animation

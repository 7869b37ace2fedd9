#pragma once
// animation::AnimationState: the colour, scale, translation and rotation
// (degrees) of an animation definition at one time (video/AnimationDefinition.h);
// a plain value. Drawing code pushes it onto the canvas around what it animates:
// every apply is followed by an unapply with the same state.
//
// Dictionary form: "color" (four numbers), "scale" and "translation" (two
// numbers each), "rotation" (a number); reading sets the keys present, writing
// gives each field that differs from its default.

#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace video {
class Canvas;
}

namespace animation {

class AnimationState {
public:
    // The neutral state: white, scale (1, 1), no translation, no rotation.
    AnimationState() = default;
    // Back to the neutral state.
    void reset() { *this = AnimationState(); }

    bool equals(const AnimationState& other) const {
        return color == other.color && scale == other.scale && translation == other.translation &&
               rotation == other.rotation;
    }

    // One component by channel name: "colorR", "colorG", "colorB", "colorA",
    // "scaleX", "scaleY", "translationX", "translationY", "rotation". Any other
    // name gives 0 and sets nothing.
    float value(Symbol name) const;
    void setValue(Symbol name, float value);

    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    void apply(video::Canvas& canvas) const;
    void unapply(video::Canvas& canvas) const;

    Color color;
    math::Vector2D scale = math::Vector2D(1.0f, 1.0f);
    math::Vector2D translation = math::Vector2D(0.0f, 0.0f);
    float rotation = 0.0f;

private:
    // The component a channel name stands for, or null.
    float* component(Symbol name);
};

}  // namespace animation

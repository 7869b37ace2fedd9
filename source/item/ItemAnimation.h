#pragma once
// How far an item kind's current animation has played: the item kinds that
// step through states on their skeleton's end ask here.

#include "animation/Skeleton.h"
#include "island/Object.h"

namespace item {

// The length of the object's current skeleton (its longest channel); 0 without one.
inline float kindAnimationLength(const island::Object& object) {
    const animation::Skeleton* animation = object.skeleton();
    return animation ? animation->duration() : 0.0f;
}

// Whether the current skeleton has played through: its length is below the
// time since it was set.
inline bool kindAnimationEnded(const island::Object& object) {
    return kindAnimationLength(object) < object.animationTime();
}

}  // namespace item

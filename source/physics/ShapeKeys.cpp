/*
 * Each shape key is a function returning a static symbol, built on first call from the function's
 * own name.
 */
#include "physics/ShapeKeys.h"

namespace physics::shape_keys {

// Stringising the name after the u prefix makes a UTF-16 literal, so faceMask gives u"faceMask".
#define SHAPE_KEY(name)                      \
    const Symbol& name() {                   \
        static const Symbol key(u"" #name); \
        return key;                          \
    }

SHAPE_KEY(type)
SHAPE_KEY(center)
SHAPE_KEY(radius)
SHAPE_KEY(start)
SHAPE_KEY(end)
SHAPE_KEY(point)
SHAPE_KEY(normal)
SHAPE_KEY(extents)
SHAPE_KEY(direction)
SHAPE_KEY(faceMask)

#undef SHAPE_KEY

}  // namespace physics::shape_keys

#pragma once
// Collision shapes from their dictionary form.

namespace bang {
class Dictionary;
}

namespace physics {

class WorldGeometry;

// A new shape by the dictionary's "type" symbol, read from the same
// dictionary: "sphere" (default centre (0, 0, 0), radius 1), "capsule" (both
// ends (0, 0, 0), radius 1), "plane" (through the origin, normal (0, 1, 0)),
// "box" and "wedge" (centre and extents zero). Null for any other or a missing
// type; height fields are made in code. The caller owns the shape.
WorldGeometry* createWorldGeometry(const bang::Dictionary& dictionary);

}  // namespace physics

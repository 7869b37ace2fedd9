#pragma once
// The dictionary keys of the collision shapes.

#include "misc/Symbol.h"

namespace physics::shape_keys {

const Symbol& type();
const Symbol& center();
const Symbol& radius();
const Symbol& start();
const Symbol& end();
const Symbol& point();
const Symbol& normal();
const Symbol& extents();
const Symbol& direction();
const Symbol& faceMask();

}  // namespace physics::shape_keys

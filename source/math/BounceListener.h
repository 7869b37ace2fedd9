#pragma once
// physics::BounceListener: an object that is told when an atom bounces off a
// collision shape. physics::Structure3D is one, and passes the record on to
// its own bounce listeners.

namespace physics {

class Bounce;

class BounceListener {
public:
    virtual ~BounceListener();
    // Nothing in the base.
    virtual void bounced(Bounce& bounce);
};

}  // namespace physics

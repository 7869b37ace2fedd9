#pragma once
// physics::Structure3D: a body of atoms stepped together. This is the part of
// it that the atoms' collision response relies on: the listeners the owner
// registers, and the bounce operation that relays a bounce to them.
//
// Contact listeners are told of every atom a shape pushes out; bounce
// listeners receive the bounce record when an atom bounces, in the order they
// were added. Neither kind is owned.

#include "container/Vector.h"
#include "math/BounceListener.h"

namespace physics {

class ContactListener;
class WorldGeometry;

class Structure3D : public BounceListener {
public:
    Structure3D() = default;
    Structure3D(const Structure3D&) = delete;
    Structure3D& operator=(const Structure3D&) = delete;
    ~Structure3D() override;

    // Hands the record to each bounce listener in order; nothing without any.
    void bounced(Bounce& bounce) override;

    void addContactListener(ContactListener* listener);
    void addBounceListener(BounceListener* listener);
    // Calls contact(geometry, *this, atomIndex) on each contact listener in order.
    void notifyContact(WorldGeometry& geometry, unsigned atomIndex);
    // Whether any bounce listener is registered: the speeds and the angle of a
    // bounce are measured only then.
    bool hasBounceListeners() const { return !m_bounceListeners.isEmpty(); }

private:
    container::Vector<ContactListener*> m_contactListeners;
    container::Vector<BounceListener*> m_bounceListeners;
};

}  // namespace physics

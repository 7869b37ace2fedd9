#include "math/Structure3D.h"

#include "math/ContactListener.h"

namespace physics {

Structure3D::~Structure3D() = default;

void Structure3D::bounced(Bounce& bounce) {
    // By index: a listener may add listeners while it is told.
    for (unsigned i = 0; i < m_bounceListeners.size(); ++i) m_bounceListeners.get(i)->bounced(bounce);
}

void Structure3D::addContactListener(ContactListener* listener) { m_contactListeners.put(listener); }

void Structure3D::addBounceListener(BounceListener* listener) { m_bounceListeners.put(listener); }

void Structure3D::notifyContact(WorldGeometry& geometry, unsigned atomIndex) {
    for (unsigned i = 0; i < m_contactListeners.size(); ++i)
        m_contactListeners.get(i)->contact(geometry, *this, atomIndex);
}

}  // namespace physics

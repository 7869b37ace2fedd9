/*
 * Tests the physics atoms, whose velocity is never stored but is read as position minus
 * previousPosition, and the Bounce records that their collision response fills in. Each respond
 * test builds a StructureHit: a BounceLog listens on a Structure3D, and a Bounce record points at
 * a NoShape and atom 3. The test then calls respond with the point the atom was pushed out to and
 * reads back the new position, the implied velocity and what reached the log. Structure3D
 * relaying, Bounce::measure and Atom2D copying are tested on their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "math/Atom2D.h"
#include "math/Atom3D.h"
#include "math/Bounce.h"
#include "math/ContactListener.h"
#include "math/GeometryTestSupport.h"
#include "math/Structure3D.h"
#include "math/WorldGeometry.h"

namespace {

using geometry_test::near;
using math::Vector3D;
using physics::Atom2D;
using physics::Atom3D;
using physics::Bounce;
using physics::Structure3D;

// Keeps a copy of every bounce it is told of.
class BounceLog : public physics::BounceListener {
public:
    void bounced(Bounce& bounce) override { bounces.push_back(bounce); }
    std::vector<Bounce> bounces;
};

// Keeps the addresses of the geometry and structure it is given, so its entries mean something
// only while those objects outlive the log.
class ContactLog : public physics::ContactListener {
public:
    struct Contact {
        physics::WorldGeometry* geometry;
        Structure3D* structure;
        unsigned atomIndex;
    };
    void contact(physics::WorldGeometry& geometry, Structure3D& structure, unsigned atomIndex) override {
        contacts.push_back({&geometry, &structure, atomIndex});
    }
    std::vector<Contact> contacts;
};

// A shape for the records to point at; it never moves anything.
class NoShape : public physics::WorldGeometry {
public:
    Symbol typeName() const override { return Symbol(u"none"); }
    // Answers with the sphere's own centre, so a push-out through this shape moves nothing; the
    // tests pass their push targets to respond directly.
    Vector3D pushOut(const math::Sphere& sphere, const Vector3D&) const override { return sphere.center; }
    WorldGeometry* clone() const override { return new NoShape(); }
    bool intersectsLocalSphere(const math::Sphere&) const override { return false; }
};

// Velocity is implied by the two stored positions: position (1, 2, 3) with previousPosition (0.5,
// 3, 3) gives (0.5, -1, 0).
Vector3D velocityOf(const Atom3D& atom) { return atom.position - atom.previousPosition; }

// An atom at `position` moving with `velocity`.
Atom3D movingAtom(const Vector3D& position, const Vector3D& velocity) {
    // placeAt leaves the atom at rest, so setVelocity must come after it; setVelocity keeps
    // position and moves previousPosition to give the wanted velocity.
    Atom3D atom;
    atom.placeAt(position);
    atom.setVelocity(velocity);
    return atom;
}

// A structure with one listener and the record of a hit on atom 3 of it.
struct StructureHit {
    // Registering the log here means every bounce reported through this structure lands in
    // log.bounces.
    StructureHit() { structure.addBounceListener(&log); }
    NoShape shape;
    Structure3D structure;
    BounceLog log;
    Bounce record{&shape, &structure, 3};
};

// Defaults are unit radius and mass, no bounce, full slide and not pinned. setDensity sets mass to
// density times the sphere volume: 2 × 4/3·π·1³ ≈ 8.37758. Halving the radius divides volume() by
// 8.
TEST(Atom3DTest, PlacingMovingAndWeighing) {
    Atom3D atom;
    EXPECT_EQ(atom.radius, 1.0f);
    EXPECT_EQ(atom.mass, 1.0f);
    EXPECT_EQ(atom.bounceFactor, 0.0f);
    EXPECT_EQ(atom.slideFactor, 1.0f);
    EXPECT_EQ(atom.pinned, 0u);

    atom.placeAt(Vector3D(1, 2, 3));
    EXPECT_EQ(velocityOf(atom), Vector3D());
    atom.setVelocity(Vector3D(0.5f, -1, 0));
    EXPECT_EQ(atom.position, Vector3D(1, 2, 3));
    EXPECT_EQ(velocityOf(atom), Vector3D(0.5f, -1, 0));

    atom.setDensity(2.0f);
    EXPECT_FLOAT_EQ(atom.mass, 8.3775806f);
    atom.radius = 0.5f;
    EXPECT_FLOAT_EQ(atom.volume(), 4.1887903f / 8.0f);
}

// isNear compares the distance with 0.001 strictly: 0.0009 away counts, exactly 0.001 does not.
TEST(Atom3DTest, NearMeansStrictlyWithinAThousandth) {
    Atom3D atom;
    EXPECT_TRUE(atom.isNear(Vector3D()));
    EXPECT_TRUE(atom.isNear(Vector3D(0, 0.0009f, 0)));
    EXPECT_FALSE(atom.isNear(Vector3D(0.001f, 0, 0)));
    EXPECT_FALSE(atom.isNear(Vector3D(0, 0, -0.002f)));
}

// The push from (0, -0.2, 0) to the origin gives the normal (0, 1, 0). Without a bounce, the
// normal part -1 of the velocity is dropped and the rest is scaled by slideFactor: (1.5, 0, 0.5) ×
// 0.5 = (0.75, 0, 0.25). No bounce is reported and the record stays unfilled.
TEST(Atom3DTest, SlidingKeepsOnlyTheVelocityAcrossTheNormal) {
    StructureHit contact;
    Atom3D atom = movingAtom(Vector3D(0, -0.2f, 0), Vector3D(1.5f, -1, 0.5f));
    atom.slideFactor = 0.5f;
    atom.bounceFactor = 1.0f;  // not bouncing: no effect
    atom.respond(Vector3D(0, 0, 0), false, contact.record);
    EXPECT_EQ(atom.position, Vector3D(0, 0, 0));
    EXPECT_TRUE(near(velocityOf(atom), Vector3D(0.75f, 0, 0.25f)));
    EXPECT_TRUE(contact.log.bounces.empty());
    EXPECT_EQ(contact.record.incoming, Vector3D());
}

// With bounceFactor 0.5 the normal part -2 becomes +1. The record's depth is the push length,
// 0.25. Because the structure has a bounce listener the record is measured: speeds 2 and 1, and
// 180 degrees between opposite directions.
TEST(Atom3DTest, BouncingReversesTheNormalPartAndTellsTheListeners) {
    StructureHit contact;
    Atom3D atom = movingAtom(Vector3D(0, -0.25f, 0), Vector3D(0, -2, 0));
    atom.bounceFactor = 0.5f;
    atom.respond(Vector3D(0, 0, 0), true, contact.record);
    EXPECT_EQ(atom.position, Vector3D(0, 0, 0));
    EXPECT_TRUE(near(velocityOf(atom), Vector3D(0, 1, 0)));

    ASSERT_EQ(contact.log.bounces.size(), 1u);
    const Bounce& told = contact.log.bounces[0];
    EXPECT_EQ(told.geometry, &contact.shape);
    EXPECT_EQ(told.structure, &contact.structure);
    EXPECT_EQ(told.atomIndex, 3u);
    EXPECT_TRUE(near(told.incoming, Vector3D(0, -2, 0)));
    EXPECT_TRUE(near(told.outgoing, Vector3D(0, 1, 0)));
    EXPECT_TRUE(near(told.normal, Vector3D(0, 1, 0)));
    EXPECT_FLOAT_EQ(told.depth, 0.25f);
    EXPECT_FLOAT_EQ(told.incomingSpeed, 2.0f);
    EXPECT_FLOAT_EQ(told.outgoingSpeed, 1.0f);
    EXPECT_NEAR(told.angle, 180.0f, 1e-3f);
}

// The push normal is (-1, 0, 0). The normal part (2, 0, 0) is reversed at full bounce and the
// sideways (0, 0, 2) is kept at full slide, giving (-2, 0, 2). Since (2, 0, 2)·(-2, 0, 2) = 0, the
// angle is 90 degrees.
TEST(Atom3DTest, ObliqueBounceOffATiltedWall) {
    StructureHit contact;
    // A wall facing -x; the atom runs into it along +x and +z.
    Atom3D atom = movingAtom(Vector3D(5.1f, 1, 0), Vector3D(2, 0, 2));
    atom.bounceFactor = 1.0f;
    atom.slideFactor = 1.0f;
    atom.respond(Vector3D(5, 1, 0), true, contact.record);
    EXPECT_TRUE(near(velocityOf(atom), Vector3D(-2, 0, 2), 1e-5f));
    ASSERT_EQ(contact.log.bounces.size(), 1u);
    EXPECT_TRUE(near(contact.log.bounces[0].normal, Vector3D(-1, 0, 0)));
    EXPECT_NEAR(contact.log.bounces[0].angle, 90.0f, 1e-3f);
}

// Three cases in which respond reports no bounce: no push, no incoming velocity, and no outgoing
// velocity.
TEST(Atom3DTest, ResponsesThatTellNobody) {
    // A push of length 0 changes nothing at all.
    {
        StructureHit contact;
        Atom3D atom = movingAtom(Vector3D(1, 1, 1), Vector3D(0, -2, 0));
        atom.bounceFactor = 0.5f;
        atom.respond(Vector3D(1, 1, 1), true, contact.record);
        EXPECT_EQ(atom.position, Vector3D(1, 1, 1));
        EXPECT_EQ(velocityOf(atom), Vector3D(0, -2, 0));
        EXPECT_TRUE(contact.log.bounces.empty());
    }
    // At rest on the surface: no velocity before, so no bounce.
    {
        StructureHit contact;
        Atom3D atom = movingAtom(Vector3D(0, -0.1f, 0), Vector3D());
        atom.bounceFactor = 0.5f;
        atom.respond(Vector3D(0, 0, 0), true, contact.record);
        EXPECT_EQ(atom.position, Vector3D(0, 0, 0));
        EXPECT_TRUE(contact.log.bounces.empty());
    }
    // Nothing left after: a head-on hit without bounce factor.
    {
        StructureHit contact;
        Atom3D atom = movingAtom(Vector3D(0, -0.1f, 0), Vector3D(0, -1, 0));
        // The default bounceFactor of 0 removes all of the normal velocity, and there is nothing
        // sideways, so the outgoing velocity is zero.
        atom.respond(Vector3D(0, 0, 0), true, contact.record);
        EXPECT_EQ(velocityOf(atom), Vector3D());
        EXPECT_TRUE(contact.log.bounces.empty());
    }
}

// Incoming and outgoing are filled whenever the atom bounces, but measure runs only when the
// structure has bounce listeners, so speeds and angle keep their zero defaults here. respond
// itself never calls contact listeners.
TEST(Atom3DTest, SpeedsAndAngleAreMeasuredOnlyForBounceListeners) {
    NoShape shape;
    Structure3D structure;
    ContactLog contacts;
    structure.addContactListener(&contacts);  // contact listeners do not count
    Bounce record(&shape, &structure, 0);
    Atom3D atom = movingAtom(Vector3D(0, -0.25f, 0), Vector3D(0, -2, 0));
    atom.bounceFactor = 0.5f;
    atom.respond(Vector3D(0, 0, 0), true, record);
    EXPECT_TRUE(near(record.incoming, Vector3D(0, -2, 0)));
    EXPECT_TRUE(near(record.outgoing, Vector3D(0, 1, 0)));
    EXPECT_EQ(record.incomingSpeed, 0.0f);
    EXPECT_EQ(record.outgoingSpeed, 0.0f);
    EXPECT_EQ(record.angle, 0.0f);
    EXPECT_TRUE(contacts.contacts.empty());

    // A record without a structure is filled and goes nowhere.
    Bounce loose(&shape, nullptr, 0);
    Atom3D other = movingAtom(Vector3D(0, -0.25f, 0), Vector3D(0, -2, 0));
    other.bounceFactor = 0.5f;
    other.respond(Vector3D(0, 0, 0), true, loose);
    EXPECT_TRUE(near(loose.outgoing, Vector3D(0, 1, 0)));
}

// Accelerations that pressed the atom into the shape are taken out of the
// velocity before the response, but never more than the push.
TEST(Atom3DTest, AccelerationIntoTheShapeIsTakenOutOfTheVelocity) {
    struct Case {
        const char* name;
        Vector3D acceleration;
        Vector3D push;
        Vector3D outgoing;  // bounceFactor 0.5, slideFactor 1
    };
    const Case cases[] = {
        // -a = (0, 0.5, 0) is longer than the push (0.3): v = -2 + 0.3.
        {"push shorter than the acceleration", {0, -0.5f, 0}, {0, 0.3f, 0}, {0, 0.85f, 0}},
        // -a = (0, 0.2, 0): v = -2 + 0.2.
        {"acceleration shorter than the push", {0, -0.2f, 0}, {0, 0.3f, 0}, {0, 0.9f, 0}},
        // Only the part along the normal counts: (0, 0.2, 0) of (4, 0.2, 0);
        // the sideways part of the velocity is unchanged.
        {"slanted acceleration", {-4, -0.2f, 0}, {0, 0.3f, 0}, {0, 0.9f, 0}},
        // Accelerations pulling away from the shape are left alone.
        {"acceleration away from the shape", {0, 0.5f, 0}, {0, 0.3f, 0}, {0, 1, 0}},
        // A push below 0.0001 makes no correction.
        {"tiny push", {0, -0.5f, 0}, {0, 0.00005f, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StructureHit contact;
        // Starting at -push.y makes the push to the origin exactly push.y long. The corrected
        // normal velocity is then halved and reversed, so -1.7 becomes 0.85 and -1.8 becomes 0.9.
        Atom3D atom = movingAtom(Vector3D(0, -c.push.y, 0), Vector3D(0, -2, 0));
        atom.acceleration = c.acceleration;
        atom.bounceFactor = 0.5f;
        atom.respond(Vector3D(0, 0, 0), true, contact.record);
        EXPECT_TRUE(near(velocityOf(atom), c.outgoing, 1e-5f));
        EXPECT_EQ(atom.acceleration, c.acceleration);  // the acceleration itself stays
    }
}

// bounced forwards a record to each bounce listener and to no contact listener. notifyContact
// calls only contact listeners and passes the structure itself along with the geometry and the
// atom index. A structure with no listeners takes a bounce without effect.
TEST(Structure3DTest, RelaysBouncesAndContactsInOrder) {
    Structure3D structure;
    NoShape shape;
    Bounce bounce(&shape, &structure, 7);
    structure.bounced(bounce);  // nobody to tell
    EXPECT_FALSE(structure.hasBounceListeners());

    BounceLog first;
    BounceLog second;
    ContactLog contacts;
    structure.addBounceListener(&first);
    structure.addBounceListener(&second);
    structure.addContactListener(&contacts);
    EXPECT_TRUE(structure.hasBounceListeners());
    structure.bounced(bounce);
    ASSERT_EQ(first.bounces.size(), 1u);
    ASSERT_EQ(second.bounces.size(), 1u);
    EXPECT_EQ(first.bounces[0].atomIndex, 7u);
    EXPECT_TRUE(contacts.contacts.empty());

    structure.notifyContact(shape, 4);
    ASSERT_EQ(contacts.contacts.size(), 1u);
    EXPECT_EQ(contacts.contacts[0].geometry, &shape);
    EXPECT_EQ(contacts.contacts[0].structure, &structure);
    EXPECT_EQ(contacts.contacts[0].atomIndex, 4u);
    EXPECT_EQ(first.bounces.size(), 1u);
}

// A new record holds its pointers and index, with zeroed vectors and measurements. measure takes
// the lengths of incoming and outgoing as speeds and the angle between them in degrees: (3, 0, 4)
// and (0, 2, 0) give 5, 2 and 90. A zero outgoing vector yields angle 0.
TEST(BounceTest, NewRecordsAndMeasuring) {
    Bounce bounce(nullptr, nullptr, 2);
    EXPECT_EQ(bounce.atomIndex, 2u);
    EXPECT_EQ(bounce.incoming, Vector3D());
    EXPECT_EQ(bounce.depth, 0.0f);
    EXPECT_EQ(bounce.angle, 0.0f);

    bounce.incoming = Vector3D(3, 0, 4);
    bounce.outgoing = Vector3D(0, 2, 0);
    bounce.measure();
    EXPECT_FLOAT_EQ(bounce.incomingSpeed, 5.0f);
    EXPECT_FLOAT_EQ(bounce.outgoingSpeed, 2.0f);
    EXPECT_NEAR(bounce.angle, 90.0f, 1e-3f);

    bounce.outgoing = Vector3D(6, 0, 8);
    bounce.measure();
    EXPECT_NEAR(bounce.angle, 0.0f, 0.05f);

    bounce.outgoing = Vector3D();
    bounce.measure();
    EXPECT_EQ(bounce.outgoingSpeed, 0.0f);
    EXPECT_EQ(bounce.angle, 0.0f);
}

// Atom2D defaults to radius 0 and stepDamping 1. setVelocity keeps position and sets
// previousPosition = position - velocity: (3, 4) - (1, -1) = (2, 5). The copy keeps every field
// set here, lastPosition included.
TEST(Atom2DTest, VelocityAndCopies) {
    Atom2D atom;
    EXPECT_EQ(atom.radius, 0.0f);
    EXPECT_EQ(atom.stepDamping, 1.0f);
    atom.position = math::Vector2D(3, 4);
    atom.setVelocity(math::Vector2D(1, -1));
    EXPECT_EQ(atom.previousPosition, math::Vector2D(2, 5));

    atom.lastPosition = math::Vector2D(7, 7);
    atom.radius = 0.25f;
    atom.pinned = 1;
    const Atom2D copy = atom;
    EXPECT_EQ(copy.position, atom.position);
    EXPECT_EQ(copy.previousPosition, atom.previousPosition);
    EXPECT_EQ(copy.lastPosition, atom.lastPosition);
    EXPECT_EQ(copy.radius, 0.25f);
    EXPECT_EQ(copy.pinned, 1u);
}

}  // namespace

// The accelerations (vector, attractor, gravity at sea) and the sea drag.

#include <gtest/gtest.h>

#include "math/Sphere.h"
#include "physics/Acceleration3DAttractor.h"
#include "physics/Acceleration3DGravitySea.h"
#include "physics/Acceleration3DVector.h"
#include "physics/Drag3DSea.h"
#include "physics/PhysicsTestSupport.h"

namespace {

using geometry_test::near;
using math::Vector3D;
using physics::Atom3D;
using physics::Structure3D;
using physics_test::addAtom;

// The vector acceleration is added to each atom's existing acceleration, not put in its place.
TEST(AccelerationTest, VectorAndAttractorAddToTheAtoms) {
    Structure3D structure;
    Atom3D& onPoint = addAtom(structure, Vector3D(1, 1, 1));
    Atom3D& away = addAtom(structure, Vector3D(1, 1, 3));
    onPoint.acceleration = Vector3D(0, 1, 0);
    away.acceleration = Vector3D(0, 1, 0);

    physics::Acceleration3DVector(Vector3D(0.5f, 0, 0)).apply(structure);
    EXPECT_EQ(onPoint.acceleration, Vector3D(0.5f, 1, 0));

    // strength / d^2 towards the point; nothing for an atom on it.
    physics::Acceleration3DAttractor(8, Vector3D(1, 1, 1)).apply(structure);
    EXPECT_EQ(onPoint.acceleration, Vector3D(0.5f, 1, 0));
    // away is 2 from the point along z, so 8 / 2² = 2 is added towards the point, giving z = -2.
    EXPECT_TRUE(near(away.acceleration, Vector3D(0.5f, 1, -2)));
}

TEST(AccelerationTest, GravityAtSeaCarriesWhatTheAtomDisplaces) {
    const float gravity = 10.0f;
    const float density = 2.0f;
    // The volume of a sphere of the atom's radius, 0.5, so each mass below is a share of the water
    // it displaces.
    const float volume = math::sphereVolume(0.5f);
    struct Case {
        const char* name;
        float y;
        float mass;
        float expected;
    };
    // The cases put the sea surface at y = 0, where an atom with its bottom at 0 is still dry. A
    // submerged atom of a quarter of its displaced mass gets -10 + 10 × 4 = 30. Half under with
    // full displaced mass gets -10 + 10 × 0.5 = -5. Massless gives 0 rather than dividing by zero.
    const Case cases[] = {
        {"above the sea", 3.0f, 1.0f, -gravity},
        {"just touching from above", 0.5f, 1.0f, -gravity},
        {"floating: displaces its own mass", -5.0f, density * volume, 0.0f},
        {"half under: half its mass carried", 0.0f, density * volume, -gravity * 0.5f},
        {"lighter than water, submerged", -5.0f, density * volume * 0.25f, gravity * 3.0f},
        {"massless", -5.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Structure3D structure;
        Atom3D& atom = addAtom(structure, Vector3D(4, c.y, 4));
        atom.radius = 0.5f;
        atom.mass = c.mass;
        physics::Acceleration3DGravitySea(gravity, 0.0f, density).apply(structure);
        EXPECT_NEAR(atom.acceleration.y, c.expected, 1e-4f);
        EXPECT_EQ(atom.acceleration.x, 0.0f);
        EXPECT_EQ(atom.acceleration.z, 0.0f);
    }
}

TEST(AccelerationTest, SeaDragFollowsTheWettedShare) {
    struct Case {
        const char* name;
        float y;
        float expected;
    };
    // The cases fit a surface at y = 1 and a fully wet drag of 0.2, blended linearly by the wetted
    // share of the diameter 2 with the dry 1.0. A quarter under gives 1 - 0.25 × 0.8 = 0.8, and
    // half under gives 0.6.
    const Case cases[] = {
        {"dry", 2.0f, 1.0f},
        {"half under", 1.0f, 0.6f},
        {"a quarter under", 1.5f, 0.8f},
        {"all under", -3.0f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Structure3D structure;
        Atom3D& atom = addAtom(structure, Vector3D(0, c.y, 0));
        atom.radius = 1.0f;
        // The preset shows apply replaces the drag instead of scaling it.
        atom.drag = 0.123f;  // overwritten every time
        physics::Drag3DSea(1.0f, 0.2f).apply(structure);
        EXPECT_NEAR(atom.drag, c.expected, 1e-5f);
    }
}

TEST(AccelerationTest, ABallDroppedIntoTheSeaFloatsAtItsWaterline) {
    // Density 2, half the water's mass: it settles half under, slowed by the
    // sea drag.
    Structure3D structure;
    const float density = 2.0f;
    Atom3D& ball = addAtom(structure, Vector3D(0, 3, 0));
    ball.radius = 0.5f;
    // Half the displaced mass, so the ball balances when half its volume is under, with its centre
    // on the surface at y = 0.
    ball.mass = density * ball.volume() * 0.5f;
    structure.addAcceleration(new physics::Acceleration3DGravitySea(10.0f, 0.0f, density));
    structure.setDrag(new physics::Drag3DSea(0.0f, 0.05f));
    // 600 steps of 0.033 s, about 20 s of settling.
    for (int i = 0; i < 600; ++i) structure.update(0.033f, 0.033f);
    EXPECT_NEAR(ball.position.y, 0.0f, 0.02f);
    // A step's movement below 0.002 shows the ball has come to rest, not just passed through the
    // waterline.
    EXPECT_LT((ball.position - ball.previousPosition).length(), 0.002f);
}

}  // namespace

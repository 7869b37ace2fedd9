// Cloth: the grid it builds, what it reads and writes, gusts of wind and the
// physics step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "billboard/BillboardTesting.h"
#include "cloth/Cloth.h"
#include "math/Atom3D.h"
#include "math/Constraint3D.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DStick.h"

namespace {

using billboard_testing::BillboardFixture;
using cloth::Cloth;
using math::FloatRange;
using math::Vector2D;
using math::Vector3D;

// Compares each component within a tolerance, because a physics step leaves floating-point
// positions and normals that need not match exactly; the default tolerance is 1e-5.
void expectNearCloth(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The sticks as "a-b length" and the pins as "atom@(x,y,z)".
std::vector<std::string> constraintsOf(const Cloth& cloth) {
    // Lists the constraints in the order the structure holds them. Stick lengths and pin
    // coordinates are cut to int, so any fraction is dropped, and constraints that are neither
    // sticks nor pins are skipped.
    std::vector<std::string> found;
    const physics::Structure3D& structure = cloth.structure();
    for (unsigned i = 0; i < structure.numConstraints(); ++i) {
        const physics::Constraint3D* constraint = structure.constraint(i);
        if (auto* stick = dynamic_cast<const physics::Constraint3DStick*>(constraint)) {
            // Every stick is also checked to be an at-most distance, so this helper can fail the
            // test that calls it.
            EXPECT_EQ(stick->mode, physics::DistanceMode::atMost);
            found.push_back(std::to_string(stick->a) + "-" + std::to_string(stick->b) + " " +
                            std::to_string(static_cast<int>(stick->length)));
        } else if (auto* pin = dynamic_cast<const physics::Constraint3DPin*>(constraint)) {
            found.push_back(std::to_string(pin->atom) + "@(" + std::to_string(static_cast<int>(pin->point.x)) + "," +
                            std::to_string(static_cast<int>(pin->point.y)) + "," +
                            std::to_string(static_cast<int>(pin->point.z)) + ")");
        }
    }
    return found;
}

// Wind of a fixed force and lifespan, a gust every `delay` seconds.
void steadyWind(Cloth& cloth, const Vector3D& force, float lifespan, float delay) {
    // Each range has equal ends, so whatever value is drawn from it is fixed, and every gust gets
    // the same force, lifespan and interval.
    cloth.setGustForceXRange(FloatRange(force.x, force.x));
    cloth.setGustForceYRange(FloatRange(force.y, force.y));
    cloth.setGustForceZRange(FloatRange(force.z, force.z));
    cloth.setGustDurationRange(FloatRange(lifespan, lifespan));
    cloth.setGustIntervalRange(FloatRange(delay, delay));
}

TEST(Cloth, AGridOfTwoRowsAndThreeColumns) {
    Cloth cloth(2, 3, Vector3D(2, 3, 1));
    EXPECT_EQ(cloth.rows(), 2u);
    EXPECT_EQ(cloth.columns(), 3u);
    EXPECT_EQ(cloth.structure().numAtoms(), 6u);
    EXPECT_EQ(cloth.pinCount(), 3u);
    // Traced for a 2x3 grid: row r runs along x at r times scale.x, and column c runs along -y at
    // c times scale.y. Each atom adds a stick to the atom below it (length 2), then one to the
    // atom on its right (length 3). The three pins that follow hold the first row where it starts.
    EXPECT_EQ(constraintsOf(cloth),
              (std::vector<std::string>{"0-3 2", "0-1 3", "1-4 2", "1-2 3", "2-5 2", "3-4 3", "4-5 3", "0@(0,0,0)",
                                        "1@(0,-3,0)", "2@(0,-6,0)"}));
    // Here u is row/(rows-1) = 1/1 and v is column/(columns-1) = 1/2; before any update the normal
    // is still (0,1,0).
    EXPECT_EQ(cloth.vertexTexCoord(1, 1), Vector2D(1, 0.5f));
    EXPECT_EQ(cloth.vertexNormal(1, 2), Vector3D(0, 1, 0));
    // The atoms start at rest, spread flat from the pinned row.
    EXPECT_EQ(cloth.atomPosition(1, 2), Vector3D(2, -6, 0));
}

TEST(Cloth, AGustPushesFullyThenNotThenTheOtherWay) {
    // These three samples fix only the ends and the midpoint of the force over the gust's life:
    // full at age 0, none at half its lifespan, reversed at the end.
    Cloth::Gust gust;
    gust.lifespan = 1.0f;
    gust.force = Vector3D(0, 0, 1);
    expectNearCloth(gust.currentForce(), Vector3D(0, 0, 1));
    gust.age = 0.5f;
    expectNearCloth(gust.currentForce(), Vector3D(0, 0, 0));
    gust.age = 1.0f;
    expectNearCloth(gust.currentForce(), Vector3D(0, 0, -1));

    Cloth cloth(2, 2, Vector3D(1, 1, 1));
    steadyWind(cloth, Vector3D(0, 0, 1), 1.0f, 10.0f);
    // With a 10-second interval, the first update spawns a gust, and its age already counts that
    // update's 0.25.
    cloth.update(0.25f);
    ASSERT_EQ(cloth.gustCount(), 1u);
    EXPECT_FLOAT_EQ(cloth.gust(0).age, 0.25f);
    EXPECT_EQ(cloth.gust(0).force, Vector3D(0, 0, 1));
    cloth.update(0.5f);
    cloth.update(0.25f);
    EXPECT_EQ(cloth.gustCount(), 1u);   // exactly at the end of its life
    // The gust is removed only once its age passes its lifespan: 1.01 > 1.0.
    cloth.update(0.01f);
    EXPECT_EQ(cloth.gustCount(), 0u);
}

TEST(Cloth, WithoutADelayEveryUpdateAddsAGust) {
    Cloth cloth(2, 2, Vector3D(1, 1, 1));
    // With no interval, each update adds one gust, and a lifespan of 5 keeps all three alive
    // across the 0.099 seconds.
    steadyWind(cloth, Vector3D(1, 0, 0), 5.0f, 0.0f);
    for (unsigned i = 1; i <= 3; ++i) {
        cloth.update(0.033f);
        EXPECT_EQ(cloth.gustCount(), i);
    }
}

TEST(Cloth, WindAndGravityMoveTheFreeAtomsAndTurnTheNormals) {
    Cloth calm(2, 2, Vector3D(1, 1, 1));
    steadyWind(calm, Vector3D(0, 0, 0), 10.0f, 100.0f);
    calm.update(0.1f);
    // With no wind and no gravity set, the free atom stays at its rest place; the update also
    // recomputes the normals.
    expectNearCloth(calm.atomPosition(1, 1), Vector3D(1, -1, 0));
    // The flat cloth faces +z.
    expectNearCloth(calm.vertexNormal(0, 0), Vector3D(0, 0, 1));
    expectNearCloth(calm.vertexNormal(1, 1), Vector3D(0, 0, 1));

    Cloth blown(2, 2, Vector3D(1, 1, 1));
    steadyWind(blown, Vector3D(0, 0, 5), 10.0f, 100.0f);
    blown.update(0.1f);
    // A +z force lifts the free atom out of the plane, while the pinned first row stays at the
    // origin.
    EXPECT_GT(blown.atomPosition(1, 0).z, 0.01f);
    EXPECT_EQ(blown.atomPosition(0, 0), Vector3D(0, 0, 0));   // pinned

    // Gravity replaces the accelerations: set twice, it pulls once.
    Cloth once(2, 2, Vector3D(1, 1, 1));
    Cloth twice(2, 2, Vector3D(1, 1, 1));
    for (Cloth* cloth : {&once, &twice}) steadyWind(*cloth, Vector3D(0, 0, 0), 10.0f, 100.0f);
    once.setGravity(Vector3D(0, -10, 0));
    twice.setGravity(Vector3D(0, -10, 0));
    twice.setGravity(Vector3D(0, -10, 0));
    once.update(0.1f);
    twice.update(0.1f);
    // Gravity of -10 over 0.1 seconds pulls the atom at least 0.05 below its rest y of -1; the
    // second cloth shows a repeated setGravity does not add up.
    EXPECT_LT(once.atomPosition(1, 1).y, -1.05f);
    EXPECT_EQ(twice.atomPosition(1, 1), once.atomPosition(1, 1));
}

TEST(Cloth, DampingSlowsEveryAtom) {
    Cloth free(3, 3, Vector3D(1, 1, 1));
    Cloth damped(3, 3, Vector3D(1, 1, 1));
    for (Cloth* cloth : {&free, &damped}) {
        steadyWind(*cloth, Vector3D(0, 0, 0), 10.0f, 100.0f);
        cloth->setGravity(Vector3D(0, 0, -10));
    }
    // The damping is set on every atom of the structure, as the loop below checks.
    damped.setDamping(0.5f);
    for (int i = 0; i < 5; ++i) {
        free.update(0.1f);
        damped.update(0.1f);
    }
    for (unsigned i = 0; i < damped.structure().numAtoms(); ++i)
        EXPECT_EQ(damped.structure().atom(i)->damping, 0.5f);
    // Both fall; the damped one less far.
    EXPECT_LT(free.atomPosition(2, 2).z, damped.atomPosition(2, 2).z - 0.01f);
    EXPECT_LT(damped.atomPosition(2, 2).z, 0.0f);
}

class ClothDataTest : public BillboardFixture {};

TEST_F(ClothDataTest, ResolutionGivesTheTextureCoordinatesAndBadSizesAreRefused) {
    Cloth cloth;
    // Four rows and five columns give texture coordinates from (0,0) at the first corner to (1,1)
    // at the last, and five pins, one per atom of the first row.
    cloth.read(dictionary("( resolution: [ 4 5 ] )"));
    EXPECT_EQ(cloth.rows(), 4u);
    EXPECT_EQ(cloth.columns(), 5u);
    EXPECT_EQ(cloth.vertexTexCoord(0, 0), Vector2D(0, 0));
    EXPECT_EQ(cloth.vertexTexCoord(3, 4), Vector2D(1, 1));
    EXPECT_EQ(cloth.pinCount(), 5u);

    // Read again: the old grid goes.
    cloth.read(dictionary("( resolution: [ 2 2 ] )"));
    EXPECT_EQ(cloth.structure().numAtoms(), 4u);
    // A 2x2 grid gives four sticks (0-2, 0-1, 1-3, 2-3) and two pins, so 6 constraints.
    EXPECT_EQ(cloth.structure().numConstraints(), 6u);

    cloth.read(dictionary("( resolution: [ 64 64 ] )"));
    // 64 x 64 = 4096 atoms is the largest accepted grid.
    EXPECT_EQ(cloth.structure().numAtoms(), Cloth::MAX_ATOMS);

    // A side below 2, a negative side, or 65 x 64 = 4160 atoms above the maximum is refused with a
    // log line and leaves an empty cloth; updating that cloth must still work.
    for (const char* resolution : {"[ 1 5 ]", "[ 5 1 ]", "[ -3 4 ]", "[ 65 64 ]"}) {
        testing_support::CaptureStream log;
        cloth.read(dictionary(std::string("( resolution: ") + resolution + " )"));
        EXPECT_NE(log.text().find("refused"), std::string::npos) << resolution;
        EXPECT_EQ(cloth.rows(), 0u) << resolution;
        EXPECT_EQ(cloth.structure().numAtoms(), 0u) << resolution;
        EXPECT_EQ(cloth.pinCount(), 0u) << resolution;
        cloth.update(0.033f);   // nothing to move
    }
}

TEST_F(ClothDataTest, WritingGivesBackWhatWasRead) {
    addTexture(u"sail", 16);
    addTexture(u"sky", 16);
    Cloth cloth;
    cloth.read(dictionary("( scale: [ 2 3 4 ] resolution: [ 3 4 ] color: [ 1 0.5 0.25 1 ] position: [ 5 6 7 ] "
                          "texture: 'sail' environmentMap: 'sky' gravity: [ 0 -9 0 ] windForceX: [ -2 2 ] "
                          "windForceY: [ 0 0 ] windForceZ: [ 1 3 ] windLifespan: [ 0.5 2 ] windDelay: [ 1 4 ] )"));
    EXPECT_EQ(cloth.texture(), manager()->texture(Symbol(u"sail")));
    EXPECT_EQ(cloth.environmentMap(), manager()->texture(Symbol(u"sky")));
    EXPECT_EQ(cloth.gravity(), Vector3D(0, -9, 0));
    // Atom (0,1) is the position (5,6,7) moved by one column, -scale.y = -3, giving y = 3.
    EXPECT_EQ(cloth.atomPosition(0, 1), Vector3D(5, 3, 7));

    bang::Dictionary written;
    cloth.write(written);
    Cloth copy;
    copy.read(written);
    bang::Dictionary again;
    copy.write(again);
    // The written dictionary shows its keys in sorted order; writing the read-back copy must give
    // the same text.
    EXPECT_EQ(bang::Token(written).toDisplayString().toUtf8(),
              "(color: [1 0.5 0.25 1] environmentMap: 'sky' gravity: [0 -9 0] position: [5 6 7] resolution: [3 4] "
              "scale: [2 3 4] texture: 'sail' windDelay: [1 4] windForceX: [-2 2] windForceY: [0 0] "
              "windForceZ: [1 3] windLifespan: [0.5 2])");
    EXPECT_EQ(bang::Token(again).toDisplayString(), bang::Token(written).toDisplayString());
    EXPECT_EQ(copy.rows(), 3u);
    EXPECT_EQ(copy.columns(), 4u);
    EXPECT_EQ(copy.color(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(copy.scale(), Vector3D(2, 3, 4));
    EXPECT_EQ(copy.texture(), cloth.texture());

    // A new cloth writes only the resolution and the wind.
    Cloth plain;
    bang::Dictionary defaults;
    plain.write(defaults);
    // The six keys are the resolution and the five wind ranges; unset color, texture and the rest
    // are left out.
    EXPECT_EQ(defaults.keyVector().size(), 6u);
    EXPECT_NE(defaults.lookup(Symbol(u"windDelay")), nullptr);
    EXPECT_EQ(defaults.lookup(Symbol(u"color")), nullptr);
}

}  // namespace

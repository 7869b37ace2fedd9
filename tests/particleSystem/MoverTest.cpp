/*
 * Tests the linear and angular movers. The tests cover how one update moves a particle whose
 * velocity is the difference between its current and previous positions, the per-update factors
 * each mover derives from the time step, the dictionary form with defaults left out, and binary
 * records. Each record is written, read back into a new mover and written again, and damaged
 * records must give null and a log line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "math/KeyFrameTestSupport.h"
#include "particleSystem/Mover.h"
#include "particleSystem/Particle.h"
#include "particleSystem/ParticleTestSupport.h"
#include "scene/ControlTesting.h"

namespace {

using key_frame_test::scriptDictionary;
using particle_test::bytes;
using particle_test::Bytes;
using particle_test::Place;
using particle_test::written;
using scene_test::expectNear;

// Runs the emitter's per-update order: step once, then move the particle.
void update(Mover& mover, const Place& system, Particle& particle, float dt) {
    // step comes first because it computes the per-update factors, such as dragFactor and
    // expansionFactor checked below, that move then applies.
    mover.step(dt);
    mover.move(system, particle, dt);
}

// A particle at `at` that moved by `velocity` over the last step.
Particle moving(const math::Vector3D& at, const math::Vector3D& velocity) {
    Particle particle;
    particle.position = at;
    // Setting previous to at - velocity makes position - previous equal to velocity, the
    // displacement the movers carry forward.
    particle.previous = at - velocity;
    particle.alive = true;
    return particle;
}

TEST(MoverTest, LinearDragKeepsItsShareOfTheSpeedPerSecond) {
    const float step = particleFrameStep();
    ASSERT_FLOAT_EQ(step, 0.033f);
    MoverLinear mover;
    mover.drag = 0.5f;
    const Place system;
    Particle particle = moving(math::Vector3D(), math::Vector3D(1, 0, 0));
    const int updates = 30;   // 0.99 s
    for (int i = 0; i < updates; ++i) update(mover, system, particle, step);
    const float speed = (particle.position - particle.previous).length();
    EXPECT_NEAR(speed, std::pow(0.5f, updates * step), 1e-4);
    // The per-update factor is 0.5 raised to the step, so multiplying it in once per update
    // compounds to the per-second rate.
    EXPECT_FLOAT_EQ(mover.dragFactor, std::pow(0.5f, step));
}

TEST(MoverTest, LinearAccelerationAndTheFrameStep) {
    const float step = particleFrameStep();
    MoverLinear mover;
    mover.acceleration = math::Vector3D(0, -10, 0);
    const Place system;
    Particle particle = moving(math::Vector3D(1, 2, 3), math::Vector3D(0.5f, 0, 0));
    math::Vector3D before = particle.position - particle.previous;
    for (int i = 0; i < 5; ++i) {
        update(mover, system, particle, step);
        const math::Vector3D after = particle.position - particle.previous;
        // Each update adds acceleration × step² to the displacement: -10 × 0.033² is about -0.0109
        // in y per update.
        expectNear(after - before, math::Vector3D(0, -10 * step * step, 0));
        before = after;
    }

    // An update twice as long as the frame step doubles the last displacement.
    MoverLinear free;
    Particle coasting = moving(math::Vector3D(), math::Vector3D(0.25f, 0, 1));
    // With no acceleration, a step of twice the frame step doubles the displacement from (0.25, 0,
    // 1) to (0.5, 0, 2), and previous becomes the old position, the origin.
    update(free, system, coasting, 2 * step);
    expectNear(coasting.position, math::Vector3D(0.5f, 0, 2));
    expectNear(coasting.previous, math::Vector3D());
}

TEST(MoverTest, AngularSwirlsAboutTheSystem) {
    const math::Vector3D centre(5, 6, 7);
    const Place system(centre);

    MoverAngular quarter;
    quarter.rotation = 90;
    Particle particle = moving(centre + math::Vector3D(1, 0, 3), math::Vector3D(9, 9, 9));
    // 40 updates of 0.025 s make one second at 90 degrees per second. The offset (1, 0) turns a
    // quarter to (0, -1), the z offset of 3 is dropped to the system's plane, and the (9, 9, 9)
    // velocity has no effect.
    for (int i = 0; i < 40; ++i) update(quarter, system, particle, 0.025f);   // one second
    // Turned from (1, 0) towards (0, -1); put in the system's z plane; its own velocity takes no part.
    expectNear(particle.position - centre, math::Vector3D(0, -1, 0));

    MoverAngular growing;
    growing.expansion = 2;
    Particle outward = moving(centre + math::Vector3D(0, 3, 0), math::Vector3D());
    // Ten updates of 0.1 s make one second at expansion 2, so the radius grows from 3 to 6; the
    // per-update factor is 2^0.1.
    for (int i = 0; i < 10; ++i) update(growing, system, outward, 0.1f);
    expectNear(outward.position - centre, math::Vector3D(0, 6, 0));
    EXPECT_FLOAT_EQ(growing.expansionFactor, std::pow(2.0f, 0.1f));

    MoverAngular drifting;
    drifting.acceleration = math::Vector3D(1, 0, 2);
    Particle drifter = moving(centre, math::Vector3D());
    // An acceleration of (1, 0, 2) over 0.5 s moves the particle by half of it, and previous is
    // set to the starting point.
    update(drifting, system, drifter, 0.5f);
    expectNear(drifter.position - centre, math::Vector3D(0.5f, 0, 1));
    expectNear(drifter.previous, centre);
}

// Default values (drag 1, zero acceleration) are not written, and the keys come out in the order
// the expected strings show.
TEST(MoverTest, DictionaryForms) {
    const struct {
        const char16_t* source;
        const char* written;
    } cases[] = {
        {u"(type: 'linear')", "(type: 'linear')"},
        {u"(type: 'linear' drag: 0.5 acceleration: [0 -10 0])",
         "(acceleration: [0 -10 0] drag: 0.5 type: 'linear')"},
        {u"(type: 'linear' drag: 1 acceleration: [0 0 0])", "(type: 'linear')"},
        {u"(type: 'angular' rotation: 90 expansion: 1.5 acceleration: [0 0 1])",
         "(acceleration: [0 0 1] expansion: 1.5 rotation: 90 type: 'angular')"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Mover> mover(Mover::create(scriptDictionary(c.source)));
        ASSERT_NE(mover, nullptr) << String(c.source).toUtf8();
        bang::Dictionary out;
        mover->write(out);
        EXPECT_EQ(bang::Token(out).toDisplayString().toUtf8(), c.written);
    }
    // An unknown type, or a dictionary with no type, gives null.
    EXPECT_EQ(Mover::create(scriptDictionary(u"(type: 'spiral')")), nullptr);
    EXPECT_EQ(Mover::create(scriptDictionary(u"(drag: 0.5)")), nullptr);
}

// The first byte is the kind, 00 for linear and 01 for angular in these cases. Default fields are
// not stored, so a plain linear mover is only two bytes.
TEST(MoverTest, BinaryRecords) {
    auto linear = std::make_unique<MoverLinear>();
    linear->drag = 0.5f;
    linear->acceleration = math::Vector3D(0, -1, 0);
    auto angular = std::make_unique<MoverAngular>();
    angular->rotation = 90;
    angular->acceleration = math::Vector3D(0, 0, 1);
    auto plainLinear = std::make_unique<MoverLinear>();
    auto expanding = std::make_unique<MoverAngular>();
    expanding->expansion = 2;
    const struct {
        const Mover* mover;
        const char* bytes;
    } cases[] = {
        {plainLinear.get(), "00 00"},
        {linear.get(), "00 03 00 00 00 3F 00 00 00 00 00 00 80 BF 00 00 00 00"},
        {angular.get(), "01 05 00 00 B4 42 00 00 00 00 00 00 00 00 00 00 80 3F"},
        {expanding.get(), "01 02 00 00 00 40"},
    };
    for (const auto& c : cases) {
        const std::string hex = written([&](std::FILE* f) { return c.mover->serialize(f); });
        EXPECT_EQ(hex, c.bytes) << c.mover->typeName().toString().toUtf8();
        Bytes record(bytes(hex));
        // The record read back must use every byte and write the same bytes again.
        std::unique_ptr<Mover> back(Mover::deserializeNew(record.buffer));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(record.buffer.atEnd());
        EXPECT_EQ(written([&](std::FILE* f) { return back->serialize(f); }), c.bytes);
    }

    // Each of these empty, unknown or short records must give null from deserializeNew and log at
    // least one line.
    const char* damaged[] = {"", "02 00", "00", "00 01 00 00", "01 04 00 00 80 3F"};
    for (const char* hex : damaged) {
        Bytes record(bytes(hex));
        Mover* mover = nullptr;
        const std::string log = particle_test::logOf([&] { mover = Mover::deserializeNew(record.buffer); });
        EXPECT_EQ(mover, nullptr) << hex;
        EXPECT_GE(particle_test::countLines(log), 1) << hex;
    }
}

}  // namespace

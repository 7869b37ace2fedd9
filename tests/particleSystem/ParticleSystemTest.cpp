/*
 * Drives ParticleSystem instances built from definitions whose emitters are read from dictionary
 * text, advances them with fixed updates, and checks the emitters' fields directly. Those fields
 * are the live count, the emitted count, the charge, the next slot of the 128-slot particle ring,
 * and each particle's position, previous position, origin, age, angle and scale. Emission, birth,
 * movement, killing, drawing onto a recording canvas and the running-state record are covered in
 * turn. saveState writes the state record as hex, and loadState reads it into a system made from
 * the same definition, after which the two records are compared in both the 2D and the 3D form.
 * math::seedRandom before each create makes random birth values repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "math/KeyFrameTestSupport.h"
#include "math/Random.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/EmitterBillboard.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleTestSupport.h"
#include "physics/PhysicsTestSupport.h"
#include "video/VideoTesting.h"

namespace {

using key_frame_test::scriptDictionary;
using particle_test::bytes;
using particle_test::Bytes;
using particle_test::countLines;
using particle_test::logOf;
using particle_test::written;
using physics_test::STEP;

// A definition of emitters read from dictionary texts.
std::unique_ptr<ParticleSystemDefinition> systemDefinitionOf(std::initializer_list<const char16_t*> emitters) {
    // Each emitter is created here and handed to the definition by addEmitter, not deleted here;
    // every read must succeed, and its log is captured by logOf and dropped.
    auto definition = std::make_unique<ParticleSystemDefinition>(Symbol(u"test"));
    for (const char16_t* text : emitters) {
        auto* emitter = new EmitterDefinition();
        logOf([&] { EXPECT_TRUE(emitter->read(nullptr, scriptDictionary(text))); });
        definition->addEmitter(emitter);
    }
    return definition;
}

void run(ParticleSystem& system, int frames, float step = STEP) {
    // Every update uses the same step, STEP unless another is given, so the ages and distances
    // below are whole multiples of it.
    for (int i = 0; i < frames; ++i) system.update(step);
}

// ---- emission ------------------------------------------------------------------------------------

TEST(ParticleSystemTest, SteadyEmissionKeepsAboutOneSecondOfParticles) {
    // The 0.033 threshold matches one update's worth of charge, so each update gives exactly one
    // particle.
    auto definition = systemDefinitionOf({u"(spout: (type: 'point') chargeThreshold: 0.033 particleLifespan: 1)"});
    std::unique_ptr<ParticleSystem> system(definition->create());
    const Emitter& emitter = *system->emitter(0);
    EXPECT_EQ(emitter.liveCount(), 0u);
    run(*system, 1);
    EXPECT_EQ(emitter.liveCount(), 1u);
    // After 30 updates the 30 particles have ages from 0.033 to 0.99, all below the lifespan of 1.
    run(*system, 29);
    EXPECT_EQ(emitter.liveCount(), 30u);
    EXPECT_EQ(emitter.count, 30);
    // From here on one particle dies for each one born, because a 31st step would take the oldest
    // to 1.023. Live stays at 30 while count and next climb to 90, still inside the 128-slot ring.
    run(*system, 60);
    EXPECT_EQ(emitter.liveCount(), 30u);
    EXPECT_EQ(emitter.count, 90);
    EXPECT_EQ(emitter.next, 90u);
    EXPECT_FALSE(system->isDone());   // no lifespan and no limit: never finished until stopped
}

TEST(ParticleSystemTest, ChargesAndLimits) {
    const struct {
        const char* name;
        const char16_t* emitter;
        int frames;          // updates after construction
        unsigned live;       // live particles then
        int count;           // particles emitted since the reset
        bool done;
    } cases[] = {
        {"initial particles in whole charges", u"(initialParticles: 10 particlesPerCharge: 5 chargeThreshold: 0.5)", 0,
         10, 10, false},
        {"the initial charges are used up", u"(initialParticles: 10 particlesPerCharge: 5 chargeThreshold: 0.5)", 1,
         10, 10, false},
        {"maxParticles cuts a charge short", u"(maxParticles: 3 particlesPerCharge: 5 initialParticles: 5)", 0, 3, 3,
         false},
        {"maxParticles holds until restart", u"(maxParticles: 3 particlesPerCharge: 5 initialParticles: 5)", 20, 3, 3,
         false},
        {"maxParticles: finished once they die",
         u"(maxParticles: 3 particlesPerCharge: 5 initialParticles: 5 particleLifespan: 0.5)", 16, 0, 3, true},
        {"lifespan 0 emits the initial particles only", u"(lifespan: 0 initialParticles: 10 particleLifespan: 0.5)",
         5, 10, 10, false},
        {"lifespan 0: finished once they die", u"(lifespan: 0 initialParticles: 10 particleLifespan: 0.5)", 16, 0, 10,
         true},
        {"a lifespan ends emission", u"(lifespan: 0.1 particleLifespan: 5)", 10, 3, 3, false},
        {"200 in one burst: the ring keeps 128", u"(initialParticles: 200 chargeThreshold: 10 angleIncrement: 1)", 0,
         128, 200, false},
        {"particles per charge 0 emits nothing", u"(particlesPerCharge: 0)", 10, 0, 0, false},
    };
    // Worked numbers: initialParticles 10 with particlesPerCharge 5 is two whole charges at
    // construction, and maxParticles 3 cuts a charge of 5 to 3. With particleLifespan 0.5 the
    // particles die on update 16, since 15 × 0.033 = 0.495 and 16 × 0.033 = 0.528. A lifespan of
    // 0.1 gives three particles in ten updates, and a burst of 200 counts 200 but leaves 128 live.
    for (const auto& c : cases) {
        auto definition = systemDefinitionOf({c.emitter});
        std::unique_ptr<ParticleSystem> system(definition->create());
        run(*system, c.frames);
        const Emitter& emitter = *system->emitter(0);
        EXPECT_EQ(emitter.liveCount(), c.live) << c.name;
        EXPECT_EQ(emitter.count, c.count) << c.name;
        EXPECT_EQ(system->isDone(), c.done) << c.name;
    }
}

// Emission ends whatever the numbers: charges that give birth to nothing are
// dropped, and one call gives birth to at most 65,536 particles, inside a
// charge as well as between charges.
TEST(ParticleSystemTest, EmissionIsBoundedWhateverTheNumbers) {
    // The cap is exact: a huge initial charge stops at 65,536, and each update at four thousand
    // million per charge adds another 65,536, so three updates give 196,608. With
    // particlesPerCharge 0 the charges yield nothing and are dropped, so the count stays 0.
    const struct {
        const char* name;
        const char16_t* emitter;
        int frames;
        int count;   // particles emitted since the reset
    } cases[] = {
        {"a huge start charge of empty charges", u"(initialParticles: 4000000000 particlesPerCharge: 0)", 3, 0},
        {"a huge start charge", u"(initialParticles: 4000000000)", 0, 65536},
        {"four thousand million particles per charge", u"(particlesPerCharge: 4000000000)", 1, 65536},
        {"... every update", u"(particlesPerCharge: 4000000000)", 3, 3 * 65536},
    };
    for (const auto& c : cases) {
        auto definition = systemDefinitionOf({c.emitter});
        std::unique_ptr<ParticleSystem> system(definition->create());
        run(*system, c.frames);
        EXPECT_EQ(system->emitter(0)->count, c.count) << c.name;
        // The leftover charge must also be finite after each case.
        EXPECT_TRUE(std::isfinite(system->emitter(0)->charge)) << c.name;
    }
}

TEST(ParticleSystemTest, TheRingOverwritesTheOldestSlots) {
    // With angleIncrement 1 each particle's angle equals its birth number, 1 to 200, so the angle
    // in a slot shows which particle it holds.
    auto definition = systemDefinitionOf({u"(initialParticles: 200 chargeThreshold: 10 angleIncrement: 1)"});
    std::unique_ptr<ParticleSystem> system(definition->create());
    const Emitter& emitter = *system->emitter(0);
    // 200 particles went through 128 slots, so next is 200 − 128 = 72, which is also 200 & 0x7F.
    EXPECT_EQ(emitter.next, 200u & 0x7F);
    // Slot k holds particle number k + 129 below 72 and k + 1 above: the first 72 are gone.
    EXPECT_EQ(emitter.particles[0].angle, 129);
    EXPECT_EQ(emitter.particles[71].angle, 200);
    EXPECT_EQ(emitter.particles[72].angle, 73);
    EXPECT_EQ(emitter.particles[127].angle, 128);
}

TEST(ParticleSystemTest, RestartStopAndEmitterFlag) {
    auto definition =
        systemDefinitionOf({u"(maxParticles: 3 particlesPerCharge: 5 initialParticles: 5 particleLifespan: 0.5)",
                      u"(spout: (type: 'point') particleLifespan: 0.2)"});
    std::unique_ptr<ParticleSystem> system(definition->create());
    // Twenty updates let emitter 0's three particles, capped by maxParticles, outlive their 0.5
    // seconds, so that emitter is finished; emitter 1 keeps emitting, so the system is not done.
    run(*system, 20);
    EXPECT_TRUE(system->emitter(0)->isFinished());
    EXPECT_FALSE(system->emitter(1)->isFinished());
    EXPECT_FALSE(system->isDone());

    // Stopped: the live particles finish their lives, then the system is done.
    system->markDone();
    // One update later emitter 1 still has live particles, because their 0.2-second lives have not
    // run out.
    run(*system, 1);
    EXPECT_GT(system->emitter(1)->liveCount(), 0u);
    EXPECT_FALSE(system->isDone());
    // Ten more updates, 0.33 seconds, outlast the 0.2-second lives, and after markDone no new
    // particles take their place.
    run(*system, 10);
    EXPECT_TRUE(system->isDone());

    // Restart brings back even the stopped emitters.
    system->restart();
    // Restart gives emitter 0 its initial particles again at once, capped at 3.
    EXPECT_EQ(system->emitter(0)->liveCount(), 3u);
    run(*system, 2);
    EXPECT_GT(system->emitter(1)->liveCount(), 0u);

    // Paused emission keeps the emitter running; switched on again it starts with no charge.
    system->setEmitterFlag(false);
    // While the flag is off, no particles are born but charge builds up: 10 × 0.033 = 0.33, which
    // is above 0.3.
    run(*system, 10);
    Emitter& steady = *system->emitter(1);
    EXPECT_EQ(steady.liveCount(), 0u);
    EXPECT_FALSE(steady.isFinished());
    EXPECT_GT(steady.charge, 0.3f);
    // Turning the flag back on resets the charge to 0, so the next update gives exactly one
    // particle, not a burst from the stored charge.
    system->setEmitterFlag(true);
    EXPECT_EQ(steady.charge, 0.0f);
    const int before = steady.count;
    run(*system, 1);
    EXPECT_EQ(steady.count, before + 1);

    // Inactive: nothing moves on.
    system->setActive(false);
    // setActive(false) freezes the system: five updates leave the count where it was.
    run(*system, 5);
    EXPECT_EQ(steady.count, before + 1);
}

TEST(ParticleSystemTest, APlaceholderSystemIsDoneAtOnceAndDrawsNothing) {
    ParticleSystemDefinition placeholder(Symbol(u"missing"));
    // A definition with no emitters, like the factory's placeholder, is done from the start; the
    // 2D position gets z = 0.
    std::unique_ptr<ParticleSystem> system(placeholder.createAt(math::Vector2D(3, 4), 0));
    EXPECT_EQ(system->position(), math::Vector3D(3, 4, 0));
    EXPECT_TRUE(system->isDone());
    video_testing::RecordingCanvas canvas;
    system->render(canvas);
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 0u);
    // The colour stack is empty again after drawing, even though nothing was drawn.
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

// ---- birth ------------------------------------------------------------------------------------------

TEST(ParticleSystemTest, StartVelocityAndAngle) {
    const struct {
        const char* name;
        const char16_t* emitter;
        float baseAngle;
        math::Vector3D step;   // position - previous right after the birth
        float angle;
    } cases[] = {
        {"initial velocity", u"(initialParticles: 1 initialVelocity: [1 2 0])", 0, {0.033f, 0.066f, 0}, 0},
        {"turned by the base angle about -z", u"(initialParticles: 1 initialVelocity: [1 0 0])", 90,
         {0, -0.033f, 0}, 0},
        {"turned by the angle increment", u"(initialParticles: 1 initialVelocity: [1 0 0] angleIncrement: 180)", 0,
         {-0.033f, 0, 0}, 180},
        {"aligned to the velocity", u"(initialParticles: 1 initialVelocity: [1 0 0] align: 'toVelocity')", 0,
         {0.033f, 0, 0}, 90},
        {"the spout's offset times velocityScalar",
         u"(initialParticles: 1 spout: (type: 'box' extents: [2 0 0] centered: 'false') velocityScalar: 0)", 0,
         {0, 0, 0}, 0},
    };
    // A base angle of 90 turns velocity (1, 0, 0) about −z to (0, −1, 0), giving the step (0,
    // −0.033, 0). An increment of 180 flips it to −x and sets the angle to 180, aligning to a +x
    // velocity sets the angle to 90, and velocityScalar 0 cancels the spout's push, so a particle
    // with no initial velocity stays still.
    for (const auto& c : cases) {
        auto definition = systemDefinitionOf({c.emitter});
        std::unique_ptr<ParticleSystem> system(definition->createAt3D(math::Vector3D(1, 1, 1), c.baseAngle));
        const Particle& born = system->emitter(0)->particles[0];
        ASSERT_TRUE(born.alive) << c.name;
        const math::Vector3D v = born.position - born.previous;
        EXPECT_NEAR(v.x, c.step.x, 1e-5) << c.name;
        EXPECT_NEAR(v.y, c.step.y, 1e-5) << c.name;
        EXPECT_NEAR(v.z, c.step.z, 1e-5) << c.name;
        EXPECT_NEAR(born.angle, c.angle, 1e-3) << c.name;
        // Whatever the spout offset, origin is the system's creation point and scale is the
        // default (1, 1).
        EXPECT_EQ(born.origin, math::Vector3D(1, 1, 1)) << c.name;
        EXPECT_EQ(born.scale, math::Vector2D(1, 1)) << c.name;
    }

    // The spout's offset pushes outward: a box of extent 2 along +x, scalar 1.
    auto pushed =
        systemDefinitionOf({u"(initialParticles: 1 spout: (type: 'box' extents: [2 0 0] centered: 'false'))"});
    std::unique_ptr<ParticleSystem> system(pushed->create());
    const Particle& born = system->emitter(0)->particles[0];
    // Created at the origin, the particle's x is its offset from the spout, and with scalar 1 the
    // first step is that offset times STEP.
    EXPECT_NEAR((born.position - born.previous).x, born.position.x * STEP, 1e-6);
}

TEST(ParticleSystemTest, RandomVariationFollowsTheRunTimeGenerator) {
    auto definition = systemDefinitionOf(
        {u"(initialParticles: 50 angleVariance: 30 scaleVariance: [0.5 0.25] randomInitialVelocity: 2)"});
    auto birth = [&](unsigned seed) {
        // Seeding just before create makes equal seeds give identical particles; seed 8 must
        // differ in at least one angle.
        math::seedRandom(seed);
        return std::unique_ptr<ParticleSystem>(definition->create());
    };
    auto a = birth(7);
    auto b = birth(7);
    auto c = birth(8);
    bool differs = false;
    for (unsigned i = 0; i < 50; ++i) {
        const Particle& p = a->emitter(0)->particles[i];
        const Particle& q = b->emitter(0)->particles[i];
        EXPECT_EQ(p.angle, q.angle);
        EXPECT_EQ(p.scale, q.scale);
        EXPECT_EQ(p.previous, q.previous);
        // Each random value stays within its variance: the angle within ±30, scale x within 1 ±
        // 0.5, scale y within 1 ± 0.25.
        EXPECT_LE(std::fabs(p.angle), 30.0f);
        EXPECT_LE(std::fabs(p.scale.x - 1), 0.5f);
        EXPECT_LE(std::fabs(p.scale.y - 1), 0.25f);
        // randomInitialVelocity 2 gives a speed of 2 in some direction, so one step covers 2 ×
        // STEP.
        EXPECT_NEAR((p.position - p.previous).length(), 2 * STEP, 1e-4);
        differs = differs || p.angle != c->emitter(0)->particles[i].angle;
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleSystemTest, NewParticlesAgeAndMoveInTheSameUpdate) {
    auto definition = systemDefinitionOf(
        {u"(chargeThreshold: 0.033 initialVelocity: [1 0 0] mover: (type: 'linear') particleLifespan: 2)"});
    std::unique_ptr<ParticleSystem> system(definition->create());
    run(*system, 1);
    const Particle& first = system->emitter(0)->particles[0];
    ASSERT_TRUE(first.alive);
    // A particle born in an update is aged and moved in that same update, so after one update its
    // age is one STEP.
    EXPECT_FLOAT_EQ(first.age, STEP);
    EXPECT_NEAR(first.position.x, STEP, 1e-6);   // born at 0 moving 0.033 a step, moved once
    run(*system, 1);
    EXPECT_NEAR(first.position.x, 2 * STEP, 1e-6);
    // The second particle, born in the second update, has moved once while the first has moved
    // twice.
    EXPECT_NEAR(system->emitter(0)->particles[1].position.x, STEP, 1e-6);
}

// ---- moving and killing ----------------------------------------------------------------------------

TEST(ParticleSystemTest, CarriedParticlesMoveWithTheSystem) {
    auto definition = systemDefinitionOf({u"(initialParticles: 3 spout: (type: 'sphere' radiusMax: 1))"});
    for (bool carry : {true, false}) {
        std::unique_ptr<ParticleSystem> system(definition->create());
        // Each pass builds a fresh system, so carrying on and carrying off start from the same
        // state.
        system->setCarryParticles(carry);
        // This copy is taken before the move and compared with the live slot afterwards.
        const Particle before = system->emitter(0)->particles[1];
        system->setPosition(math::Vector3D(10, 0, 0));
        const Particle& after = system->emitter(0)->particles[1];
        const math::Vector3D moved = carry ? math::Vector3D(10, 0, 0) : math::Vector3D();
        // With carrying on, position, previous and origin all shift by the move of (10, 0, 0);
        // with it off they stay put while the system's own position still changes.
        EXPECT_EQ(after.position, before.position + moved) << carry;
        EXPECT_EQ(after.previous, before.previous + moved) << carry;
        EXPECT_EQ(after.origin, before.origin + moved) << carry;
        EXPECT_EQ(system->position(), math::Vector3D(10, 0, 0));
        // The 2D setter goes through the same path.
        system->setPosition2D(math::Vector2D(10, 5));
        // The 2D move from (10, 0) to (10, 5) shifts carried origins by 5 in y.
        EXPECT_EQ(system->emitter(0)->particles[1].origin.y, carry ? 5.0f : 0.0f);
        EXPECT_EQ(system->position(), math::Vector3D(10, 5, 0));
    }
}

TEST(ParticleSystemTest, KillingBehindALineOrAPlane) {
    auto definition = systemDefinitionOf({u"(initialParticles: 20 spout: (type: 'box' extents: [5 5 5]))"});
    std::unique_ptr<ParticleSystem> system(definition->create());
    // The line passes through (1, 0) with normal (1, 0), so particles with x below 1 are killed.
    system->killParticlesBehindLine(math::Vector2D(1, 0), math::Vector2D(1, 0));
    for (const Particle& particle : system->emitter(0)->particles)
        if (particle.alive) {
            EXPECT_GE(particle.position.x, 1.0f);
        }
    system->restart();
    // The plane passes through z = −1 with normal (0, 0, −1), so survivors have z at or below −1;
    // the box spreads the 20 particles on both sides, so some are killed.
    system->killParticlesBehindPlane(math::Vector3D(0, 0, -1), math::Vector3D(0, 0, -1));
    unsigned live = 0;
    for (const Particle& particle : system->emitter(0)->particles)
        if (particle.alive) {
            EXPECT_LE(particle.position.z, -1.0f);
            ++live;
        }
    EXPECT_LT(live, 20u);
    system->killParticles();
    EXPECT_EQ(system->emitter(0)->liveCount(), 0u);
    run(*system, 1);   // emission goes on
}

// ---- drawing -------------------------------------------------------------------------------------------

TEST(ParticleSystemTest, DrawingPlacesScalesAndTintsEachParticle) {
    auto definition = systemDefinitionOf({u"(billboard: (size: [2 2]) initialParticles: 1 chargeThreshold: 100 "
                                    u"initialColor: [0.5 0.5 0.5 1] initialScale: [1 3] "
                                    u"spout: (type: 'box' extents: [1 0 0] centered: 'false') velocityScalar: 0)"});
    // chargeThreshold 100 keeps the single initial particle alone, and velocityScalar 0 with no
    // initial velocity keeps it at its birth point.
    std::unique_ptr<ParticleSystem> system(definition->createAt3D(math::Vector3D(10, 0, 0), 0));
    // Born at x = 10 + 0..2 from the origin (10, 0, 0).
    const float offset = system->emitter(0)->particles[0].position.x - 10;
    system->setColor(Color(1, 0, 1, 1));
    system->setScale(math::Vector3D(2, 2, 2));
    system->setBillboardAlignment(2);

    video_testing::RecordingCanvas canvas;
    system->render3D(canvas, Symbol(u"reflection"));
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 0u);   // only the main pass draws

    system->render3D(canvas, Symbol::empty());
    const video::VertexBatch& batch = canvas.vertexBatch();
    ASSERT_EQ(batch.vertexCount(), 4u);
    // Colours multiply: the system's (1, 0, 1, 1) times the emitter's (0.5, 0.5, 0.5, 1) gives
    // (0.5, 0, 0.5, 1), checked to within one 8-bit step.
    EXPECT_NEAR(batch.firstColor().m_r, 0.5f, 1.0f / 255);
    EXPECT_EQ(batch.firstColor().m_g, 0.0f);
    EXPECT_NEAR(batch.firstColor().m_b, 0.5f, 1.0f / 255);
    EXPECT_EQ(batch.firstColor().m_a, 1.0f);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& vertex : batch.vertices()) {
        minX = std::min(minX, vertex.x);
        maxX = std::max(maxX, vertex.x);
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
    }
    // The offset from the birth point and the size, both times the system's scale.
    EXPECT_NEAR((minX + maxX) / 2, 10 + 2 * offset, 1e-4);
    // Width is billboard size 2 × system scale 2 × initialScale x 1 = 4; height is 2 × 2 × 3 = 12.
    EXPECT_NEAR(maxX - minX, 2 * 2 * 1, 1e-4);
    EXPECT_NEAR(maxY - minY, 2 * 2 * 3, 1e-4);
    EXPECT_EQ(definition->emitter(0)->billboard()->alignment(), 2);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    // Drawing leaves the colour stack empty and the world matrix stack at its single base entry.
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
}

TEST(ParticleSystemTest, EmittersWithoutABillboardDrawNothing) {
    auto definition = systemDefinitionOf({u"(initialParticles: 5)"});
    std::unique_ptr<ParticleSystem> system(definition->create());
    video_testing::RecordingCanvas canvas;
    system->render(canvas);
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 0u);
}

// ---- the running-state record ---------------------------------------------------------------------------

std::string stateOf(const ParticleSystem& system, bool as2D) {
    // The record comes back from written as hex text, so records compare as strings.
    return written([&](std::FILE* f) { return system.saveState(f, as2D); });
}

TEST(ParticleSystemTest, StateRecordRoundTrips) {
    auto definition = systemDefinitionOf(
        {u"(chargeThreshold: 0.02 particlesPerCharge: 3 particleLifespan: 0.5 angleVariance: 40 "
         u"scaleVariance: [0.5 0] spout: (type: 'sphere' radiusMax: 2) mover: (type: 'linear' drag: 0.5))",
         u"(initialParticles: 4 maxParticles: 4 particleLifespan: 100)"});
    // Both forms run with the same settings; in the 2D form the creation point has z = 0.
    for (bool as2D : {false, true}) {
        // Seeding before each create makes the random angles and scales the same in both passes.
        math::seedRandom(3);
        std::unique_ptr<ParticleSystem> system(definition->createAt3D(math::Vector3D(1, 2, as2D ? 0.0f : 3.0f), 15));
        run(*system, 50);
        system->setAxis(math::Vector3D(0, 1, 0));
        system->setColor(Color(1, 0.5f, 0.5f, 1));
        system->setScale(math::Vector3D(2, 2, 1));
        system->setBillboardAlignment(1);
        system->setCarryParticles(true);
        // Emitter 1's flags are set by hand so the record must carry a non-default emitting and
        // stopped pair.
        system->emitter(1)->emitting = false;
        system->emitter(1)->stopped = true;
        const std::string saved = stateOf(*system, as2D);

        // The target is made with create() at the default place, so every value compared below
        // must come from the record.
        std::unique_ptr<ParticleSystem> loaded(definition->create());
        Bytes record(bytes(saved));
        ASSERT_TRUE(loaded->loadState(record.buffer, as2D)) << as2D;
        EXPECT_TRUE(record.buffer.atEnd());
        // Writing the loaded system gives the identical record, so the load kept everything the
        // record holds.
        EXPECT_EQ(stateOf(*loaded, as2D), saved) << as2D;

        EXPECT_EQ(loaded->position(), system->position());
        EXPECT_EQ(loaded->axis(), math::Vector3D(0, 1, 0));
        EXPECT_EQ(loaded->baseAngle(), 15);
        EXPECT_EQ(loaded->color(), Color(1, 0.5f, 0.5f, 1));
        EXPECT_EQ(loaded->scale(), math::Vector3D(2, 2, 1));
        EXPECT_EQ(loaded->billboardAlignment(), 1);
        EXPECT_TRUE(loaded->carriesParticles());
        EXPECT_TRUE(loaded->isActive());
        for (unsigned e = 0; e < 2; ++e) {
            const Emitter& from = *system->emitter(e);
            const Emitter& to = *loaded->emitter(e);
            EXPECT_EQ(to.age, from.age);
            EXPECT_EQ(to.charge, from.charge);
            // The record keeps only the count's low 8 bits; 300, for example, comes back as 44.
            EXPECT_EQ(to.count, from.count & 0xFF);
            EXPECT_EQ(to.emitting, from.emitting);
            EXPECT_EQ(to.stopped, from.stopped);
            // The live particles in slots 0 upwards, in their old slot order; the next slot follows them.
            EXPECT_EQ(to.next, from.liveCount() & 0x7F);
            unsigned k = 0;
            for (const Particle& particle : from.particles) {
                if (!particle.alive) continue;
                const Particle& copy = to.particles[k++];
                EXPECT_TRUE(copy.alive);
                EXPECT_EQ(copy.position.x, particle.position.x);
                EXPECT_EQ(copy.previous.y, particle.previous.y);
                // The 2D form drops the origin's z.
                EXPECT_EQ(copy.origin.z, as2D ? 0.0f : particle.origin.z);
                EXPECT_EQ(copy.age, particle.age);
                EXPECT_EQ(copy.angle, particle.angle);
                EXPECT_EQ(copy.scale, particle.scale);
                // Each copied particle points at its new emitter, not at the saved one.
                EXPECT_EQ(copy.emitter, &to);
            }
            EXPECT_EQ(to.liveCount(), k);
        }
    }
}

TEST(ParticleSystemTest, StateRecordLayout) {
    // One emitter, one particle at rest; every system setting at its default.
    auto definition = systemDefinitionOf({u"(initialParticles: 1 chargeThreshold: 100 particleLifespan: 5)"});
    // Created at (1, 2) in 2D with one particle that has not moved, so position, previous and
    // origin all read (1, 2).
    std::unique_ptr<ParticleSystem> system(definition->createAt(math::Vector2D(1, 2), 0));
    EXPECT_EQ(stateOf(*system, true),
              "00 00 80 3F 00 00 00 40 "                            // position (1, 2)
              "00 00 00 00 00 00 00 00 01 01 01 "                   // age, charge, count, next, live
              "00 00 80 3F 00 00 00 40 00 00 80 3F 00 00 00 40 "    // position, previous
              "00 00 80 3F 00 00 00 40 00 00 00 00 00 "             // origin, age, flags
              "01 00 "                                              // emitting, not stopped
              "04");                                                // active only

    // The emitted count keeps its low 8 bits.
    auto many = systemDefinitionOf({u"(initialParticles: 300 chargeThreshold: 100 particleLifespan: 5)"});
    std::unique_ptr<ParticleSystem> busy(many->create());
    // One burst of 300: count is 300 while the ring holds 128 live.
    ASSERT_EQ(busy->emitter(0)->count, 300);
    const std::string saved = stateOf(*busy, false);
    // Each byte takes three characters of the hex text, so 3 * 20 starts at byte 20, the count
    // byte in the 3D form; 0x2C is 300 − 256 = 44.
    EXPECT_EQ(saved.substr(3 * 20, 9), "2C 80 80 ");   // 300 mod 256, then 128 live twice
}

TEST(ParticleSystemTest, DamagedStateRecordsLeaveTheSystemAlone) {
    auto definition =
        systemDefinitionOf({u"(initialParticles: 3 particleLifespan: 5 spout: (type: 'sphere' radiusMax: 1))"});
    std::unique_ptr<ParticleSystem> system(definition->createAt3D(math::Vector3D(4, 5, 6), 0));
    // The full 3D record of a system with three particles, as raw bytes rather than hex.
    const std::string whole = bytes(stateOf(*system, false));
    particle_test::ScratchBuffer scratch;
    // Every shorter prefix, from empty to one byte short, must fail and log
    // ParticleSystem::loadState. It must also leave the target's own record unchanged, so a failed
    // load applies nothing.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        std::unique_ptr<ParticleSystem> target(definition->create());
        const std::string before = stateOf(*target, false);
        bool ok = true;
        const std::string log = logOf([&] { ok = target->loadState(scratch.load(whole.substr(0, length)), false); });
        EXPECT_FALSE(ok) << length;
        EXPECT_NE(log.find("ParticleSystem::loadState"), std::string::npos) << length << log;
        EXPECT_EQ(stateOf(*target, false), before) << length;
    }

    // More live particles than a ring holds.
    std::string tooMany = whole;
    // Byte 12 + 10 is the live count, after the twelve bytes of 3D position and then age, charge,
    // count and next; 129 is one more than the ring's 128 slots.
    tooMany[12 + 10] = static_cast<char>(129);
    std::unique_ptr<ParticleSystem> target(definition->create());
    bool ok = true;
    const std::string log = logOf([&] { ok = target->loadState(scratch.load(tooMany), false); });
    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("129 live particles"), std::string::npos) << log;
}

// ---- the billboard -------------------------------------------------------------------------------------

TEST(ParticleSystemTest, TheEmitterBillboardIsMadeFromItsRecord) {
    // The record of particle_test::sparkBillboard: colour (1, 0.5, 0, 1), alignment 2.
    Bytes record(bytes(particle_test::sparkBillboard() + " 00 FF"));
    EmitterDefinition emitter;
    // With no database, the billboard is still filled from the bytes of its record.
    logOf([&] { ASSERT_TRUE(emitter.deserialize(nullptr, record.buffer)); });
    const EmitterBillboard& billboard = *emitter.billboard();
    EXPECT_EQ(billboard.name(), Symbol(u"spark"));
    EXPECT_EQ(billboard.initialColor(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(billboard.alignment(), 2);
    // A billboard read from bytes reports that it has a record.
    EXPECT_TRUE(billboard.hasRecord());

    // A dictionary goes to the billboard too.
    EmitterDefinition fromText;
    logOf([&] {
        // Reading the dictionary form sets the size, the depth test and the alignment, with 'xz'
        // read as alignment 1.
        fromText.read(nullptr, scriptDictionary(u"(billboard: (size: [4 2] depthTest: 'true' alignment: 'xz'))"));
    });
    EXPECT_EQ(fromText.billboard()->size(), math::Vector2D(4, 2));
    EXPECT_TRUE(fromText.billboard()->depthTest());
    EXPECT_EQ(fromText.billboard()->alignment(), 1);
}

}  // namespace

/*
 * Checks that once installRunningParticleSystems has run, both video effects and scene components
 * get real ParticleSystem objects built from the asset database's factory. SetUp starts the
 * framework, reads one emitter from script text into a definition named "sparks", adds it to the
 * database's particle-system factory and installs the makers. TearDown clears both makers before
 * releasing the framework. The tests then follow one system through emitting, pausing, dying out
 * and being marked done, and check the placeholder for an unknown name, copying through the
 * services, and the vertices drawn.
 */
#include <gtest/gtest.h>

#include <memory>

#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "math/KeyFrameTestSupport.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "particleSystem/ParticleTestSupport.h"
#include "particleSystem/RunningParticleSystems.h"
#include "scene/ComponentServices.h"
#include "video/Effect3D.h"
#include "video/VideoTesting.h"

namespace {

using particle_test::logOf;

// The current asset database with a definition "sparks" of one steady emitter,
// and both makers installed.
class RunningParticleSystemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two initial particles that live 0.5 s each; the tests below rely on both numbers, for
        // the live count and for the 0.6 s update that outlasts them.
        const bang::Dictionary source = key_frame_test::scriptDictionary(
            u"(billboard: (size: [1 1]) chargeThreshold: 0.1 particleLifespan: 0.5 initialParticles: 2)");
        scripts = std::make_unique<bang::FrameworkStartUp>(false);
        // The fixture never deletes this pointer; it is kept only so the tests can compare it with
        // definition().
        sparks = new ParticleSystemDefinition(Symbol(u"sparks"));
        auto* emitter = new EmitterDefinition();
        // The read takes a null first argument, and any log lines it writes are caught by logOf
        // and dropped.
        logOf([&] { emitter->read(nullptr, source); });
        sparks->addEmitter(emitter);
        scripts->database().particleSystemFactory()->add(sparks);
        // Installed after the definition is in the factory, so every maker the tests reach can
        // already find "sparks".
        installRunningParticleSystems();
    }
    void TearDown() override {
        // Both makers are cleared before the framework is released, the reverse of the order in
        // SetUp.
        video::installEffect3DParticles(nullptr);
        game::installParticleSystemServices(nullptr);
        scripts.reset();
    }

    std::unique_ptr<bang::FrameworkStartUp> scripts;
    ParticleSystemDefinition* sparks = nullptr;
};

TEST_F(RunningParticleSystemsTest, EffectsRunRealParticleSystems) {
    video::Effect3D effect(Symbol(u"sparks"), -1);
    // The static_cast assumes the installed maker builds a ParticleSystem, which the definition
    // check below confirms.
    auto* system = static_cast<ParticleSystem*>(effect.system());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->definition(), sparks);
    EXPECT_EQ(system->emitter(0)->liveCount(), 2u);

    // Emission is switched off, and after 0.6 s, longer than the 0.5 s lifespan, both initial
    // particles are gone. The effect still does not count as finished until markDone.
    effect.setEmitting(false);
    EXPECT_FALSE(system->emitter(0)->emitting);
    effect.update(0.6f);
    EXPECT_EQ(system->emitter(0)->liveCount(), 0u);
    EXPECT_FALSE(effect.isFinished());   // paused, not stopped
    system->markDone();
    EXPECT_TRUE(effect.isFinished());

    // A name the factory does not hold: its placeholder, done at once.
    std::unique_ptr<video::Effect3D> missing;
    // logOf catches the complaint about the unknown name; the effect still gets a non-null system
    // that reports finished at once.
    logOf([&] { missing = std::make_unique<video::Effect3D>(Symbol(u"fog"), -1); });
    ASSERT_NE(missing->system(), nullptr);
    EXPECT_TRUE(missing->isFinished());

    video::Effect3D drawn(Symbol(u"sparks"), -1);
    video_testing::RecordingCanvas canvas;
    drawn.render3D(canvas, Symbol::empty());
    // 8 vertices is two live particles at four vertices each.
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 8u);
}

TEST_F(RunningParticleSystemsTest, ComponentsGetRealParticleSystems) {
    game::ParticleSystemServices& services = game::particleSystemServices();
    ParticleSystem* system = services.create(&scripts->database(), Symbol(u"sparks"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(services.definitionName(*system), Symbol(u"sparks"));
    services.update(*system, 0.1f);
    // After one 0.1 s update, with initialParticles 2 and chargeThreshold 0.1, the emitter's count
    // reads 3.
    EXPECT_EQ(system->emitter(0)->count, 3);
    ParticleSystem* like = services.createLike(*system);
    EXPECT_EQ(like->definition(), sparks);
    // createLike shares the definition but starts its system at the origin.
    EXPECT_EQ(like->position(), math::Vector3D());
    video_testing::RecordingCanvas canvas;
    services.render(*like, canvas);
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 8u);
    services.destroy(system);
    services.destroy(like);

    // No asset database: no system, one log line.
    ParticleSystem* none = nullptr;
    // With a null database, create returns null and writes exactly one log line.
    const std::string log = logOf([&] { none = services.create(nullptr, Symbol(u"sparks")); });
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(particle_test::countLines(log), 1) << log;
}

}  // namespace

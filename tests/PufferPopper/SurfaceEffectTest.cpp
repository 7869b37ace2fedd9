/*
 * Tests surface effects built from script dictionaries. A helper reads each script into a new
 * effect, and the tests advance it with update to check when isDone turns true and how a later
 * read replaces or rejects settings. They also check what the surfaceEffect builtin reports
 * through the engine's script manager, and that a Level drops finished effects during its update.
 * SetUp starts the engine before registering the particle system named spent, which several cases
 * rely on.
 */
#include <memory>
#include <string>

#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/SurfaceEffect.h"
#include "PufferPopperTesting.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptTesting.h"
#include "billboard/Billboard3D.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"

namespace pufferpopper_testing {
namespace {

class SurfaceEffectTest : public PufferPopperTest {
protected:
    void SetUp() override {
        PufferPopperTest::SetUp();
        // reportOf and the level test dereference engine, so it has to be set here before they
        // run.
        engine = &startEngine();
        // A particle system without emitters has finished at once.
        database->particleSystemFactory()->add(new ParticleSystemDefinition(Symbol(u"spent")));
    }
    // Each call parses one dictionary script into a new effect owned by the caller, who may
    // release it into a Level.
    std::unique_ptr<pufferPopper::SurfaceEffect> effect(const char16_t* script) {
        auto made = std::make_unique<pufferPopper::SurfaceEffect>();
        made->read(dictionary(script));
        return made;
    }
    // What running the script text in the engine's scripts reports.
    std::string reportOf(const char16_t* script) {
        bang::ScriptManager& manager = engine->scriptManager();
        bang::Interpreter* process = manager.spawnUnnamed(bang_test::code(script));
        std::string report;
        {
            // The capture covers only the run, and its text is copied out before the capture ends.
            bang_test::ErrorOutput errors;
            process->runToCompletion();
            report = errors.text();
        }
        EXPECT_EQ(process->stackSize(), 0u) << "the builtin pushes nothing";
        manager.runToCompletion(process);
        return report;
    }

    pufferPopper::PufferPopper* engine = nullptr;
};

TEST_F(SurfaceEffectTest, TheLifespanDecidesWhenNotNegativeOtherwiseTheParticleSystem) {
    struct Case {
        const char16_t* script;
        bool doneAfterOneUpdate;
    };
    // lifespan 0 and 0.02 end within one STEP. A lifespan of -1 defers to the particle system, and
    // spent is done at once. lifespan 5 outlasts a particle system that has already finished. With
    // neither key the effect stays alive. The 0.02 case relies on one STEP reaching 0.02.
    const Case cases[] = {
        {u"( lifespan: 0 )", true},
        {u"( lifespan: 5 particleSystem: 'spent' )", false},
        {u"( lifespan: 0.02 )", true},
        {u"( lifespan: -1 particleSystem: 'spent' )", true},
        {u"( particleSystem: 'spent' )", true},
        {u"( )", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<pufferPopper::SurfaceEffect> made = effect(c.script);
        made->update(STEP);
        EXPECT_EQ(made->isDone(), c.doneAfterOneUpdate) << String(c.script).toUtf8();
    }
    // Without a lifespan or a particle system an effect never ends on its own.
    std::unique_ptr<pufferPopper::SurfaceEffect> lasting = effect(u"( skeleton: 'shellSpin' )");
    // A thousand steps go far past every lifespan above, yet an effect with only a skeleton stays
    // alive.
    for (int i = 0; i < 1000; ++i) lasting->update(STEP);
    EXPECT_FALSE(lasting->isDone());
}

TEST_F(SurfaceEffectTest, SettingsAreReadAndASecondBillboardReplacesTheFirst) {
    std::unique_ptr<pufferPopper::SurfaceEffect> made = effect(
        u"( billboard: ( size: [ 4 4 ] ) position: [ 1 0 2 ] velocity: [ 2 0 0 ] angle: 30 scale: [ 2 3 ] "
        u"alignToSurface: 'yes' )");
    ASSERT_NE(made->billboard(), nullptr);
    EXPECT_FLOAT_EQ(made->billboard()->size().x, 4.0f);
    EXPECT_TRUE(made->alignToSurface());
    EXPECT_FLOAT_EQ(made->angle(), 30.0f);
    EXPECT_EQ(made->scale(), math::Vector2D(2, 3));
    // The second read replaces the 4-wide billboard with an 8-wide one, and the symbol 'false'
    // turns alignToSurface off.
    made->read(dictionary(u"( billboard: ( size: [ 8 8 ] ) alignToSurface: 'false' particleSystem: 'spent' )"));
    ASSERT_NE(made->billboard(), nullptr);
    EXPECT_FLOAT_EQ(made->billboard()->size().x, 8.0f);
    EXPECT_FALSE(made->alignToSurface());
    ParticleSystem* first = made->particleSystem();
    ASSERT_NE(first, nullptr);
    made->read(dictionary(u"( particleSystem: 'spent' )"));
    EXPECT_NE(made->particleSystem(), nullptr);
    // Velocity [2 0 0] for 0.5 s moves x from 1 to 1 + 2·0.5 = 2. z keeps its 2 from position [1 0
    // 2], and age becomes 0.5.
    made->update(0.5f);
    EXPECT_NEAR(made->position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(made->position().z, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(made->age(), 0.5f);

    testing_support::CaptureStream log;
    // Both values have the wrong type. Afterwards lifespan reads -1, velocity keeps [2 0 0], and
    // the log names lifespan.
    made->read(dictionary(u"( lifespan: 'long' velocity: 3 )"));
    const std::string text = log.text();
    EXPECT_FLOAT_EQ(made->lifespan(), -1.0f);
    EXPECT_EQ(made->velocity(), math::Vector3D(2, 0, 0));
    EXPECT_NE(text.find("lifespan"), std::string::npos) << text;
}

TEST_F(SurfaceEffectTest, TheBuiltinReportsAnEmptyStackAndAnOperandOfAnotherType) {
    std::string text = reportOf(u"surfaceEffect");
    EXPECT_NE(text.find("builtin_surfaceEffect: stack underflow"), std::string::npos) << text;
    text = reportOf(u"5 surfaceEffect");
    EXPECT_NE(text.find("builtin_surfaceEffect: Type-check failed.  Argument 'dict'"), std::string::npos) << text;
    EXPECT_NE(text.find("is type 'number', should be type 'dictionary'."), std::string::npos) << text;
}

TEST_F(SurfaceEffectTest, WithoutANormalLevelTheBuiltinReportsAndMakesNothing) {
    // No level at all, then a challenge level current.
    std::string text = reportOf(u"( lifespan: 1 ) surfaceEffect");
    EXPECT_NE(text.find("builtin_surfaceEffect: no bubble-chain level"), std::string::npos) << text;
    // Playing a path and then creating the challenge level makes a level current that is not a
    // bubble-chain level, and the builtin still refuses.
    playPath(2, 1);
    engine->createLevel(Symbol(u"challenge"));
    text = reportOf(u"( lifespan: 1 ) surfaceEffect");
    EXPECT_NE(text.find("builtin_surfaceEffect: no bubble-chain level"), std::string::npos) << text;
}

TEST_F(SurfaceEffectTest, TheLevelDeletesEffectsInTheUpdateTheyAreDone) {
    pufferPopper::Level level(*engine);
    level.setState(1);
    level.addSurfaceEffect(effect(u"( lifespan: 0.05 )").release());
    level.addSurfaceEffect(effect(u"( )").release());
    level.addSurfaceEffect(effect(u"( lifespan: 0 )").release());
    // On the first STEP the lifespan-0 effect is done and deleted, leaving 2. On the second STEP
    // the 0.05 one follows, leaving only the effect with no lifespan.
    level.update(STEP);
    EXPECT_EQ(level.surfaceEffects().size(), 2u);
    level.update(STEP);
    EXPECT_EQ(level.surfaceEffects().size(), 1u);
}

}  // namespace
}  // namespace pufferpopper_testing

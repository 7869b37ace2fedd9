// Island effects: a particle system shown at a point of the island, gone in
// the frame its system finishes, drawn at the point's place on the screen,
// never hit and never saved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "island/Effect.h"
#include "island/LiveIslandTesting.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"

namespace {

using namespace island_testing;
using math::Vector3D;

class EffectTest : public LiveIslandFixture {
protected:
    // Builds a home island in the play state and files two particle definitions in the factory, so
    // effects can name them.
    void SetUp() override {
        LiveIslandFixture::SetUp();
        home = makeHome();
        ASSERT_NE(home, nullptr);
        home->setState(island::Island::PLAY);
        // "flash" has no emitters: done at once. "puff" gives ten particles
        // of half a second at once and no more.
        addDefinition(u"flash", nullptr);
        // Lifespan 0 stops emission at once. The ten initial particles, each living 0.5 s, decide
        // when the system is done.
        addDefinition(u"puff", u"( lifespan: 0 initialParticles: 10 particleLifespan: 0.5 "
                               u"billboard: ( texture: 'white' size: [ 4 4 ] ) )");
    }
    // A null emitter script gives a definition with no emitters. The definition is filed in the
    // factory under its name.
    void addDefinition(const char16_t* name, const char16_t* emitter) {
        auto* definition = new ParticleSystemDefinition(Symbol(name));
        if (emitter) {
            auto* made = new EmitterDefinition();
            EXPECT_TRUE(made->read(database, value(emitter).dictionary()));
            definition->addEmitter(made);
        }
        database->particleSystemFactory()->add(definition);
    }
    // Reads an effect from the script and inserts it into home. It becomes the island's last
    // object.
    island::Effect* place(const char16_t* script) {
        auto* effect = new island::Effect();
        effect->read(value(script).dictionary());
        home->insertObject(effect);
        return effect;
    }
    // Counts the island's objects by walking the list from firstObject through next.
    unsigned objectCount() const {
        unsigned count = 0;
        for (island::Object* o = home->firstObject(); o; o = o->next()) ++count;
        return count;
    }

    island::Island* home = nullptr;
};

TEST_F(EffectTest, AnEffectGoesInTheFrameItsSystemFinishes) {
    island::Effect* puff = place(u"( particleSystem: 'puff' translation: [ 10 0 -20 ] )");
    ASSERT_NE(puff->particleSystem(), nullptr);
    EXPECT_EQ(puff->particleSystemName(), Symbol(u"puff"));
    EXPECT_EQ(puff->position(), Vector3D(10, 0, -20));
    // After 0.25 s the particles, which live 0.5 s, are still alive.
    home->update(0.25f);
    EXPECT_EQ(objectCount(), 1u);
    // 0.25 + 0.3 = 0.55, which is more than 0.5. The particles die in this update, and the effect
    // leaves the island within the same update.
    home->update(0.3f);
    EXPECT_EQ(objectCount(), 0u) << "its particles have died: gone the same frame";

    place(u"( particleSystem: 'flash' )");
    home->update(0.033f);
    EXPECT_EQ(objectCount(), 0u) << "a system without emitters is done in the first update";

    place(u"( translation: [ 1 2 3 ] )");
    home->update(0.033f);
    EXPECT_EQ(objectCount(), 0u) << "without a system there is nothing to wait for";
}

TEST_F(EffectTest, AMissingSystemIsTheFactorysPlaceholder) {
    testing_support::CaptureStream reports;
    // An unknown name reports "not found in database" but still yields a system, one that has no
    // emitters.
    island::Effect* ghost = place(u"( particleSystem: 'ghost' )");
    const std::string reported = reports.text();
    EXPECT_NE(reported.find("not found in database"), std::string::npos) << reported;
    ASSERT_NE(ghost->particleSystem(), nullptr);
    EXPECT_EQ(ghost->particleSystem()->emitterCount(), 0u);
}

// A plain effect writes exactly four keys. Scale, colour, groundLayer and vars appear once the
// script gives them.
TEST_F(EffectTest, OnlyTheKeysThatDifferAreWritten) {
    island::Effect* plain = place(u"( particleSystem: 'puff' )");
    bang::Dictionary written;
    plain->write(written);
    std::vector<std::string> keys;
    // Sorting makes the comparison independent of the dictionary's key order.
    for (Symbol key : written.keyVector()) keys.push_back(String(key.text()).toUtf8());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"orientation", "particleSystem", "translation", "type"}));
    EXPECT_EQ(written.lookup(Symbol(u"type"))->symbol(), Symbol(u"effect"));
    EXPECT_EQ(written.lookup(Symbol(u"particleSystem"))->symbol(), Symbol(u"puff"));

    island::Effect* dressed = place(u"( particleSystem: 'puff' scale: [ 2 3 ] color: [ 1 0 0 0.5 ] "
                                    u"groundLayer: 'true' vars: ( size: 4 ) )");
    EXPECT_TRUE(dressed->isGroundLayer());
    bang::Dictionary full;
    dressed->write(full);
    math::Vector2D scale;
    ASSERT_TRUE(scale.fromArray(*full.lookup(Symbol(u"scale"))));
    EXPECT_EQ(scale, math::Vector2D(2, 3));
    Color color;
    ASSERT_TRUE(color.fromArray(*full.lookup(Symbol(u"color"))));
    EXPECT_EQ(color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(full.lookup(Symbol(u"groundLayer"))->symbol(), Symbol(u"true"));
    EXPECT_NE(full.lookup(Symbol(u"vars")), nullptr);

    place(u"( particleSystem: 'puff' groundLayer: 'false' )");
    // lastObject is the effect just placed, so the cast reads the 'false' flag.
    EXPECT_FALSE(static_cast<island::Effect*>(home->lastObject())->isGroundLayer());
}

TEST_F(EffectTest, AnEffectIsNeverHitNorSaved) {
    island::Effect* puff = place(u"( particleSystem: 'puff' translation: [ 0 0 0 ] )");
    EXPECT_FALSE(puff->hitTest(math::Vector2D(400, 300)));
    EXPECT_FALSE(puff->onClick(math::Vector2D(400, 300)));
    EXPECT_FALSE(puff->hasScript(Symbol(u"onClick")));
    EXPECT_EQ(home->objectAtScreen(math::Vector2D(400, 300), true, true, true), nullptr);
    // The rectangle starts non-empty, so the check shows that localBounds overwrites it with zero
    // width and height.
    math::Rectangle bounds(1, 2, 3, 4);
    puff->localBounds(bounds);
    EXPECT_EQ(bounds.m_w, 0.0f);
    EXPECT_EQ(bounds.m_h, 0.0f);
    EXPECT_TRUE(puff->isEffect());
    EXPECT_EQ(puff->asEffect(), puff);
    EXPECT_FALSE(puff->isSaved());

    // Saving the island leaves this unsaved effect out, so the objects array is empty even though
    // the effect is present.
    bang::Dictionary saved;
    home->write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"objects"))->array().size(), 0u);
}

TEST_F(EffectTest, TheSystemIsDrawnAtThePointsPlaceScaledAndColoured) {
    // The lighting colour (1, 0.5, 1) times the effect colour (0.5, 1, 1) makes both red and green
    // 0.5, which shows as 127 below.
    home = makeHome(u"lighting: ( type: 'constant' color: [ 1 0.5 1 1 ] )");
    home->setState(island::Island::PLAY);
    island::Effect* puff = place(u"( particleSystem: 'puff' translation: [ 100 0 0 ] scale: [ 2 2 ] "
                                 u"color: [ 0.5 1 1 1 ] )");
    // A zero-time update, so no particle ages before the drawing.
    home->update(0.0f);
    const math::Vector2D at = home->camera().project(puff->position());
    const float perspective = home->perspectiveScale(puff->position()).x;

    DrawingRecorder canvas;
    // The shadow and foreground passes draw nothing; only the pass with the empty symbol does.
    puff->render3D(canvas, Symbol(u"shadow"));
    puff->render3D(canvas, Symbol(u"foreground"));
    EXPECT_TRUE(canvas.drawn().empty()) << "the main pass only";
    puff->render3D(canvas, Symbol::empty());
    const auto& batches = canvas.drawn();
    ASSERT_FALSE(batches.empty());
    float left = 1e9f, right = -1e9f, sumX = 0, sumY = 0;
    unsigned count = 0;
    for (const auto& batch : batches)
        for (const auto& vertex : batch.vertices) {
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            sumX += vertex.x;
            sumY += vertex.y;
            ++count;
            EXPECT_EQ(static_cast<int>(vertex.color >> 16 & 0xFF), 127) << "the tint times the colour";
            EXPECT_EQ(static_cast<int>(vertex.color >> 8 & 0xFF), 127);
        }
    // The mean of all vertices sits on the point's projected screen position.
    EXPECT_NEAR(sumX / count, at.x, 0.05f);
    EXPECT_NEAR(sumY / count, at.y, 0.05f);
    // The spread is the billboard size of 4, times the effect's scale of 2, times the perspective
    // factor at the point.
    EXPECT_NEAR(right - left, 4 * 2 * perspective, 0.05f);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

}  // namespace

// The campfire, the candle and the firework: lighting and putting out with
// clicks, the glow and the island's tint, the fuse that burns before the
// firework fires, the explosion once its particles are done, and kinds
// without a particle system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemCampfire.h"
#include "item/ItemDatabase.h"
#include "item/ItemFirework.h"
#include "item/ItemTypes.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"

namespace {

using namespace island_testing;
using math::Vector2D;
using math::Vector3D;

// Registers the campfire, candle and firework types. Each look is given a skeleton lasting 1 s,
// and the candle gets a skeleton with a 'flame' node. Three particle systems are added: 'fire' and
// 'fireworkFuse' without a limit, and 'rockets' limited to 2 particles.
class FlameTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        // Each type is remembered before it is registered, so TearDown unregisters every one of
        // them.
        for (const char16_t* type : {u"campfire", u"candle", u"firework"}) registered.push_back(Symbol(type));
        item::registerItemType(Symbol(u"campfire"), &item::ItemCampfireDefinition::make);
        item::registerItemType(Symbol(u"candle"), &item::ItemCandleDefinition::make);
        item::registerItemType(Symbol(u"firework"), &item::ItemFireworkDefinition::make);
        for (const char16_t* look : {u"campfire", u"campfireLit", u"campfireGlow", u"candleLit", u"candleOut",
                                     u"candleGlow", u"firework"})
            skeletonLasting(look, 1.0f);
        // The flame node is moved 30 up from the root, so the candle's flame position differs from
        // the item's own position, which the candle test relies on.
        skeletonFrom(u"candleWithFlame", u"( root: ( name: 'root' children: [ ( name: 'flame' "
                                         u"  animation: ( initialTranslation: [ 0 30 ] ) ) ] ) )");
        addParticles(u"fire", -1);
        addParticles(u"rockets", 2);
        addParticles(u"fireworkFuse", -1);
    }
    void TearDown() override {
        for (Symbol type : registered) item::unregisterItemType(type);
        ItemFixture::TearDown();
    }
    // A kind read from "( name: '<name>' type: '<type>' <rest> )".
    item::ItemDefinition& kind(const char16_t* name, const char16_t* type, const char16_t* rest) {
        // The script is assembled from its parts and then read. The definition is looked up again
        // by name so it can be returned.
        const String script = String(u"( name: '") + name + u"' type: '" + type + u"' " + rest + u" )";
        item::ItemDatabase::instance().createDefinition(value(script.text()).dictionary());
        item::ItemDefinition* made = item::ItemDatabase::instance().definition(Symbol(name));
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // A particle system of one emitter of 1 by 1 particles that live half a
    // second, two at the start, then more every tenth of a second; with `most`
    // not -1 it stops after that many.
    void addParticles(const char16_t* name, int most) {
        auto* system = new ParticleSystemDefinition(Symbol(name));
        auto* emitter = new EmitterDefinition();
        const String keys = u"( billboard: ( texture: 'dot' size: [ 1 1 ] ) chargeThreshold: 0.1 "
                            u"particleLifespan: 0.5 initialParticles: 2 maxParticles: " +
                            string::fromFloat(static_cast<float>(most)) + u" )";
        const bang::Token read = value(keys.text());
        // The capture keeps whatever the emitter logs while reading, with no system definition
        // passed, out of the test output.
        testing_support::CaptureStream quiet;
        emitter->read(nullptr, read.dictionary());
        system->addEmitter(emitter);
        database->particleSystemFactory()->add(system);
    }
    template <class Kind>
    Kind& add(item::ItemDefinition& itemKind, const Vector3D& at = Vector3D(-100, 0, -100)) {
        auto* made = dynamic_cast<Kind*>(itemKind.createItem());
        EXPECT_NE(made, nullptr);
        made->setPosition(at);
        island->insertObject(made);
        return *made;
    }
    // Counts the quads an item records when drawn, which shows whether a glow look is drawn.
    static std::size_t quadsDrawn(item::Item& item) {
        QuadRecorder canvas;
        item.draw2D(canvas);
        return canvas.drawnQuads().size();
    }

    std::vector<Symbol> registered;
};

// Each hook records its own name, so recordedNames lists light, fire and explode in the order they
// ran.
const char16_t* const LIGHT_HOOKS = u"scripts: ( light: { 'light' recordCall } fire: { 'fire' recordCall } "
                                    u"explode: { 'explode' recordCall } )";

TEST_F(FlameTest, EveryClickTogglesACampfire) {
    const String rest = String(u"skeleton: 'campfire' particleSystem: 'fire' ") + LIGHT_HOOKS;
    auto& fire = add<item::ItemCampfire>(kind(u"fireplace", u"campfire", rest.text()));
    // One update before any click leaves the fire's particle system done.
    fire.update(0.1f);
    EXPECT_TRUE(fire.particleSystem()->isDone()) << "nothing burns before the first click";
    EXPECT_FALSE(fire.isLit());
    EXPECT_TRUE(fire.isTinted());

    const Vector3D litAt = fire.position();
    // A click on a campfire toggles it but returns false. The click position plays no part in
    // these tests.
    EXPECT_FALSE(fire.onClick(Vector2D(400, 300)));
    EXPECT_TRUE(fire.isLit());
    EXPECT_FALSE(fire.isTinted()) << "a lit fire is not darkened at night";
    EXPECT_EQ(fire.skeletonName(), Symbol(u"campfireLit"));
    fire.update(0.1f);
    EXPECT_FALSE(fire.particleSystem()->isDone());

    fire.onClick(Vector2D(400, 300));
    EXPECT_FALSE(fire.isLit());
    EXPECT_TRUE(fire.isTinted());
    EXPECT_EQ(fire.skeletonName(), Symbol(u"campfire"));
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"light"}) << "two clicks light it once";
    // The light hook receives the fire's position as worldPosition.
    expectNear(g_recordedCalls[0].point(u"worldPosition"), litAt);
    // Ten frames of 0.1 s make 1 s, longer than the 0.5 s particle lifespan, so the particles left
    // after putting the fire out die away.
    for (int frame = 0; frame < 10; ++frame) fire.update(0.1f);
    EXPECT_TRUE(fire.particleSystem()->isDone()) << "the flames die down by themselves";
}

TEST_F(FlameTest, ACandleLightsAtItsFlameAndGlowsWhileLit) {
    const String rest = String(u"skeleton: 'candleOut' skeletonLit: 'candleWithFlame' skeletonUnlit: 'candleOut' "
                               u"skeletonGlow: 'candleGlow' ") +
                        LIGHT_HOOKS;
    auto& candle = add<item::ItemCandle>(kind(u"candle", u"candle", rest.text()));
    // The candle kind names no particle system.
    EXPECT_FALSE(candle.hasParticleSystem());
    const std::size_t unlit = quadsDrawn(candle);
    candle.onClick(Vector2D(400, 300));
    EXPECT_TRUE(candle.isLit());
    EXPECT_EQ(candle.skeletonName(), Symbol(u"candleWithFlame"));
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"light"});
    // The light hook's worldPosition is the flame node's position, 30 above the root, rather than
    // the candle's position.
    expectNear(g_recordedCalls[0].point(u"worldPosition"), candle.nodePosition(Symbol(u"flame")));
    EXPECT_NE(candle.nodePosition(Symbol(u"flame")), candle.position());
    EXPECT_EQ(quadsDrawn(candle), 1u) << "the flame skeleton shows nothing; the glow one quad";
    candle.onClick(Vector2D(400, 300));
    EXPECT_EQ(candle.skeletonName(), Symbol(u"candleOut"));
    // Putting the candle out returns it to the quad count it had before lighting.
    EXPECT_EQ(quadsDrawn(candle), unlit) << "no glow once put out";
    EXPECT_TRUE(candle.isTinted());
}

TEST_F(FlameTest, AFireworkFiresAfterItsFuseAndExplodesWhenItsParticlesAreDone) {
    const String rest = String(u"skeleton: 'firework' particleSystem: 'rockets' ") + LIGHT_HOOKS;
    auto& firework = add<item::ItemFirework>(kind(u"firework", u"firework", rest.text()));
    // A fuse exists although this kind names only 'rockets'.
    ASSERT_NE(firework.fuse(), nullptr);
    EXPECT_EQ(firework.state(), item::ItemFirework::IDLE);
    // A full second of updates without a click leaves the firework idle.
    firework.update(1.0f);
    EXPECT_EQ(firework.state(), item::ItemFirework::IDLE) << "it waits for a click";

    // Unlike a campfire, a click on a firework returns true. Repeating the click neither relights
    // it nor runs light again.
    EXPECT_TRUE(firework.onClick(Vector2D(400, 300)));
    EXPECT_EQ(firework.state(), item::ItemFirework::BURNING_FUSE);
    EXPECT_TRUE(firework.onClick(Vector2D(400, 300))) << "a second click changes nothing";
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"light"});
    // 19 frames of 0.1 s make 1.9 s, short of the 2 s fuse. The following 0.2 s brings it to 2.1
    // s, which fires the firework and runs the fire hook.
    for (int frame = 0; frame < 19; ++frame) firework.update(0.1f);
    EXPECT_EQ(firework.state(), item::ItemFirework::BURNING_FUSE) << "the fuse burns for 2 s";
    firework.update(0.2f);
    EXPECT_EQ(firework.state(), item::ItemFirework::FIRED);
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"light", "fire"}));
    EXPECT_FALSE(firework.isMarkedForRemoval()) << "its rockets still fly";

    // The loop is capped at 10 frames (1 s). The two rockets particles, living 0.5 s with no more
    // allowed, end within that time. The explode hook then runs, and the firework is marked for
    // removal.
    for (int frame = 0; frame < 10 && !firework.isMarkedForRemoval(); ++frame) firework.update(0.1f);
    EXPECT_TRUE(firework.isMarkedForRemoval());
    EXPECT_TRUE(firework.particleSystem()->isDone());
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"light", "fire", "explode"}));
    // One more update after removal is marked must not run explode again.
    firework.update(0.1f);
    EXPECT_EQ(recordedNames().size(), 3u) << "it explodes once";
}

TEST_F(FlameTest, AFireworkOfEndlessRocketsNeverExplodes) {
    // 'fire' has no particle limit, so its particle system never finishes.
    auto& firework = add<item::ItemFirework>(kind(u"endless", u"firework", u"particleSystem: 'fire'"));
    firework.onClick(Vector2D(400, 300));
    // 60 frames make 6 s, well past the 2 s fuse. The firework has fired but never explodes.
    for (int frame = 0; frame < 60; ++frame) firework.update(0.1f);
    EXPECT_EQ(firework.state(), item::ItemFirework::FIRED);
    EXPECT_FALSE(firework.isMarkedForRemoval());
}

TEST_F(FlameTest, KindsWithoutParticlesSkipTheirFlames) {
    // Without a particle system, a campfire still lights and goes out on clicks.
    auto& fire = add<item::ItemCampfire>(kind(u"bare", u"campfire", LIGHT_HOOKS));
    fire.onClick(Vector2D(400, 300));
    fire.update(0.1f);
    EXPECT_TRUE(fire.isLit());
    EXPECT_EQ(quadsDrawn(fire), 2u) << "the lit look and the glow";
    fire.onClick(Vector2D(400, 300));
    EXPECT_FALSE(fire.isLit());

    auto& firework = add<item::ItemFirework>(kind(u"dud", u"firework", LIGHT_HOOKS));
    // The campfire above already recorded a light call, so the list is cleared before the firework
    // is tested.
    g_recordedCalls.clear();
    firework.onClick(Vector2D(400, 300));
    // 21 frames make 2.1 s, past the fuse. With no particles to wait for, fire and explode run
    // together.
    for (int frame = 0; frame < 21; ++frame) firework.update(0.1f);
    EXPECT_TRUE(firework.isMarkedForRemoval()) << "it explodes as it fires";
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"light", "fire", "explode"}));
}

}  // namespace

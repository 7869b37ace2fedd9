// Lanterns and moai: a lantern that does not float never moves; a click lights
// it (untinted, with its glow) or puts it out (tinted like any item); a click
// pushes a floating one away from the pointer by 3.3 along normalise(d.x, d.y,
// +-5); every click on a moai restarts its animation and runs "activate".

#include <gtest/gtest.h>

#include <memory>

#include "island/Island.h"
#include "item/FoodItemTesting.h"
#include "item/ItemLantern.h"
#include "item/ItemMoai.h"
#include "math/Atom3D.h"
#include "math/Structure3D.h"

namespace {

using namespace food_item_testing;
using math::Vector2D;
using math::Vector3D;

// Every skeleton lasts 1 s; 'lamp' draws a 10 by 10 billboard and records a 'light' call, while
// 'buoy' floats with density 0.5 and radius 10.
class LanternTest : public FoodItemFixture {
protected:
    void SetUp() override {
        FoodItemFixture::SetUp();
        skeletonLasting(u"glow", 1.0f);
        skeletonLasting(u"lampLit", 1.0f);
        skeletonLasting(u"lampUnlit", 1.0f);
        kindFrom(u"( name: 'lamp' type: 'lantern' billboard: ( texture: 'dot' size: [ 10 10 ] ) "
                 u"skeletonLit: 'lampLit' skeletonUnlit: 'lampUnlit' skeletonGlow: 'glow' "
                 u"scripts: ( light: { 'light' recordCall } ) )");
        kindFrom(u"( name: 'buoy' type: 'lantern' floating: 'true' density: 0.5 radius: 10 )");
    }
    // The island owns the lantern once inserted; the cast gives null if the kind made some other
    // item type.
    item::ItemLantern* placeLantern(const char16_t* kind, const Vector3D& at) {
        item::Item* made = newItem(kind, at);
        island->insertObject(made);
        return dynamic_cast<item::ItemLantern*>(made);
    }
    // The colours of the quads the main pass draws.
    static std::vector<Color> drawnColors(item::Item& item) {
        QuadRecorder canvas;
        item.render3D(canvas, Symbol());
        std::vector<Color> colors;
        for (const DrawnQuad& quad : canvas.drawnQuads()) colors.push_back(quad.color);
        return colors;
    }
};

TEST_F(LanternTest, ALanternThatDoesNotFloatNeverMoves) {
    const Vector3D inTheAir(-100, 60, -50);
    item::ItemLantern* lamp = placeLantern(u"lamp", inTheAir);
    ASSERT_NE(lamp, nullptr);
    // A lantern that does not float gets no physics body.
    EXPECT_EQ(lamp->body(), nullptr);
    step(*lamp, 60, 1.0f / 30.0f);
    // A click 5 pixels off its centre, then play mode and a further second of steps, still leave
    // it exactly in place.
    lamp->onClick(island->camera().project(lamp->position()) + Vector2D(5, 5));
    lamp->onPlayMode();
    step(*lamp, 30, 1.0f / 30.0f);
    EXPECT_EQ(lamp->position(), inTheAir);
}

TEST_F(LanternTest, AClickLightsOrPutsOutAndOnlyTheUnlitLanternIsTinted) {
    item::ItemLantern* lamp = placeLantern(u"lamp", Vector3D(-100, -40, -50));
    // A 0.25 grey tint, so a tinted quad shows a red of 0.25 and an untinted one shows 1.
    lamp->setTint(Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_FALSE(lamp->isLit());
    ASSERT_EQ(drawnColors(*lamp).size(), 1u);
    // Each call of drawnColors renders the lamp again into a fresh recorder.
    EXPECT_NEAR(drawnColors(*lamp)[0].m_r, 0.25f, 0.01f) << "unlit: in the island's light";

    lamp->onClick(Vector2D(0, 0));
    EXPECT_TRUE(lamp->isLit());
    EXPECT_FALSE(lamp->isTinted());
    EXPECT_EQ(lamp->skeletonName(), Symbol(u"lampLit"));
    // Lighting runs the 'light' hook once.
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"light"});
    const std::vector<Color> lit = drawnColors(*lamp);
    ASSERT_EQ(lit.size(), 2u) << "the lantern and its glow";
    for (const Color& color : lit) EXPECT_NEAR(color.m_r, 1.0f, 0.01f) << "lit: untinted";

    lamp->onClick(Vector2D(0, 0));
    EXPECT_FALSE(lamp->isLit());
    EXPECT_TRUE(lamp->isTinted());
    EXPECT_EQ(lamp->skeletonName(), Symbol(u"lampUnlit"));
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"light"}) << "putting out runs no hook";
    EXPECT_EQ(drawnColors(*lamp).size(), 1u);
}

TEST_F(LanternTest, AClickPushesAFloatingLanternAwayFromThePointer) {
    // The animal area's centre lies at z = -100: a lantern in front of it is
    // pushed backwards (z -5), one behind it forwards (z +5).
    const struct {
        float z;
        float pushZ;
    } cases[] = {{-50.0f, -5.0f}, {-150.0f, 5.0f}};
    for (const auto& c : cases) {
        item::ItemLantern* buoy = placeLantern(u"buoy", Vector3D(100, 0, c.z));
        ASSERT_NE(buoy->body(), nullptr);
        // The pointer sits 30 left of and 40 off the buoy's projection in screen y; e.g. at z -50
        // the push is (30, -40, -5) normalised to length 50.25 and scaled by 3.3, about (1.97,
        // -2.63, -0.33).
        const Vector2D click = island->camera().project(buoy->position()) + Vector2D(-30, 40);
        buoy->onClick(click);
        const physics::Atom3D& ball = *buoy->body()->atom(0);
        Vector3D expected(30, -40, c.pushZ);
        expected.normalize();
        expected *= 3.3f;
        // The push shows as the ball's change from its previous to its current position.
        expectNear(ball.position - ball.previousPosition, expected);
        // Removing the buoy lets the next case start from a fresh one.
        island->removeObject(buoy);
    }
}

TEST_F(LanternTest, AFloatingLanternMovesUnlessHeld) {
    item::ItemLantern* buoy = placeLantern(u"buoy", Vector3D(100, 80, -50));
    // The ball's radius comes from the kind's radius of 10.
    EXPECT_NEAR(buoy->body()->atom(0)->radius, 10.0f, 1e-4f);
    buoy->setHeld(true);
    step(*buoy, 10, 1.0f / 30.0f);
    // Held, it does not move over ten steps, exactly.
    EXPECT_EQ(buoy->position(), Vector3D(100, 80, -50));
    buoy->setPosition(Vector3D(120, 80, -50));
    expectNear(buoy->body()->atom(0)->position, Vector3D(120, 80, -50));  // the ball goes along
    buoy->setHeld(false);
    step(*buoy, 10, 1.0f / 30.0f);
    EXPECT_LT(buoy->position().y, 80.0f) << "it falls towards the sea";
    expectNear(buoy->position(), buoy->body()->atom(0)->position);
}

TEST_F(LanternTest, EveryClickOnAMoaiRestartsItsAnimation) {
    // The animation lasts 2 s, so after 0.75 s it is mid-way and a restart to 0 can be seen.
    skeletonLasting(u"moaiWake", 2.0f);
    kindFrom(u"( name: 'head' type: 'moai' skeletonActivate: 'moaiWake' "
             u"scripts: ( activate: { 'activate' recordCall } ) )");
    std::unique_ptr<item::Item> head(newItem(u"head", Vector3D(-100, -40, -50)));
    ASSERT_NE(dynamic_cast<item::ItemMoai*>(head.get()), nullptr);
    // The second click comes 0.75 s after the first, while that animation still runs.
    for (int click = 1; click <= 2; ++click) {
        head->update(0.75f);
        head->onClick(Vector2D(0, 0));
        EXPECT_EQ(head->skeletonName(), Symbol(u"moaiWake"));
        EXPECT_EQ(head->animationTime(), 0.0f) << "click " << click;
        // Each click adds one 'activate' call: one after the first click, two after the second.
        EXPECT_EQ(recordedNames(), std::vector<std::string>(click, "activate"));
    }
}

}  // namespace

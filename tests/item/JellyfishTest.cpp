// Jellyfish: the swim band and the faster way back into it, the pulse after a
// click, the dance, the glowing skeletons above the raise line, and a camera
// ray that misses the jellyfish plane.

#include <cmath>

#include "QuestItemTesting.h"
#include "item/ItemJellyfish.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "support/TestSupport.h"
#include "video/Camera.h"

namespace {

using item::ItemJellyfish;
using math::Vector3D;

// Adds a jellyfish kind to the shared quest-item fixture. Every test places its jellyfish at z =
// -100 so that band and skeleton positions come from the same depth.
class JellyfishTest : public quest_item_testing::QuestItemFixture {
protected:
    void SetUp() override {
        QuestItemFixture::SetUp();
        // The name must be registered before kind() can build a jellyfish kind from it.
        registerType(u"jellyfish", &item::ItemJellyfishDefinition::make);
    }
    ItemJellyfish& addJellyfish(const Vector3D& at) {
        // The kind's property string turns off freeFall and freeResolveUp, so the jellyfish stays
        // where the test puts it.
        return addItem<ItemJellyfish>(kind(u"jellyfish", u"jellyfish", u"freeFall: 'false' freeResolveUp: 'false'"), at);
    }
    // The world point at depth z under the screen point.
    Vector3D worldAt(float x, float y, float z) {
        // A plane at constant z with normal +z. The camera ray is cut at the jellyfish's depth.
        const math::Plane plane(Vector3D(0, 0, z), Vector3D(0, 0, 1));
        Vector3D hit;
        float t = 0.0f;
        // The result of intersectSegment is ignored, so callers pass only screen points whose rays
        // reach the plane.
        plane.intersectSegment(island->camera().unproject(math::Vector2D(x, y)), hit, t);
        return hit;
    }
};

TEST_F(JellyfishTest, TheSwimBandIsTheScreenBandFrom30To770And200To340) {
    ItemJellyfish& jellyfish = addJellyfish(Vector3D(0, 0, -100));
    const math::Rectangle band = jellyfish.swimBand();
    // The corners 30,200 and 770,340 are unprojected at the jellyfish's depth. min and max are
    // used because the screen and world y axes need not point the same way.
    const Vector3D a = worldAt(30, 200, -100), b = worldAt(770, 340, -100);
    EXPECT_NEAR(band.m_x, std::min(a.x, b.x), 1e-2f);
    EXPECT_NEAR(band.m_x + band.m_w, std::max(a.x, b.x), 1e-2f);
    EXPECT_NEAR(band.m_y, std::min(a.y, b.y), 1e-2f);
    EXPECT_NEAR(band.m_y + band.m_h, std::max(a.y, b.y), 1e-2f);
}

TEST_F(JellyfishTest, OutsideTheBandItWandersFourTimesFaster) {
    ItemJellyfish& jellyfish = addJellyfish(Vector3D(0, 0, -100));
    const math::Rectangle band = jellyfish.swimBand();
    const struct {
        Vector3D at;
        float factor;
    } cases[] = {{Vector3D(band.m_x + band.m_w * 0.5f, band.m_y + band.m_h * 0.5f, -100), 1.0f},
                 {Vector3D(band.m_x + band.m_w * 0.5f, band.m_y - 300.0f, -100), 4.0f}};
    for (const auto& c : cases) {
        jellyfish.setPosition(c.at);
        // Rebuilds the path from the new position so the previous case's path does not carry over.
        jellyfish.resetPath();
        // Travelled along a curve: the straight step is at most the distance.
        float travelled = 0.0f;
        // Ten frames of 0.1 s make 1 s. The bounds allow up to 3 units per second inside the band.
        // For example, factor 4 needs a travelled length in (6, 12].
        for (int frame = 0; frame < 10; ++frame) {
            const Vector3D before = jellyfish.position();
            jellyfish.update(0.1f);
            EXPECT_LT((jellyfish.position() - c.at).length(), 20.0f) << "no jump";
            travelled += (jellyfish.position() - before).length();
        }
        EXPECT_LE(travelled, 3.0f * c.factor * 1.0f + 1e-3f) << c.factor;
        EXPECT_GT(travelled, 3.0f * c.factor * 0.5f) << c.factor;
    }
}

TEST_F(JellyfishTest, AfterAClickItKeepsStillThenPulsesUpThenSlowsDown) {
    ItemJellyfish& jellyfish = addJellyfish(Vector3D(0, 0, -100));
    EXPECT_FALSE(jellyfish.onClick(math::Vector2D(400, 300))) << "the item's click is not consumed";
    ASSERT_EQ(jellyfish.state(), ItemJellyfish::PULSE);
    const float dt = 0.05f;
    Vector3D before = jellyfish.position();
    // Still for 0.35 s.
    while (jellyfish.timeInState() + dt < 0.35f) {
        jellyfish.update(dt);
        EXPECT_EQ(jellyfish.position(), before) << jellyfish.timeInState();
    }
    // Then 2.0 per update, whatever dt, along the tilted up direction.
    jellyfish.update(dt);
    jellyfish.update(dt);
    // Runs while timeInState is below 0.65 s. Each 1/60 s step must move exactly 2.0 and report a
    // speed of 2.0.
    while (jellyfish.timeInState() + 1.0f < 1.65f) {
        before = jellyfish.position();
        const math::Vector3D velocity = jellyfish.velocity();
        jellyfish.update(1.0f / 60.0f);
        EXPECT_NEAR((jellyfish.position() - before).length(), 2.0f, 1e-3f);
        EXPECT_NEAR(velocity.length(), 2.0f, 1e-3f);
        EXPECT_GT(jellyfish.position().y, before.y) << "tilted at most 30 degrees from up";
        if (jellyfish.timeInState() > 1.0f) break;
    }
    while (jellyfish.timeInState() < 1.65f) jellyfish.update(dt);
    const float speed = jellyfish.velocity().length();
    jellyfish.update(dt);
    EXPECT_NEAR(jellyfish.velocity().length(), speed * 0.85f, 1e-3f);
    // Allows up to 200 steps of 0.05 s, that is 10 s, for the pulse to end.
    for (int frame = 0; frame < 200 && jellyfish.state() == ItemJellyfish::PULSE; ++frame) jellyfish.update(dt);
    EXPECT_EQ(jellyfish.state(), ItemJellyfish::WANDER);
}

TEST_F(JellyfishTest, ClicksDuringAPulseOrADanceStartNothing) {
    ItemJellyfish& jellyfish = addJellyfish(Vector3D(0, 0, -100));
    jellyfish.onClick(math::Vector2D());
    jellyfish.update(0.5f);
    jellyfish.onClick(math::Vector2D());
    EXPECT_EQ(jellyfish.state(), ItemJellyfish::PULSE);
    // The second click at 0.5 s left timeInState unchanged, so it did not restart the pulse.
    EXPECT_FLOAT_EQ(jellyfish.timeInState(), 0.5f) << "the pulse did not start again";
    jellyfish.setSpecial(true);
    jellyfish.startDance();
    EXPECT_FALSE(jellyfish.isSpecial()) << "dancing makes it ordinary";
    jellyfish.onClick(math::Vector2D());
    EXPECT_EQ(jellyfish.state(), ItemJellyfish::DANCE);
}

TEST_F(JellyfishTest, ADancerFollowsItsTargetAt250PerSecond) {
    ItemJellyfish& jellyfish = addJellyfish(Vector3D(0, 0, -100));
    jellyfish.startDance();
    jellyfish.setTarget(Vector3D(0, 100, -100));
    // At 250 per second, 0.2 s moves 50 of the 100 toward the target.
    jellyfish.update(0.2f);
    EXPECT_NEAR(jellyfish.position().y, 50.0f, 1e-3f);
    // 0.4 s would allow 100 more, but only 50 remain. The exact equality checks that it stops on
    // the target without overshooting.
    jellyfish.update(0.4f);
    EXPECT_EQ(jellyfish.position(), Vector3D(0, 100, -100));
}

TEST_F(JellyfishTest, GlowingSkeletonsExactlyAboveTheRaiseLineAndWhileDancing) {
    ItemJellyfish& jellyfish = addJellyfish(Vector3D(0, 0, -100));
    const struct {
        float screenY;
        std::int32_t state;
        const char16_t* skeleton;
    } cases[] = {{399.0f, ItemJellyfish::WANDER, u"jellyfishFloat"},
                 {401.0f, ItemJellyfish::WANDER, u"jellyfishFloatGlow"},
                 {399.0f, ItemJellyfish::PULSE, u"jellyfishSwim"},
                 {401.0f, ItemJellyfish::PULSE, u"jellyfishSwimGlow"},
                 {100.0f, ItemJellyfish::DANCE, u"jellyfishFloatGlow"},
                 {500.0f, ItemJellyfish::DANCE, u"jellyfishFloatGlow"}};
    for (const auto& c : cases) {
        jellyfish.setState(c.state);
        jellyfish.setPosition(worldAt(400, c.screenY, -100));
        // A jellyfish counts as raised only when its screen y is strictly below the line.
        EXPECT_EQ(jellyfish.isRaised(), c.screenY > ItemJellyfish::raiseLineY) << c.screenY;
        EXPECT_EQ(jellyfish.currentSkeleton(), Symbol(c.skeleton)) << c.screenY << " " << c.state;
    }
}

TEST_F(JellyfishTest, ARayMissingThePlaneWarnsAndKeepsItWhereItIs) {
    ItemJellyfish& jellyfish = addJellyfish(Vector3D(0, 0, -100));
    // With the camera moved, the unprojected ray cannot reach the plane at z = -100.
    island->camera().setPosition(Vector3D(0, 0, -1000));  // the plane now lies behind the camera
    testing_support::CaptureStream warnings;
    jellyfish.update(0.1f);
    const std::string text = warnings.text();
    EXPECT_NE(text.find("misses the jellyfish plane"), std::string::npos);
    // After the warning, the position stays finite and within 1 of its starting x.
    EXPECT_TRUE(std::isfinite(jellyfish.position().x));
    EXPECT_NEAR(jellyfish.position().x, 0.0f, 1.0f);
}

}  // namespace

// The jellyfish dance quest: the line's fade and hue, the wait until every
// jellyfish is above the line, the dance in a circle until the path animation
// ends, the admire scene, a restart that must wait for the task's new
// jellyfish, and a camera ray that misses the dance plane.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interaction/DirectorJellyfishDance.h"
#include "interaction/GlowQuestTesting.h"
#include "item/ItemJellyfish.h"
#include "item/QuestItemTesting.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "video/Camera.h"

namespace glow_quest_testing {

namespace {

using item::ItemJellyfish;
using math::Vector2D;
using math::Vector3D;

// Jellyfish items are registered and a free-floating jellyfish kind is defined for every test.
class JellyfishDanceTest : public GlowQuestFixture<quest_item_testing::QuestItemFixture> {
protected:
    void SetUp() override {
        GlowQuestFixture::SetUp();
        registerType(u"jellyfish", &item::ItemJellyfishDefinition::make);
        jellyfishKind = &kind(u"jellyfish", u"jellyfish", u"freeFall: 'false' freeResolveUp: 'false'");
    }
    // A jellyfish at depth -100 under the screen point.
    ItemJellyfish& jellyfishAt(float x, float y) {
        // Each jellyfish keeps itself in view until the quest takes it over.
        ItemJellyfish& made = addItem<ItemJellyfish>(*jellyfishKind, worldAt(x, y));
        EXPECT_TRUE(made.keepsInView());
        return made;
    }
    // Casts the camera ray through the screen point onto the plane z = −100. In these tests the
    // plane lies in front of the camera, so the ray hits it.
    Vector3D worldAt(float x, float y) {
        const math::Plane plane(Vector3D(0, 0, -100), Vector3D(0, 0, 1));
        Vector3D hit;
        float t = 0.0f;
        plane.intersectSegment(island->camera().unproject(Vector2D(x, y)), hit, t);
        return hit;
    }
    interaction::DirectorJellyfishDance& quest() {
        return useQuest<interaction::DirectorJellyfishDance>(u"jellyfishDance",
                                                             &interaction::DirectorJellyfishDance::make);
    }
    item::ItemDefinition* jellyfishKind = nullptr;
};

TEST_F(JellyfishDanceTest, TheLineFadesInFromTwoToTwoAndAHalfSecondsAndCyclesItsHueEvery3Point6) {
    const struct {
        float t, alpha, hue;
    } cases[] = {{0.0f, 0.0f, 0.0f},    {1.0f, 0.0f, 100.0f}, {2.0f, 0.0f, 200.0f}, {2.25f, 0.5f, 225.0f},
                 {2.5f, 1.0f, 250.0f},  {3.0f, 1.0f, 300.0f}, {3.6f, 1.0f, 0.0f},   {5.4f, 1.0f, 180.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(interaction::DirectorJellyfishDance::lineAlpha(c.t), c.alpha, 1e-4f) << c.t;
        const float hue = interaction::DirectorJellyfishDance::lineHue(c.t);
        // Adding 0.01 before fmod makes a hue just under 360 wrap to 0, so the 3.6 s case compares
        // as 0.
        EXPECT_NEAR(std::fmod(hue + 1e-2f, 360.0f), c.hue + 1e-2f, 1e-2f) << c.t;
    }
}

TEST_F(JellyfishDanceTest, TheDanceWaitsForEveryJellyfishAboveTheLine) {
    // Screen y 450 puts a jellyfish above the line and 350 below it.
    ItemJellyfish& high = jellyfishAt(400, 450);
    ItemJellyfish& low = jellyfishAt(300, 350);
    ASSERT_TRUE(high.isRaised());
    ASSERT_FALSE(low.isRaised());
    interaction::DirectorJellyfishDance& dance = quest();
    EXPECT_FALSE(high.keepsInView()) << "the quest's jellyfish may leave the view";
    dance.update(0.1f);
    EXPECT_EQ(dance.state(), 0);

    // One raised and lowered again before the other: still waiting.
    low.setPosition(worldAt(300, 450));
    high.setPosition(worldAt(400, 350));
    dance.update(0.1f);
    EXPECT_EQ(dance.state(), 0);

    // Once both are above the line, the same update starts the dance and puts both in DANCE.
    high.setPosition(worldAt(400, 450));
    dance.update(0.1f);
    EXPECT_EQ(dance.state(), 1);
    EXPECT_EQ(high.state(), ItemJellyfish::DANCE);
    EXPECT_EQ(low.state(), ItemJellyfish::DANCE);
}

TEST_F(JellyfishDanceTest, DancersCircleOneCentreUntilThePathEndsThenTheMonkeyAdmires) {
    // The dance path lasts 1 s here.
    skeletonLasting(u"jellyfishDancePath", 1.0f);
    ItemJellyfish& one = jellyfishAt(200, 450);
    ItemJellyfish& two = jellyfishAt(600, 500);
    interaction::DirectorJellyfishDance& dance = quest();
    dance.update(0.1f);
    ASSERT_EQ(dance.state(), 1);

    dance.update(0.5f);
    // Two dancers at one depth sit opposite each other on a circle of radius 100.
    EXPECT_NEAR((one.target() - two.target()).length(), 200.0f, 1e-2f);
    EXPECT_FLOAT_EQ(one.target().z, one.position().z);
    EXPECT_EQ(dance.state(), 1);

    g_glowWarnings.clear();
    // 0.5 + 0.6 = 1.1 s passes the 1 s path, so the admire scene starts.
    dance.update(0.6f);
    EXPECT_EQ(dance.state(), 2);
    // No animal is on this island: the monkey's request and the three celebrations are reported.
    EXPECT_EQ(warningsWith("requestInteraction( queryAdmireJellyfish, InteractionArgsAnimal( monkey() ), "
                           "INTERRUPT_DIRECTOR )")
                  .size(),
              1u);
    EXPECT_EQ(warningsWith("queryCelebrate").size(), 3u);
    std::vector<island::Object*> framed;
    // The admire scene frames both jellyfish in the order they were placed.
    dance.admiredItems(framed);
    EXPECT_EQ(framed, (std::vector<island::Object*>{&one, &two}));

    // complete() marks the jellyfish for removal, and admiredItems then refills framed with
    // nothing.
    dance.complete();
    EXPECT_EQ(dance.state(), 3);
    EXPECT_TRUE(one.isMarkedForRemoval());
    dance.admiredItems(framed);
    EXPECT_TRUE(framed.empty());
}

TEST_F(JellyfishDanceTest, WithoutJellyfishTheDanceStartsAtOnce) {
    skeletonLasting(u"jellyfishDancePath", 1.0f);
    interaction::DirectorJellyfishDance& dance = quest();
    // Nothing needs raising, so the first update starts the dance. The path's time counts from the
    // next update, and ending needs time strictly past 1 s.
    dance.update(0.1f);
    EXPECT_EQ(dance.state(), 1);
    dance.update(1.0f);
    EXPECT_EQ(dance.state(), 1) << "the path lasts exactly as long";
    dance.update(0.1f);
    EXPECT_EQ(dance.state(), 2);
}

TEST_F(JellyfishDanceTest, ARestartWaitsForTheTasksNewJellyfishInsteadOfDancingWithNone) {
    ItemJellyfish& first = jellyfishAt(400, 350);
    interaction::DirectorJellyfishDance& dance = quest();
    dance.update(0.1f);
    // begin() marks the old jellyfish for removal, and the purge deletes it. A quest left with no
    // jellyfish must not count as danced.
    dance.begin();
    EXPECT_TRUE(first.isMarkedForRemoval());
    island->purge();
    dance.update(0.1f);
    EXPECT_EQ(dance.state(), 0) << "an emptied quest is no quest won";

    // A jellyfish added later is taken in by the next update and loses keepsInView. Raising it is
    // what starts the dance.
    ItemJellyfish& again = jellyfishAt(400, 350);
    dance.update(0.1f);
    EXPECT_EQ(dance.state(), 0);
    EXPECT_EQ(dance.jellyfish(), (std::vector<ItemJellyfish*>{&again}));
    EXPECT_FALSE(again.keepsInView());
    again.setPosition(worldAt(400, 450));
    dance.update(0.1f);
    EXPECT_EQ(dance.state(), 1);
}

TEST_F(JellyfishDanceTest, ARayMissingTheDancePlaneWarnsAndKeepsTheJellyfishsPosition) {
    const Vector3D depth(10, 20, -100);
    // The point is normally the screen point cast onto the plane at the given depth, so it differs
    // from depth.
    EXPECT_NE(interaction::DirectorJellyfishDance::danceCentrePoint(depth, Vector2D(400, 300)), depth);
    // Moving the camera to z = −1000 puts the plane at z = −100 behind it. The ray misses, and
    // depth comes back unchanged with one warning.
    island->camera().setPosition(Vector3D(0, 0, -1000));  // the plane now lies behind the camera
    g_glowWarnings.clear();
    EXPECT_EQ(interaction::DirectorJellyfishDance::danceCentrePoint(depth, Vector2D(400, 300)), depth);
    EXPECT_EQ(warningsWith("misses the dance plane").size(), 1u);
}

}  // namespace

}  // namespace glow_quest_testing

// The bottle: where it starts when play begins, hanging upright while held,
// falling and floating, the kick of a click and which bounces run its hook.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemBottle.h"
#include "item/ItemDatabase.h"
#include "item/ItemTypes.h"
#include "math/Atom3D.h"
#include "math/Bounce.h"
#include "support/TestSupport.h"
#include "video/Camera.h"

namespace {

using namespace island_testing;
using item::ItemBottle;
using math::Vector2D;
using math::Vector3D;

// Registers the bottle type and a definition with radius 10, height 30 and bounce 0.5 before each
// test, and gives it an onBounce hook that records a call named 'onBounce'. The numbers the tests
// check (10, 40, the 30 between atoms) come from this radius and height.
class BottleTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        // The type must be registered before createDefinition reads 'type: bottle'. TearDown
        // unregisters it, so tests that run later do not see it.
        item::registerItemType(Symbol(u"bottle"), &item::ItemBottleDefinition::make);
        item::ItemDatabase::instance().createDefinition(
            value(u"( name: 'bottle' type: 'bottle' radius: 10 height: 30 bounce: 0.5 impostorFormat: \"bottle%02d\" "
                  u"  scripts: ( onBounce: { 'onBounce' recordCall } ) )")
                .dictionary());
    }
    void TearDown() override {
        item::unregisterItemType(Symbol(u"bottle"));
        ItemFixture::TearDown();
    }
    ItemBottle& addBottle(const Vector3D& at) {
        auto* bottle = dynamic_cast<ItemBottle*>(newItem(u"bottle", at));
        EXPECT_NE(bottle, nullptr);
        // The bottle is inserted into the island so that it uses the island's sea and camera.
        island->insertObject(bottle);
        return *bottle;
    }
    // The body keeps each atom's current and previous positions, so their difference is the atom's
    // displacement per step, which the tests treat as its velocity.
    static Vector3D velocity(const ItemBottle& bottle, unsigned atom) {
        const physics::Atom3D& a = *bottle.body().atom(atom);
        return a.position - a.previousPosition;
    }
};

TEST_F(BottleTest, PlayBeginsWithTheBottleAtRestOnTheSurface) {
    // Over the lagoon (the sea at 0) and high above the sand: both rest on
    // the sea line, which lies above the sea floor everywhere.
    for (const Vector3D& at : {Vector3D(100, 80, -100), Vector3D(-100, -30, -100)}) {
        ItemBottle& bottle = addBottle(at);
        // A launch velocity is set first, so that the zero velocities checked below show that
        // onPlayMode discards it.
        bottle.launch(Vector3D(3, 4, 5));
        bottle.onPlayMode();
        // The x and z of the start point are kept, while the base atom is raised or lowered to y
        // 10 (one radius above the sea line at 0). The top atom goes to 10 + 30 = 40.
        expectNear(bottle.body().atom(0)->position, Vector3D(at.x, 10, at.z));
        expectNear(bottle.body().atom(1)->position, Vector3D(at.x, 40, at.z));
        expectNear(velocity(bottle, 0), Vector3D());
        expectNear(velocity(bottle, 1), Vector3D());
        // The bottle's position is its base atom (atom 0).
        EXPECT_EQ(bottle.position(), bottle.body().atom(0)->position);
    }
}

TEST_F(BottleTest, AHeldBottleHangsUprightAndFallsWhenLetGo) {
    // Over the lagoon.
    ItemBottle& bottle = addBottle(Vector3D(100, 100, -100));
    bottle.setHeld(true);
    // While held, setPosition places the base atom at the point and stands the top atom one height
    // above it: 150 + 30 = 180.
    bottle.setPosition(Vector3D(150, 150, -100));
    expectNear(bottle.body().atom(1)->position, Vector3D(150, 180, -100));
    // Ten updates while held leave the base where it was put, and record no hook calls.
    for (int frame = 0; frame < 10; ++frame) bottle.update(0.033f);
    expectNear(bottle.body().atom(0)->position, Vector3D(150, 150, -100));
    EXPECT_TRUE(recordedNames().empty());

    bottle.setHeld(false);
    // 120 frames of 0.033 s give about 4 s of falling after release, enough to reach the water.
    for (int frame = 0; frame < 120; ++frame) bottle.update(0.033f);
    EXPECT_LT(bottle.position().y, 20.0f) << "fallen to the sea";
    EXPECT_GT(bottle.position().y, -40.0f) << "above the sea floor";
    const std::vector<std::string> calls = recordedNames();
    // Reaching the water records an itemSplashDown call.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "itemSplashDown"), calls.end());
    // The two atoms stay the bottle's height (30) apart, within 0.5, after falling and floating.
    EXPECT_NEAR((bottle.body().atom(1)->position - bottle.body().atom(0)->position).length(), 30.0f, 0.5f);
}

// The format names the pictures by the view number alone: one that would
// read something else is reported once, and the bottle is drawn and hit
// without pictures.
TEST_F(BottleTest, AnImpostorFormatOfAnythingButOneIntegerIsReportedOnceAndNotUsed) {
    // A format is used only when it has exactly one plain integer conversion. An escaped '%%' does
    // not count. '%s', two conversions, none, '%ld' and a trailing '%' are all rejected.
    const struct {
        const char16_t* format;
        bool used;
    } cases[] = {
        {u"bottle%02d", true}, {u"100%% bottle%d", true}, {u"bottle%s", false}, {u"bottle%d%d", false},
        {u"bottle", false},    {u"bottle%ld", false},     {u"bottle%", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.format).toUtf8());
        // Each case reads a definition named 'odd' with only the format under test.
        std::u16string script = u"( name: 'odd' type: 'bottle' impostorFormat: \"" + std::u16string(c.format) + u"\" )";
        {
            // The capture holds the log output written while the definition is read. The word
            // impostorFormat must appear in it exactly when the format is rejected.
            testing_support::CaptureStream log;
            item::ItemDatabase::instance().createDefinition(value(script.c_str()).dictionary());
            const std::string text = log.text();
            EXPECT_EQ(text.find("impostorFormat") != std::string::npos, !c.used) << text;
        }
        const auto* kind =
            dynamic_cast<const item::ItemBottleDefinition*>(item::ItemDatabase::instance().definition(Symbol(u"odd")));
        ASSERT_NE(kind, nullptr);
        // An accepted format is kept as written, and a rejected one leaves the format empty.
        EXPECT_EQ(kind->impostorFormat().toUtf8(), c.used ? String(c.format).toUtf8() : std::string());
        // Only rejected formats go on to the drawing check.
        if (c.used) continue;
        auto* bottle = dynamic_cast<ItemBottle*>(newItem(u"odd", Vector3D(0, 0, -100)));
        ASSERT_NE(bottle, nullptr);
        island->insertObject(bottle);
        // This capture must stay empty, so the hit test below logs nothing. With no pictures, a
        // click at the bottle's own projected position does not hit it.
        testing_support::CaptureStream log;   // no picture is asked for
        EXPECT_FALSE(bottle->hitTest(island->camera().project(bottle->position())));
        EXPECT_EQ(log.text(), "");
    }
}

TEST_F(BottleTest, AClickKicksTheBottleAwayFromThePointer) {
    ItemBottle& bottle = addBottle(Vector3D(-100, 50, -100));
    // The click lands exactly on the bottle's projected position, so the pointer gives no sideways
    // direction.
    const Vector2D at = island->camera().project(bottle.position());
    bottle.onClick(at);
    const Vector3D kick = velocity(bottle, 0);
    EXPECT_FLOAT_EQ(kick.x, 0.0f);
    EXPECT_FLOAT_EQ(kick.y, 0.0f);
    // A click on the bottle itself kicks the base atom by 16.5 along z only. Its sign is left
    // open.
    EXPECT_NEAR(std::fabs(kick.z), 16.5f, 1e-3f) << "only along z";
    // The top atom gets half the base atom's kick.
    expectNear(velocity(bottle, 1), Vector3D(0, 0, kick.z / 2));

    // Clicking 30 pixels to the left pushes the bottle toward +x. The size of the kick stays 16.5,
    // so only its direction depends on the pointer.
    bottle.onClick(at + Vector2D(-30, 0));
    EXPECT_GT(velocity(bottle, 0).x, 0.0f) << "away from a click on its left";
    EXPECT_NEAR(velocity(bottle, 0).length(), 16.5f, 1e-3f);
}

TEST_F(BottleTest, OnlyHardBouncesRunTheHook) {
    ItemBottle& bottle = addBottle(Vector3D(-100, 50, -100));
    // Only speed 6 at angle 50 runs the hook. Speed 5 at 90, a fast 50 at 45 and a slow 4 at 10 do
    // not.
    const struct {
        float speed;
        float angle;
        bool runs;
    } cases[] = {{6, 50, true}, {5, 90, false}, {50, 45, false}, {4, 10, false}};
    for (const auto& c : cases) {
        // The recorded calls are cleared each round, so the count checked below belongs to this
        // bounce alone.
        g_recordedCalls.clear();
        // The bounce has no bodies. Only the speed, angle and normal set next are read by bounced.
        physics::Bounce bounce(nullptr, nullptr, 0);
        bounce.incomingSpeed = c.speed;
        bounce.angle = c.angle;
        bounce.normal = Vector3D(0, 1, 0);
        bottle.bounced(bounce);
        ASSERT_EQ(g_recordedCalls.size(), c.runs ? 1u : 0u) << c.speed << " " << c.angle;
        if (!c.runs) continue;
        // The contact point is one radius (10) below the bottle's position, against the upward
        // normal.
        expectNear(g_recordedCalls[0].point(u"contactWorldPosition"), bottle.position() - Vector3D(0, 10, 0));
        const Vector2D screen = island->camera().project(bottle.position() - Vector3D(0, 10, 0));
        // The screen position is stored as a 3D point, whose x and y must match the camera's
        // projection of the contact point.
        const Vector3D recorded = g_recordedCalls[0].point(u"contactScreenPosition");
        EXPECT_NEAR(recorded.x, screen.x, 1e-3f);
        EXPECT_NEAR(recorded.y, screen.y, 1e-3f);
    }
}

}  // namespace

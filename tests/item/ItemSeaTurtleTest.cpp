// The sea turtle: it swims in easing its speed up over the first 10 units and
// down over the last 10, then waits idle; it turns to its direction of travel
// and keeps its back up heading left; it is never saved; it carries a rider
// away; a camera whose ray misses its plane gives the origin with a warning.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Array.h"
#include "island/ItemTesting.h"
#include "item/ItemSeaTurtle.h"
#include "item/ItemSide.h"
#include "video/Camera.h"

namespace {

using namespace island_testing;
using item::ItemSeaTurtle;
using math::Vector2D;
using math::Vector3D;

// The turtle's kind, as the game data gives it, neither falls nor rests on the ground.
class ItemSeaTurtleTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        item::registerItemType(Symbol(u"seaTurtle"), &item::ItemSeaTurtleDefinition::make);
        // Both pictures: a 10 by 10 dot held 20 above the turtle's point.
        for (const char16_t* name : {u"itemTurtleSwim", u"itemTurtleIdle"})
            skeletonFrom(name,
                         u"( root: ( name: 'root' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) "
                         u"animation: ( channels: ( translationY: ( frames: [ ( time: 0 value: 20 ) "
                         u"( time: 1 value: 20 ) ] ) ) ) ) )");
        item::ItemDatabase::instance().createDefinition(value(u"( name: 'turtle' type: 'seaTurtle' freeFall: 'false' freeResolveUp: 'false' )").dictionary());
        turtle = static_cast<ItemSeaTurtle*>(newItem(u"turtle"));
        island->insertObject(turtle);
    }
    void TearDown() override {
        item::unregisterItemType(Symbol(u"seaTurtle"));
        ItemFixture::TearDown();
    }

    // The middle of the dot drawn, relative to the turtle's screen point.
    Vector2D drawnOffset() {
        QuadRecorder canvas;
        turtle->draw2D(canvas);
        const std::vector<DrawnQuad>& quads = canvas.drawnQuads();
        EXPECT_EQ(quads.size(), 1u);
        if (quads.empty()) return Vector2D();
        const math::Rectangle& r = quads.front().bounds;
        const Vector2D at = island->camera().project(turtle->position());
        return Vector2D(r.m_x + r.m_w / 2 - at.x, r.m_y + r.m_h / 2 - at.y);
    }

    ItemSeaTurtle* turtle = nullptr;  // the island's
};

TEST_F(ItemSeaTurtleTest, ItSwimsInEasingItsSpeedAtBothEndsThenWaitsIdle) {
    // The islands' view: from above the sea, looking down at it.
    island->camera().setPosition(Vector3D(0, 600, 700));
    island->camera().setForward(Vector3D(0, -0.643f, -0.766f));
    turtle->enter();
    expectNear(turtle->position(), ItemSeaTurtle::toSeaTurtlePlane(Vector2D(1000, 350)));
    const float length = turtle->pathLength();
    ASSERT_GT(length, 100.0f);

    const float dt = 0.01f;
    turtle->update(dt);
    EXPECT_NEAR(turtle->distance(), 5 * dt, 1e-5f) << "it starts at speed 5";
    for (int i = 0; i < 1000 && turtle->distance() < 5.0f; ++i) turtle->update(dt);
    float before = turtle->distance();
    turtle->update(dt);
    EXPECT_NEAR(turtle->distance() - before, (5 + 95 * before / 10) * dt, 1e-3f) << "half-way through speeding up";
    for (int i = 0; i < 1000 && turtle->distance() < 10.0f; ++i) turtle->update(dt);
    before = turtle->distance();
    turtle->update(dt);
    EXPECT_NEAR(turtle->distance() - before, 100 * dt, 1e-3f) << "full speed after 10 units";
    EXPECT_NEAR(turtle->rotation(), 180.0f, 0.5f) << "heading left";

    for (int i = 0; i < 10000 && length - turtle->distance() >= 5.0f; ++i) turtle->update(dt);
    before = turtle->distance();
    turtle->update(dt);
    EXPECT_NEAR(turtle->distance() - before, (5 + 95 * (length - before) / 10) * dt, 1e-3f) << "slowing down";
    EXPECT_EQ(turtle->state(), ItemSeaTurtle::SWIMMING);

    for (int i = 0; i < 100000 && turtle->state() == ItemSeaTurtle::SWIMMING; ++i) turtle->update(0.1f);
    EXPECT_EQ(turtle->state(), ItemSeaTurtle::WAITING);
    EXPECT_EQ(turtle->distance(), length);
    EXPECT_EQ(turtle->skeletonName(), Symbol(u"itemTurtleIdle"));
    expectNear(turtle->position(), ItemSeaTurtle::toSeaTurtlePlane(Vector2D(500, 350)), 0.01f);
    EXPECT_NEAR(turtle->position().y, 0.0f, 0.01f) << "on the sea's surface";
}

TEST_F(ItemSeaTurtleTest, HeadingLeftItIsDrawnFlippedSoItsBackStaysUp) {
    turtle->setPosition(Vector3D(-100, 0, -100));
    const struct {
        float degrees;
        bool flipped;
    } cases[] = {{0, false}, {90, false}, {91, true}, {180, true}, {269, true}, {270, false}};
    turtle->setRotation(0);
    const Vector2D upright = drawnOffset();
    ASSERT_GT(std::abs(upright.y), 1.0f);
    for (const auto& c : cases) {
        turtle->setRotation(c.degrees);
        const Vector2D offset = drawnOffset();
        // Turned about the screen's depth axis; flipping mirrors the picture's
        // height, so a turn by 180 keeps the dot where it was upright.
        const float radians = c.degrees * 3.14159265f / 180.0f;
        const float across = (c.flipped ? -1.0f : 1.0f) * upright.y;
        EXPECT_NEAR(offset.y, across * std::cos(radians), 0.05f) << c.degrees;
    }
}

// A click on the picture where it is drawn, flipped or not, finds the turtle;
// one on the other side of its point, where the picture is not, does not.
TEST_F(ItemSeaTurtleTest, AClickFindsItWhereItIsDrawnHeadingEitherWay) {
    turtle->setPosition(Vector3D(-100, 0, -100));
    for (const float degrees : {0.0f, 45.0f, 180.0f, 200.0f, 300.0f}) {
        turtle->setRotation(degrees);
        const Vector2D at = island->camera().project(turtle->position());
        const Vector2D offset = drawnOffset();
        EXPECT_TRUE(turtle->hitTest(at + offset)) << degrees;
        EXPECT_FALSE(turtle->hitTest(at - offset)) << degrees;
    }
}

TEST_F(ItemSeaTurtleTest, ItIsNeverSaved) {
    bang::Dictionary saved;
    island->write(saved);
    const bang::Token* objects = saved.lookup(Symbol(u"objects"));
    if (objects && objects->type() == bang::TYPE_ARRAY)
        for (unsigned i = 0; i < objects->array().size(); ++i) {
            const bang::Token* kind = objects->array().get(i).dictionary().lookup(Symbol(u"definition"));
            EXPECT_FALSE(kind && kind->symbol() == Symbol(u"turtle"));
        }
    EXPECT_FALSE(turtle->isSaved());
}

TEST_F(ItemSeaTurtleTest, ItCarriesItsRiderAwayThroughTheAnimalsSideOfIt) {
    item::ItemSide& side = item::itemSide();
    EXPECT_TRUE(side.isKind(*turtle, item::ItemSide::SEA_TURTLE));
    std::unique_ptr<item::Item> pebble(newItem(u"pebble"));
    EXPECT_FALSE(side.isKind(*pebble, item::ItemSide::SEA_TURTLE));
    EXPECT_EQ(side.rideAction(*turtle), Symbol(u"rideTurtle"));

    pebble->setPosition(Vector3D(-50, -40, -60));  // the rider
    turtle->startRide(*pebble);
    EXPECT_EQ(turtle->state(), ItemSeaTurtle::CARRYING);
    expectNear(turtle->position(), pebble->position());

    Vector3D at = pebble->position();
    float degrees = 0;
    for (int i = 0; i < 100000 && turtle->distance() < turtle->pathLength(); ++i) side.moveRider(*turtle, 0.1f, at, degrees);
    // Away, then down until the view shows it 200 pixels below its lower edge.
    EXPECT_NEAR(at.x, -150, 0.01f);
    EXPECT_NEAR(at.z, -210, 0.01f);
    EXPECT_LT(at.y, -40.0f);
    EXPECT_NEAR(island->camera().project(at).y, -200.0f, 0.5f);
    expectNear(turtle->position(), pebble->position());  // the rider's behaviour places the rider
    turtle->update(1.0f);
    EXPECT_EQ(turtle->state(), ItemSeaTurtle::CARRYING);
}

TEST_F(ItemSeaTurtleTest, ACameraRayMissingItsPlaneGivesTheOriginWithAWarning) {
    // Bad camera data: the plane lies level, along the view.
    island->camera().setPosition(Vector3D(0, 10, 500));
    island->camera().setForward(Vector3D(0, 1, 0));
    testing_support::CaptureStream warnings;
    expectNear(ItemSeaTurtle::toSeaTurtlePlane(Vector2D(400, 300)), Vector3D(0, 0, 0));
    EXPECT_NE(warnings.text().find("misses the sea turtle's plane"), std::string::npos);
}

}  // namespace

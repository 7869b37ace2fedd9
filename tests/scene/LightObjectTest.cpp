// Light objects: reading and writing, the light's direction, and switching the
// light on and off around the subtree.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "scene/LightObject.h"
#include "scene/SceneTesting.h"
#include "video/VideoTesting.h"

namespace {

class LightObjectTest : public scene_test::SceneTest {
protected:
    // Makes the object from script text through the fixture's create and hands it back owned. The
    // EXPECT marks a class that is not a LightObject, and the pointer is null then.
    std::unique_ptr<LightObject> light(const char16_t* text) {
        game::Object3D* made = create(text);
        EXPECT_NE(dynamic_cast<LightObject*>(made), nullptr);
        return std::unique_ptr<LightObject>(dynamic_cast<LightObject*>(made));
    }
};

// The direction is the unit vector from the light's world position to the origin. From (3, 0, -4),
// of length 5, that is (-0.6, 0, 0.8). A light standing at the origin itself is expected to give
// the zero vector.
TEST_F(LightObjectTest, TheLightShinesFromItsWorldPositionTowardsTheOrigin) {
    struct Case {
        const char16_t* scene;
        math::Vector3D direction;
    };
    const Case cases[] = {
        {u"( class: 'light' transform: ( translation: [ 0 10 0 ] ) )", {0, -1, 0}},
        {u"( class: 'light' )", {0, 0, 0}},
        {u"( class: 'light' transform: ( translation: [ 3 0 -4 ] ) )", {-0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<LightObject> object = light(c.scene);
        video_testing::RecordingCanvas canvas;
        object->prepareRender(canvas);
        // prepareRender sets the direction, so it is read between prepareRender and finishRender.
        const math::Vector3D& direction = object->light().m_direction;
        EXPECT_NEAR(direction.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(direction.y, c.direction.y, 1e-6f);
        EXPECT_NEAR(direction.z, c.direction.z, 1e-6f);
        object->finishRender(canvas);
    }
}

// The parent's (0, 0, 5) and the child's (0, 5, 0) put the light at (0, 5, 5). Towards the origin
// that is (0, -5, -5) / sqrt(50), which is -sqrt(0.5) in both y and z.
TEST_F(LightObjectTest, TheParentsPlaceCountsAndTheObjectMovesNothingOnTheCanvas) {
    std::unique_ptr<game::Object3D> parent(
        create(u"( class: 'tree' transform: ( translation: [ 0 0 5 ] ) "
               u"children: [ ( class: 'light' transform: ( translation: [ 0 5 0 ] ) ) ] )"));
    auto* object = dynamic_cast<LightObject*>(parent->childAt(0));
    ASSERT_NE(object, nullptr);
    video_testing::RecordingCanvas canvas;
    object->prepareRender(canvas);
    const float half = std::sqrt(0.5f);
    EXPECT_NEAR(object->light().m_direction.y, -half, 1e-6f);
    EXPECT_NEAR(object->light().m_direction.z, -half, 1e-6f);
    EXPECT_TRUE(canvas.topMatrix(video::Canvas::WORLD) == math::Matrix());
    object->finishRender(canvas);
}

// With no children between them, the state log holds exactly these two calls, in this order.
TEST_F(LightObjectTest, AChildlessLightSwitchesOnAndOffAgain) {
    std::unique_ptr<LightObject> object = light(u"( class: 'light' )");
    video_testing::RecordingCanvas canvas;
    object->prepareRender(canvas);
    object->finishRender(canvas);
    EXPECT_EQ(canvas.state.log, (std::vector<std::string>{"applyLight", "unapplyLight"}));
}

// Only the diffuse colour is read. Ambient and specular keep the values expected here (a 0.2 grey
// and white), and the written light dictionary holds the one diffuse key.
TEST_F(LightObjectTest, OnlyTheColoursReadAndChangedAreWritten) {
    std::unique_ptr<LightObject> object = light(u"( class: 'light' light: ( diffuse: [ 1 0.5 0 1 ] ) )");
    EXPECT_TRUE(object->light().m_ambient == Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_TRUE(object->light().m_diffuse == Color(1, 0.5f, 0, 1));
    EXPECT_TRUE(object->light().m_specular == Color(1, 1, 1, 1));

    bang::Dictionary written;
    object->write(written);
    bang::Dictionary light;
    ASSERT_TRUE(bang::lookup(written, Symbol(u"light"), bang::TYPE_DICT, light));
    EXPECT_EQ(light.keyVector().size(), 1u);
    Color diffuse;
    EXPECT_TRUE(bang::lookup(light, Symbol(u"diffuse"), bang::TYPE_ARRAY, diffuse));
    EXPECT_TRUE(diffuse == Color(1, 0.5f, 0, 1));

    // A light with no colours read writes no light key at all, but still writes its class, as a
    // symbol.
    bang::Dictionary plain;
    this->light(u"( class: 'light' )")->write(plain);
    EXPECT_EQ(plain.lookup(Symbol(u"light")), nullptr);
    Symbol kind;
    EXPECT_TRUE(bang::lookup(plain, Symbol(u"class"), bang::TYPE_SYMBOL, kind));
    EXPECT_EQ(scene_test::text(kind), "light");
}

}  // namespace

// Turntable sprites: the two pictures chosen for the view angle and their
// cross-fade, the turn that follows the axis on the screen, the hit test, and
// the bottle pins.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "math/Numeric.h"
#include "platform/Format.h"
#include "sceneItems/SceneItemsTesting.h"
#include "sceneItems/TurntableSprite.h"
#include "support/TestSupport.h"
#include "video/Camera.h"

namespace {

using namespace sceneitems_testing;
using math::Vector2D;
using math::Vector3D;

// The axis direction theta degrees off the view along -z, turned towards +y
// (up on the screen) or +x (right).
Vector3D axisAt(float theta, bool up) {
    // The sideways part is sin theta and the part along the view is -cos theta, so theta 0 points
    // straight away from the camera and 180 straight at it. The vector has unit length for any
    // theta; 92 with up gives about (0, 0.999, 0.035).
    const float radians = static_cast<float>(theta * math::DEGREES_TO_RADIANS);
    const float across = std::sin(radians), along = -std::cos(radians);
    return up ? Vector3D(0, across, along) : Vector3D(across, 0, along);
}

// Each test draws or hit-tests a 37-picture turntable, bottle00 to bottle36, at base, 100 units
// down -z. Picture 19 is wider so that the drawn size shows the blend between pictures 18 and 19.
class TurntableSpriteTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        // 37 pictures 10 x 40, but picture 19 twice as wide.
        for (int k = 0; k < 37; ++k) addPicture(name(u"bottle%02d", k).c_str(), k == 19 ? 20.0f : 10.0f, 40.0f);
    }
    void TearDown() override {
        // Both camera pointers are cleared so the canvas keeps no address of this fixture's camera
        // after the test.
        canvas.clearViewCamera();
        canvas.setCamera(nullptr);
        SceneItemsTest::TearDown();
    }

    static std::u16string name(const char16_t* format, int k) { return platform::format(format, k); }
    // A tip 10 units from the base along axisAt.
    Vector3D tip(float theta, bool up) const {
        Vector3D axis = axisAt(theta, up);
        axis *= 10.0f;
        // With theta 92 and up, the tip comes out at about (0, 9.99, -99.65), ten units from base.
        return base + axis;
    }

    // Draws the sprite 100 units in front of the camera, its axis theta off the view.
    const std::vector<DrawingCanvas::Batch>& draw(float theta, bool up, bool solid, float boost = 0.25f) {
        // The batch list is emptied first so the returned list holds only this call's batches.
        canvas.batches.clear();
        video::drawTurntableSprite(canvas, base, tip(theta, up), Vector2D(1, 1), false, false,
                                   u"bottle%02d", 37, solid, boost);
        return canvas.drawnBatches();
    }

    video::Camera camera;
    const Vector3D base{0, 0, -100};
};

TEST_F(TurntableSpriteTest, TheViewAnglePicksTwoPicturesAndTheirBlend) {
    struct Case {
        float theta;
        int n;
        int first;
        float blend;
    };
    // With 37 pictures over 180 degrees the step is 5 degrees, so 92 / 5 = 18.4 gives pictures 18
    // and 19 at blend 0.4, and 179 gives 35 at 0.8. At 180 the index 36 is the last picture, so
    // first stays 35 with blend 1. With 2 pictures the step is 180, so 45 gives 0 at 0.25.
    const Case cases[] = {
        {92, 37, 18, 0.4f}, {180, 37, 35, 1.0f}, {0, 37, 0, 0.0f}, {5, 37, 1, 0.0f},
        {179, 37, 35, 0.8f}, {90, 3, 1, 0.0f}, {180, 2, 0, 1.0f}, {45, 2, 0, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theta << " degrees of " << c.n);
        const video::TurntablePictures pictures = video::turntablePictures(c.theta, c.n);
        EXPECT_EQ(pictures.first, c.first);
        EXPECT_NEAR(pictures.blend, c.blend, 1e-4f);
    }
}

TEST_F(TurntableSpriteTest, TheTwoPicturesCrossFadeWithABoostBetweenThem) {
    canvas.setCamera(&camera);
    struct Case {
        const char* what;
        float theta;
        bool solid;
        std::vector<std::pair<int, int>> drawn;   // picture and alpha byte
    };
    // At 92 degrees the plain alphas are 0.6 and 0.4 of 255, which is 153 and 102. A boost of 0.25
    // lifts them to 204 and 153. Solid keeps the first picture opaque while the second keeps its
    // plain 102. At 0 and 180 only one picture is drawn.
    const Case cases[] = {
        {"between 18 and 19", 92, false, {{18, 204}, {19, 153}}},
        {"solid between 18 and 19", 92, true, {{18, 255}, {19, 102}}},
        {"straight along the axis", 0, false, {{0, 255}}},
        {"straight against the axis", 180, false, {{36, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DrawingCanvas::Batch>& batches = draw(c.theta, true, c.solid);
        ASSERT_EQ(batches.size(), c.drawn.size());
        for (unsigned i = 0; i < batches.size(); ++i) {
            // Batches come in order: the first picture, then the second.
            EXPECT_EQ(batches[i].texture, texture(name(u"bottle%02d", c.drawn[i].first).c_str()));
            // The alpha is read from the first vertex; the tolerance of one covers rounding to a
            // byte.
            EXPECT_NEAR(static_cast<float>(alphaOf(batches[i].vertices[0].color)), c.drawn[i].second, 1.0f);
        }
    }
    // Without boost the alphas add up to one.
    const std::vector<DrawingCanvas::Batch>& plain = draw(92, true, false, 0.0f);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_NEAR(static_cast<float>(alphaOf(plain[0].vertices[0].color)), 153, 1.0f);
    EXPECT_NEAR(static_cast<float>(alphaOf(plain[1].vertices[0].color)), 102, 1.0f);
}

TEST_F(TurntableSpriteTest, OnTheScreenThePictureFollowsTheAxisAtTheBlendedSize) {
    // Only the view camera is set here. The size checks scale by r, the canvas's projected radius
    // at the base.
    canvas.setViewCamera(&camera);
    const float r = canvas.projectedRadius(base);
    ASSERT_GT(r, 1.0f);
    // 40% of the way from 10 to 20 wide: 14 x 40, upright, or lying along x.
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "axis up" : "axis right");
        const std::vector<DrawingCanvas::Batch>& batches = draw(92, up, false);
        ASSERT_EQ(batches.size(), 2u);
        for (const DrawingCanvas::Batch& batch : batches) {
            const Extent e = extentOf(batch.vertices);
            // The batches stay centred on (400, 300) whichever way the axis points.
            EXPECT_NEAR((e.left + e.right) / 2, 400.0f, 0.01f);
            EXPECT_NEAR((e.bottom + e.top) / 2, 300.0f, 0.01f);
            // A width of 14 is 40% of the way from picture 18's 10 to picture 19's 20. With the
            // axis to the right the picture is turned a quarter turn, so width and height swap.
            // Both pictures are drawn at this one blended size.
            EXPECT_NEAR(e.right - e.left, (up ? 14.0f : 40.0f) * r, 0.05f * r);
            EXPECT_NEAR(e.top - e.bottom, (up ? 40.0f : 14.0f) * r, 0.05f * r);
        }
    }
}

TEST_F(TurntableSpriteTest, TheHitTestUsesTheFirstPictureTurnedWithTheAxis) {
    camera.updateMatrices();
    // The matrices are updated before projecting. r is the screen radius of a unit sphere at the
    // base, so an offset times r is a length in picture units on the screen.
    const float r = camera.projectSphere(base, 1.0f).m_radius;
    const Vector2D s0 = camera.project(base);
    struct Case {
        bool up;
        Vector2D offset;   // from the base on the screen, in picture units
        bool hit;
    };
    // Picture 18 is 10 x 40.
    const Case cases[] = {
        {true, {0, 0}, true},   {true, {0, 15}, true},   {true, {0, 25}, false}, {true, {7, 0}, false},
        {false, {15, 0}, true}, {false, {0, 15}, false}, {false, {0, 4}, true},
    };
    // Only picture 18 at its own 10 x 40 counts, centred on the base. Upright, 15 up is inside the
    // half height of 20 while 25 up and 7 across are outside. Turned right, 15 across hits, 15 up
    // misses and 4 up hits.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.up ? "up " : "right ") << c.offset.x << ", " << c.offset.y);
        Color color(0, 0, 0, 0);
        const Vector2D point(s0.x + c.offset.x * r, s0.y + c.offset.y * r);
        EXPECT_EQ(video::hitTestTurntableSprite(point, color, camera, base, tip(92, c.up),
                                                Vector2D(1, 1), u"bottle%02d", 37),
                  c.hit);
        if (c.hit) {
            // A hit also writes the picture's colour at the point into color; red is expected at
            // 200 of 255.
            EXPECT_NEAR(color.m_r, 200.0f / 255.0f, 0.01f);
        }
    }
    Color color;
    // A zero width in the scale leaves nothing to hit, even at the base itself.
    EXPECT_FALSE(video::hitTestTurntableSprite(s0, color, camera, base, tip(92, true), Vector2D(0, 1),
                                               u"bottle%02d", 37));
}

TEST_F(TurntableSpriteTest, BottlePinsPickTheirColourAndKeepTheCanvasFlagsBalanced) {
    // A second set of pictures, bottleGreen00 to bottleGreen36, shows which set the pin draws
    // from.
    for (int k = 0; k < 37; ++k) addPicture(name(u"bottleGreen%02d", k).c_str(), 10.0f, 40.0f);
    canvas.setCamera(&camera);
    video::drawBottlePin(canvas, base, tip(92, true), Vector2D(1, 1), true, false, false, 1);
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, texture(u"bottleGreen18"));
    EXPECT_EQ(batches[1].texture, texture(u"bottleGreen19"));
    // The pin's batches test depth without writing it, and no depth override is left on the canvas
    // after the call.
    EXPECT_TRUE(batches[0].depthTest);
    EXPECT_FALSE(batches[0].depthWrite);
    EXPECT_FALSE(canvas.hasDepthTestOverride());
    EXPECT_FALSE(canvas.hasDepthWriteOverride());

    canvas.batches.clear();
    // With the other flag set and a last argument of 3, the pin draws no batch.
    video::drawBottlePin(canvas, base, tip(92, true), Vector2D(1, 1), true, true, false, 3);
    EXPECT_TRUE(canvas.drawnBatches().empty());
}

TEST_F(TurntableSpriteTest, NothingIsDrawnWithoutACameraOrWithTooFewPictures) {
    EXPECT_TRUE(draw(92, true, false).empty());
    canvas.setCamera(&camera);
    // With a count of 1, the captured error text must mention too few pictures.
    testing_support::CaptureStream errors;
    video::drawTurntableSprite(canvas, base, tip(92, true), Vector2D(1, 1), false, false, u"bottle%02d", 1,
                               false, 0.25f);
    EXPECT_NE(errors.text().find("too few"), std::string::npos);
    EXPECT_TRUE(canvas.drawnBatches().empty());
}

}  // namespace

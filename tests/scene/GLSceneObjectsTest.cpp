// Light and clip-plane objects on the OpenGL device of an offscreen window: the
// scene graph draws boxes inside and outside their subtrees, and the pixels
// read back show where the light shone and what the plane cut away.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "math/Rectangle.h"
#include "scene/ClipPlane.h"
#include "scene/Graph.h"
#include "scene/LightObject.h"
#include "scene/SceneTesting.h"
#include "surface/Surface.h"
#include "video/Camera.h"
#include "video/DirectXCanvas.h"
#include "video/VertexRenderer.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector3D;

using video_testing::Rgb;

// A square facing +z at the object's place (half size 1 in x, `halfHeight` in
// y), lit with its normal or drawn in its plain colour, never culled.
class Panel : public game::Object3D {
public:
    Panel(World* world, const Vector3D& at, const Color& color, bool lit, float halfHeight = 1)
        : game::Object3D(world), m_color(color), m_lit(lit), m_halfHeight(halfHeight) {
        transform().setTranslation(at);
    }
    Symbol className() const override { return Symbol(u"panel"); }
    void prepareRender(video::Canvas& canvas) override {
        game::Object3D::prepareRender(canvas);
        canvas.flushBatch();
        video::RenderState& state = canvas.renderState();
        state.setLighting(m_lit);
        state.setCulling(false);
        state.setTexture(nullptr);
        state.setBlend(false);
        canvas.setDepthTest(true);
        canvas.setDepthWrite(true);
        canvas.setColor(m_color);
        canvas.applyAllTransforms();
        video::VertexRenderer& renderer = canvas.vertexRenderer();
        renderer.begin(3, video::VertexRenderer::STRIP);
        renderer.setNormal(Vector3D(0, 0, 1));
        renderer.vertex(-1, m_halfHeight, 0);
        renderer.vertex(-1, -m_halfHeight, 0);
        renderer.vertex(1, m_halfHeight, 0);
        renderer.vertex(1, -m_halfHeight, 0);
        renderer.end();
    }

private:
    Color m_color;
    bool m_lit;
    float m_halfHeight;
};

class GLSceneObjectsTest : public scene_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(video_testing::installGLRenderer());
        canvas = video_testing::beginGLCanvas(Color(0, 0, 0.5f, 1));
        ASSERT_NE(canvas, nullptr);
        camera.setPosition(Vector3D(0, 0, 10));
        camera.updateMatrices();
        canvas->setCamera(&camera);
    }
    void TearDown() override {
        if (canvas) canvas->clearCamera();
        video_testing::removeRenderer();
        SceneTest::TearDown();
    }

    // The pixel the world point is drawn at.
    Rgb at(const Vector3D& point) { return video_testing::pixelUnder(*canvas, camera, point); }
    static bool near(const Rgb& actual, const Rgb& expected, int tolerance = 8) {
        return video_testing::nearRgb(actual, expected, tolerance);
    }

    video::DirectXCanvas* canvas = nullptr;
    video::Camera camera;
};

TEST_F(GLSceneObjectsTest, TheLightShinesOnlyOnItsOwnSubtree) {
    auto* light = new LightObject(world);
    light->transform().setTranslation(Vector3D(0, 0, 10));   // shining along -z
    light->addChild(new Panel(world, Vector3D(-2, 0, 0), Color(1, 1, 0, 1), true));
    world->graph()->addChild(light);
    world->graph()->addChild(new Panel(world, Vector3D(2, 0, 0), Color(1, 1, 0, 1), true));
    world->graph()->render(*canvas);

    // Facing the light: its full diffuse colour. Outside the subtree lighting
    // is on with no light: black (no global ambient).
    const Rgb lit = at(Vector3D(-2, 0, 0));
    const Rgb dark = at(Vector3D(2, 0, 0));
    EXPECT_TRUE(near(lit, {255, 255, 0})) << lit.r << " " << lit.g << " " << lit.b;
    EXPECT_TRUE(near(dark, {0, 0, 0})) << dark.r << " " << dark.g << " " << dark.b;
    EXPECT_FALSE(light->light().m_applied);
}

TEST_F(GLSceneObjectsTest, TheClipPlaneCutsAwayWhatLiesBelowItInItsSubtreeOnly) {
    auto* clip = new scene::ClipPlane(world);   // the plane y = 0, keeping y >= 0
    clip->addChild(new Panel(world, Vector3D(-2, 0, 0), Color(1, 0, 0, 1), false, 2));
    world->graph()->addChild(clip);
    world->graph()->addChild(new Panel(world, Vector3D(2, 0, 0), Color(0, 1, 0, 1), false, 2));
    world->graph()->render(*canvas);

    const Rgb background = {0, 0, 127};
    EXPECT_TRUE(near(at(Vector3D(-2, 1, 0)), {255, 0, 0}));
    EXPECT_TRUE(near(at(Vector3D(-2, -1, 0)), background, 2));
    // Drawn after the plane's subtree: whole.
    EXPECT_TRUE(near(at(Vector3D(2, 1, 0)), {0, 255, 0}));
    EXPECT_TRUE(near(at(Vector3D(2, -1, 0)), {0, 255, 0}));
}

}  // namespace


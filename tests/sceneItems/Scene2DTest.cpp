// 2D scenes, their layers and items: reading a level's scene, the parallax
// placement, tints, culling against the clip, the scene clock, and the
// billboard and extra items.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "math/Rectangle.h"
#include "sceneItems/Entity2D.h"
#include "sceneItems/Scene2D.h"
#include "sceneItems/Scene2DItem.h"
#include "sceneItems/Scene2DTesting.h"
#include "video/View2D.h"

namespace {

using namespace scene2d_testing;

// Adds recording particle services on top of the skeleton ones and removes them before the base
// teardown.
class Scene2DTest : public Scene2DFixture {
protected:
    void SetUp() override {
        Scene2DFixture::SetUp();
        auto services = std::make_unique<RecordingParticles>();
        particles = services.get();
        game::installParticleSystemServices(std::move(services));
    }
    void TearDown() override {
        game::installParticleSystemServices(nullptr);
        Scene2DFixture::TearDown();
    }
    // Builds an item of whatever type the form names, through the factory, and owns it.
    std::unique_ptr<video::Scene2DItem> item(const std::string& form) {
        return std::unique_ptr<video::Scene2DItem>(video::createScene2DItem(dictionary(form)));
    }
    // The vertices the layer's items put in the sprite batch.
    std::size_t drawnVertices() {
        // Counts the vertices in every batch drawn so far and clears them, so the next call counts
        // only later drawing.
        std::size_t count = 0;
        for (const DrawingCanvas::Batch& batch : canvas.drawnBatches()) count += batch.vertices.size();
        canvas.batches.clear();
        return count;
    }

    RecordingParticles* particles = nullptr;
    const math::Rectangle window{0.0f, 0.0f, 800.0f, 600.0f};
};

// Each layer starts with speed 1, white, no offset, no items and a pointer back to its scene.
TEST_F(Scene2DTest, AFreshSceneHasTwentyPlainEmptyLayers) {
    video::Scene2D scene;
    for (unsigned i = 0; i < video::Scene2D::LAYER_COUNT; ++i) {
        video::Scene2DLayer* layer = scene.layer(i);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->speed(), 1.0f);
        EXPECT_EQ(layer->color(), Color(1, 1, 1, 1));
        EXPECT_EQ(layer->offset().x, 0.0f);
        EXPECT_EQ(layer->itemCount(), 0u);
        EXPECT_EQ(layer->scene(), &scene);
    }
    // Index 20 is past the last layer, so no layer is returned.
    EXPECT_EQ(scene.layer(20), nullptr);
    video::Scene2DExtra loose;
    // An item that is in no layer reports layer 0.
    EXPECT_EQ(scene.layerIndexOf(&loose), 0u);
}

TEST_F(Scene2DTest, ReadingFillsTheLayersInOrderAndIgnoresLayersPastTwenty) {
    std::string layers;
    // 22 layers with speeds 0..21, two more than the scene holds.
    for (int i = 0; i < 22; ++i) layers += "( speed: " + std::to_string(i) + " ) ";
    video::Scene2D scene;
    // Set before reading, to check that a layer the form does not list keeps its settings.
    scene.layer(3)->setSpeed(0.25f);
    // The items are an explicit extra, one with no type (read as a billboard), a character, an
    // unknown type and a bare number. The last two are dropped, leaving 3, and the empty second
    // layer changes nothing.
    scene.read(dictionary("( layers: [ ( speed: 0.5 color: [ 1 0.5 1 0.5 ] items: [ ( type: 'extra' ) "
                          "( layerPosition: [ 3 4 ] ) ( type: 'character' ) ( type: 'volcano' ) 7 ] ) ( ) ] )"));
    video::Scene2DLayer* first = scene.layer(0);
    EXPECT_EQ(first->speed(), 0.5f);
    EXPECT_EQ(first->color(), Color(1, 0.5f, 1, 0.5f));
    ASSERT_EQ(first->itemCount(), 3u) << "the unknown type and the number are left out";
    EXPECT_EQ(first->item(0)->typeName().toString().toUtf8(), "extra");
    EXPECT_EQ(first->item(1)->typeName().toString().toUtf8(), "billboard");
    EXPECT_EQ(first->item(1)->layerPosition().y, 4.0f);
    EXPECT_EQ(first->item(2)->typeName().toString().toUtf8(), "character");
    EXPECT_EQ(first->item(2)->layer(), first);
    EXPECT_EQ(scene.layerIndexOf(first->item(2)), 0u);
    EXPECT_EQ(scene.layer(3)->speed(), 0.25f) << "layers without an element stay";

    // The second read sets layers 0..19 to speeds 0..19 and drops the last two; the three items
    // already in layer 0 stay.
    scene.read(dictionary("( layers: [ " + layers + "] )"));
    EXPECT_EQ(scene.layer(0)->itemCount(), 3u) << "reading adds, it does not clear";
    EXPECT_EQ(scene.layer(19)->speed(), 19.0f);
    // A form without layers leaves every layer as it was.
    scene.read(dictionary("( other: 1 )"));
    EXPECT_EQ(scene.layer(19)->speed(), 19.0f);
}

// Layer 0 has speed 0.5 and the world origin is 100, which gives an offset of 50. An item at layer
// x 10 therefore sits at world x 60, and on screen at 400 + (60 - 100) × 2 = 320, with y staying
// at 300.
TEST_F(Scene2DTest, ItemsAreDrawnAtTheParallaxPlaceOfTheirLayer) {
    video::View2D view;
    view.m_flipY = 0;
    view.m_worldOrigin = math::Vector2D(100.0f, 0.0f);
    view.m_screenOrigin = math::Vector2D(400.0f, 300.0f);
    view.m_pixelsPerWorld = math::Vector2D(2.0f, 2.0f);
    video::Scene2D scene;
    scene.setView(&view);
    scene.read(dictionary("( layers: [ ( speed: 0.5 items: [ ( type: 'extra' skeleton: 'tree' "
                          "layerPosition: [ 10 0 ] ) ] ) ] )"));
    scene.update(0.5f);
    video::Scene2DItem* tree = scene.layer(0)->item(0);
    EXPECT_EQ(tree->position().x, 60.0f);
    scene.layer(0)->render(canvas, window);
    ASSERT_EQ(skeletons->drawn.size(), 1u);
    EXPECT_EQ(skeletons->drawn[0], "tree t=0.5 at=(320,300) x=(1,0) y=(0,1) rgba=(1,1,1,1)");
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector3D(0, 0, 0)).x, 0.0f)
        << "the layer takes its translation back";

    // setPosition goes the other way: world x 70 minus the offset 50 gives layer x 20, and y stays
    // 5 because there is no y offset.
    tree->setPosition(math::Vector2D(70.0f, 5.0f));
    EXPECT_EQ(tree->layerPosition().x, 20.0f);
    EXPECT_EQ(tree->layerPosition().y, 5.0f);

    // Without a view the layers take no offset.
    scene.clearView();
    scene.update(0.5f);
    EXPECT_EQ(scene.layer(0)->offset().x, 0.0f);
    EXPECT_EQ(tree->position().x, 20.0f);
    scene.setTime(3.0f);
    EXPECT_EQ(tree->skeletonTime(), 3.0f);
}

// Only the layer with alpha 0.5 pushes a colour. Its item is drawn one level deeper on the stack,
// the white layer's item at the starting depth, and the stack returns to that depth afterwards.
TEST_F(Scene2DTest, OnlyATintedLayerPushesItsColour) {
    video::Scene2D scene;
    scene.read(dictionary("( layers: [ ( color: [ 1 1 1 0.5 ] items: [ ( type: 'extra' skeleton: 'bush' ) ] ) "
                          "( items: [ ( type: 'extra' skeleton: 'rock' ) ] ) ] )"));
    const unsigned depth = canvas.colorStackSize();
    scene.layer(0)->render(canvas, window);
    scene.layer(1)->render(canvas, window);
    ASSERT_EQ(skeletons->drawn.size(), 2u);
    EXPECT_NE(skeletons->drawn[0].find("rgba=(1,1,1,0.5)"), std::string::npos) << skeletons->drawn[0];
    EXPECT_EQ(skeletons->colorDepths[0], depth + 1);
    EXPECT_NE(skeletons->drawn[1].find("rgba=(1,1,1,1)"), std::string::npos) << skeletons->drawn[1];
    EXPECT_EQ(skeletons->colorDepths[1], depth);
    EXPECT_EQ(canvas.colorStackSize(), depth);
}

TEST_F(Scene2DTest, ItemsWhoseBoundsMissTheClipAreNotDrawn) {
    addPicture(u"pic", 20.0f, 20.0f);
    video::Scene2D scene;
    // Three 20-wide billboards at x 100, 2000 and 805, plus a far-off extra that has a skeleton
    // but no picture.
    scene.read(dictionary("( layers: [ ( items: [ ( billboard: ( prototype: 'pic' ) layerPosition: [ 100 100 ] ) "
                          "( billboard: ( prototype: 'pic' ) layerPosition: [ 2000 100 ] ) "
                          "( billboard: ( prototype: 'pic' ) layerPosition: [ 805 100 ] ) "
                          "( type: 'extra' skeleton: 'far' layerPosition: [ 5000 5000 ] ) ] ) ] )"));
    video::Scene2DLayer* layer = scene.layer(0);
    // A clip this large draws all three billboards.
    layer->render(canvas, math::Rectangle(-10000.0f, -10000.0f, 20000.0f, 20000.0f));
    const std::size_t all = drawnVertices();
    ASSERT_GT(all, 0u);
    layer->render(canvas, window);
    // Against the 800×600 window only two of the three billboards draw, so their vertices are two
    // thirds of the total.
    EXPECT_EQ(drawnVertices() * 3, all * 2) << "the picture at 2000 is culled, the one reaching in at 805 is not";
    // The skeleton is drawn on both renders because an item without bounds is not culled.
    EXPECT_EQ(skeletons->drawn.size(), 2u) << "an item without bounds is always drawn";

    // The billboard reports a box as wide as its picture; the extra reports no bounds.
    math::Rectangle box;
    EXPECT_TRUE(layer->item(0)->bounds(box));
    EXPECT_EQ(box.m_w, 20.0f);
    EXPECT_FALSE(layer->item(3)->bounds(box));
}

TEST_F(Scene2DTest, LayersAddRemoveReorderAndClearTheirItems) {
    video::Scene2D scene;
    video::Scene2DLayer* layer = scene.layer(4);
    layer->setSpeed(0.3f);
    layer->setColor(Color(1, 0, 0, 1));
    // Items are made with new and added to the layer; a is deleted by the test only after
    // remove(a) has taken it out.
    auto* a = new video::Scene2DExtra();
    auto* b = new video::Scene2DExtra();
    auto* c = new video::Scene2DExtra();
    layer->add(a);
    layer->add(b);
    layer->add(c);
    EXPECT_EQ(scene.layerIndexOf(b), 4u);
    // Moves the last added item, c, to the front, giving the order c, a, b.
    layer->sendLastToBack();
    EXPECT_EQ(layer->item(0), c);
    EXPECT_EQ(layer->item(1), a);
    layer->remove(a);
    ASSERT_EQ(layer->itemCount(), 2u);
    EXPECT_EQ(layer->item(1), b);
    delete a;

    // clear empties the items and resets the colour to white but keeps the speed.
    scene.clear();
    EXPECT_EQ(layer->itemCount(), 0u);
    EXPECT_EQ(layer->speed(), 0.3f);
    EXPECT_EQ(layer->color(), Color(1, 1, 1, 1));
}

TEST_F(Scene2DTest, AnExtraShowsItsSkeletonAtTheSceneTimePlusItsOffset) {
    video::Scene2D scene;
    // animationOffset 2 puts the skeleton time 2 s ahead of the scene clock: 2 at the start, 3.5
    // after 1.5 s.
    scene.read(dictionary("( layers: [ ( items: [ ( type: 'extra' skeleton: 'palm' animationOffset: 2 ) ] ) ] )"));
    video::Scene2DItem* palm = scene.layer(0)->item(0);
    EXPECT_EQ(palm->skeletonTime(), 2.0f);
    scene.update(1.5f);
    EXPECT_EQ(palm->skeletonTime(), 3.5f);
    // resetTimes puts items back to their offset but leaves the scene clock at 1.5. The next 0.5
    // update takes the clock to 2 and the palm straight to 2 + 2 = 4.
    scene.resetTimes();
    EXPECT_EQ(palm->skeletonTime(), 2.0f);
    EXPECT_EQ(scene.time(), 1.5f) << "resetting the items leaves the scene clock";
    scene.update(0.5f);
    EXPECT_EQ(scene.time(), 2.0f);
    EXPECT_EQ(palm->skeletonTime(), 4.0f);
}

TEST_F(Scene2DTest, AParticleSystemWaitsUntilTheSceneClockIsPastItsDelay) {
    video::Scene2D scene;
    scene.read(dictionary("( layers: [ ( items: [ ( type: 'extra' particleSystem: 'smoke' "
                          "particleSystemData: ( startDelay: 1 ) ) ] ) ] )"));
    // The system is created while the scene is read.
    ASSERT_EQ(particles->made.size(), 1u);
    StandInParticles& smoke = *particles->made[0];
    EXPECT_EQ(smoke.name, "smoke");
    // At a clock of exactly 1, equal to the delay, the system is neither updated nor drawn; the
    // clock must be strictly past the delay.
    scene.update(1.0f);   // the clock equals the delay
    scene.layer(0)->render(canvas, window);
    EXPECT_EQ(smoke.updated, 0.0f);
    EXPECT_EQ(smoke.renders, 0);
    scene.update(0.25f);
    scene.layer(0)->render(canvas, window);
    // Once past the delay it receives only the step of 0.25, not the whole clock, and draws once.
    EXPECT_EQ(smoke.updated, 0.25f);
    EXPECT_EQ(smoke.renders, 1);
    scene.clear();
    // clear destroys the system.
    EXPECT_EQ(particles->destroyed, 1);
}

TEST_F(Scene2DTest, AnExtraTurnsAndScalesAboutItsOrigin) {
    const std::unique_ptr<video::Scene2DItem> plain = item("( type: 'extra' skeleton: 'flag' )");
    const std::unique_ptr<video::Scene2DItem> turned =
        item("( type: 'extra' skeleton: 'flag' rotation: 90 scale: [ 2 3 ] )");
    plain->render(canvas);
    turned->render(canvas);
    ASSERT_EQ(skeletons->drawn.size(), 2u);
    EXPECT_EQ(skeletons->drawn[0], "flag t=0 at=(0,0) x=(1,0) y=(0,1) rgba=(1,1,1,1)");
    // Rotation 90 with scale (2,3) maps unit x to (0,-2) and unit y to (3,0).
    EXPECT_EQ(skeletons->drawn[1], "flag t=0 at=(0,0) x=(0,-2) y=(3,0) rgba=(1,1,1,1)");

    // toLocal undoes the scale; a zero scale leaves the point as it is.
    const std::unique_ptr<video::Scene2DItem> stretched = item("( type: 'extra' scale: [ 2 4 ] )");
    // toLocal divides by the scale: (4,8) divided by (2,4) gives (2,2).
    EXPECT_EQ(stretched->toLocal(math::Vector2D(4.0f, 8.0f)).x, 2.0f);
    EXPECT_EQ(stretched->toLocal(math::Vector2D(4.0f, 8.0f)).y, 2.0f);
    const std::unique_ptr<video::Scene2DItem> flat = item("( type: 'extra' scale: [ 0 2 ] rotation: 30 )");
    // A zero scale on either axis leaves the point unchanged, even with rotation 30.
    EXPECT_EQ(flat->toLocal(math::Vector2D(4.0f, 6.0f)).x, 4.0f);
    EXPECT_EQ(flat->toLocal(math::Vector2D(4.0f, 6.0f)).y, 6.0f);
}

TEST_F(Scene2DTest, ReadingAnEntityAgainReplacesTheInsect) {
    std::unique_ptr<video::Scene2DItem> made = item("( type: 'extra' entity: ( type: 'firefly' ) )");
    auto* extra = static_cast<video::Scene2DExtra*>(made.get());
    ASSERT_NE(extra->entity(), nullptr);
    EXPECT_EQ(extra->entity()->typeName(), Symbol(u"firefly"));
    // Reading a new entity form swaps the firefly for a ladybug.
    extra->read(dictionary("( entity: ( type: 'ladybug' position: [ 5 0 ] ) )"));
    ASSERT_NE(extra->entity(), nullptr);
    EXPECT_EQ(extra->entity()->typeName(), Symbol(u"ladybug"));
    // Three advances move the entity's time past 0; resetTime then returns its time to 0 and its x
    // to 0.
    for (int i = 0; i < 3; ++i) extra->advance(0.1f);
    EXPECT_GT(extra->entity()->time(), 0.0f);
    extra->resetTime();
    EXPECT_EQ(extra->entity()->time(), 0.0f);
    EXPECT_EQ(extra->entity()->position().x, 0.0f);
}

}  // namespace

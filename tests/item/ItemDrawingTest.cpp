// How items draw and where they are hit: the shadow on the surface under them,
// the main pass between the occupants of their lines, tinted; the extra layers
// in depth order; the second drawing in the water's tint of what stands in the
// sea; their rectangles on the screen (and the debug drawing of them); hits on
// their pixels, turned and mirrored, or on their rectangles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/GameServices.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/ItemTesting.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "video/RenderList.h"
#include "video/RenderState.h"
#include "video/Window.h"

namespace {

using namespace island_testing;
using math::Vector2D;
using math::Vector3D;

// Fixture shared by every test here; its helpers register item kinds and give the perspective
// scale and screen point that the expected quad sizes and centres are computed from.
class ItemDrawingTest : public ItemFixture {
protected:
    // Parses the script, requires a dictionary, and registers it in the shared ItemDatabase so
    // that later newItem calls can build the kind by its name. A failed ASSERT returns only from
    // this helper.
    void kind(const char16_t* script) {
        const bang::Token t = value(script);
        ASSERT_EQ(t.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(t.dictionary());
    }
    // The perspective scale where the point is drawn.
    float scaleAt(const Vector3D& point) { return island->perspectiveScale(point).x; }
    // Projects a world point through the island's camera; the tests compare the centres of drawn
    // quads against this point.
    Vector2D screenOf(const Vector3D& point) { return island->camera().project(point); }
};

// The expected alphas fall linearly to nothing at 200 above the sea line (1 - y/200, so y=150
// gives 0.25). Under the sea line they fall over the picture's 20 instead (y=-10 gives 1 - 10/20 =
// 0.5).
TEST_F(ItemDrawingTest, TheShadowLiesOnTheSurfaceAndFadesWithHeight) {
    // The coconut's shadow is 30 by 10; its picture reaches 20 up.
    const struct {
        float y;
        // A negative value marks a height at which renderShadow must draw no quad at all.
        float alpha;  // -1: not drawn
    } cases[] = {
        {0, 1.0f}, {100, 0.5f}, {150, 0.25f}, {200, -1}, {350, -1},  // above the sea line, over 200
        {-10, 0.5f}, {-20, -1}, {-30, -1},                        // under it, over the picture's height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        std::unique_ptr<item::Item> coconut(newItem(u"coconut", Vector3D(-100, c.y, -50)));
        // The rotation is set so that the width check below shows the shadow ignores it.
        coconut->setRotation(30);
        QuadRecorder canvas;
        coconut->renderShadow(canvas);
        const auto& quads = canvas.drawnQuads();
        if (c.alpha < 0) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_EQ(quads.size(), 1u);
        // The tolerance is one 8-bit colour step.
        EXPECT_NEAR(quads[0].color.m_a, c.alpha, 1.0f / 255);
        // Whatever the item's height, the shadow is centred on the projection of the point at y=0
        // directly under it.
        const Vector3D ground(-100, 0, -50);
        const Vector2D at = screenOf(ground);
        EXPECT_NEAR(quads[0].bounds.m_x + quads[0].bounds.m_w / 2, at.x, 1e-2) << "on the surface below";
        EXPECT_NEAR(quads[0].bounds.m_y + quads[0].bounds.m_h / 2, at.y, 1e-2);
        // The width uses the perspective scale at the ground point, not at the item, so a raised
        // coconut still gets the surface's scale.
        EXPECT_NEAR(quads[0].bounds.m_w, 30 * scaleAt(ground), 1e-2) << "never turned";
    }
    // The pebble kind has no shadow billboard, so even an item resting on the surface draws
    // nothing here.
    std::unique_ptr<item::Item> pebble(newItem(u"pebble", Vector3D(-100, 0, -50)));
    QuadRecorder canvas;
    pebble->renderShadow(canvas);
    EXPECT_TRUE(canvas.drawnQuads().empty()) << "no shadow billboard, no shadow";
}

// The 'back' line has front 'false' and its occupant draws before the item; the 'seat' line sets
// no front and its occupant draws after it.
TEST_F(ItemDrawingTest, TheMainPassDrawsTheTintedItemBetweenTheOccupantsOfItsLines) {
    kind(u"( name: 'swing' billboard: ( texture: 'dot' size: [ 20 20 ] ) shadow: ( texture: 'dot' size: [ 8 8 ] ) "
         u"  attachLines: [ ( name: 'back' front: 'false' points: [ [ 0 0 0 ] [ 10 0 0 ] ] ) "
         u"                 ( name: 'seat' points: [ [ 0 5 0 ] [ 10 5 0 ] ] ) ] )");
    std::unique_ptr<item::Item> swing(newItem(u"swing", Vector3D(-100, 50, -50)));
    TestOccupant behind(Color(1, 0, 0, 1));
    TestOccupant inFront(Color(0, 0, 1, 1));
    swing->attachLineNamed(Symbol(u"back"))->addOccupant(&behind);
    swing->attachLineNamed(Symbol(u"seat"))->addOccupant(&inFront);
    // The tint is the island's light. It multiplies the item's own quad, and the red channel
    // checked below reads 0.5.
    swing->setTint(Color(0.5f, 0.5f, 0.5f, 1));

    QuadRecorder canvas;
    swing->render3D(canvas, Symbol());
    const auto& quads = canvas.drawnQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, Color(1, 0, 0, 1));
    EXPECT_NEAR(quads[1].color.m_r, 0.5f, 1.0f / 255) << "the island's light on the item";
    EXPECT_NEAR(quads[1].bounds.m_w, 20 * scaleAt(swing->position()), 1e-2);
    EXPECT_EQ(quads[2].color, Color(0, 0, 1, 1));

    // A named pass: the object's own (here the shadow) between the occupants.
    QuadRecorder shadowPass;
    // A named pass swaps the item's own drawing for the matching picture, here the 8 by 8 shadow
    // on the ground, while the occupants keep their places around it.
    swing->render3D(shadowPass, Symbol(u"shadow"));
    const auto& shadowQuads = shadowPass.drawnQuads();
    ASSERT_EQ(shadowQuads.size(), 3u);
    EXPECT_EQ(shadowQuads[0].color, Color(1, 0, 0, 1));
    EXPECT_NEAR(shadowQuads[1].bounds.m_w, 8 * scaleAt(Vector3D(-100, 0, -50)), 1e-2);
    EXPECT_EQ(shadowQuads[2].color, Color(0, 0, 1, 1));

    // The occupants are locals declared after swing, so they are destroyed before it; taking them
    // off the lines first keeps the item from holding pointers to destroyed objects.
    swing->attachLineNamed(Symbol(u"back"))->removeOccupant(&behind);
    swing->attachLineNamed(Symbol(u"seat"))->removeOccupant(&inFront);
}

// The drawn quad is the skeleton's 10-wide part, not the 40-wide billboard. Its centre shifts 5
// units per second of age: age 1 gives at.x + 5s. At age 2, which equals the duration, it gives
// at.x + 10s, so the end pose is not wrapped back to the start.
TEST_F(ItemDrawingTest, TheSkeletonIsDrawnAsPosedAtTheItemsAge) {
    EXPECT_EQ(skeletonLasting(u"bob", 2)->duration(), 2.0f);
    kind(u"( name: 'bobber' skeleton: 'bob' billboard: ( texture: 'ring' size: [ 40 40 ] ) )");
    std::unique_ptr<item::Item> bobber(newItem(u"bobber", Vector3D(-100, 50, -50)));
    // Holding the item keeps its position fixed, so any shift of the quad comes only from the
    // pose.
    bobber->setHeld(true);  // stays where it is
    const float s = scaleAt(bobber->position());
    const Vector2D at = screenOf(bobber->position());
    for (float age : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(age);
        QuadRecorder canvas;
        bobber->draw2D(canvas);
        const auto& quads = canvas.drawnQuads();
        ASSERT_EQ(quads.size(), 1u) << "the skeleton, not the billboard";
        EXPECT_NEAR(quads[0].bounds.m_w, 10 * s, 1e-2);
        EXPECT_NEAR(quads[0].bounds.m_x + quads[0].bounds.m_w / 2, at.x + 5 * age * s, 1e-2);
        // Advances the age by one second for the next iteration.
        bobber->update(1.0f);
    }
}

// Overriding isTinted to false is enough to make render3D skip the tint.
class LitItem : public item::Item {
public:
    using item::Item::Item;
    bool isTinted() const override { return false; }
};

TEST_F(ItemDrawingTest, ALightGivingItemIsNotTinted) {
    // Built straight from the coconut definition rather than through newItem, so the position has
    // to be set by hand.
    LitItem lamp(item::ItemDatabase::instance().definition(Symbol(u"coconut")));
    lamp.setPosition(Vector3D(-100, 50, -50));
    lamp.setTint(Color(0.25f, 0.25f, 0.25f, 1));
    QuadRecorder canvas;
    lamp.render3D(canvas, Symbol());
    ASSERT_EQ(canvas.drawnQuads().size(), 1u);
    // The quad stays white even though the tint is 0.25.
    EXPECT_EQ(canvas.quads[0].color, Color(1, 1, 1, 1));
}

// The layer proxies sit at the item's z plus zOffset times the kind's scale: -50 + 5*2 = -40 and
// -50 - 5*2 = -60.
TEST_F(ItemDrawingTest, LayersAreDrawnAtTheirOwnDepthInTheItemsFrame) {
    // Drawn once each: the kind never meets the water (the next test has it meet it).
    kind(u"( name: 'palm' scale: 2 intersectWater: 'false' billboard: ( texture: 'dot' size: [ 20 40 ] ) "
         u"  renderLayers: [ ( billboard: ( texture: 'dot' size: [ 6 6 ] ) zOffset: 5 ) "
         u"                  ( billboard: ( texture: 'dot' size: [ 8 8 ] ) zOffset: -5 ) ] )");
    std::unique_ptr<item::Item> palm(newItem(u"palm", Vector3D(-100, 50, -50)));
    ASSERT_EQ(palm->renderLayerProxyCount(), 2u);
    EXPECT_EQ(palm->renderLayerProxy(0)->position(), Vector3D(-100, 50, -40)) << "the offset times the scale";
    EXPECT_EQ(palm->renderLayerProxy(1)->position(), Vector3D(-100, 50, -60));

    video::Renderable3DList list;
    // With the eye at z=500 looking down -z, the list is sorted far to near: the proxy at -60,
    // then the item at -50, then the proxy at -40.
    palm->addToRenderList(list, Vector3D(0, 0, 500), Vector3D(0, 0, -1));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.get(0), static_cast<video::Renderable3D*>(palm->renderLayerProxy(1))) << "far to near";
    EXPECT_EQ(list.get(1), static_cast<video::Renderable3D*>(palm.get()));
    EXPECT_EQ(list.get(2), static_cast<video::Renderable3D*>(palm->renderLayerProxy(0)));

    QuadRecorder canvas;
    video::RenderList::renderAll(list, canvas, Symbol());
    // The palm has no shadow billboard and its layers draw only in the main pass, so this pass
    // adds no quads.
    video::RenderList::renderAll(list, canvas, Symbol(u"shadow"));
    const auto& quads = canvas.drawnQuads();
    ASSERT_EQ(quads.size(), 3u) << "the layers draw in the main pass only";
    // The perspective scale is taken at the item's own position and multiplied by the kind's scale
    // of 2. Each layer is thus sized and centred in the item's frame rather than at its own depth.
    const float scale = scaleAt(palm->position()) * 2;
    const Vector2D at = screenOf(palm->position());
    // The widths are in list order: the far layer, the item, then the near layer.
    const float widths[] = {8, 20, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(quads[i].bounds.m_w, widths[i] * scale, 1e-2) << i;
        EXPECT_NEAR(quads[i].bounds.m_x + quads[i].bounds.m_w / 2, at.x, 1e-2) << "in the item's frame";
    }
}

// A point 20 under the sea line is halfway to the floor, 40 down, so its water colour is halfway
// from blue (0,0,1,1) to green (0,1,0,0.5): g 0.5, b 0.5, a 0.75, as checked below.
TEST_F(ItemDrawingTest, WhatStandsInTheSeaIsDrawnAgainInTheWaterTint) {
    // The sea floor lies 40 under the sea line everywhere; the water's colour
    // goes from blue on the floor to half-clear green at the sea line.
    island::IslandDefinition* ground = island::Islands::instance().definition(Symbol(u"landItems"));
    // The island definition is shared, so what is read here stays in force for every case.
    ground->read(value(u"( seaFloorWaterColor: [ 0 0 1 1 ] seaLevelWaterColor: [ 0 1 0 0.5 ] )").dictionary());
    kind(u"( name: 'buoy' billboard: ( texture: 'dot' size: [ 20 20 ] ) )");
    kind(u"( name: 'log' intersectWater: 'false' billboard: ( texture: 'dot' size: [ 20 20 ] ) )");
    kind(u"( name: 'reed' billboard: ( texture: 'dot' size: [ 20 20 ] ) "
         u"  renderLayers: [ ( billboard: ( texture: 'dot' size: [ 6 6 ] ) zOffset: 5 ) ] )");
    // The second drawing is told apart from the first by the quad's texture style alone.
    const video::RenderState::TextureStyle NORMAL = video::RenderState::TEXTURE_STYLE_NORMAL;
    const video::RenderState::TextureStyle TINTED = video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY;
    const struct {
        const char* what;
        const char16_t* kind;
        Vector3D at;
        bool underwaterIsland;
        std::vector<video::RenderState::TextureStyle> styles;   // of the quads drawn, in order
    } cases[] = {
        {"in the lagoon", u"buoy", Vector3D(100, -20, -50), false, {NORMAL, TINTED}},
        {"on the sand, a land region", u"buoy", Vector3D(-100, -20, -50), false, {NORMAL}},
        {"a kind that keeps out of the water", u"log", Vector3D(100, -20, -50), false, {NORMAL}},
        {"on an island under water", u"buoy", Vector3D(100, -20, -50), true, {NORMAL}},
        // A layer asks only for depth under it, whatever the region.
        {"a layer in the lagoon", u"reed", Vector3D(100, -20, -50), false, {NORMAL, TINTED, NORMAL, TINTED}},
        {"a layer on the sand", u"reed", Vector3D(-100, -20, -50), false, {NORMAL, NORMAL, TINTED}},
        {"a layer on an island under water", u"reed", Vector3D(100, -20, -50), true, {NORMAL, NORMAL}},
    };
    video::Window* window = video::Window::instance();
    const unsigned viewports = window->viewportCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written on every pass because the previous case may have left the island marked as under
        // water.
        ground->read(value(c.underwaterIsland ? u"( underwater: 'true' )" : u"( underwater: 'false' )").dictionary());
        std::unique_ptr<item::Item> made(newItem(c.kind, c.at));
        made->setTint(Color(0.5f, 0.5f, 0.5f, 1));
        video::Renderable3DList list;
        // The reed's layer sits at -45, nearer the eye than the item, so the item's quads come
        // first, then the layer's.
        made->addToRenderList(list, Vector3D(0, 0, 500), Vector3D(0, 0, -1));
        QuadRecorder canvas;
        video::RenderList::renderAll(list, canvas, Symbol());
        const auto& quads = canvas.drawnQuads();
        std::vector<video::RenderState::TextureStyle> styles;
        for (const DrawnQuad& quad : quads) styles.push_back(quad.textureStyle);
        EXPECT_EQ(styles, c.styles);
        // Each tinted quad is compared with the one just before it, the normal drawing of the same
        // picture.
        for (std::size_t i = 1; i < quads.size(); ++i) {
            if (quads[i].textureStyle != TINTED) continue;
            // The same picture again, in the water's colour half-way down.
            EXPECT_EQ(quads[i].bounds, quads[i - 1].bounds);
            EXPECT_NEAR(quads[i].constantColor.m_g, 0.5f, 1e-5);
            EXPECT_NEAR(quads[i].constantColor.m_b, 0.5f, 1e-5);
            EXPECT_NEAR(quads[i].constantColor.m_a, 0.75f, 1e-5);
        }
        // Only the buoy is checked because its first quad is always the item's own drawing in the
        // island's light.
        if (c.kind == std::u16string(u"buoy") && !quads.empty()) {
            EXPECT_NEAR(quads[0].color.m_r, 0.5f, 1.0f / 255) << "the first drawing in the island's light";
        }
        // The tinted pass sets a texture style override and a viewport clip; both must be undone
        // after each item, or later drawing would inherit them.
        EXPECT_FALSE(canvas.hasTextureStyleOverride());
        EXPECT_EQ(window->viewportCount(), viewports) << "the water's clip is taken back";
    }
}

// A GameServices whose showItemBounds switch is on, installed below to turn on the debug drawing
// of the rectangles.
class ShowingItemBounds : public island::GameServices {
public:
    bool showItemBounds() const override { return true; }
};

// The 'empty' bone has no billboard and so gives no rectangle. With scale 2, 'left' (not centred)
// becomes (0,0,20,40). 'right' is centred at 30*2 = 60 with half-size 4, giving (56,-4,8,8).
TEST_F(ItemDrawingTest, ScreenRectanglesHoldEveryPartOfThePicture) {
    skeletonFrom(u"twoPart", u"( root: ( name: 'root' children: [ "
                             u"  ( name: 'left' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 20 ] "
                             u"    centered: 'false' ) ) ) "
                             u"  ( name: 'right' animation: ( initialTranslation: [ 30 0 ] ) "
                             u"    billboardChannel: ( billboard: ( texture: 'dot' size: [ 4 4 ] ) ) ) "
                             u"  ( name: 'empty' ) ] ) )");
    kind(u"( name: 'fence' skeleton: 'twoPart' scale: 2 )");
    std::unique_ptr<item::Item> fence(newItem(u"fence", Vector3D(-100, 50, -50)));
    std::vector<math::Rectangle> parts;
    fence->boundingRectangles(parts);
    ASSERT_EQ(parts.size(), 2u) << "the parts with a size";
    EXPECT_EQ(parts[0], math::Rectangle(0, 0, 20, 40));
    EXPECT_EQ(parts[1], math::Rectangle(56, -4, 8, 8));
    // Mirroring maps x to -(x + w): -(0+20) = -20 and -(56+8) = -64.
    fence->setOrientation(island::Object::LEFT);
    fence->boundingRectangles(parts);
    EXPECT_EQ(parts[0], math::Rectangle(-20, 0, 20, 40)) << "mirrored";
    EXPECT_EQ(parts[1], math::Rectangle(-64, -4, 8, 8));

    std::vector<math::Rectangle> onScreen;
    fence->screenRectangles(onScreen);
    ASSERT_EQ(onScreen.size(), 2u);
    const float s = scaleAt(fence->position());
    const Vector2D at = screenOf(fence->position());
    // Screen rectangles are the local ones scaled by the perspective and offset from the item's
    // screen point.
    EXPECT_NEAR(onScreen[1].m_x, at.x - 64 * s, 1e-2);
    EXPECT_NEAR(onScreen[1].m_y, at.y - 4 * s, 1e-2);
    EXPECT_NEAR(onScreen[1].m_w, 8 * s, 1e-2);

    // The game's "showItemBounds" switch draws them after the item.
    QuadRecorder plain;
    fence->render3D(plain, Symbol());
    plain.drawnQuads();
    EXPECT_TRUE(plain.fills.empty());
    // From here on the services report showItemBounds as true.
    island::installGameServices(std::make_unique<ShowingItemBounds>());
    QuadRecorder debug;
    fence->render3D(debug, Symbol());
    debug.drawnQuads();
    // The 10 fills are 2 rectangles times one fill and four outline lines each; the first
    // rectangle's fill comes before its lines.
    ASSERT_EQ(debug.fills.size(), 10u) << "a fill and four outline lines for each";
    EXPECT_EQ(debug.fills[0], Color(0.5f, 0.75f, 1.0f, 0.25f));
    for (int line = 1; line < 5; ++line) EXPECT_EQ(debug.fills[line], Color(0.75f, 0.9f, 1.0f, 0.75f));
}

// Scale 3 turns the 10 by 20 picture into 30 by 60. Mirroring moves it to x -30. A 90 degree turn
// swaps width and height and places the box from y -30 to 0.
TEST_F(ItemDrawingTest, TheLocalBoundsAreThePicturesScaledMirroredAndTurned) {
    kind(u"( name: 'sign' scale: 3 billboard: ( texture: 'dot' size: [ 10 20 ] centered: 'false' ) )");
    std::unique_ptr<item::Item> sign(newItem(u"sign", Vector3D(-100, 50, -50)));
    const struct {
        std::int32_t facing;
        float rotation;
        math::Rectangle bounds;
    } cases[] = {
        {island::Object::RIGHT, 0, math::Rectangle(0, 0, 30, 60)},
        {island::Object::LEFT, 0, math::Rectangle(-30, 0, 30, 60)},
        {island::Object::RIGHT, 90, math::Rectangle(0, -30, 60, 30)},
    };
    for (const auto& c : cases) {
        sign->setOrientation(c.facing);
        sign->setRotation(c.rotation);
        math::Rectangle bounds;
        sign->localBounds(bounds);
        EXPECT_NEAR(bounds.m_x, c.bounds.m_x, 1e-3);
        EXPECT_NEAR(bounds.m_y, c.bounds.m_y, 1e-3);
        EXPECT_NEAR(bounds.m_w, c.bounds.m_w, 1e-3);
        EXPECT_NEAR(bounds.m_h, c.bounds.m_h, 1e-3);
    }
}

// The mask texture's one opaque texel is its upper left one, so only that quarter of the flag can
// be hit.
TEST_F(ItemDrawingTest, AHitNeedsATexelThatIsNotTransparentUnlessTheBoundsAreAsked) {
    addMaskTexture(*database, u"corner", {"#.", ".."});
    // With intersectBounds set, a point inside the rectangle hits even where the ring's texels are
    // clear.
    kind(u"( name: 'box' intersectBounds: 'yes' billboard: ( texture: 'ring' size: [ 40 40 ] ) )");
    kind(u"( name: 'flag' billboard: ( texture: 'corner' size: [ 40 40 ] ) )");
    kind(u"( name: 'target' billboard: ( texture: 'ring' size: [ 40 40 ] ) "
         u"  renderLayers: [ ( billboard: ( texture: 'dot' size: [ 6 6 ] ) ) ] )");
    // Every case uses the same point, so one scale and one screen centre serve them all.
    const Vector3D at(-100, 50, -50);
    const float s = scaleAt(at);
    const Vector2D centre = screenOf(at);
    // Offsets in the picture's units from the item's screen point.
    const struct {
        const char16_t* kind;
        std::int32_t facing;
        float rotation;
        Vector2D offset;
        bool hit;
    } cases[] = {
        {u"coconut", 0, 0, Vector2D(0, 0), false},    // the ring's transparent middle
        {u"coconut", 0, 0, Vector2D(17, 0), true},    // its edge
        {u"coconut", 0, 0, Vector2D(0, -17), true},
        {u"coconut", 0, 0, Vector2D(25, 0), false},   // beside it
        {u"box", 0, 0, Vector2D(0, 0), true},         // the rectangle is enough
        {u"box", 0, 0, Vector2D(25, 0), false},
        {u"target", 0, 0, Vector2D(0, 0), true},      // a layer covers the middle
        {u"flag", 0, 0, Vector2D(-10, 10), true},     // the upper left quarter
        {u"flag", 0, 0, Vector2D(10, 10), false},
        {u"flag", 1, 0, Vector2D(10, 10), true},      // mirrored
        {u"flag", 1, 0, Vector2D(-10, 10), false},
        {u"flag", 0, 90, Vector2D(10, 10), true},     // turned clockwise
        {u"flag", 0, 90, Vector2D(-10, 10), false},
    };
    for (const auto& c : cases) {
        // Names the kind, facing, rotation and offset of a failing case.
        SCOPED_TRACE(String(c.kind).toUtf8() + " " + std::to_string(c.facing) + " " + std::to_string(c.rotation) +
                     " at " + std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        std::unique_ptr<item::Item> made(newItem(c.kind, at));
        made->setOrientation(c.facing);
        made->setRotation(c.rotation);
        // Offsets in picture units are scaled by the perspective before being added to the screen
        // centre.
        EXPECT_EQ(made->hitTest(Vector2D(centre.x + c.offset.x * s, centre.y + c.offset.y * s)), c.hit);
    }
    // The pebble kind has no billboard, so no point can hit it.
    std::unique_ptr<item::Item> pebble(newItem(u"pebble", at));
    EXPECT_FALSE(pebble->hitTest(centre)) << "no picture, no hit";
}

}  // namespace

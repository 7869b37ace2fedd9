// The 2D view mapping between window pixels and game-board coordinates.

#include <gtest/gtest.h>

#include <cmath>

#include "video/View2D.h"

namespace {

using math::Vector2D;
using video::View2D;

// A default view has no offset and the y flip on, so only y changes sign: screen (3, 4) becomes
// world (3, -4), and worldToScreen maps it back.
TEST(View2DTest, ANewViewMapsOneToOneWithYFlipped) {
    View2D view;
    EXPECT_EQ(view.m_flipY, 1);
    EXPECT_EQ(view.m_worldPerPixel, Vector2D(1, 1));
    EXPECT_EQ(view.m_pixelsPerWorld, Vector2D(1, 1));
    EXPECT_EQ(view.screenToWorld(Vector2D(3, 4)), Vector2D(3, -4));
    EXPECT_EQ(view.worldToScreen(Vector2D(3, -4)), Vector2D(3, 4));
}

TEST(View2DTest, SetSizesDerivesBothScales) {
    View2D view;
    // Both scales come from world size over screen size: 25 / 800 and 18.75 / 600 are each 1/32,
    // and their inverse is 32 pixels per unit.
    view.setSizes(Vector2D(25.0f, 18.75f), Vector2D(800, 600));
    EXPECT_EQ(view.m_worldSize, Vector2D(25.0f, 18.75f));
    EXPECT_EQ(view.m_screenSize, Vector2D(800, 600));
    EXPECT_FLOAT_EQ(view.m_worldPerPixel.x, 1.0f / 32);
    EXPECT_FLOAT_EQ(view.m_worldPerPixel.y, 1.0f / 32);
    EXPECT_FLOAT_EQ(view.m_pixelsPerWorld.x, 32.0f);
    EXPECT_FLOAT_EQ(view.m_pixelsPerWorld.y, 32.0f);

    // Length conversions use the scale alone, with no origin or flip: 2.5 × 32 = 80, 3 × 32 = 96,
    // 64 / 32 = 2 and 16 / 32 = 0.5.
    EXPECT_FLOAT_EQ(view.lengthToScreenX(2.5f), 80.0f);
    EXPECT_FLOAT_EQ(view.lengthToScreenY(3), 96.0f);
    EXPECT_FLOAT_EQ(view.lengthToWorldX(64), 2.0f);
    EXPECT_FLOAT_EQ(view.lengthToWorldY(16.0f), 0.5f);
}

TEST(View2DTest, TheFlipDecidesWhichWayWorldYRuns) {
    struct Case {
        int flip;
        Vector2D world;
        Vector2D screen;
    };
    // Screen origin (100, 500) shows the world point (10, 20); 32 pixels per unit
    // across, 16 up.
    const Case cases[] = {
        {1, {10, 20}, {100, 500}},
        {1, {11, 21}, {132, 484}},   // higher in the world: lower on screen
        {1, {9.5f, 19}, {84, 516}},
        {0, {11, 21}, {132, 516}},   // not flipped: higher on screen
        {0, {9.5f, 19}, {84, 484}},
    };
    for (const Case& c : cases) {
        View2D view;
        view.m_flipY = c.flip;
        view.m_worldOrigin = Vector2D(10, 20);
        view.m_screenOrigin = Vector2D(100, 500);
        // 37.5 units over 600 pixels gives 16 pixels per unit upward. For world (11, 21) with the
        // flip, x = 100 + 1 × 32 = 132 and y = 500 − 1 × 16 = 484.
        view.setSizes(Vector2D(25, 37.5f), Vector2D(800, 600));
        const Vector2D screen = view.worldToScreen(c.world);
        EXPECT_FLOAT_EQ(screen.x, c.screen.x) << "flip " << c.flip;
        EXPECT_FLOAT_EQ(screen.y, c.screen.y) << "flip " << c.flip;
        const Vector2D world = view.screenToWorld(c.screen);
        EXPECT_FLOAT_EQ(world.x, c.world.x) << "flip " << c.flip;
        EXPECT_FLOAT_EQ(world.y, c.world.y) << "flip " << c.flip;
        // Every case's screen values are whole numbers, so casting them to integer pixels loses
        // nothing, and pixelToWorld must match screenToWorld exactly.
        const Vector2D fromPixel =
            view.pixelToWorld(math::Point(static_cast<std::int32_t>(c.screen.x), static_cast<std::int32_t>(c.screen.y)));
        EXPECT_EQ(fromPixel, world) << "flip " << c.flip;
    }
}

TEST(View2DTest, EmptySizesGiveFiniteMappings) {
    View2D view;
    // The world width and the screen height are zero. Each component that would divide by zero
    // comes out 0. The other components are 0 anyway (0 / 800 and 0 / 10), so both mappings stay
    // finite.
    view.setSizes(Vector2D(0, 10), Vector2D(800, 0));
    EXPECT_EQ(view.m_worldPerPixel, Vector2D(0, 0));
    EXPECT_EQ(view.m_pixelsPerWorld, Vector2D(0, 0));
    const Vector2D world = view.screenToWorld(Vector2D(5, 5));
    const Vector2D screen = view.worldToScreen(Vector2D(5, 5));
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
}

}  // namespace

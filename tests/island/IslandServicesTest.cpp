// The island's services: what lies under a screen point in which order, the
// pick record, the colour under a point, the water tint, the lighting of
// objects and scene items, moving the view to a side, and the overlap of items with special items and hint regions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "island/IslandDefinition.h"
#include "island/LiveIslandTesting.h"
#include "sceneItems/Scene3DItem.h"
#include "video/RenderState.h"
#include "video/Window.h"

namespace {

using namespace island_testing;
using Log = std::vector<std::string>;
using math::Vector2D;
using math::Vector3D;

// The middle of the 800 by 600 window, which the objects placed along the z axis lie under in
// these tests.
const Vector2D CENTRE(400, 300);

class IslandServicesTest : public LiveIslandFixture {
protected:
    void SetUp() override {
        LiveIslandFixture::SetUp();
        home = makeHome();
        ASSERT_NE(home, nullptr);
        shell = &addBoxKind(u"shell");
    }
    // Places a shell, optionally marked special.
    BoxItem* place(const std::string& name, const Vector3D& at, bool special = false) {
        BoxItem* made = makeBox(*shell, name, at);
        made->setSpecial(special);
        home->insertObject(made);
        return made;
    }
    // Positions and inserts any kind of object, returning it typed as given.
    template <class T>
    T* add(T* object, const Vector3D& at) {
        object->setPosition(at);
        home->insertObject(object);
        return object;
    }

    island::Island* home = nullptr;
    BoxItemKind* shell = nullptr;
};

// base is special and far back at -200. mat at 100 is in the ground layer, monkey at 50 is the
// nearest animal, nearer at 0 is the nearest item, and post at -400 is a plain object.
TEST_F(IslandServicesTest, ObjectsAreFoundNearestFirstWithSpecialItemsBeforeAll) {
    BoxItem* base = place("base", Vector3D(0, 0, -200), true);
    BoxItem* nearer = place("nearer", Vector3D(0, 0, 0));
    TestAnimal* monkey = add(new TestAnimal("monkey"), Vector3D(0, 0, 50));
    LoggedObject* mat = add(new LoggedObject("mat"), Vector3D(0, 0, 100));
    mat->groundLayer = true;
    LoggedObject* post = add(new LoggedObject("post"), Vector3D(0, 0, -400));

    const struct {
        bool items, animals, baseFirst;
        island::Object* found;
    } cases[] = {
        {true, true, true, base},        // the special item, however far
        {true, true, false, monkey},     // then the nearest outside the ground layer
        {true, false, false, nearer},    // animals left out
        {false, false, false, post},     // items left out: the other objects
        {false, true, true, monkey},     // no items, no special item either
    };
    // Row 2 skips mat, being ground layer, for the monkey at 50. Row 4 leaves out items and
    // animals, which leaves post. Row 5 shows baseFirst finds nothing when items are left out.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + std::to_string(c.animals) + std::to_string(c.baseFirst));
        EXPECT_EQ(home->objectAtScreen(CENTRE, c.items, c.animals, c.baseFirst), c.found);
    }
    // The ground layer comes last.
    home->removeObject(post);
    // With post gone, the ground-layer mat is the only object left under the point, so it is
    // returned last of all. A point in the corner hits nothing.
    EXPECT_EQ(home->objectAtScreen(CENTRE, false, false, false), mat);
    EXPECT_EQ(home->objectAtScreen(Vector2D(10, 10), true, true, true), nullptr);

    // The item under the point: the special one first; animals are passed over.
    EXPECT_EQ(home->itemAt(CENTRE), base);
    base->setSpecial(false);
    EXPECT_EQ(home->itemAt(CENTRE), nearer) << "the monkey in front does not hide it";
    EXPECT_EQ(home->itemAt(Vector2D(10, 10)), nullptr);
}

// The camera sits 100 above a sea at 0 with its floor at -100. The ray runs through the rock's
// projected position, and every distance in the pick is measured from the ray's start.
TEST_F(IslandServicesTest, APickHoldsTheGroundTheSurfaceTheObjectAndTheAnimalsPlane) {
    home = makeHome(u"cameraPosition: [ 0 100 500 ] seaLevel: 0 seaFloor: -100");
    BoxItem* rock = place("rock", Vector3D(0, 20, -100));
    TestAnimal* monkey = add(new TestAnimal("monkey"), Vector3D(300, 0, -250));
    const Vector2D under = home->camera().project(rock->position());
    const math::Segment ray = home->camera().unproject(under);

    const island::PickResult alone = home->pickAt(under, nullptr);
    EXPECT_EQ(alone.object, rock);
    expectNear(alone.objectPoint, rock->position(), 0.05f);
    EXPECT_NEAR(alone.objectDistance, (alone.objectPoint - ray.start).length(), 1e-3);
    EXPECT_TRUE(alone.groundHit);
    EXPECT_NEAR(alone.groundPoint.y, -100.0f, 1e-3);
    EXPECT_NEAR(alone.groundDistance, (alone.groundPoint - ray.start).length(), 1e-3);
    EXPECT_TRUE(alone.surfaceHit);
    EXPECT_NEAR(alone.surfacePoint.y, 0.0f, 1e-3);
    // The ray descends from height 100, so it meets the surface at y 0 before the floor at y -100.
    EXPECT_LT(alone.surfaceDistance, alone.groundDistance);
    EXPECT_FALSE(alone.planeHit) << "no animal, no plane";

    // Given an animal, the pick also meets the plane at that animal's depth, z -250.
    // planeParameter is the distance to that point along the ray's unit direction.
    const island::PickResult withMonkey = home->pickAt(under, monkey);
    EXPECT_TRUE(withMonkey.planeHit);
    EXPECT_NEAR(withMonkey.planePoint.z, -250.0f, 1e-3);
    math::Vector3D direction = ray.end - ray.start;
    direction.normalize();
    direction *= withMonkey.planeParameter;
    expectNear(withMonkey.planePoint, ray.start + direction, 0.05f);

    // A point near the bottom-left corner hits no object and leaves its distance at 0, but the
    // ground is still hit.
    const island::PickResult empty = home->pickAt(Vector2D(5, 595), nullptr);
    EXPECT_EQ(empty.object, nullptr);
    EXPECT_EQ(empty.objectDistance, 0.0f);
    EXPECT_TRUE(empty.groundHit) << "the far wall at least";
}

TEST_F(IslandServicesTest, TheColourUnderAPointIsTheScenesElseTheBackdrops) {
    addColorTexture(u"red", 255, 0, 0);
    addColorTexture(u"blue", 0, 0, 255);
    addColorTexture(u"dark", 40, 40, 40);
    addPictureSkeleton(u"dusk", 100, 100, u"dark");
    // Two billboards, red at x 100 and blue at x -100, over a backdrop picture of 100 by 100
    // filled with "dark". The blue one carries the 'ground' tag and still answers colorAt.
    home = makeHome(u"background: ( type: 'skeleton' skeleton: 'dusk' ) scene3D: ( items: [ "
                    u"( type: 'billboard' tag: 'default' translation: [ 100 0 0 ] "
                    u"  billboard: ( texture: 'red' size: [ 20 20 ] centered: 'true' ) ) "
                    u"( type: 'billboard' tag: 'ground' translation: [ -100 0 0 ] "
                    u"  billboard: ( texture: 'blue' size: [ 20 20 ] centered: 'true' ) ) ] ) ");
    ASSERT_EQ(home->scene().itemCount(), 2u);
    EXPECT_EQ(home->colorAt(Vector3D(100, 0, 0)), Color(1, 0, 0, 1));
    EXPECT_EQ(home->colorAt(Vector3D(-100, 0, 0)), Color(0, 0, 1, 1));
    const Color dark(40 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1);
    // Rounds at zoom 1 centred (400,300) and zoom 2 centred (450,300). Points near the origin stay
    // on the picture in both, and (0,60,0) falls outside it, giving Color().
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        // Panned and zoomed, the backdrop moves with the scene.
        home->viewController().jumpTo(Vector2D(zoom == 1.0f ? 400.0f : 450.0f, 300), zoom);
        home->update(0.0f);
        EXPECT_EQ(home->colorAt(Vector3D(0, 0, 0)), dark);
        EXPECT_EQ(home->colorAt(Vector3D(30, 0, 0)), dark);
        EXPECT_EQ(home->colorAt(Vector3D(0, 60, 0)), Color()) << "beyond the picture: white";
    }
}

// Before any update the object keeps its default tint. One update hands the lighting colour to the
// object and to the scene item alike.
TEST_F(IslandServicesTest, TheLightingTintsObjectsAndSceneItemsEveryUpdate) {
    home = makeHome(u"lighting: ( type: 'constant' color: [ 0.5 0.25 1 1 ] ) scene3D: ( items: [ "
                    u"( type: 'billboard' billboard: ( texture: 'white' size: [ 20 20 ] ) ) ] )");
    LoggedObject* a = add(new LoggedObject("a"), Vector3D(0, 0, 0));
    EXPECT_EQ(a->tint(), Color());
    home->update(0.0f);
    EXPECT_EQ(a->tint(), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(home->scene().item(0)->lightColor(), Color(0.5f, 0.25f, 1, 1));
}

TEST_F(IslandServicesTest, TheWaterTintColoursBelowTheWaterLineByDepth) {
    home = makeHome(u"cameraPosition: [ 0 100 500 ] seaLevel: 0 seaFloor: -100 "
                    u"seaFloorWaterColor: [ 0 0 1 1 ] seaLevelWaterColor: [ 0 1 0 0.5 ]");
    // beginWaterTint must push exactly one viewport and endWaterTint pop it, so the count is taken
    // first.
    video::Window* window = video::Window::instance();
    const unsigned viewports = window->viewportCount();
    // The sea line under the camera's 100 units of height, at depth 500.
    const float row = std::round(300 - 100 * 300 / (500 * std::tan(22.5f * 3.14159265f / 180)));

    const struct {
        float depth;
        Color color;
    } cases[] = {{-100, Color(0, 0, 1, 1)}, {-50, Color(0, 0.5f, 0.5f, 0.75f)}, {0, Color(0, 1, 0, 0.5f)},
                 {-400, Color(0, 0, 1, 1)}, {30, Color(0, 1, 0, 0.5f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        DrawingRecorder canvas;
        home->beginWaterTint(canvas, Vector3D(0, c.depth, 0));
        EXPECT_EQ(window->viewportCount(), viewports + 1);
        // The clip is the full width from the top down to the sea line, rounded to a whole row.
        const math::Rectangle clip = window->viewport();
        EXPECT_EQ(clip.m_x, 0.0f);
        EXPECT_EQ(clip.m_y, 0.0f);
        EXPECT_EQ(clip.m_w, 800.0f);
        EXPECT_NEAR(clip.m_h, row, 1.0f);
        EXPECT_EQ(clip.m_h, std::floor(clip.m_h)) << "a whole row";
        EXPECT_TRUE(canvas.hasTextureStyleOverride());
        EXPECT_EQ(canvas.textureStyleOverride(), video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
        const Color tint = canvas.constantSourceColor();
        EXPECT_NEAR(tint.m_g, c.color.m_g, 1e-5);
        EXPECT_NEAR(tint.m_b, c.color.m_b, 1e-5);
        EXPECT_NEAR(tint.m_a, c.color.m_a, 1e-5);
        home->endWaterTint(canvas);
        EXPECT_FALSE(canvas.hasTextureStyleOverride());
        EXPECT_EQ(window->viewportCount(), viewports);
    }

    // A sea without depth has the sea level's colour.
    home = makeHome(u"seaLevel: 0 seaFloor: 0 seaFloorWaterColor: [ 0 0 1 1 ] seaLevelWaterColor: [ 0 1 0 0.5 ]");
    DrawingRecorder canvas;
    // Depth -20 is below both the level and the floor, yet the colour is the sea level's.
    home->beginWaterTint(canvas, Vector3D(0, -20, 0));
    EXPECT_EQ(canvas.constantSourceColor(), Color(0, 1, 0, 0.5f));
    home->endWaterTint(canvas);
}

TEST_F(IslandServicesTest, TheViewPansToTheSideOfAPoint) {
    // A backdrop twice the window's width, 1600, with the animal area's centre line at x 100.
    addPictureSkeleton(u"wide", 1600, 600, u"white");
    home = makeHome(u"background: ( type: 'skeleton' skeleton: 'wide' ) "
                    u"animalArea: ( center: [ 100 0 0 ] extents: [ 50 50 50 ] )");
    // A point right of the centre line (150 > 100) sends the view to centre (800,300) at zoom 1
    // over 2 seconds.
    home->panToSide(Vector3D(150, 0, 0), 2.0f);
    EXPECT_EQ(home->viewController().targetCentre(), Vector2D(800, 300));
    EXPECT_EQ(home->viewController().targetZoom(), 1.0f);
    EXPECT_TRUE(home->viewController().flag());
    home->update(1.0f);
    // After 1 of the 2 seconds the centre is halfway from 400 to 800.
    EXPECT_EQ(home->viewController().currentCentre(), Vector2D(600, 300)) << "half-way after a second";
    home->panToSide(Vector3D(100, 0, 0), 0.0f);
    EXPECT_EQ(home->viewController().targetCentre(), Vector2D(0, 300)) << "the centre line itself is the left";
}

// Two special bases at -200 and -100, an item behind them at -300, two items in front (cover at 0
// and second at 10), and one far to the side at x 200.
TEST_F(IslandServicesTest, ItemsOverSpecialItemsAndHintRegionsAreMarked) {
    BoxItem* farBase = place("farBase", Vector3D(0, 0, -200), true);
    BoxItem* nearBase = place("nearBase", Vector3D(5, 0, -100), true);
    BoxItem* behind = place("behind", Vector3D(0, 0, -300));
    BoxItem* cover = place("cover", Vector3D(0, 0, 0));
    BoxItem* aside = place("aside", Vector3D(200, 0, 0));
    BoxItem* second = place("second", Vector3D(-5, 0, 10));
    home->update(0.0f);
    // farBase is counted by cover and second, nearBase by neither. cover gets level 1 and second
    // level 2, while behind, aside and the bases stay at 0.
    EXPECT_EQ(farBase->occlusionIndex(), 2) << "counted by both items over it, the nearer base by neither";
    EXPECT_EQ(nearBase->occlusionIndex(), 0);
    EXPECT_EQ(cover->occlusionLevel(), 1);
    EXPECT_EQ(second->occlusionLevel(), 2);
    EXPECT_EQ(behind->occlusionLevel(), 0) << "behind the bases";
    EXPECT_EQ(aside->occlusionLevel(), 0);
    EXPECT_EQ(farBase->occlusionLevel(), 0);

    // A hint region raises the level of every item in it, once per region.
    const math::Rectangle asideOnScreen = aside->screenRectangle();
    // Two regions both cover aside exactly, and a 5 by 5 region sits in the corner away from every
    // item. aside rises to 2, one per region, and cover is untouched.
    LoggingDirector::hints = {asideOnScreen, asideOnScreen, math::Rectangle(0, 0, 5, 5)};
    home->update(0.0f);
    EXPECT_EQ(aside->occlusionLevel(), 2);
    EXPECT_EQ(cover->occlusionLevel(), 1);

    // Every update starts afresh.
    LoggingDirector::hints.clear();
    home->removeObject(cover);
    home->removeObject(second);
    home->update(0.0f);
    EXPECT_EQ(farBase->occlusionIndex(), 0);
    EXPECT_EQ(aside->occlusionLevel(), 0);
}

}  // namespace

// The level's views and placement services: the battle camera backing away
// from a raft past the window's margin, the build and dive cameras, the build
// area's boxes, the firing zone and the ships' water, and the order in which
// each view draws.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Pirates/source/LevelCameras.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "animation/Skeleton.h"
#include "gui/Page.h"
#include "math/Rectangle.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "support/TestSupport.h"
#include "texture/Texture.h"
#include "video/VertexBatch.h"
#include "video/VideoTesting.h"

namespace {

using pirates::Level;
using pirates_testing::BattleTest;
using pirates_testing::STEP;

// A canvas that notes, in order, the meshes it draws (by their definition's
// name), the waves, and each batch of quads by texture with its number of
// quads; the tests' ships note their passes in the same list.
class DrawOrderCanvas : public video_testing::RecordingCanvas {
public:
    DrawOrderCanvas() { pirates_testing::TestShip::drawLog() = &drawn; }
    ~DrawOrderCanvas() override { pirates_testing::TestShip::drawLog() = nullptr; }

    void renderMesh(mesh::Mesh& drawnMesh) override {
        drawn.push_back("mesh " + drawnMesh.definition()->name().toNonNullString().toUtf8());
    }
    void renderWaves(water::Waves&) override { drawn.push_back("waves"); }
    void renderVertexBatch(video::VertexBatch& batch) override {
        const Texture* texture = batch.settings().m_texture;
        const std::string name = texture ? texture->name().toNonNullString().toUtf8() : std::string("none");
        drawn.push_back("quads " + name + " " + std::to_string(batch.vertexCount() / 4));
        RecordingCanvas::renderVertexBatch(batch);
    }
    // What was drawn whose line begins with one of the words, in order.
    std::vector<std::string> only(std::initializer_list<const char*> words) {
        flushBatch();
        std::vector<std::string> kept;
        for (const std::string& line : drawn)
            for (const char* word : words)
                if (line.rfind(word, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }
    // The quads drawn with the texture.
    unsigned quadsOf(const std::string& texture) {
        flushBatch();
        unsigned count = 0;
        const std::string prefix = "quads " + texture + " ";
        for (const std::string& line : drawn)
            if (line.rfind(prefix, 0) == 0) count += static_cast<unsigned>(std::stoul(line.substr(prefix.size())));
        return count;
    }

    std::vector<std::string> drawn;
};

std::unique_ptr<pirates::ShipDefinition> shipOfRange(float width, float rangeNear, float rangeFar) {
    auto ship = std::make_unique<pirates::ShipDefinition>();
    bang::Dictionary read;
    read.insert(Symbol(u"name"), bang::Token(Symbol(u"measured")));
    read.insert(Symbol(u"width"), bang::Token(width));
    read.insert(Symbol(u"rangeNear"), bang::Token(rangeNear));
    read.insert(Symbol(u"rangeFar"), bang::Token(rangeFar));
    ship->read(read);
    return ship;
}

// ---- cameras ----------------------------------------------------------------------------------------------

TEST_F(BattleTest, TheBattleCameraBacksAwayUntilEveryTileIsInsideTheMargin) {
    battle(40, 40);
    shipSetAt();
    const math::Vector3D placed = level->battleCamera().position();
    level->update(STEP);
    EXPECT_EQ(level->battleCamera().position(), placed);

    // A tile far to the left: the camera backs away from the origin, 80 units a second.
    raft->addTile(math::GridAddress(0, 20));
    level->update(STEP);
    math::Vector3D away = placed;
    away.normalize();
    const math::Vector3D once = placed + math::scaled(away, Level::BACK_OFF_SPEED * STEP);
    EXPECT_NEAR((level->battleCamera().position() - once).length(), 0.0f, 1e-3f);
    math::Vector3D before;
    int frames = 0;
    do {
        before = level->battleCamera().position();
        level->update(STEP);
    } while (level->battleCamera().position() != before && ++frames < 1000);
    ASSERT_LT(frames, 1000);
    const math::Vector2D seen = level->battleCamera().project(raft->tile(0, 20)->worldPosition());
    EXPECT_GE(seen.x, Level::SCREEN_MARGIN);
    EXPECT_LT(seen.x, Level::SCREEN_MARGIN + 3.0f);
    // Inside now: it stays.
    level->update(STEP);
    EXPECT_EQ(level->battleCamera().position(), before);
}

TEST_F(BattleTest, TheBuildCameraRisesToWhatItMustSeeAndNeverComesDown) {
    const math::Vector2D fov(60.0f, 45.0f);
    struct Case {
        math::Vector3D extents;
        float height;
    };
    const float tan30 = std::tan(30.0f * 3.14159265f / 180.0f);
    const float tan22 = std::tan(22.5f * 3.14159265f / 180.0f);
    const Case cases[] = {{math::Vector3D(25, 0, 30), 100.0f},
                          {math::Vector3D(25, 0, 65), 65.0f / tan22},
                          {math::Vector3D(100, 0, 10), 100.0f / tan30},
                          {math::Vector3D(10, 0, 100), 100.0f / tan22},
                          {math::Vector3D(0, 0, 0), 100.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(pirates::BuildCamera::requiredHeight(c.extents, fov), c.height, 1e-3f);
    // A field of view of 0 asks for nothing on its axis.
    EXPECT_FLOAT_EQ(pirates::BuildCamera::requiredHeight(math::Vector3D(500, 0, 500), math::Vector2D(0, 0)), 100.0f);

    pirates::BuildCamera controller;
    controller.reset(150.0f);
    EXPECT_FLOAT_EQ(controller.height(), 150.0f);
    EXPECT_NEAR(controller.transform().translation().y, -150.0f, 1e-3f);
    controller.update(0.5f, 120.0f);
    EXPECT_FLOAT_EQ(controller.height(), 150.0f);
    // Up to 300 over one second, eased.
    controller.update(0.5f, 300.0f);
    EXPECT_NEAR(controller.height(), 225.0f, 1e-3f);
    controller.update(0.5f, 300.0f);
    EXPECT_FLOAT_EQ(controller.height(), 300.0f);
    controller.update(1.0f, 150.0f);
    EXPECT_FLOAT_EQ(controller.height(), 300.0f);

    // The level's build camera looks straight up from below the water, far
    // enough to see the cell and the strip in front of it (65 deep).
    battle(1, 1);
    level->setPhase(Level::PHASE_BUILD);
    const video::Camera& camera = level->buildCamera();
    const float height = 65.0f / tan22;
    EXPECT_NEAR(camera.position().y, -height, 1e-3f);
    EXPECT_NEAR(camera.forward().y, 1.0f, 1e-5f);
    EXPECT_NEAR(camera.up().z, 1.0f, 1e-5f);
    const math::Vector3D seen = level->visibleWaterExtents();
    EXPECT_NEAR(seen.x, tan30 * height, 1e-3f);
    EXPECT_NEAR(seen.z, 65.0f, 1e-3f);
    // It stays there while the phase lasts.
    for (int frame = 0; frame < 10; ++frame) level->update(STEP);
    EXPECT_NEAR(camera.position().y, -height, 1e-3f);
}

// The build view stretches the surface skeleton over the water its camera
// sees; the game's own surface has those proportions at every moment, so
// its glints keep their shape instead of stretching into bars.
TEST_F(BattleTest, TheGamesUnderwaterSurfaceHasTheProportionsOfTheWaterSeen) {
    std::filesystem::create_directories(data.file("config/skeletons"));
    std::filesystem::copy_file(testing_support::sourcePath("data/config/skeletons/underwaterSurface.bin"),
                               data.file("config/skeletons/underwaterSurface.bin"),
                               std::filesystem::copy_options::overwrite_existing);
    battle(1, 1);
    level->setPhase(Level::PHASE_BUILD);
    const math::Vector3D seen = level->visibleWaterExtents();
    animation::Skeleton* surface = level->levelDefinition().underwaterSurfaceSkeleton();
    ASSERT_NE(surface, nullptr);
    for (float time : {0.0f, 0.7f, 1.3f, 2.9f}) {
        const math::Rectangle bounds = pirates::skeletonExtent(*surface, time);
        ASSERT_GT(bounds.m_h, 0.0f) << time;
        EXPECT_NEAR(bounds.m_w / bounds.m_h, seen.x / seen.z, 0.02f * seen.x / seen.z) << time;
    }
}

TEST_F(BattleTest, TheDiveCarriesTheBattleViewDownAndForward) {
    pirates::DiveCamera mover;
    const math::Vector3D from(0.0f, 90.0f, 200.0f);
    mover.start(from, from + math::Vector3D(0, -50, -50), 13.0f, 13.0f);
    EXPECT_EQ(mover.position(), from);
    for (int frame = 0; frame < 101; ++frame) mover.update(STEP);   // 3.333 s
    EXPECT_NEAR((mover.position() - math::Vector3D(0, 40, 150)).length(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mover.pitch(), 13.0f);

    battle();
    level->update(STEP);
    ASSERT_EQ(level->phase(), Level::PHASE_DIVE);
    for (int frame = 0; frame < 101; ++frame) level->update(STEP);
    ASSERT_EQ(level->phase(), Level::PHASE_DIVE);
    const video::Camera& dive = level->diveCamera();
    EXPECT_NEAR((dive.position() - math::Vector3D(0, 40, 150)).length(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(dive.transform().angle(), 13.0f);
    EXPECT_EQ(dive.fieldOfView(), level->battleCamera().fieldOfView());
}

// ---- the build area -----------------------------------------------------------------------------------------

TEST_F(BattleTest, TheBuildAreaBoxLiesInFrontOfTheBuildCells) {
    // One build cell at the origin.
    battle(1, 1);
    math::Box box = level->buildAreaBox();
    EXPECT_EQ(box.center, math::Vector3D(0, 0, 40));
    EXPECT_EQ(box.extents, math::Vector3D(25, 0, 25));
    EXPECT_EQ(level->buildViewExtents(), math::Vector3D(25, 0, 65));

    // 12 by 12: the cells reach x 60 either side and z 60 to the front.
    battle();
    box = level->buildAreaBox();
    EXPECT_EQ(box.center, math::Vector3D(0, 0, 95));
    EXPECT_EQ(box.extents, math::Vector3D(80, 0, 25));
    EXPECT_EQ(level->buildViewExtents(), math::Vector3D(80, 0, 120));
}

TEST_F(BattleTest, ABoxThatOverlapsTheRaftIsPushedOutAlongItsLongerAxis) {
    battle();
    level->update(STEP);
    const math::Box raftBox = raft->worldBox();
    struct Case {
        math::Vector3D center;
        math::Vector3D expected;
    };
    const float right = raftBox.maximum().x + 5.0f;
    const float front = raftBox.maximum().z + 5.0f;
    const float back = raftBox.minimum().z - 5.0f;
    const Case cases[] = {
        {math::Vector3D(20, 0, 5), math::Vector3D(right, 0, 5)},
        {math::Vector3D(5, 0, 20), math::Vector3D(5, 0, front)},
        {math::Vector3D(-5, 0, -20), math::Vector3D(-5, 0, back)},
        {math::Vector3D(200, 0, 0), math::Vector3D(200, 0, 0)},
    };
    for (const Case& c : cases) {
        math::Box box(c.center, math::Vector3D(5, 5, 5));
        level->keepOutOfRaft(box);
        EXPECT_NEAR((box.center - c.expected).length(), 0.0f, 1e-3f) << c.center.x << "," << c.center.z;
    }
}

// ---- the ships' water ------------------------------------------------------------------------------------------

TEST_F(BattleTest, TheFiringZoneIsTheWaterTheBattleCameraSeesWithinRange) {
    battle();
    const float range = pirates::tunables().firingRange;
    video::Camera& camera = level->battleCamera();
    const float w0 = camera.viewSizeAtDistance(math::Vector3D(0, 0, 0)).x;
    const float w1 = camera.viewSizeAtDistance(math::Vector3D(0, 0, -range)).x;
    const math::Plane& left = level->leftFiringPlane();
    const math::Plane& right = level->rightFiringPlane();
    EXPECT_NEAR(left.signedDistance(math::Vector3D(-w0, 0, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(left.signedDistance(math::Vector3D(-w1, 0, -range)), 0.0f, 1e-2f);
    EXPECT_NEAR(right.signedDistance(math::Vector3D(w1, 0, -range)), 0.0f, 1e-2f);
    EXPECT_NEAR(right.signedDistance(math::Vector3D(w0, 0, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(left.normal.length(), 1.0f, 1e-5f);
    // Both normals point into the zone.
    const math::Vector3D inside(0, 0, -range / 2);
    EXPECT_GT(left.signedDistance(inside), 0.0f);
    EXPECT_GT(right.signedDistance(inside), 0.0f);
    EXPECT_LT(left.signedDistance(math::Vector3D(-w1 - 10, 0, -range)), 0.0f);
    EXPECT_LT(right.signedDistance(math::Vector3D(w1 + 10, 0, -range)), 0.0f);
}

TEST_F(BattleTest, AShipsDepthBandFollowsTheRangeOfTheShots) {
    // The coconut's range at 45 degrees under gravity 100: 100 * 100 / 100.
    battle();
    EXPECT_NEAR(level->maxShotDistance(), 100.0f, 1e-3f);
    const auto made = shipOfRange(40.0f, 0.25f, 0.75f);
    const pirates::ShipDefinition& ship = *made;
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    // 12 rows: the band's base is 10 beyond the farthest row, at depth 65.
    level->shipDepthRange(ship, false, nearDepth, farDepth);
    EXPECT_NEAR(nearDepth, 65.0f + 0.25f * 35.0f, 1e-3f);
    EXPECT_NEAR(farDepth, 65.0f + 0.75f * 35.0f, 1e-3f);
    level->shipDepthRange(ship, true, nearDepth, farDepth);
    EXPECT_NEAR(nearDepth, 0.0f, 1e-3f);
    EXPECT_NEAR(farDepth, 75.0f, 1e-3f);

    // Without gravity nothing has a range.
    battle(12, 12, u"", u"[ 0 0 0 ]");
    EXPECT_FLOAT_EQ(level->maxShotDistance(), 0.0f);
    level->shipDepthRange(ship, true, nearDepth, farDepth);
    EXPECT_FLOAT_EQ(nearDepth, 0.0f);
    EXPECT_FLOAT_EQ(farDepth, 0.0f);
    level->shipDepthRange(ship, false, nearDepth, farDepth);
    EXPECT_NEAR(nearDepth, 65.0f * (1.0f - 0.25f), 1e-3f);
    EXPECT_NEAR(farDepth, 65.0f * (1.0f - 0.75f), 1e-3f);
}

TEST_F(BattleTest, AClampedShipStaysInTheZoneAndNeverNearerThanTheOrigin) {
    battle();
    const auto made = shipOfRange(40.0f, 0.0f, 1.0f);
    const pirates::ShipDefinition& ship = *made;
    const math::Vector3D places[] = {{0, 3, 50},    {0, 3, -80},  {-500, 3, -80}, {500, 3, -80},
                                     {0, 3, -2000}, {0, 3, 0},    {30, 3, 30},    {-1e6f, 3, 1e6f}};
    for (const math::Vector3D& at : places)
        for (const bool fromOrigin : {false, true}) {
            const math::Vector3D kept = level->clampShipPosition(at, ship, fromOrigin);
            EXPECT_LE(kept.z, 0.0f) << at.x << "," << at.z;
            EXPECT_FLOAT_EQ(kept.y, 3.0f);
            EXPECT_TRUE(std::isfinite(kept.x) && std::isfinite(kept.z)) << at.x << "," << at.z;
        }
    // Inside the band and the zone: where it was.
    EXPECT_EQ(level->clampShipPosition(math::Vector3D(0, 0, -80), ship, false), math::Vector3D(0, 0, -80));

    // A ship wider than the water in view is still pulled between the planes.
    const auto madeWide = shipOfRange(300.0f, 0.0f, 1.0f);
    const pirates::ShipDefinition& wide = *madeWide;
    const math::Vector3D kept = level->clampShipPosition(math::Vector3D(400, 0, -90), wide, true);
    EXPECT_GE(level->leftFiringPlane().signedDistance(kept), -1e-3f);
    EXPECT_GE(level->rightFiringPlane().signedDistance(kept), -1e-3f);
    for (int i = 0; i < 20; ++i) {
        const math::Vector3D start = level->randomShipPosition(wide);
        EXPECT_LE(start.z, 0.0f);
        EXPECT_GE(level->leftFiringPlane().signedDistance(start), -1e-3f);
        EXPECT_GE(level->rightFiringPlane().signedDistance(start), -1e-3f);
    }
    // An ordinary ship starts within its band, on the water.
    for (int i = 0; i < 20; ++i) {
        const math::Vector3D start = level->randomShipPosition(ship);
        const float depth = std::sqrt(start.x * start.x + start.z * start.z);
        EXPECT_GE(depth, 65.0f - 1e-3f);
        EXPECT_LE(depth, 100.0f + 1e-3f);
        EXPECT_FLOAT_EQ(start.y, level->waterHeightAt(start));
    }
}

// ---- what each view draws, in order ----------------------------------------------------------------------

class ViewOrderTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (const char16_t* picture : {u"barrelSmall", u"barrelSmallStroke", u"barrelSide", u"barrelOutline",
                                        u"raftRopeLashing", u"ammoTab", u"coconutIcon"})
            addPicture(picture, 16.0f, 16.0f);
        for (const char16_t* texture : {u"raftFloorLowContrast", u"raftFloorStrongLowContrast"}) addTexture(texture);
        addPictureSkeleton(u"reticle", 16.0f, 16.0f);
        addPictureSkeleton(u"reticleDim", 16.0f, 16.0f);
        addPictureSkeleton(u"underwaterSurface", 64.0f, 64.0f);
    }
};

TEST_F(ViewOrderTest, TheBattleDrawsUnderTheWaterTheSurfaceTheShipsThenTheDisplays) {
    battle();
    shipSetAt(math::Vector3D(0, 0, -200));
    level->update(STEP);
    DrawOrderCanvas canvas;
    level->render(canvas);
    const std::vector<std::string> world = canvas.only({"mesh", "waves", "ship"});
    const std::vector<std::string> expected = {
        "mesh raftFloorSide", "mesh raftFloorEnd", "mesh raftFloorTop", "waves", "ship reflection",
        "ship shadow",        "mesh raftFloorSide", "mesh raftFloorEnd", "mesh raftFloorTop", "ship "};
    EXPECT_EQ(world, expected);
    // Then the reticle, then the barrels left, each with its outline.
    const std::vector<std::string> displays = canvas.only({"quads reticle", "quads barrelSmall"});
    ASSERT_EQ(displays.size(), 17u);
    EXPECT_EQ(displays[0], "quads reticle 1");
    EXPECT_EQ(displays[1], "quads barrelSmall 1");
    EXPECT_EQ(displays[2], "quads barrelSmallStroke 1");
    EXPECT_EQ(canvas.quadsOf("barrelSmall"), 8u);

    // A modal page hides the reticle.
    GUI::Page* modal = marova2_testing::addPage(u"question");
    modal->setModal(true);
    modal->open();
    DrawOrderCanvas covered;
    level->render(covered);
    EXPECT_EQ(covered.quadsOf("reticle"), 0u);
    EXPECT_EQ(covered.quadsOf("barrelSmall"), 8u);
    modal->close();

    // A timed battle shows no barrels.
    battle(12, 12, u"timed: 'true' timeLimit: 60");
    shipSetAt();
    level->update(STEP);
    DrawOrderCanvas timed;
    level->render(timed);
    EXPECT_EQ(timed.quadsOf("barrelSmall"), 0u);
    EXPECT_EQ(timed.quadsOf("reticle"), 1u);
}

TEST_F(ViewOrderTest, TheDiveDrawsTheWorldWithoutTheDisplaysOfTheBattle) {
    battle();
    shipSetAt(math::Vector3D(0, 0, -200));
    level->update(STEP);
    level->setPhase(Level::PHASE_DIVE);
    DrawOrderCanvas canvas;
    level->render(canvas);
    EXPECT_EQ(canvas.only({"mesh raftFloorTop", "waves", "ship"}),
              (std::vector<std::string>{"mesh raftFloorTop", "waves", "ship reflection", "ship shadow",
                                        "mesh raftFloorTop", "ship "}));
    EXPECT_EQ(canvas.quadsOf("reticle"), 0u);
    EXPECT_EQ(canvas.quadsOf("barrelSmall"), 8u);
}

TEST_F(ViewOrderTest, TheBuildViewDrawsTheSurfaceTheTilesTheirLashingsAndTheBlocks) {
    battle();
    level->setPhase(Level::PHASE_BUILD);
    DrawOrderCanvas canvas;
    level->render(canvas);
    std::vector<std::string> order;
    for (const std::string& line : canvas.only({"quads", "mesh", "waves"})) {
        const std::string what = line.substr(0, line.rfind(' '));
        if (order.empty() || order.back() != what) order.push_back(what);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"quads underwaterSurface", "quads raftFloorLowContrast",
                                               "quads raftFloorStrongLowContrast", "quads raftFloorLowContrast",
                                               "quads raftFloorStrongLowContrast", "quads raftFloorLowContrast",
                                               "quads raftRopeLashing", "quads barrelSide",
                                               // the builder's: its tray's planks, a sand dollar to collect
                                               "quads raftFloorIndividual", "quads sandDollarGold00"}));
    // Rows 3, 5 and 7 (the centre's row is 6) are lashed at their front edge,
    // row 8 at its back edge, where nothing follows: four rows of six.
    EXPECT_EQ(canvas.quadsOf("raftRopeLashing"), 24u);
    EXPECT_EQ(canvas.quadsOf("barrelSide"), 8u);
    // The barrel meter was reset for the build phase.
    EXPECT_EQ(canvas.quadsOf("barrelSmall"), 0u);
}

}  // namespace

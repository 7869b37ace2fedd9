/*
 * These tests load one fixture world that holds objects of several kinds. They check what the load
 * built, how the loaded walker and follower camera behave over updates and events, and that
 * writing the scene and reading it into a second world gives back the same dictionary. SetUp
 * builds an asset database rooted at the scene fixture folder, loads the obstacle definitions into
 * that database's obstacle factory, then creates and loads the "quarry" world and keeps the load's
 * log. TearDown deletes the world before the database it was built with. The find helper looks an
 * object up by name and checks its kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "math/Spline3D.h"
#include "scene/Actor.h"
#include "scene/AvatarController.h"
#include "scene/CameraAttachment.h"
#include "scene/ControlTesting.h"
#include "scene/FreeCameraController.h"
#include "scene/Graph.h"
#include "scene/Grid.h"
#include "scene/HeliCameraController.h"
#include "scene/Obstacle.h"
#include "scene/ObstacleFactory.h"
#include "scene/Path.h"
#include "scene/TrackingCameraController.h"
#include "video/Camera.h"

namespace {

using math::Vector3D;
using scene_test::countReportLines;
using scene_test::logOf;

// tests/fixtures/scene/quarry: every kind of this part of the scene in one
// world file, loaded through an asset database that holds the obstacle list.
class QuarryWorldTest : public scene_test::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The yaw is set through a static call, so it is reset here; the yaw checked after a mouse
        // motion then starts from zero whatever ran before.
        AvatarController::setYaw(0.0f);
        assets = new KorveldDatabase(Symbol(u"quarryAssets"), string::fromUtf8(testing_support::fixturePath("scene")));
        // The definitions must be in the factory before the world loads, or its obstacles find
        // none; the log of this step is not kept.
        logOf([&] { assets->obstacleFactory()->loadDefinitions(assets->path() + u"/config/obstacles.!"); });
        quarry = new World(assets, Symbol(u"quarry"), String(u"quarry"));
        // Only this log is checked: the first test expects exactly one report line once the cache
        // notices are left out.
        loadLog = logOf([&] { quarry->load(); });
    }
    void TearDown() override {
        // The world was built with the database, so it goes first.
        delete quarry;
        delete assets;
        ControlTest::TearDown();
    }

    template <class Kind>
    Kind* find(const char16_t* name) {
        game::Object3D* found = quarry->findObject(Symbol(name));
        // A wrong kind or a missing object is recorded with the object's name, but the test goes
        // on.
        EXPECT_NE(dynamic_cast<Kind*>(found), nullptr) << scene_test::text(Symbol(name));
        return static_cast<Kind*>(found);
    }

    KorveldDatabase* assets = nullptr;
    World* quarry = nullptr;
    std::string loadLog;
};

TEST_F(QuarryWorldTest, TheWorldFileBuildsEveryKind) {
    // The obstacle without a definition is the one skipped entry.
    EXPECT_EQ(countReportLines(loadLog), 1) << loadLog;
    // Nine objects sit at the top of the graph after the one entry was skipped.
    EXPECT_EQ(quarry->graph()->childCount(), 9u);
    EXPECT_EQ(quarry->findObject(Symbol(u"ghostRock")), nullptr);

    auto* big = find<game::Obstacle>(u"bigRock");
    auto* small = find<game::Obstacle>(u"smallRock");
    EXPECT_EQ(big->componentCount(), 2u);
    EXPECT_EQ(small->componentCount(), 2u);
    EXPECT_EQ(big->transform().translation(), Vector3D(10.0f, 0.0f, 0.0f));
    // The obstacles' shapes are in the world's physics once they are connected into the tree.
    EXPECT_EQ(quarry->physics().geometryCount(), 4u);   // connected with the tree

    EXPECT_NE(dynamic_cast<AvatarController*>(find<Actor>(u"walker")->controller()), nullptr);
    EXPECT_EQ(find<Actor>(u"statue")->controller(), nullptr);
    // The third test reads the world back and finds no handler, since the avatar is not written.
    EXPECT_EQ(quarry->graph()->eventHandlerCount(), 1u);

    EXPECT_EQ(find<scene::Path>(u"route")->spline()->numPoints(), 4u);
    EXPECT_EQ(find<scene::Grid>(u"floor")->extents(), 2);

    EXPECT_EQ(quarry->findCameraController(Symbol(u"flyer")), find<FreeCameraController>(u"flyer"));
    EXPECT_EQ(quarry->findCameraController(Symbol(u"follower")), find<TrackingCameraController>(u"follower"));
    EXPECT_EQ(quarry->findCameraController(Symbol(u"heli")), find<video::HeliCameraController>(u"heli"));
}

TEST_F(QuarryWorldTest, TheWalkerMovesAndTheFollowerTracksIt) {
    // Holding 'w' and 'd' over two updates of 0.033 leaves the walker at (10, 0, -10).
    hold({'w', 'd'});
    quarry->update(0.033f);
    quarry->update(0.033f);
    Actor* walker = find<Actor>(u"walker");
    EXPECT_EQ(walker->transform().translation(), Vector3D(10.0f, 0.0f, -10.0f));

    video::Camera camera;
    camera.m_controller = Symbol(u"follower");
    // Attaching by name enables the follower controller and places the camera relative to the
    // walker; detaching disables the controller again.
    scene::attachController(camera, quarry);
    EXPECT_EQ(camera.position(), Vector3D(10.0f, 50.0f, 90.0f));
    EXPECT_TRUE(quarry->findCameraController(Symbol(u"follower"))->isEnabled());
    scene::detachController(camera, quarry);
    EXPECT_FALSE(quarry->findCameraController(Symbol(u"follower"))->isEnabled());

    // The world's events reach the avatar.
    quarry->handleEvent(ControlTest::motion(100, 0, scene_test::RIGHT));
    // A motion of 100 to the right reaches the avatar through the world and turns the static yaw
    // from 0 to -12.
    EXPECT_FLOAT_EQ(AvatarController::yaw(), -12.0f);
}

// The round trip passes if writing the copy gives the same display text as writing the original,
// and reading leaves no report lines.
TEST_F(QuarryWorldTest, TheWrittenSceneReadsBackIntoAnotherWorld) {
    bang::Dictionary written;
    quarry->write(written);
    World copy(assets, Symbol(u"copy"), String(u"copy"));
    const std::string log = logOf([&] { copy.read(assets, written); });
    EXPECT_EQ(countReportLines(log), 0) << log;
    bang::Dictionary again;
    copy.write(again);
    EXPECT_EQ(bang::Token(again).toDisplayString().toUtf8(), bang::Token(written).toDisplayString().toUtf8());
    // The copy's obstacles bring the same four shapes into its physics.
    EXPECT_EQ(copy.physics().geometryCount(), 4u);
    EXPECT_NE(copy.findCameraController(Symbol(u"heli")), nullptr);
    EXPECT_EQ(copy.graph()->eventHandlerCount(), 0u);   // the avatar is not written
}

}  // namespace
